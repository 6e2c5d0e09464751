#pragma once
// "合同台账新建": adds or edits one contract of the contract list, numbered from the numbering row
// of contracts.
#include "app/contract/uNewLedgerSave.h"
#include "app/shell/uBaseEdit.h"

class QComboBox;
class QLineEdit;

class TfmNewLedger : public TfmBaseEdit {
  Q_OBJECT
 public:
  explicit TfmNewLedger(QWidget* parent = nullptr);

  int FEditMode = 1;  // 1 new, 2 edit
  int FEditSID = 0;
  int FOperType = 0;
  QString FOwnerGUID;
  int FNowNo = 0;
  QString FContractGUID;
  QString FResultGUID;

  QLineEdit *EdtNum, *EdtName, *EdtDateA, *EdtDateB, *EdtDateC, *EdtContent, *EdtMoney, *EdtOldNum, *EdtBZR,
      *EdtFBDW, *EdtRemarks, *EdtCBDW, *EdtZDYLB, *EdtLXFS, *EdtGQ, *EdtJZMJ, *EdtDispute;
  QComboBox *CbbZYLB, *CbbJJFS, *CbbZJLX;

  void LoadEdit() override;
  bool ValidateEdit() override;
  bool SaveEdit() override;
  TNewLedgerFields Fields() const;
};
