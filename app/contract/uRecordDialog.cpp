/*
 * Builds the two-column form that concrete record dialogs fill field by field, and checks the
 * record's code and name against the ledger. The Add helpers create an editor and hand it to
 * Place, which keeps the running cell and remembers the caption so that HideField can find it.
 * PickContract and CheckUnique work on fields made that way, so those fields must exist before
 * either is called.
 */
#include "app/contract/uRecordDialog.h"

#include "app/contract/uCardFields.h"
#include "app/contract/uContractQZ_SelTai.h"
#include "app/tools/uDateText.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/Dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

TfmRecordDialog::TfmRecordDialog(const QString& table, QWidget* parent) : TfmBaseEdit(parent), table_(table) {
  body_ = new QWidget(this);
  auto* outer = new QVBoxLayout(body_);
  grid_ = new QGridLayout;
  grid_->setColumnStretch(1, 1);
  grid_->setColumnStretch(3, 1);
  outer->addLayout(grid_);
  outer->addStretch(1);
  if (auto* layout = qobject_cast<QVBoxLayout*>(this->layout())) {
    // Deleting the taken item frees the layout's entry, not a widget it may hold; an empty layout
    // yields null, which delete accepts. The body then takes first place with all of its stretch.
    delete layout->takeAt(0);
    layout->insertWidget(0, body_, 1);
  }
}

void TfmRecordDialog::Place(const QString& caption, QWidget* editor, bool wide) {
  // A wide field takes a row of its own.
  if (wide && cell_ % 2) ++cell_;
  // cell_ counts half rows, each half holding a caption and an editor. With cell_ at 3, a wide
  // memo first moves on to 4, which gives row 2 and column 0, and leaves 6 for the next field, so
  // that one starts row 3.
  const int row = cell_ / 2;
  const int column = (cell_ % 2) * 2;
  auto* label = new QLabel(caption, body_);
  labels_.insert(editor, label);
  label->setAlignment(Qt::AlignRight | (wide ? Qt::AlignTop : Qt::AlignVCenter));
  grid_->addWidget(label, row, column);
  grid_->addWidget(editor, row, column + 1, 1, wide ? 3 : 1);
  cell_ += wide ? 2 : 1;
}

void TfmRecordDialog::HideField(QWidget* editor) {
  editor->hide();
  // An editor that did not go through Place has no entry, and value() then gives null. The cell
  // stays taken, so later fields do not move up into it.
  if (QLabel* label = labels_.value(editor)) label->hide();
}

QLineEdit* TfmRecordDialog::AddLine(const char* name, const QString& caption, bool readOnly) {
  auto* box = new QLineEdit(body_);
  box->setObjectName(QLatin1String(name));
  box->setReadOnly(readOnly);
  Place(caption, box, false);
  return box;
}

QLineEdit* TfmRecordDialog::AddDate(const char* name, const QString& caption) {
  QLineEdit* box = AddLine(name, caption);
  GuardDateBox(box);
  return box;
}

QComboBox* TfmRecordDialog::AddCombo(const char* name, const QString& caption, const QStringList& items) {
  auto* box = new QComboBox(body_);
  box->setObjectName(QLatin1String(name));
  box->addItems(items);
  Place(caption, box, false);
  return box;
}

QPlainTextEdit* TfmRecordDialog::AddMemo(const char* name, const QString& caption) {
  auto* box = new QPlainTextEdit(body_);
  box->setObjectName(QLatin1String(name));
  box->setFixedHeight(64);
  Place(caption, box, true);
  return box;
}

QLineEdit* TfmRecordDialog::AddContract(const QString& caption) {
  edtContract = AddLine("edtContract", caption, true);
  QAction* pick = edtContract->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
  pick->setObjectName(QStringLiteral("actPickContract"));
  connect(pick, &QAction::triggered, this, &TfmRecordDialog::PickContract);
  return edtContract;
}

void TfmRecordDialog::PickContract() {
  TfmContractQZ_SelTai dialog(this);
  dialog.FCurContractGUID = FLinkedContractGUID;
  // Cancelling leaves both the shown name and the key as they were; on acceptance the two change
  // together and stay a pair.
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  edtContract->setText(dialog.ChosenName());
  FLinkedContractGUID = dialog.ChosenGuid();
}

bool TfmRecordDialog::Refuse(QLineEdit* box, const QString& text, int kind) {
  ShowMessageBox(text, kind);
  box->selectAll();
  box->setFocus();
  return false;
}

bool TfmRecordDialog::CheckUnique(const QString& codeEmpty, const QString& nameEmpty, const QString& nameTaken) {
  const QString code = edtCode->text().trimmed();
  const QString name = edtName->text().trimmed();
  if (code.isEmpty() && !codeEmpty.isEmpty()) return Refuse(edtCode, codeEmpty, 4);
  if (name.isEmpty() && !nameEmpty.isEmpty()) return Refuse(edtName, nameEmpty, 4);
  try {
    // In edit mode the record's own key goes along so that its unchanged code and name do not
    // clash with itself; a new record passes an empty key.
    switch (FindRecordClash(table_, FLedgerGUID, FEditMode == 2 ? FRecordGUID : QString(), code, name)) {
      case TRecordClash::Code: return Refuse(edtCode, QStringLiteral("当前编码已存在，请重新填写！"), 4);
      case TRecordClash::Name: return Refuse(edtName, nameTaken, 4);
      case TRecordClash::None: return true;
    }
  } catch (const std::exception& e) {
    WriteLog(objectName() + QStringLiteral(".CheckUnique"), ErrorText(e));
    ShowMessageBox(ErrorMessage(objectName() + QStringLiteral(".CheckUnique"), e), 3);
  }
  // Reached after an exception: a check that could not be made counts as refused.
  return false;
}

QString TfmRecordDialog::DateText(const QString& text) {
  QString shown;
  // A shift of zero days keeps the date and just rewrites it; if nothing is written to shown, the
  // result is empty.
  ShiftDateText(text, duDay, 0, shown);
  return shown;
}

QString TfmRecordDialog::Today() {
  QString text;
  ShiftDateToText(duDay, 0, text, QDate::currentDate());
  return text;
}
