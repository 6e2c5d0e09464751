#pragma once
// What the record dialogs of the visa and correspondence ledgers share: the fields laid out in
// two columns, the linked contract chosen in "选用合同台账", the record's key, its numbering and the
// uniqueness of code and name within the ledger, refused with the field focused.
#include "app/contract/uLedgerRecords.h"
#include "app/shell/uBaseEdit.h"

#include <QHash>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

class TfmRecordDialog : public TfmBaseEdit {
  Q_OBJECT
 public:
  explicit TfmRecordDialog(const QString& table, QWidget* parent = nullptr);

  // Inputs.
  int FEditMode = 1;  // 1 new, 2 edit
  int FEditSID = 0;
  QString FLedgerGUID;
  int FOperType = 0;
  int FBillType = 0;
  int FItemID = 0;
  // State: the record's key, the linked contract, the running number of a proposed code.
  QString FRecordGUID;
  QString FLinkedContractGUID;
  int FNowNo = 0;
  // The key of a record the dialog inserted, for the caller's annex folders.
  QString FResultGUID;

  QLineEdit* edtContract;
  QLineEdit* edtCode;
  QLineEdit* edtName;

  // "合同名称" / "关联合同": the contract chosen in the pick dialog.
  void PickContract();
  // Code and name (trimmed) against the ledger's other live records: the message given, the field
  // selected and focused, false. A blank field is refused with its text when one is given, else
  // left to the check of required fields.
  bool CheckUnique(const QString& codeEmpty, const QString& nameEmpty, const QString& nameTaken);

 protected:
  QLineEdit* AddLine(const char* name, const QString& caption, bool readOnly = false);
  QLineEdit* AddDate(const char* name, const QString& caption);
  QComboBox* AddCombo(const char* name, const QString& caption, const QStringList& items);
  QPlainTextEdit* AddMemo(const char* name, const QString& caption);
  // The contract field with its button.
  QLineEdit* AddContract(const QString& caption);
  // The field and its caption out of sight (the value is kept).
  void HideField(QWidget* editor);
  // The field that refused: message, selected, focused.
  static bool Refuse(QLineEdit* box, const QString& text, int kind);
  // A date as the program writes it; empty stays empty.
  static QString DateText(const QString& text);
  static QString Today();

  QString table_;

 private:
  void Place(const QString& caption, QWidget* editor, bool wide);
  QWidget* body_;
  QHash<QWidget*, QLabel*> labels_;
  QGridLayout* grid_;
  int cell_ = 0;
};
