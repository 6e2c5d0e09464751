#pragma once
// "合同台账": the whole ledger of the project as one tree (sections, contracts with their child
// items, fee-category and non-fee ledgers), the selected row's fee rows or visa fee rows below it
// and its annexes beside it. Entries are added and edited through the contract card; the amounts
// are kept in step in the window's datasets and written by its save.
#include "app/contract/uLedgerAmounts.h"
#include "app/shell/uBaseClassC.h"

class QColor;
class QLabel;
class QPushButton;
class QStackedWidget;
class TfmContractFJ;

namespace widgets {
class TreeList;
}

class TfmContract : public TfmBaseClassC {
  Q_OBJECT
 public:
  explicit TfmContract(QWidget* parent = nullptr);
  ~TfmContract() override;

  db::Query *qryTaiList, *qryHTList, *qryHT, *qryQZList, *qryQZ, *qryHJList, *qryFjList;
  widgets::TreeList* gdTaiList;
  QStackedWidget* pcDetail;  // 0 empty, 1 contract fee rows, 2 visa fee rows, 3 card text
  widgets::GridView* gdListHT;
  widgets::GridView* gdListQZ;
  QLabel* lblCard;
  QFrame* PnFile;
  TfmContractFJ* FAnnexForm = nullptr;
  QPushButton *btnAddTai, *btnSonAddTai, *btnEditTai, *btnDelTai, *btnExportXLS, *btnOutExcel, *btnFillColor;
  QPushButton *btnFYAdd, *btnFYInsert, *btnFYDelete, *btnQZFYAdd, *btnQZFYInsert, *btnQZFYDelete;
  int FCurrentKind = 0;
  int FFeeCounter = 1;
  int FVisaFeeCounter = 1;

  TLedgerDataSets Sets() const;
  void LoadData() override;
  void CollectDataLists() override;
  void ModuleOpened() override;
  void DeleteInfo() override;

  // Reads the eight datasets again and selects the row with the key (the first row without one).
  void ReloadLedgers(const QString& guid);
  // The selected row's detail page, commands and annexes.
  void ShowCurrentLedger();
  bool SaveLedgerData();
  // "新增" beside the selected row, "新增子项" under it, "编辑" the selected row.
  void AddLedgerNode(bool asChild);
  void EditLedgerNode();
  void AddFeeRow(bool visa);
  void DeleteFeeRows(bool visa);
  // "导出Excel": the whole ledger tree to a workbook.
  bool ExportLedger();
  // "填充颜色" / "恢复初始颜色" (an invalid colour) of the selected row.
  void SetLedgerRowColor(const QColor& color);
  // IsApply of every row from what the modules hold, then saved.
  void RefreshLedgerIsApply();
  void DoMsgInfo(const TMsgInfoEvent& event) override;
  // Bill commands and visa fee entry (uContractBillCommands), and the messages they take.
  class TContractBillCommands* FBillCommands = nullptr;
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) override;

 private:
  bool RowNamed() const;
  QString CurrentGuid() const;
  void BindFeeNames();
  void ShowPlaceholders();
  void OpenCard(int editMode, bool asChild);
};

// Registers the window class "TfmContract" for OpenModuleForm.
void RegisterContractForm();
