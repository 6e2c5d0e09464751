#pragma once
// "合同台帐": the contracts of the project as a flat list over ContractHTA, with the fee rows of
// the selected contract below. Contracts are added and edited through the new-contract dialog; the
// window receives the applied marks and amounts the other modules report (2074, 2076-2078).
#include "app/shell/uBaseClassC.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfmContractTai : public TfmBaseClassC {
  Q_OBJECT
 public:
  explicit TfmContractTai(QWidget* parent = nullptr);
  ~TfmContractTai() override;

  db::Query* qryHT;  // ContractHTB
  widgets::GridView* gdListHT;
  int FFeeCounter = 1;
  QString FShownOwnerGUID;

  QPushButton *btnAddTai, *btnEditTai, *btnDelTai, *btnSetColor, *btnFilter, *btnUnFilterList, *btnExport, *btnImport;
  QPushButton *btnFYAdd, *btnFYInsert, *btnFYDelete;
  QComboBox* cbbFilterKey;
  QLineEdit* edtFilterValue;

  void LoadData() override;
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
  void DeleteFeeRows();
  // "执行过滤" on the chosen key with a contains match; "取消过滤".
  void FilterList();
  void UnFilterList();
  // Writes the changed rows of the list and the fee rows.
  bool SaveLists();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool ContractNamed() const;
  void BindFeeNames();
  void ShowPlaceholders();
};
