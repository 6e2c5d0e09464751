/*
 * Asks for the name and kind of a user-defined ledger and hands back only values that passed the
 * checks. RunCustomLedgerDialog sets the dialog's fields before showing it, showEvent copies them
 * into the controls, and done() runs CheckCustomLedgerName before it lets the dialog close as
 * accepted. Forbidden characters are stopped earlier, key by key, in eventFilter. The ledger rows
 * are only read here; storing the result is left to the caller.
 */
#include "app/contract/uContractCustom.h"

#include "app/tools/uShowMessage.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/Dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

bool IsReservedLedgerName(const QString& name) {
  return name == QStringLiteral("合同台账") || name == QStringLiteral("签证台账") || name == QStringLiteral("自定义台账");
}

bool IsForbiddenLedgerNameChar(QChar c) {
  return QStringLiteral("\"*/:<>?\\|").contains(c) || c == QChar(0x00BA) || c == QChar(0x00BF);
}

// Tests run in order: empty, reserved, duplicate. The first that applies gives the message, and
// all of them work on the trimmed name.
QString CheckCustomLedgerName(const QString& name, const QString& currentName, db::DataSet* ledgers) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("台账类别名称不能为空！");
  if (IsReservedLedgerName(trimmed)) return QStringLiteral("不能创建系统定义台账相同类别名称！");
  // A name that differs from the old one only in case or outer spaces skips the duplicate scan;
  // otherwise renaming "abc" to "ABC" would collide with its own row.
  if (ledgers && trimmed.toUpper() != currentName.trimmed().toUpper()) {
    const int field = ledgers->FieldIndex(QStringLiteral("Name"));
    // A missing Name field gives -1 and ends the loop before the first row.
    for (int r = 0; field >= 0 && r < ledgers->RecordCount(); ++r)
      if (ledgers->RowValue(r, field).toString().trimmed().toUpper() == trimmed.toUpper())
        return QStringLiteral("[") + trimmed + QStringLiteral("]台账类别名称已存在！");
  }
  return {};
}

TfmContractCustom::TfmContractCustom(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmContractCustom"));
  setWindowTitle(QStringLiteral("自定义台账类别"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("台账类别名称："), this), 0, 0);
  EdtName = new QLineEdit(this);
  EdtName->setObjectName(QStringLiteral("EdtName"));
  EdtName->setMinimumWidth(220);
  EdtName->installEventFilter(this);
  grid->addWidget(EdtName, 0, 1, 1, 2);
  RadioBtnQZ = new QRadioButton(QStringLiteral("费用台账类别"), this);
  RadioBtnQZ->setObjectName(QStringLiteral("RadioBtnQZ"));
  RadioBtnQZ->setChecked(true);
  RadioBtnWLHJ = new QRadioButton(QStringLiteral("往来函件类别"), this);
  RadioBtnWLHJ->setObjectName(QStringLiteral("RadioBtnWLHJ"));
  grid->addWidget(RadioBtnQZ, 1, 1);
  grid->addWidget(RadioBtnWLHJ, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  grid->addLayout(buttons, 2, 0, 1, 3);
  // As large as its few controls, not the size of the base window.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TfmContractCustom::ChosenKind() const { return RadioBtnQZ->isChecked() ? 1 : 2; }

// The caller sets the fields after construction, so they can be shown only now. The kind can be
// chosen while adding; in other modes it is displayed but locked.
void TfmContractCustom::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  EdtName->setText(FCurrentName);
  (FKind == 2 ? RadioBtnWLHJ : RadioBtnQZ)->setChecked(true);
  RadioBtnQZ->setEnabled(FMode == 1);
  RadioBtnWLHJ->setEnabled(FMode == 1);
}

bool TfmContractCustom::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EdtName && event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Keys without text, such as the arrows, pass through. Returning true swallows the key, so the
    // character does not reach the box.
    if (text.size() == 1 && IsForbiddenLedgerNameChar(text.at(0))) {
      ShowMessageBox(kLedgerNameCharsWarning, 4);
      return true;
    }
  }
  return TfmBaseForm::eventFilter(watched, event);
}

void TfmContractCustom::done(int result) {
  // Returning without the base call keeps the dialog open with the text as typed. Cancelling skips
  // the check.
  if (result == QDialog::Accepted) {
    const QString problem = CheckCustomLedgerName(EdtName->text(), FCurrentName, FLedgers);
    if (!problem.isEmpty()) {
      ShowMessageBox(problem, 4);
      EdtName->setFocus();
      return;
    }
  }
  TfmBaseForm::done(result);
}

bool RunCustomLedgerDialog(int mode, const QString& text, int kind, db::DataSet* query, QString& name, bool& visaKind) {
  TfmContractCustom dialog;
  dialog.FMode = mode;
  dialog.FCurrentName = text;
  dialog.FKind = kind;
  dialog.FLedgers = query;
  // On cancel, name and visaKind keep the values the caller gave them.
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return false;
  name = dialog.EdtName->text().trimmed();
  visaKind = dialog.ChosenKind() == 1;
  return true;
}
