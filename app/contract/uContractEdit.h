#pragma once
// The contract card: adds or edits one entry of the ledger tree. New entries start on the type
// page (the ledger types, user types added, renamed and deleted at once); "下一步" shows the entry
// page of the chosen kind. OK checks and writes the entry in one project transaction.
#include "app/contract/uLedgerEntry.h"
#include "app/shell/uBaseEdit.h"
#include "app/tools/uDefine.h"

#include <QMap>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

class TfmContractAddCT : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmContractAddCT(QWidget* parent = nullptr);
  int FEditMode = 1;  // 1 add, 2 rename
  QString FEditGUID;
  QRadioButton* cxRadioButton1;  // 费用类别台账
  QRadioButton* cxRadioButton2;  // 非费用类别台账
  QLineEdit* cxTextEdit1;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  void done(int result) override;
};

class TfmContractEdit : public TfmBaseEdit {
  Q_OBJECT
 public:
  explicit TfmContractEdit(QWidget* parent = nullptr);

  int FEditMode = 1;
  int FEditSID = 0;
  int FOperType = 0, FBillType = 0, FEditID = 0;
  QString FOwnerGUID;
  QString FResultGUID;
  bool FOnTypePage = true;
  bool FAddAsChild = false;
  TTreeClass FAnchor;
  int FTaiType = 0;
  QString FTypeGUID;
  int FNowNo = 0;
  int FFeeNexus = 0;
  QString FLinkedContractGUID;
  QString FEntryGUID;  // the key of the entry being written, whatever its kind
  bool FTypesChanged = false;

  QLabel* lblTitle;
  QPushButton* btnNext;
  QPushButton* BtnAddCusTom;
  QStackedWidget* pages;       // the type page, then the entry pages
  QButtonGroup* RdoGp_TaiType;  // one radio button per ledger type, id = index
  QWidget* typeList;
  QVBoxLayout* typeListLayout;
  QRadioButton *rbInside, *rbOutside;
  // Entry boxes, by the column they show ("HTA.Code", "QZA.Name" ...).
  QMap<QString, QLineEdit*> boxes;
  QPlainTextEdit *mmXXNR, *mmJYNR, *mmRemark;
  QComboBox *cbbHTZYLB, *CbbJJFS, *CbbZJLX, *CbbZYLB;
  QLineEdit* edtHTName;  // the linked contract's name (its chooser button stays hidden)

  void LoadEdit() override;
  bool ValidateEdit() override;
  bool SaveEdit() override;

  // "下一步" / "上一步".
  void NextStep();
  // The type page's commands; the selected type is the checked radio button.
  void AddCustomType();
  void RenameSelectedType();
  void DeleteSelectedType();
  // Names of the types as listed.
  QStringList TypeNames() const;
  bool SelectType(const QString& name);
  TLedgerEntry Entry() const;
  QLineEdit* CodeBox() const;
  QLineEdit* NameBox() const;

 private:
  struct TypeItem {
    QString guid, name;
    int taiType;
  };
  std::vector<TypeItem> types_;
  void LoadTypes();
  void LoadEntry();
  void ShowTypePage();
  int SelectedType() const;
};
