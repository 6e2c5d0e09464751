#pragma once
// "进度支付": the one window of the progress-payment module. On the left the navigation tree of the
// chosen contracts with their periods; on the right a stack of pages, one per kind of navigation
// node, each holding the sheets of that node; above them the ribbon of the sheets' commands. The
// data and the rules live in TProgreSheets and the period routines; this window wires grids, pages
// and commands to them.
#include "app/progress/uProgreCellRules.h"
#include "app/progress/uProgreDisplay.h"
#include "app/progress/uProgreExchange.h"
#include "app/progress/uProgreQuantityWizards.h"
#include "app/progress/uProgreSheetCalc.h"
#include "app/progress/uProgreSheets.h"
#include "app/shell/uBaseClassB.h"
#include "app/shell/uFindBar.h"
#include "platform/widgets/TreeNode.h"

#include <QPointer>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QSplitter;
class QToolBar;
class QToolButton;
class TFind;
class TProgressShown;
class TRichNotesMemo;
class TFieldMemo;
namespace progress {
struct TFeeSummaryView;
class TLabourAdjust;
class TMaterialAdjust;
class TOutsideItems;
}
namespace widgets {
class BarManager;
class GridView;
class PageControl;
class Ribbon;
class TreeList;
}  // namespace widgets

class TfmProgressPayment : public TfmBaseClassB {
  Q_OBJECT
 public:
  explicit TfmProgressPayment(QWidget* parent = nullptr);
  ~TfmProgressPayment() override;

  // The module's folder text ("进度支付").
  QString FolderText = QStringLiteral("进度支付");
  // The datasets, the window state and the loads.
  progress::TProgreSheets& Sheets() { return *sheets_; }
  const progress::TProgreSheets& Sheets() const { return *sheets_; }
  // The calculations of the sheets on those datasets.
  progress::TProgreSheetCalc& Calc() { return *calc_; }

  // ---- ribbon ----
  widgets::Ribbon* rbMain;
  widgets::BarManager* BarManager1;
  QToolBar *barHTWJ, *barHTN, *barHTW, *barRGTC, *barCLTC, *barBQFYHZ, *barSearch, *barShow;
  QAction* actHTWJSel;
  QAction *btnHTNSB, *btnHTNSD, *barLargeBtnGCLSum, *barLargeBtnExportXLS;
  QAction *actSelQZ, *actRGTCSetFW, *actTCList, *actInJJDJ, *actInCGDJ, *actCLTCSetXS, *actBQFYHZCalc;
  QAction *actCLFTCPriceType1, *actCLFTCPriceType2;
  TFindBar FindBar;
  QAction *btnSetColor, *btnOldColor, *btnSetGrid, *lblShowLevel;
  QAction *actNodeXiang, *actNodeMu, *actNodeDing, *actNodeAll;
  QAction* btnShowDataLevel;
  QAction *actNodeShow1, *actNodeShow2, *actNodeShow3, *actNodeShow4;
  QCheckBox* cbHideQD;
  QAction* cbHideQDItem;
  // "送审数据" and "审定数据" (导入, 导出), "选用工程量" with the quantity imports and the picker.
  QAction *actImportSS, *actExportSS, *actImportSD, *actExportSD;
  QAction *btnImportL, *actImportFromJLGL, *actImportFromCJZ, *actImportFromGCFX, *actImportFromExcel, *actSelGCL;
  // "数据表视图": the same periods with each sheet a page of its own (TfmProgressPaymentA).
  QAction* actSheetView;
  TFind* FFind;

  // ---- navigation ----
  widgets::TreeList* gdNavBar;
  QMenu* pmNavBar;
  QAction *actNavBarEditPeriod, *actNavbarDelPeriod;

