/*
 * Collects two percentages in plain line edits and hands them back as numbers. Rise and Fall parse
 * the text at the moment they are called, so nothing is stored besides the edits themselves. The
 * sign of the fall is put right when its edit is left, and the two buttons end the dialog with
 * Accepted or Rejected.
 */
#include "app/progress/uProgrePLSZXS.h"

#include "app/shell/uMainForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Surrounding blanks are dropped and the text must be a number as a whole: " 3.5 " gives 3.5,
// while "5%" and an empty text give 0.
double NumberOf(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok ? value : 0;
}

}  // namespace

TfmProgrePLSZXS::TfmProgrePLSZXS(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmProgrePLSZXS"));
  setWindowTitle(QStringLiteral("风险系数设置"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(320, 150);
  const auto row = [this](const char* label, const char* name, int top) {
    auto* caption = new QLabel(QString::fromUtf8(label), this);
    caption->setGeometry(20, top, 110, 24);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(130, top, 130, 24);
    auto* percent = new QLabel(QStringLiteral("%"), this);
    percent->setGeometry(266, top, 20, 24);
    return edit;
  };
  edtUpXS = row("上涨风险系数：", "edtUpXS", 18);
  edtDownXS = row("下跌风险系数：", "edtDownXS", 54);
  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setGeometry(144, 106, 75, 27);
  btnExit = new QPushButton(QStringLiteral("取消"), this);
  btnExit->setObjectName(QStringLiteral("btnExit"));
  btnExit->setGeometry(225, 106, 75, 27);
  connect(edtDownXS, &QLineEdit::editingFinished, this, &TfmProgrePLSZXS::edtDownXSExit);
  connect(btnOK, &QPushButton::clicked, this, [this] { QDialog::done(QDialog::Accepted); });
  connect(btnExit, &QPushButton::clicked, this, [this] { QDialog::done(QDialog::Rejected); });
}

// "5" becomes "-5"; a second pass finds -5, which is not above 0, and adds no further sign.
void TfmProgrePLSZXS::edtDownXSExit() {
  if (NumberOf(edtDownXS->text()) > 0) edtDownXS->setText(QStringLiteral("-") + edtDownXS->text().trimmed());
}

double TfmProgrePLSZXS::Rise() const { return NumberOf(edtUpXS->text()); }
double TfmProgrePLSZXS::Fall() const { return NumberOf(edtDownXS->text()); }

// Centres on the main window at each show; without one the position stays as it is.
void TfmProgrePLSZXS::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  if (QWidget* main = MainForm()) move(main->geometry().center() - rect().center());
}
