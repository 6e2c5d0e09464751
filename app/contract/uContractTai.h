#pragma once
// "合同台帐": the contracts of the project as a flat list over ContractHTA, with the fee rows of
// the selected contract below. Contracts are added and edited through the new-contract dialog; the
// window receives the applied marks and amounts the other modules report (2074, 2076-2078).
#include "app/shell/uBaseClassC.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TContractListBillCommands;
class TfmContractFJ;

namespace widgets {
class NavBar;
class NavBarGroup;
class NavBarItem;
}  // namespace widgets

class TfmContractTai : public TfmBaseClassC {
  Q_OBJECT
 public:
  explicit TfmContractTai(QWidget* parent = nullptr);
  ~TfmContractTai() override;

  db::Query* qryHT;  // ContractHTB
  db::Query* qryFjList;  // annexes of the contracts (source 3)
  db::Query* qryTZGL;    // the custom ledgers, ContractTZGNBtn
  widgets::GridView* gdListHT;
  int FFeeCounter = 1;
  QString FShownOwnerGUID;

  QPushButton *btnAddTai, *btnEditTai, *btnDelTai, *btnSetColor, *btnFilter, *btnUnFilterList, *btnExport, *btnImport;
  QPushButton *btnFYAdd, *btnFYInsert, *btnFYDelete;
  QPushButton *btnAddTZLB, *btnEditTZLB, *btnDelTZLB, *btnSetGrid;
  // "台账管理": "合同台账", "签证台账" and the custom ledgers.
  widgets::NavBar* MenuTZGL;
  widgets::NavBarGroup* grpTZGL;
  widgets::NavBarItem *item_HTGL, *item_QZTZ;
  QFrame* PnFile;
  TfmContractFJ* FAnnexForm = nullptr;
  TContractListBillCommands* FBillCommands = nullptr;
  QComboBox* cbbFilterKey;
  QLineEdit* edtFilterValue;

  void LoadData() override;
  void ModuleOpened() override;
  void DoMsgInfo(const TMsgInfoEvent& event) override;
  void CollectDataLists() override;
  void AddInfo() override;
  void EditInfo() override;
  void DeleteInfo() override;
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) override;

  // Reads the list and the fee rows again and focuses the list row at the index.
  void ReloadLists(int focusIndex);
  // The fee rows of the current contract; three blank ones when it has none.
  void ShowContractDetail();
  // The contract's Money := the rounded running sum of its fee rows.
  void SumFeeRows();
  void AddFeeRow();
  void InsertFeeRow();
  // "删除" of the fee rows: the selected ones, or only the row with the key.
  void DeleteFeeRows(const QString& onlyRow = QString());
  // "执行过滤" on the chosen key with a contains match; "取消过滤".
  void FilterList();
  void UnFilterList();
  // Writes the changed rows of the list and the fee rows.
  bool SaveLists();

  // The custom ledgers of the bar again, and the main window's ledger menu.
  void RefreshLedgerNav();
  // A link of the bar: this list, the visa ledger or a custom ledger, opened through the main window.
  void LedgerItemClick(widgets::NavBarItem* item);
  // "增加" of "自定义台账": a new custom ledger, written, shown in the bar and opened.
  void AddCustomLedger();
  void SaveLastStatu();
  void RestoreLastStatu();
  // The contract's own annex (its budget bill's), or the focused fee row's.
  void FocusContractAnnex();
  void FocusFeeAnnex();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool restored_ = false;
  bool ContractNamed() const;
  void BindFeeNames();
  void ShowPlaceholders();
};
