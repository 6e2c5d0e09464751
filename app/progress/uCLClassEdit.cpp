/*
 * Asks for the name of a material class and closes with Accepted only when no other class has it.
 * The caller sets the owner, action and keys before showing the dialog, because NameTaken builds
 * its query from them when btnOK is clicked. The dialog stores nothing itself.
 */
#include "app/progress/uCLClassEdit.h"

#include "app/shell/uMainForm.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uShowMessage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfmCLClassEdit::TfmCLClassEdit(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmCLClassEdit"));
  setWindowTitle(QStringLiteral("材料分类编辑"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(420, 120);
  auto* label = new QLabel(QStringLiteral("材料分类名称："), this);
  label->setGeometry(16, 20, 110, 24);
  edtName = new QLineEdit(this);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setGeometry(126, 20, 278, 24);
  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setGeometry(248, 76, 75, 27);
  // Enter in the name field now presses btnOK, so it runs the same check as a click.
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setGeometry(329, 76, 75, 27);
  connect(btnOK, &QPushButton::clicked, this, &TfmCLClassEdit::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, [this] { QDialog::done(QDialog::Rejected); });
}

bool TfmCLClassEdit::NameTaken(const QString& name) const {
  const bool settlement = OwnerKind == OwnerSettlement;
  QString sql = settlement ? QStringLiteral("Select 1 From FinishWork_ChildTree Where IsType = 6 And IsDel >= 0 And "
                                            "GUIDE = :c And Name = :n")
                           : QStringLiteral("Select 1 From ProgreChildTree Where IsType = 5 And IsDel >= 0 And GUIDE = :c "
                                            "And Period = :p And Name = :n");
  db::Params params{{QStringLiteral("c"), ContractGUID}, {QStringLiteral("n"), name}};
  // Only the progress query contains :p, so the period is bound only there. Any OwnerKind other
  // than OwnerSettlement takes the progress branch.
  if (!settlement) params.push_back({QStringLiteral("p"), Period});
  // A rename leaves out the class's own row; otherwise confirming an unchanged name would find
  // that row and be refused.
  if (Action == ActionEdit) {
    sql += QStringLiteral(" And GUIDA <> :g");
    params.push_back({QStringLiteral("g"), ClassGUID});
  }
  // The query selects the constant 1, so a null result can only mean that no row matched.
  return !dmData().ConJS.ScalarValue(sql + QStringLiteral(" Limit 1"), params).isNull();
}

void TfmCLClassEdit::btnOKClick() {
  // A new class is added under its trimmed name; a rename keeps the name as typed.
  if (NameTaken(Action == ActionAdd ? edtName->text().trimmed() : edtName->text())) {
    ShowMessageBox(QStringLiteral("材料分类名称已经存在，请重新输入"), 1);
    // The dialog stays open with the typed text in place, ready for correction. On success the
    // field is not trimmed either, so a caller adding " Steel " must trim it to get the name that
    // was checked, "Steel".
    edtName->setFocus();
    return;
  }
  QDialog::done(QDialog::Accepted);
}

void TfmCLClassEdit::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  edtName->setFocus();
  if (QWidget* main = MainForm()) move(main->geometry().center() - rect().center());
}
