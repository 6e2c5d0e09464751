#pragma once
// "材料分类编辑": the name of a material class being added or renamed. A name that another live
// class of the same owner already has is refused; the progress payment looks among the period's
// classes, the settlement among the contract's. The caller reads edtName after 确定.
#include "app/shell/uBaseForm.h"

class QLineEdit;
class QPushButton;

class TfmCLClassEdit : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmCLClassEdit(QWidget* parent = nullptr);

  enum TOwner { OwnerProgress = 1, OwnerSettlement = 2 };
  enum TAction { ActionAdd = 1, ActionEdit = 2 };
  // Set by the caller: the owner kind, the action, the period (progress payment), the contract and,
  // for a rename, the class's key.
  int OwnerKind = OwnerProgress;
  int Action = ActionAdd;
  int Period = 0;
  QString ContractGUID;
  QString ClassGUID;

  QLineEdit* edtName;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  // Whether another live class of the owner has the name (the renamed class itself left out).
  bool NameTaken(const QString& name) const;
  // "确定": refused with "材料分类名称已经存在，请重新输入" for a taken name, else closes with OK.
  void btnOKClick();

  bool CanSaveData() override { return false; }

 protected:
  void showEvent(QShowEvent* event) override;
};
