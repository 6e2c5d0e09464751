#pragma once
// "合同台账": the whole ledger of the project as one tree (sections, contracts with their child
// items, fee-category and non-fee ledgers), the selected row's fee rows or visa fee rows below it
// and its annexes beside it. Entries are added and edited through the contract card; the amounts
// are kept in step in the window's datasets and written by its save.
#include "app/contract/uLedgerAmounts.h"
#include "app/shell/uBaseClassC.h"

class QAction;
class QColor;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolBar;
class TFind;
class TLedgerCard;
class TfmContractFJ;

namespace widgets {
class NavBar;
class NavBarGroup;
class TreeList;
}

class TfmContract : public TfmBaseClassC {
  Q_OBJECT
 public:
  explicit TfmContract(QWidget* parent = nullptr);
  ~TfmContract() override;

  db::Query *qryTaiList, *qryTree, *qryHTList, *qryHT, *qryQZList, *qryQZ, *qryHJList, *qryFjList;
  widgets::TreeList* gdTaiList;
  // "台账管理": "合同台账" (this window), "签证台账" and the custom ledgers, opened from here.
  widgets::NavBar* MenuTZGL;
  widgets::NavBarGroup* grpTZGL;
  db::Query* qryTZGL;
  // "台账导航树": sections and the contracts that have child items.
  widgets::TreeList* gdTree;
  // 0 empty, 1 contract fee rows, 2 visa fee rows, 3 contract card, 4 visa card, 5 correspondence card
  QStackedWidget* pcDetail;
  widgets::GridView* gdListHT;
  widgets::GridView* gdListQZ;
  TLedgerCard *ContractCard, *VisaCard, *LetterCard;
  QPushButton *btnTaiInfo, *btnTaiAmounts;
  QToolBar* tbFind;
  QComboBox* cbFindField;
  QLineEdit* edtFind;
  QAction *actFindRun, *actFindClear, *actFindPrev, *actFindNext;
  TFind* FFind;
  QPushButton* btnSetGrid;
  QFrame* PnFile;
  TfmContractFJ* FAnnexForm = nullptr;
  QPushButton *btnAddTai, *btnSonAddTai, *btnEditTai, *btnDelTai, *btnExportXLS, *btnOutExcel, *btnFillColor;
  // The ledger tree's menu: a contract's bill commands, then "新增子项", "编辑", "删除".
  QMenu* pmTai = nullptr;
  QPushButton *btnFYAdd, *btnFYInsert, *btnFYDelete, *btnQZFYAdd, *btnQZFYInsert, *btnQZFYDelete;
  // Rows below the fee and visa fee commands for the commands of their files (each ends in a stretch).
  QHBoxLayout *feeFileBar, *visaFileBar;
  int FCurrentKind = 0;
  // The row a reload selects again (the notices keep the selection through it).
  QString FReselectGUID;
  int FFeeCounter = 1;
  int FVisaFeeCounter = 1;

  TLedgerDataSets Sets() const;
  void LoadData() override;
  void CollectDataLists() override;
  void ModuleOpened() override;
  void DeleteInfo() override;

  // Reads the eight datasets again and selects the row with the key (the first row without one).
  void ReloadLedgers(const QString& guid);
  // The selected row's detail page, commands and annexes; the navigation tree follows it.
  void ShowCurrentLedger();
  // "台账信息" (the card) or "台账明细金额构成" (the amounts) of the selected row.
  void ShowDetailPage(bool card);
  // A row chosen in the navigation tree selects it in the ledger; one the user clicked is kept
  // ("CurTZ") and chosen again when the window opens.
  void NavigationTreeClick(bool byUser);
  void SaveLastStatu();
  void RestoreLastStatu();
  // The ledger bar's custom ledgers again.
  void RefreshLedgerBar();
  // "表格设置" of the ledger tree.
  void SetGridColumns();
  bool SaveLedgerData();
  // "新增" beside the selected row, "新增子项" under it, "编辑" the selected row.
  void AddLedgerNode(bool asChild);
  void EditLedgerNode();
  void AddFeeRow(bool visa);
  // "删除" of the fee rows: the selected ones, or only the row with the key.
  void DeleteFeeRows(bool visa, const QString& onlyRow = QString());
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

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateLedgerCommands();
  // A right click on a row selects it and opens pmTai there.
  void PopupLedgerMenu(const QPoint& pos);
  // The fee and visa fee commands, entry menus and cells the selected entry lets the user change.
  void UpdateDetailEditing();
  bool LedgerApplied() const;
  bool VisaOpen() const;
  void SyncNavigationTree();
  bool RowNamed() const;
  QString CurrentGuid() const;
  void BindFeeNames();
  void ShowPlaceholders();
  void OpenCard(int editMode, bool asChild);
  bool syncingTree_ = false;
  bool restored_ = false;
};

// Registers the window class "TfmContract" for OpenModuleForm.
void RegisterContractForm();
