#pragma once
// The correspondence record dialog "往来函件": one document of a correspondence ledger (ContractHJA)
// made or changed, its code proposed from the correspondence numbering.
#include "app/contract/uRecordDialog.h"

class QPlainTextEdit;

class TfmContractHJEdit : public TfmRecordDialog {
  Q_OBJECT
 public:
  explicit TfmContractHJEdit(QWidget* parent = nullptr);

  QLineEdit *edtZJLB, *edtZLLB, *edtFWUnit, *edtSDDate, *edtBZDate, *edtYSDJBH, *edtBZR;
  QPlainTextEdit *memZYNR, *memRemarks;

  void LoadEdit() override;
  bool ValidateEdit() override;
  bool SaveEdit() override;
  QVariantMap Columns() const;
};