  // ---- pages ----
  widgets::PageControl *PageControlMain, *PageControlGCXM, *PageControlChild;
  QWidget *cxTabSheet1, *cxTabSheet3, *cxTabSheet4, *tsTwo, *TbstDefault;
  QWidget *tsXXJD, *tsHTN, *tsHTW, *tsTC, *tsBQFYHZ;
  // 工程说明
  QLineEdit *edtJSDW, *edtJSSHR, *edtSGDW, *edtSGJBR, *edtZXDW, *edtZXSHR, *edtJLDW, *edtJLSHR;
  TRichNotesMemo* moGCSMBZ;
  // 进度费用汇总表
  widgets::GridView* gdJDFYHZ;
  // 形象进度编辑
  QWidget* plXXJDBJ;
  QLineEdit *edtJLMC, *edtJLDateB, *edtJLDateE;
  TRichNotesMemo* edtXXJDContent;
  // 合同内
  widgets::TreeList* gdHTNTree;
  QWidget* pnlHTN;
  widgets::PageControl* pcHTN;
  QWidget *tsHTNFBFX, *tsHTNCSXM, *tsHTNQTXM, *tsHTNGLJHZ, *tsHTNFYHZ, *tsHTNParMoney, *tsHTNDJCS;
  QToolButton *btnHTNFBFX, *btnHTNCSXM, *btnHTNQTXM, *btnHTNGLJHZ, *btnHTNFYHZ, *btnHTNParMoney, *btnHTNDJCS;
  widgets::TreeList *gdHTNFBFX, *gdHTNCSXM, *gdHTNDJCS, *gdViewHTNQTXM, *gdHTNGLJHZ, *gdHTNFYHZ, *cxDBTreeList1;
  widgets::PageControl *pcFBFXBottom, *pcCSXMBottom, *pcDJCSBottom;
  TFieldMemo *moXMTZ, *moGCLJSS, *moGCLJSSB, *moRemarks, *moCSXMXMTZ, *moCSXMGCLJSS, *moCSXMGCLJSSB, *moCSXMRemarks;
  TFieldMemo *moDJCSXMTZ, *moDJCSGCLJSS, *moDJCSRemarks;
  QLabel* lblWidth;
  // 合同外
  widgets::TreeList* gdHTW;
  // 调差
  widgets::PageControl *pcTC, *pcRGFTC, *pcCLTC;
  QWidget *tsRGFTC, *tsCLTC;
  widgets::TreeList *gdRGFTree, *gdRGFTCList, *gdCLFTree;
  widgets::TreeList *TreeList_RGFTCQF, *TreeList_CLTZQF;
  QToolButton *btnRGFTCA, *btnRGFTCQF, *btnRGFTCHZ, *btnCLTCA, *btnCLTCQF, *btnCLTCHZ;
  widgets::GridView* gdCLTCView;
  widgets::GridView* gdRGFTCMoney;
  QMenu* pmRGFQF;
  QAction *actReRGFQF, *actRGFTCReSum;
  widgets::GridView* gdCLFTCMoneyView;
  QToolButton *btnCLTCAdd, *btnCLTCEdit, *btnCLTCDel;
  QMenu *pmCLTree, *pmCLFQF;
  QAction *actCLTCTreeAddClass, *actCLFTCReSum, *actCLFTCReLoad;
  // The search panel of the resource summary; never shown.
  QWidget* plHTNCLTop;
  QCheckBox* cbCLCL;
  QLabel* lblPeriodLabel;
  // 本期费用汇总
  QScrollArea* sbBQFYHZ;
  QWidget *plFYHZB, *plFYHZC;
  widgets::GridView *gdFYHZ, *gdFYHZB, *gdFYHZC;
  QComboBox* cbFYHZMode;

  // ---- the window's operations ----
  // (Re)fills the navigation tree and reopens the remembered node (its argument has no effect).
  void InitNavBar(int unused = 0);
  // Opens the current navigation row as a click would.
  void OpenNavNode();
  // Saves the sheets of the node left behind and shows the node's page; false, with nothing
  // changed, when that save failed.
  bool ShowNode(int layer, int kind, int period);
  int GetPreviousPeriod(int period) const;
  void LoadInContractSummary();
  // The project-tree node clicked (the current row of qryChildTreeHTN).
  void ChildTreeViewAClick();
  void SelectPageButton(QToolButton* button, widgets::PageControl* pages);
  void ApplyPageButtons(widgets::PageControl* pages);
  // The add row opened: the dialog, then the new period; true.
  bool AddPeriod();
  void actNavBarEditPeriodExecute();
  void actNavbarDelPeriodExecute();
  void actHTWJSelExecute();
  // Writes the sheets shown, opens the data-sheet view modally and reads everything again after it.
  void actSheetViewExecute();
  // Heights of the period fee summary grids from their rows.
  void SizeFeeSummaryGrids();

  // ---- exchange files ----
  // isExport 1 writes, 0 reads the file of the selected period; isApproved 1 the approved, 0 the
  // declared figures. The module commands come here without the lock test of the buttons.
  void ExchangeDataFile(int isExport, int isApproved);
  void ExportDeclaredData();
  void ExportApprovedData();
  void ImportDeclaredData();
  void ImportApprovedData();
  // The buttons' test: false, with its message, when the current item row is locked on that side.
  bool ImportLockTest(progress::TExchangeSide side);

  // ---- workbooks ----
  // "导出Excel": the pending in-contract rows written, a folder asked for, one workbook per unit work.
  void actOutExcelExecute();
  // The pending rows of the in-contract sheets into their tables; false when one could not be written.
  bool WritePendingInContractRows();
  // "工程量汇总查询": the pending item rows written, the statistics of the open period shown modally.
  void actQrySumGCLExecute();

  // ---- quantity imports ----
  // "从计量管理导入", "从CJZ导入" / "从GCFX导入" (the action's data 1 / 2), "从EXCEL导入".
  void actImportFromJLGLExecute();
  void actImportFromCJZExecute(int kind);
  void actImportFromExcelExecute();
  // The wizards' two handlers: before the first row is written, and the match rows (target 0
  // declared, 1 approved; keepFilled 1 for "忽略导入"). Always true: the outcome is shown.
  void BeginQuantityImport();
  bool WriteImportedQuantities(db::DataSet& items, db::DataSet* measures, int keepFilled, int target,
                               const QString& text);
  bool QuantitiesImported() const { return quantitiesImported_; }

