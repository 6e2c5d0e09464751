#include "app/measure/uMeterageModify.h"

#include "app/tools/uRadix.h"
#include "platform/widgets/Dialogs.h"

#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QVariant NumberOrNull(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok ? QVariant(value) : QVariant();
}

}  // namespace

TMeterageModify::TMeterageModify(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TMeterageModify"));
  setFixedSize(556, 378);
  auto* column = new QVBoxLayout(this);
  lblTitle = new QLabel(this);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  QFont bold = lblTitle->font();
  bold.setBold(true);
  lblTitle->setFont(bold);
  column->addWidget(lblTitle);
  auto* form = new QFormLayout;
  const auto line = [this, form](const char* name, const char* caption) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    form->addRow(QString::fromUtf8(caption), edit);
    return edit;
  };
  edtCode = line("edtCode", "项目编码：");
  edtName = line("edtName", "项目名称：");
  edtUnit = line("edtUnit", "    单位：");
  edtYSGCL = line("edtYSGCL", "预算工程量：");
  edtQBGCL = line("edtQBGCL", "清标工程量：");
  auto* validator = new QDoubleValidator(edtQBGCL);
  validator->setDecimals(5);
  validator->setNotation(QDoubleValidator::StandardNotation);
  edtQBGCL->setValidator(validator);
  edtSumGCL = line("edtSumGCL", "合计工程量：");
  edtSumGCL->setReadOnly(true);
  memXMTZ = new QPlainTextEdit(this);
  memXMTZ->setObjectName(QStringLiteral("memXMTZ"));
  form->addRow(QStringLiteral("项目特征："), memXMTZ);
  memRemarks = new QPlainTextEdit(this);
  memRemarks->setObjectName(QStringLiteral("memRemarks"));
  memRemarks->setMaximumHeight(50);
  form->addRow(QStringLiteral("备注："), memRemarks);
  column->addLayout(form, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnSave = new QPushButton(QStringLiteral("保存"), this);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(btnSave);
  buttons->addWidget(btnCancel);
  column->addLayout(buttons);
  connect(btnSave, &QPushButton::clicked, this, [this] { accept(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TMeterageModify::ShowValues(const measure::TBillRowValues& values) {
  edtCode->setText(values.code);
  edtName->setText(values.name);
  edtUnit->setText(values.unit);
  edtYSGCL->setText(values.ysgcl.toString());
  edtQBGCL->setText(values.qbgcl.isNull() ? QString() : QString::number(StrRoundByFormat1(values.qbgcl.toString()), 'g', 15));
  edtSumGCL->setText(values.sumgcl.toString());
  memXMTZ->setPlainText(values.xmtz);
  memRemarks->setPlainText(values.remarks);
  sum_ = values.sumgcl;
}

measure::TBillRowValues TMeterageModify::Values() const {
  measure::TBillRowValues values;
  values.code = edtCode->text();
  values.name = edtName->text();
  values.unit = edtUnit->text();
  values.ysgcl = NumberOrNull(edtYSGCL->text());
  values.qbgcl = RoundByFormat1(edtQBGCL->text().trimmed().toDouble());
  values.xmtz = memXMTZ->toPlainText();
  values.remarks = memRemarks->toPlainText();
  values.sumgcl = sum_;
  return values;
}

int TMeterageModify::Execute(measure::TBillRowValues& values, const QString& caption) {
  lblTitle->setText(caption);
  ShowValues(values);
  const int result = widgets::Dialogs::ShowModal(*this);
  if (result == QDialog::Accepted) values = Values();
  return result;
}
