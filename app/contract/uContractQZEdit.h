#pragma once
// The visa record dialog: one visa of a visa ledger (ContractQZA) made or changed, its code proposed
// from the visa numbering, linked to a contract of the contract list.
#include "app/contract/uRecordDialog.h"

class QComboBox;
class QPlainTextEdit;

class TfmContractQZEdit : public TfmRecordDialog {
  Q_OBJECT
 public:
  explicit TfmContractQZEdit(QWidget* parent = nullptr);

  QLineEdit *edtGCName, *edtZY, *edtTH, *edtSGBW, *edtBZDate;
  QComboBox* cbbZYLB;
  QPlainTextEdit* memJYNR;

  void LoadEdit() override;
  // CheckUnique, then the required fields.
  bool ValidateEdit() override;
  bool SaveEdit() override;
  // The record's columns as the dialog holds them.
  QVariantMap Columns() const;
};