  // ---- the sheets' commands ----
  // Whether the in-contract sheets are the page shown.
  bool InContractShown() const;
  // The shown in-contract sheet's rows locked or unlocked on a side (1 declared, 2 approved).
  void LockShownSheet(int side, int value);
  // "统一设置申报比例" (side 1) and "统一设置审定比例" (side 2).
  void SetAllRates(int side);
  void actSetAllSBBLExecute() { SetAllRates(1); }
  void actSetAllSDBLExecute() { SetAllRates(2); }
  // The mode of sheet A of the period fee summary shown: the combo's item and the columns.
  void ShowPayableMode(int mode);

  // ---- display commands ----
  // Mode 1 the buttons (" 顶", "目", "定", "全 "), 2 the levels; value 0-3.
  void ShowSheetLevel(int mode, int value);
  // The current row of the shown in-contract sheet gets the colour as its background; the empty
  // colour text clears it.
  void SetRowColor(const QColor& color);
  void ClearRowColor();
  void actJDZFSetGridExecute();
  void cbHideQDChange();
  void EnableBarCategory(QToolBar* bar, bool enabled);
  void SetDisplayBar(progress::TShownSheet sheet, bool flag);
  void ShowInContractTabs(bool unitWork);
  void ShowLabourTabs(bool leaf);
  void ShowMaterialTabs(bool leaf);
  // Whether the navigation menu offers "修改期数信息" and "删除本期" on the current row.
  bool NavMenuOffersPeriodCommands() const;
  // The figure-changing commands of the window and of the main window ask this one routine.
  bool PeriodEditable() const { return !sheets_->Closed(); }

  // ---- the adjustment pages ----
  progress::TLabourAdjust& Labour() { return *labour_; }
  progress::TMaterialAdjust& Material() { return *material_; }
  progress::TOutsideItems& Outside() { return *outside_; }
  void actRGTCSetFWExecute();
  void actCLTCSetXSExecute();
  // "选择材料", while the material page shows.
  void actTCListExecute();
  // "编辑明细项": the change detail of the focused outside-contract row.
  void actHTWBGDetailExecute();
  // Module command 2067: one stage ratio for every material row.
  void SetStageRatioOfRows();

  // ---- base hooks ----
  void CollectDataLists() override;
  void AfterSaveDataSet(db::DataSet& dataSet) override;
  void DoMsgInfo(const TMsgInfoEvent& event) override;
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) override;
  void LoadData() override;
  // The project-tree click handlers; the window shows progress only once it was shown.
  bool Shown() const { return shown_; }

 private:
  void BuildRibbon();
  void BuildSheetViewCommand();
  void BuildExchangeCommands();
  void ExportExchangeData(progress::TExchangeSide side);
  void ImportExchangeData(progress::TExchangeSide side);
  // After an import: the period's datasets read again, the unit work shown again.
  void ReopenAfterImport();
  void WireQuantityImports();
  progress::TQuantityImportSetup QuantityImportSetup();
  bool quantitiesImported_ = false;
  void BuildNavigation(QWidget* parent);
  void BuildPages(QWidget* parent);
  void BuildNotesPages();
  void BuildPeriodPages();
  void BuildInContractPage();
  void BuildAdjustPage();
  void BuildFeeSummaryPage();
  void WireSheets();
  void WireCommands();
  void BuildSheetMenus();
  void SaveColumnTemplates();
  void LoadGridSettings();
  void RegisterFindFor(QWidget* page);
  void ShowContractNode(int kind);
  void ShowPeriodNode(int kind);
  void FitTreeNameColumns();
  void SetInContractEditing(bool editable);
  void ShowProjectNotes(const progress::TProjectNotes& notes);
  progress::TProjectNotes ReadProjectNotes() const;
  // The in-contract sheet of the tab shown (its tree list and dataset), or none.
  widgets::TreeList* ShownInContractSheet() const;
  void RecordExpansion(widgets::TreeList& tree, const widgets::TreeNode& node, bool expanded);
  void ModuleCommand(quint32 message);
  void LabourNodeClick();
  void WireAdjustPages();
  void WireMaterialPage();
  void WireOutsidePage();
  void FitClassNameColumn();
  // A module command of the adjustment pages; false when it is none of theirs.
  bool RunAdjustCommand(quint32 message);
  void MaterialNodeClick();
  void ShowPeriodLoadError(const QString& routine, const std::exception& e);
  void WireCalculations();
  void WireSheetGrid(widgets::TreeList* tree, progress::TSheetGrid grid);
  void WireInContractFees();
  void WireFeeSummary();
  progress::TFeeSummaryView FeeSummaryView() const;

  std::unique_ptr<progress::TProgreSheets> sheets_;
  std::unique_ptr<progress::TProgreSheetCalc> calc_;
  std::unique_ptr<TProgressShown> calcProgress_;
  // The adjustment parts work on the sheets and the calculations and go before them.
  std::unique_ptr<progress::TLabourAdjust> labour_;
  std::unique_ptr<progress::TMaterialAdjust> material_;
  std::unique_ptr<progress::TOutsideItems> outside_;
  bool shown_ = false;
  bool openingNode_ = false;
};
