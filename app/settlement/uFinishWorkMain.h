#pragma once
// "竣工结算": the one window in which the completion settlement of a project's contracts is priced.
// On the left the navigation tree of the chosen contracts, each with its nine fixed nodes; on the
// right one page per node kind. The bill and labour pages carry the contract's own project tree,
// and choosing a unit project there loads its sheets. The sheets are built from the contract bill
// the first time they are opened (uFinishWorkBuild.h) and read as joins with it
// (uFinishWorkSelects.h); edits stay in the window's datasets until the page is left, the project
// is saved or the window closes. The window remembers where the user was.
//
// The window is split by concern: layout, building, loading, navigation and saving, messages, and
// state memory each have a source file of their own.
#include "app/progress/uProgreExpansion.h"
#include "app/settlement/uFinishWorkDefs.h"
#include "app/settlement/uFinishWorkTools.h"
#include "app/settlement/uSettledQuantities.h"
#include "app/settlement/uSettledQuantityImports.h"
#include "platform/rtl/Colors.h"
#include "app/shell/uBaseClassB.h"
#include "app/shell/uUndo.h"
#include "app/tools/uDefine.h"
#include "app/shell/uFindBar.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <memory>

class QAction;
class TProgressShown;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QToolBar;
class QToolButton;
class TFind;
class TRichNotesMemo;
class TfmWorkMain;
namespace db {
class Field;
}
namespace widgets {
class BarManager;
class ColumnView;
class GridView;
class PageControl;
class Ribbon;
class TreeList;
struct CellDrawInfo;
}  // namespace widgets

namespace settlement {

// Steps of the settlement's editing, its sheet pages and its adjustments that the window runs at
// fixed points of its navigation and saving; an empty step does nothing. The window sets the fee
// roll-ups and the after-save step to its own routines.
struct TFinishWorkSteps {
  std::function<void(bool force)> SummariseSettlementFees;
  std::function<void()> SummariseLabourFees;
  std::function<void()> SummariseMaterialFees;
  // After one dataset of the window was written (its name).
  std::function<void(const QString& dataSetName)> AfterSaveSheet;
  // The show-only filter of a sheet (its dataset's name) after the sheet was written.
  std::function<void(const QString& dataSetName)> ApplyShowOnlyFilter;
  std::function<void()> SaveDescriptionPage;
  // The visa, change, claim or other summary of the node shown (its kind 6-9).
  std::function<void(int kind)> LoadLedgerSummary;
  // The current row of the material classes clicked.
  std::function<void()> MaterialClassClick;
  std::function<void(bool force)> ShowBeyondRiskPricing;
  // Reads the beyond-risk prices of the contract from a returned priced file. True when they were
  // read; false with the reason in `error`, or with an empty reason when the user discarded them.
  std::function<bool(const QString& contract, const QString& file, QString& error)> ProcessBeyondRiskData;
  // The ledger chooser in its settlement mode over the contract's entries for the node, the entries
  // already in the summary marked; on OK it hands its list (GUIDA, Code, Name, Money, IsSel, Ver) to
  // apply before it goes. False when it was cancelled.
  std::function<bool(const QString& contract, const QString& node, db::DataSet& summary,
                     const std::function<void(db::DataSet& entries)>& apply)>
      ChooseLedgerEntries;
  // The fee-detail line of a kind takes the total of the summary's live rows.
  std::function<void(int feeKind, db::DataSet& summary, const QString& contractRoot)> SyncFeeDetailTotal;
};

// A material of the adjustment as the resource summary names it.
struct TMaterialKey {
  QString Name, GGXH, Unit;
};

class TSheetIndex;

// The figures of an itemised-works item that its labour rows take.
struct TLabourFigures {
  QString item;  // the item's GUIDC
  double settled = 0, labour = 0;
};

// The index records of a sub-page control: the page last chosen and the last sheet page below it.
struct TSubPageRecord {
  int page = -1;
  int sheet = -1;
};

// What the read-back of a returned priced file did.
struct TPricedFileReadBack {
  QString taskCode, callType, result;  // result: empty on success, else the failure text
  bool read = false;                   // the file's prices were taken over
  bool taskWritten = false;            // the task entry was marked read
  bool replied = false;                // the reply window was answered
};

// A ledger summary page: its dataset, its calculation context, its rows' IsType, its fee-detail kind.
struct TLedgerSummary {
  db::Query* rows = nullptr;
  TSelfData* context = nullptr;
  int isType = 0;
  int feeKind = 0;
};

// The sheet the node display commands work on, and how they treat it.
struct TNodeSheet {
  enum TStyle { Bill, Other, Adjustment };
  widgets::TreeList* tree = nullptr;
  db::Query* rows = nullptr;
  TStyle style = Bill;
};

}  // namespace settlement

class TfmFinishWorkMain : public TfmBaseClassB {
  Q_OBJECT
 public:
  explicit TfmFinishWorkMain(QWidget* parent = nullptr);
  ~TfmFinishWorkMain() override;

  // ---- context ----
  TfmWorkMain* WorkArea = nullptr;
  QString FolderText = QStringLiteral("竣工结算");
  settlement::TFinishWorkSteps Steps;
  int CurrentKind = settlement::kNoKind;
  int LeftKind = settlement::kNoKind;
  QString ContractRootKey;     // GUIDB of the navigation node shown: the contract's root
  QString RootParentKey;       // GUIDB of that root row
  QString ContractKey;         // the contract (ContractHT.GUIDA)
  QString DescriptionNodeKey;  // the contract's kind-1 node
  settlement::TSubPageRecord BillPage, LabourPage, MaterialPage;
  QStringList ChangedClasses;
  // Set while a display-level command runs: every expand and collapse is then recorded.
  bool RecordAllExpands = false;
  TJGJSSelfData SelfData;
  // The contract amount of the safe-construction measure of the unit project loaded.
  double SafeConstructionAmount = 0;
  // The names of the labour stage templates, for the template column of the labour sheet.
  QStringList RGFTCTemplateNames;
  progress::TExpansionQueue JSFBFXExpands{progress::TExpansionSheet::Items};
  progress::TExpansionQueue JSCSXMExpands{progress::TExpansionSheet::Measures};
  progress::TExpansionQueue JSDJCSExpands{progress::TExpansionSheet::Measures};
  progress::TExpansionQueue JSQTXMExpands{progress::TExpansionSheet::OtherItems};
  progress::TExpansionQueue RGFTCExpands{progress::TExpansionSheet::Labour};
  progress::TExpansionQueue CLTCExpands{progress::TExpansionSheet::Materials};
  bool Shown() const { return shown_; }

  // ---- editing state (uFinishWorkMainRows.cpp and the files beside it) ----
  TUndo FUndo{this};
  // Set while a sheet's roll-up runs; the field rules start none of that sheet meanwhile.
  bool FBFXBusy = false, CSXMBusy = false, DJCSBusy = false, QTXMBusy = false;
  // Set while the fee summary, the labour or the material fee table is recomputed by a field rule.
  bool FYHZBusy = false, LabourFeeBusy = false, MaterialFeeBusy = false;
  // The labour fee rows wait for a roll-up: the bill's labour base or a labour row changed.
  bool LabourFeesPending = false;
  // Labour rows were written from the bill since the last save of the bill sheets.
  bool LabourRowsSynced = false;
  // Armed by the template drop-down of the labour sheet, consumed by the template column's rule.
  bool RGFTCTemplateArmed = false;
  // Materials whose settled quantities the material page brings up to date.
  QList<settlement::TMaterialKey> ChangedMaterials;

  // ---- datasets ----
  db::Query *qryTreeNavBar, *qryChildTreeA, *qryChildTreeB, *qryChildTreeC;
  db::Query *qryJSFBFX, *qryJSQDFBFXCL, *qryJSFBFXFXW, *qryJSCSXM, *qryJSQDDJCSCL, *qryJSDJCS, *qryJSDJCSFXW;
  db::Query *qryJSQTXM, *qryJSGLJHZ, *qryJSFYHZ, *qryJSSumMoney;
  db::Query *qryRGFTC, *qryRGFTCQF, *qryRGFTCSumMoney, *qryCLTC, *qryCLTCQF, *qryCLFTCSumMoney;
  db::Query *qryQZHZ, *qryBGHZ, *qrySPHZ, *qryQTHZ, *qryFYMXCK, *qryGCSM, *qryBZSM;

  // ---- ribbon ----
  widgets::Ribbon* RibbonTool;
  widgets::BarManager* BarManager1;
  QToolBar *BarImportGCL, *barHTWJ, *barJSQD, *barHTW, *barRGTC, *barCLTC, *barSearch, *barShow;
  QAction* dxBarLargeButton1;  // "选择合同"
  QAction* dxBarButton28;      // "打开任务列表"
  QAction *actSetFXXS, *btnSelGCL, *actImportFromCJZ, *actImportFromGCFX, *actImportFromEXCEL, *actImportFromJDZF,
      *actImportFromJLGL, *actImportJieSGCL, *actImportJieSPrice, *actCLZJ;
  QCheckBox* cbShowCLQD;
  QAction* actJGJSSelQZ;
  QAction *actSetRGFTC, *actImportJieDGCL, *actRGFTC_BL;
  QAction *actSelCLTC, *actSetCLTCJD, *actJGJSCLTCInGCL, *btnJGJSPrice, *actJGJSInJJDJ, *actJGJSInCGDJ,
      *actCLTC_FXXS, *actCLTC_BL;
  TFindBar FindBar;
  QAction *btnSetGrid, *btnSetColor, *btnOldColor, *lblShowLevel;
  QAction *btnDing, *btnMu, *btnD, *btnQuan, *btnShowDataLevel;
  QAction *actNodeShow1, *actNodeShow2, *actNodeShow3, *actNodeShow4;
  QCheckBox* cbCLCL;
  QComboBox* barSetColor = nullptr;  // the colour editor
  QAction* barBtnNull = nullptr;
  TFind* FFind;
  // The lists' popup commands.
  QAction *N13, *N14, *actJSQDFYHZ_ReSum, *actRGFTCQFReSum, *actRGFTCQFReLoad, *actCLFTCQFReSum, *actCLFTCQFReLoad,
      *act_GLJHZ_ReSum, *actTZ_QT_Add, *actTZ_QT_Del;
  // The beyond-risk panels' hint labels; their Tag tells which item they show.
  QLabel *lblFXWZJXXHint = nullptr, *lblDJCSFXWZJXXHint = nullptr;

  // ---- navigation and pages ----
  widgets::TreeList* gdNavBar;
  widgets::PageControl* PageControlMain;
  QWidget *tsBZSM, *tsFYMXCK, *tsJSQD, *tsRGFTC, *tsCLFTC, *tsQZHZ, *tsBGHZ, *tsQTHZ, *tsSPHZ, *TbstDefault;
  // The note under the other summary's list.
  QLabel* lblQTHZHint = nullptr;
  // 结算编制说明
  QLineEdit *edtJSDW, *edtJSSHR, *edtSGDW, *edtSGJBR, *edtZXDW, *edtZXSHR, *edtJLDW, *edtJLSHR;
  TRichNotesMemo* edtBZSMContent;
  // 费用明细查看
  widgets::TreeList* gdFYMXCK;
  // 结算清单
  widgets::TreeList* gdJSQDTree;
  widgets::PageControl* pcJSQD;
  QWidget *tsJSQDFBFX, *tsJSQDCSXM, *tsJSQDQTXM, *tsJSQDGLJHZ, *tsJSFYHZ, *tsJSSumMoney, *tsJSDJCS;
  QToolButton *btnJSFBFX, *btnJSCSXM, *btnJSQTXM, *btnJSGLJHZ, *btnJSFYHZ, *btnJSQDHZ, *btnJSDJCS;
  widgets::TreeList *TreeList_JSFBFX, *TreeListJSFBFXFXW, *TreeList_JSCSXM, *gdListJSDJCS, *gdListDJCSFXW;
  widgets::TreeList *TreeList_JSQTSM, *TreeList_JSGLJHZ, *TreeList_JSFYHZ;
  widgets::GridView* gdJSSumMoneyView;
  widgets::PageControl *pcFBFXBottom, *pcCSXMBottom, *pcDJCSBottom;
  // Raw views of the three bill sheets, shown only by diagnostic program kinds.
  widgets::GridView *DBGrid1, *DBGrid2, *DBGrid3;
  QPushButton *Button1, *Button2, *Button3;
  // 人工费调差
  widgets::TreeList* gdRGFTree;
  widgets::PageControl* pcRGFTC;
  QWidget *tsRGFTCB, *tsRGFTCQFB, *tsRGTCFMoney;
  QToolButton *btnRGFTCB, *btnRGFTCQFB, *btnRGFHZ;
  widgets::TreeList *TreeList_RGFTC, *TreeList_RGFTCQF;
  widgets::GridView* gdRGFTCMoneyView;
  // 材料费调差
  widgets::TreeList* gdCLFTree;
  widgets::PageControl* pcCLFTC;
  QWidget *tsCLTC, *tsCLTCQFB, *tsCLFTCMoney;
  QToolButton *btnCLTCB, *btnCLTCQFB, *btnCLFHZ;
  widgets::TreeList *TreeList_CLTZ, *TreeList_CLTZQF;
  widgets::GridView* gdCLFTCMoneyView;
  // 签证, 变更, 其他, 索赔汇总
  widgets::TreeList *gdQZHZ, *gdBGHZ, *gdQTHZ, *cxDBTreeList1;

  // ---- building (uFinishWorkMainBuild.cpp) ----
  // Each runs in one project transaction (joining a running one); a failure is rolled back, logged
  // and reported once naming the sheet; the window goes on with what the tables hold. False then.
  bool BuildJSQDChildTree();
  bool BuildRGFTCChildTree();
  bool LoadCLTCClassTree();
  bool ExtractJSFBFX(const QString& contract);
  bool ExtractJSCSXM(const QString& contract);
  bool ExtractJSGLJHZ(const QString& contract);
  bool ExtractJSHYHZ(const QString& contract);
  bool ExtractJSQTXM(const QString& contractRoot, const QString& childRow, const QString& unit);
  bool ExtractRGFTC(const QString& contract, bool contractOnly, const QString& unit, const QString& labourRow);
  bool CreateTCQFBRows(int kind, const QString& treeRow, bool deleteFirst, const QString& node);
  // The four contract-wide extractors of the bill node in one transaction, with the progress window
  // once the window was shown.
  bool ExtractBillSheets(const QString& contract);

  // ---- loading (uFinishWorkMainLoad.cpp) ----
  void LoadJSFBFX();
  void LoadJSCSXM();
  void LoadJSDJCS();
  void LoadJSQTXM();
  void LoadJSGLJHZ();
  void LoadJSFYHZ();
  void LoadRGFTC();
  void LoadRGFTCQF();
  void LoadCLTCQF();
  void LoadAdjustFees(const db::DataSet& tree, db::Query* fees, int kind, TSelfData& context);
  void LoadCLTC();
  void LoadDescription();
  // The six sheets of the unit project chosen on the bill tree; a sheet whose statement fails stays
  // closed and the others load.
  void LoadUnitSheets();
  void FillRGFTCTemplateList();

  // ---- navigation and saving (uFinishWorkMainNav.cpp) ----
  void LoadNavTree();
  void ShowCurrentNavNode();
  void OpenNavNode(int kind);
  // True when the page was left (and its kind saved).
  bool LeaveNavNode(int kind);
  void gdNavBarClick();
  void MainBarJGJSLinkClick(const QString& guida);
  void ChildTreeViewAClick();
  void ChildTreeViewBClick();
  void SyncSubPageButtons(widgets::PageControl* pages);
  void SetBillSummaryMode(bool showSheets);
  void SetLabourSummaryMode(bool showSheets);
  void SetMaterialSummaryMode(bool showSheets);
  // A sub-page button: its page, its picture, the page remembered for the unit project.
  void SubPageButtonClick(QToolButton* button);
  void EnableBarCategory(QToolBar* bar, bool enabled);
  void dxBarLargeButton1Click();
  void dxBarButton28Click();
  // "数据表视图": the data-sheet view of the same settlement, made once and shown modally.
  void Button1Click();
  QAction* actSheetView = nullptr;
  void Button2Click() {}
  void Button3Click();
  void CollectDataLists() override;
  void AfterSaveDataSet(db::DataSet& dataSet) override;

  // ---- messages (uFinishWorkMainMessages.cpp) ----
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) override;
  void DoMsgInfo(const TMsgInfoEvent& event) override;
  // Message 2050: the labour sheets and their summary read again, the summary's row kept.
  void ReReadLabourSheets();
  // Message 2087.
  settlement::TPricedFileReadBack ReadBackPricedFile(const TMsgInfoEvent& event);

  // ---- display (uFinishWorkMainDisplay.cpp) ----
  // The beyond-risk panels under the itemised works and the unit-price measures.
  QWidget *plFXWZJXX = nullptr, *plDJCSFXWZJXX = nullptr;
  // Both panels for their sheets' current rows; a row shown already is not read again unless forced.
  void ShowBeyondRiskPricing(bool force);
  void ShowBeyondRiskPanel(bool items, bool force);
  // A formula button of the fee summary or an adjustment fee table: the composer, the formula into
  // the cell, the table computed again.
  void EditFeeFormulaCell(widgets::TreeList& list, const QModelIndex& index);
  // A data cell of the itemised works, and of the measures, the unit-price measures and the other
  // items, which are painted alike.
  void TreeList_JSFBFXCustomDrawDataCell(widgets::TreeList& sender, widgets::CellDrawInfo& info);

  // ---- display group, row colours, show-only switches (uFinishWorkMainTools.cpp) ----
  void ApplySheetTools(settlement::TToolSheet sheet);
  // The bill sheet that takes a row colour: only on the bill page's sheets 0, 1, 2 and 6.
  db::Query* ColourTargetDataSet() const;
  // The current row of that sheet takes the colour's text ("clRed", "$00BBGGRR"), or none.
  void SetRowColour(rtl::TColor colour);
  void ClearRowColour();
  void btnSetColorPaintBar();
  void setBGColor() {}
  // The switches applied again after a save: one unit project (its settlement tree row), or the
  // contract's materials.
  void ApplyAdjustedOnlyFBFX(const QString& unit);
  void ApplyAdjustedOnlyDJCS(const QString& unit);
  void ApplyOverQuantityOnlyRGFTC(const QString& unit);
  void ApplyOverQuantityOnlyCLTC();
  // A switch changed: pending rows saved, the contract's rows marked, the state stored, the sheets
  // read again, all in one transaction. A failure leaves the rows and the switch as they were and
  // is shown; false then.
  bool cbShowCLQDCurChange();
  bool cbCLCLCurChange();

  // ---- pages (uFinishWorkMainPages.cpp) ----
  void tsQTHZShow();
  void tsJSQDFBFXHide();
  void tsJSFYHZShow();
  void tsRGFTCQFBShow();
  void tsCLTCQFBShow();
  // The find bar on the list of the page (a page with sub-pages: of its current one).
  void BindFindBar(QWidget* page);
  // The grid the find bar serves, when it is enabled.
  widgets::ColumnView* FoundGrid() const;
  void MlSkinButton1Click(QToolButton* button);
  void MlSkinButton3Click(QToolButton* button);
  void MlSkinButton9Click(QToolButton* button);
  void N13Click();
  void N14Click();
  void plJGJSMenuResize();

  // ---- sheet-wide commands (uFinishWorkMainCommands.cpp) ----
  // mode 1: by kind (0 collapse all, 1 bill items shown, 2 quota rows shown, 3 expand all); mode 2:
  // the tree shown down to a level (0-3). Every node it opens or closes is queued.
  void ShowNodes(int mode, int value);
  settlement::TNodeSheet NodeSheet() const;
  // The base's "取消过滤" (Ctrl+Shift+F): the filter of the bill sheet shown ends.
  void actUnFilterExecute();
  void actJGJSSetGrid();

  // ---- description and summary pages (uFinishWorkMainSummaries.cpp) ----
  // The eight boxes into the description row (made at the first save), the explanation into its row.
  void SaveDescriptionPage();
  // A summary page (kinds 6-9) for the navigation node shown.
  void LoadLedgerSummary(int kind);
  void LoadVisaSummary();
  void LoadChangeSummary();
  void LoadClaimSummary();
  void LoadOtherSummary();
  // Ledger entries of the contract taken into a summary through the chooser; false when nothing
  // was taken (cancelled, no summary open).
  bool SelectLedgerEntries(int kind);
  // Message 2057 and "导入台账": the summary page shown; other pages do nothing.
  void SelectShownLedgerEntries();
  bool SelectVisaEntries();
  bool SelectChangeEntries();
  bool SelectClaimEntries();
  bool SelectOtherEntries();
  // The chooser's list applied to the summary of the kind: unticked entries leave, ticked ones
  // come in or come back.
  void ApplyLedgerChoice(int kind, db::DataSet& entries);
  settlement::TLedgerSummary LedgerSummaryOf(int kind);
  // The code of an other-summary row: no two rows share one.
  void StringField143SetText(db::Field& field, const QString& text);
  // ---- itemised works and measures rows (uFinishWorkMainRows.cpp) ----
  // mode 0: the composed beyond-risk price's breakdown is rescaled and the labour rows follow;
  // mode 1: the breakdown is left alone and no labour row is touched.
  void RecalcFBFXRow(db::DataSet& rows, const QString& field, int mode);
  void RescaleFBFXBreakdown();
  // True when the edit may stand: nothing to clear, or the user let the breakdown go.
  bool ConfirmClearFBFXBreakdown(db::DataSet& rows);
  // decision: 0 ask, 1 clear without asking, 2 refused (kept by the caller over a run of rows).
  bool ConfirmClearFBFXBreakdownBatch(db::DataSet& rows, int& decision);
  void RecalcFBFXSheet();
  void RecalcCSXMRow(const QString& field);
  void RecalcDJCSRow(db::DataSet& rows, const QString& field, int mode);
  void RescaleDJCSBreakdown();
  bool ConfirmClearDJCSBreakdown(db::DataSet& rows);
  bool ConfirmClearDJCSBreakdownBatch(db::DataSet& rows, int& decision);
  // Field rules of the itemised works (also bound to the same fields of the companions).
  void qryJSFBFXJSGCLSetText(db::Field& field, const QString& text);
  void qryJSFBFXFXXSSetText(db::Field& field, const QString& text) { qryJSFBFXJSGCLSetText(field, text); }
  void qryJSFBFXFXWZHDJSetText(db::Field& field, const QString& text);
  void qryJSFBFXAfterClose();
  // Field rules of the total-price measures.
  void qryJSCSXMJSGCLSetText(db::Field& field, const QString& text);
  void qryJSCSXMFLSetText(db::Field& field, const QString& text);
  void qryJSCSXMJSFSSetText(db::Field& field, const QString& text);
  // Field rules of the unit-price measures.
  void qryJSDJCSJSGCLSetText(db::Field& field, const QString& text);
  void qryJSDJCSFXXSSetText(db::Field& field, const QString& text) { qryJSDJCSJSGCLSetText(field, text); }
  void qryJSDJCSFXWZHDJSetText(db::Field& field, const QString& text);
  // FL, JSMoney, LC, LCBL and JSFS of a unit-price measure: stored, then the roll-up.
  void qryJSDJCSOtherSetText(db::Field& field, const QString& text);
  void qryJSDJCSAfterClose();

  // ---- adjustment stages, material classes and commands, unit-price recomposition
  //      (uFinishWorkMainStages.cpp, uFinishWorkMainMaterials.cpp, uFinishWorkMainRecompose.cpp) ----
  // The labour stage templates dialog, then its template applied to the ticked unit projects.
  void ApplyLabourStages();
  void actSetRGFTCExecute() { ApplyLabourStages(); }
  void actRGFTC_BLExecute();
  void WireAdjustCommands();
  // Material classes: a group when a live class hangs under it or it is the system root.
  void tvCLClassClick();
  bool MaterialClassIsGroup() const;
  // A class and its FYHZ twin under the parent class; false (nothing written) when a live class of
  // the contract has the name already, or on failure.
  bool AddMaterialClass(const QString& name, const QString& parentClass, const QString& navNode);
  void actCLTCClassAddExecute();
  void actCLTCClassEditExecute();
  bool RenameMaterialClass(const QString& name);
  void actCLTCClassDelExecute();
  void actCLTCTreeAddClassExecute();
  void actSelCLTCExecute();
  // The materials ticked and unticked in the selection list taken into the current class.
  void TakeSelectedMaterials(db::DataSet& list);
  void actSetCLTCJDExecute();
  // The class's stage rows rebuilt for the template's stages (the stage dataset's live rows).
  void RebuildMaterialStages(const QString& templateGUID, db::DataSet& stages);
  void actCLTC_BLExecute();
  void SetMaterialRatios(const QHash<QString, double>& ratios);
  void actCLTC_FXXSExecute();
  void SetMaterialRiskBand(double up, double down);
  void SetMaterialPriceMethod(const QString& method);
  // The contract's evaluated base price of a material (price format) and its risk coefficient.
  double LookupMaterialRiskPrice(const QString& code, const QString& unit, const QString& ggxh, double& fxxs) const;
  double LookupBidMaterialPrice(const QString& code, const QString& unit, const QString& ggxh, const QString& name) const;
  // The recomposed prices of a returned file read back for the contract: Done, Discarded by the
  // user, or Failed with the reason.
  int ProcessBeyondRiskFile(const QString& contract, const QString& file, QString& error);
  void actSelCLCZFileExecute();
  void actCLZJExecute();
  QAction* actSelCLCZFile = nullptr;
  QAction *actCLTCClassAdd = nullptr, *actCLTCClassEdit = nullptr, *actCLTCClassDel = nullptr,
          *actCLTCTreeAddClass = nullptr, *actCLFTCPriceType1 = nullptr, *actCLFTCPriceType2 = nullptr;

  // ---- adjustments (uFinishWorkMainAdjust.cpp) ----
  // The labour rows of the current itemised-works item take its settled quantity and labour.
  void SyncRGFTCFromFBFX(db::DataSet& rows);
  // The labour rows of the items (the last figures of an item named twice), in one transaction.
  void SyncRGFTCRows(const QList<settlement::TLabourFigures>& items);
  // The labour fee table of the unit project of a bill tree row, its fee-summary row and line B.1.
  void RecalcRGFTCFees(const QString& root, const QString& treeRow);
  void SyncCLTCFromGLJHZ();
  void SyncCLTCRows(const QList<settlement::TMaterialKey>& materials, const TSelfData& context);
  // The fee tables of the material classes in ChangedClasses.
  void RecalcCLTCFees();
  void RecalcRGFTCRow(const QString& field);
  void RollUpRGFTC();
  void RecalcAllRGFTCStages(bool byRatio);
  void ApplyRGFTCTemplate(const QString& name);
  void editRepComboBoxIsRGFTCMBPropertiesCloseUp(const QString& text);
  void qryRGFTCRGFXS_JQSetText(db::Field& field, const QString& text);  // also RGFXS_TZQ and ZBXS
  void qryRGFTCTZDERGFHJSetText(db::Field& field, const QString& text);
  void qryRGFTCZBSLSetText(db::Field& field, const QString& text);
  void qryRGFTCMouldSetText(db::Field& field, const QString& text);
  void qryRGFTCQFJSJCSetText(db::Field& field, const QString& text);
  void qryRGFTCQFTaxSetText(db::Field& field, const QString& text);
  void RecalcCLTCRow(const QString& field);
  void RollUpCLTC();
  void RecalcAllCLTCStages();
  void qryCLTCJPriceSetText(db::Field& field, const QString& text);  // also CGPrice
  void qryCLTCPrice_JSSetText(db::Field& field, const QString& text);
  void qryCLTCZBSLSetText(db::Field& field, const QString& text);
  void qryCLTCZBXSSetText(db::Field& field, const QString& text);
  void qryCLTCFXXSSetText(db::Field& field, const QString& text);
  void qryCLTCJSGSSetText(db::Field& field, const QString& text);
  void qryCLTCQFJSJCSetText(db::Field& field, const QString& text);
  void qryCLTCQFTaxSetText(db::Field& field, const QString& text);
  void edtRepBtnCLTCHintClick();

  // ---- other items, resource summary, fee rows, fee details (uFinishWorkMainFees.cpp) ----
  void RecalcQTXMRow(const QString& field);
  void RecalcGLJHZRow(const QString& field);
  // The settled quantity (quantity format) and the amount (amount format) of an other item.
  void qryJSQTXMJSGCLSetText(db::Field& field, const QString& text);
  void qryJSQTXMJSMoneySetText(db::Field& field, const QString& text);
  // A typed figure of the current other item stored: the row follows it, then its headings.
  void OtherItemFigureStored(const QString& field);
  void qryJSFYHZCodeSetText(db::Field& field, const QString& text);
  // FL and JSGS of a fee row: the fee summary computed again.
  void qryJSFYHZFeeSetText(db::Field& field, const QString& text);
  void AddFeeRow();
  bool CheckFeeCode(const QString& code);
  void DeleteFeeRow();
  void EnsureFeeDetailRows(const QString& node);
  // The summary's amount as the fee-detail line of that kind of the settlement whose root is owner.
  void SyncFeeDetailTotal(int kind, db::DataSet& summary, const QString& owner);
  void RollUpFeeDetails(int kind, bool fromCurrent);
  void qryFYMXCKJSMoneySetText(db::Field& field, const QString& text);
  void qryQTHZMoneySetText(db::Field& field, const QString& text);
  // The name of a hand row of other costs; with an amount, the fee detail follows whether it counts.
  void qryQTHZNameSetText(db::Field& field, const QString& text);

  // ---- fee summaries and re-sums (uFinishWorkMainSums.cpp) ----
  void SummariseSettlementFees(bool force);
  void SummariseLabourFees();
  void SummariseMaterialFees();
  void actJSQDFYHZ_ReSumExecute();
  void actRGFTCQFReSumExecute();
  void actRGFTCQFReLoadExecute();
  void actCLFTCQFReSumExecute();
  void actCLFTCQFReLoadExecute();
  void act_GLJHZ_ReSumExecute();
  void actTZ_QT_AddExecute();
  void actTZ_QT_DelExecute();
  // The step that follows the save of one of the window's sheets.
  void AfterSaveSheet(const QString& dataSetName);

  // ---- roll-ups (uFinishWorkMainRollUps.cpp) ----
  void SpreadJSFBFXEdit(const QString& field);
  void SpreadJSCSXMEdit(const QString& field);
  void SpreadJSDJCSEdit(const QString& field);
  void SumJSQTXMTree(const QString& field);
  void PushJSQTXMTotals();
  // kind 1: the labour base of the total-price measures may have changed.
  void ResumSettlementBill(int kind);
  void SumJSCSXMTree(const QString& parentKey);
  void SumJSGLJHZ();
  void SumOwnerSuppliedMaterials();

  // ---- state memory (uFinishWorkMainState.cpp) ----
  void SaveLastStatu();
  void RestoreLastStatu();
  // The current row of the itemised works, measures, other items, labour and material sheets (the
  // named one only); closed and empty sheets store nothing.
  void RememberSheetFocus(const QString& dataSetName = QString());
  void QueueExpandJSFBFX(bool userAction, const QString& sid, int expanded, const QString& guidc);
  void QueueExpandJSCSXM(bool userAction, const QString& sid, int expanded, const QString& guidc);
  void QueueExpandJSDJCS(bool userAction, const QString& sid, int expanded, const QString& guidc);
  void QueueExpandJSQTXM(bool userAction, const QString& sid, int expanded);
  void QueueExpandRGFTC(bool userAction, const QString& sid, int expanded);
  void QueueExpandCLTC(bool userAction, const QString& sid, int expanded);
  bool FlushExpandJSFBFX();
  bool FlushExpandJSCSXM();
  bool FlushExpandJSDJCS();
  bool FlushExpandJSQTXM();
  bool FlushExpandRGFTC();
  bool FlushExpandCLTC();
  void SaveColumnDefaults();
  // The user's column layouts of the grids.
  void LoadGridSettings();

  // The current navigation row's fields (empty when there is none).
  QString NavText(const char* field) const;
  int NavKind() const;

  // ---- one risk coefficient for a sheet (uFinishWorkMainCoefficient.cpp) ----
  // "风险系数设置" on the itemised works or the unit-price measures: rounded by the ratio format,
  // the first composed item asked first; a refusal there changes nothing.
  void actSetFXXSExecute();
  // Message 2061 on the itemised works: the number as typed; other rows become not adjustable.
  void SetUnifiedCoefficient();

  // ---- single columns from workbooks (uFinishWorkMainSheetImports.cpp) ----
  // The modeless matched import forms bound to a sheet; their completion recalculates the rows.
  void actImportJieSGCLExecute();
  void actImportJieSPriceExecute();  // only on the itemised works and the unit-price measures
  void actSelGCLExecute();           // only with a unit project without children focused
  void ImportMaterialColumn(const QString& field);  // ZBSL, JPrice or CGPrice of the materials
  void RecalcImportedBillColumn(bool measures, const QString& field);
  void RecalcLabourStages();
  void RecalcMaterialStages(const QString& field);
  // Messages 2068/2069 and 2070-2072: rows updated from a workbook by code and name.
  void ImportBillSheetEdits();
  void ImportMaterialSheetEdits(const QString& field);
  // The sheet's fields labelled with its grid's captions, which those imports match headings to.
  void LabelSheetFields(db::DataSet& sheet) const;

  // ---- settled-quantity imports (uFinishWorkMainImports.cpp) ----
  // "从CJZ导入" and "从GCFX导入" (told apart by the sender's Tag), "从EXCEL导入", "从进度支付导入",
  // "从计量管理导入": nothing while the bill tree is closed.
  void actImportFromCJZExecute(QObject* sender);
  void actImportFromEXCELExecute(QObject* sender);
  void actImportFromJDZFExecute(QObject* sender);
  void actImportFromJLGLExecute(QObject* sender);
  // The wizards' start callback: a fresh condition stamp, nothing written yet.
  void ImportStart();
  // The wizards' values callback: the matched quantities written back, the sheets read again.
  bool ImportSettledQuantities(db::DataSet& items, db::DataSet* measures, int keepExisting);
  TCalcCond ImportCond;
  bool ImportWritten = false;
  // The row rules of the write-back: a row as a settled-quantity import leaves it, the beyond-risk
  // confirmation with its answer kept over the run.
  settlement::TWriteBackRules ImportRowRules();

 protected:
  void LoadData() override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildRibbon();
  void BuildNavigation(QWidget* parent);
  void BuildPages(QWidget* parent);
  void BuildDescriptionPage();
  void BuildBillPage();
  void BuildAdjustPage(bool labour);
  void BuildSummaryPages();
  void WireViews();
  void WireSheetDisplay();
  void WireSheetTools();
  void WirePages();
  void WireNodeCommands();
  void WireDescriptionPage();
  void WireLedgerSummaries();
  QList<std::pair<QLineEdit*, const char*>> DescriptionBoxes() const;
  void MainPageShown(QWidget* page);
  void SubPageShown(QWidget* page);
  void BuildBottomPageButtons();
  void ShowBottomPage(widgets::PageControl* pages, int index);
  void BuildColourTools();
  void RunShowOnly(settlement::TShowOnlySheet sheet, bool ticked, const QString& unit);
  bool ChangeShowOnly(QCheckBox* box, const QString& routine, const QString& stateKey,
                      const std::function<void(bool ticked)>& apply, const std::function<void()>& reload);
  void BuildBeyondRiskPanels();
  void WireRowMemory();
  QAction* Item(QToolBar* bar, const char* name, const char* caption, int category = -1);
  void UnderDevelopment() const;
  void SaveSheetsForImport(TProgressShown& progress);
  settlement::TQuantityImportHost ImportHost();
  void ReReadAfterImport(TProgressShown& progress);

  bool RunBuild(const QString& routine, const QString& sheet, const std::function<bool()>& work);
  void PrepareContext(TSelfData& context, const QString& treeRow, const QString& treeGUIDC) const;
  // Opens a sheet through the base's opener (pending rows are saved first); false with the sheet
  // closed when its statement failed.
  bool OpenSheet(db::Query* sheet, const QString& sql, const db::Params& params, const QString& table);
  // Expanded rows expanded, bookmarks by key, the row stored under the key (else the first).
  void RestoreSheetView(db::Query* sheet, widgets::TreeList* tree, const QString& keyField, const QString& storedKey);
  db::Params UnitParams(const db::DataSet& tree) const;
  void LoadSumMoney(db::Query* sum, db::DataSet& tree, int fyhzKind, widgets::GridView* view);
  void SaveLeftPage(int kind);
  void ReloadOpenDataSets();
  void ReopenSheets(bool withUnitMeasures);
  void ModuleCommand(quint32 message);
  QList<QToolButton*> SubPageButtons(widgets::PageControl* pages) const;
  void SetButtonPicture(QToolButton* button, bool current);
  void QueueExpand(progress::TExpansionQueue& queue, bool userAction, const QString& sid, int expanded,
                   const QString& guidc, const QString& guidb);
  bool FlushExpand(progress::TExpansionQueue& queue, const QString& table);
  void WireExpandQueue(widgets::TreeList* tree, void (TfmFinishWorkMain::*queue)(bool, const QString&, int,
                                                                                  const QString&));
  void WireExpandQueue(widgets::TreeList* tree, void (TfmFinishWorkMain::*queue)(bool, const QString&, int));

  // Rows a roll-up reads by tree key; rebuilt when the sheet was read again.
  settlement::TSheetIndex& IndexOf(db::DataSet& sheet, const QString& kindField = QString(),
                                   const QString& keyField = QStringLiteral("DataID"));
  void BindEditRules();
  QHash<QString, std::shared_ptr<settlement::TSheetIndex>> indexes_;
  // A bulk pass runs the bill re-sum once at its end, with the widest kind asked for meanwhile.
  class TDeferredResum {
   public:
    explicit TDeferredResum(TfmFinishWorkMain& window);
    ~TDeferredResum();
    TDeferredResum(const TDeferredResum&) = delete;
    TDeferredResum& operator=(const TDeferredResum&) = delete;

   private:
    TfmFinishWorkMain& window_;
  };
  int deferResum_ = 0;
  // What a bulk pass leaves for its end: the labour rows of its items, the itemised works' totals.
  QList<settlement::TLabourFigures> deferredLabour_;
  bool deferredFBFXTotals_ = false;
  // Breakdown rows read for an item and scaled, by sheet kind and item GUIDA.
  std::map<QString, std::unique_ptr<db::Query>> deferredBreakdowns_;
  void PushJSFBFXTotals();
  void SaveDeferredBreakdowns();
  // A missing breakdown panel is told once per edit or pass.
  bool breakdownMissingTold_ = false;
  int deferredKind_ = -1;
  // Row routines and rules shared by the itemised works (items) and the unit-price measures.
  void RecalcSplitRow(db::DataSet& rows, const QString& field, int mode, bool items);
  void RescaleBreakdown(bool items);
  bool SaveBreakdown(db::DataSet* details, db::Query* panel);
  void RefreshBeyondRiskPanel(bool items);
  bool ClearBreakdown(db::DataSet& rows, bool items);
  bool ConfirmClearBreakdown(db::DataSet& rows, bool items);
  bool ConfirmClearBreakdownBatch(db::DataSet& rows, int& decision, bool items);
  void SplitQuantitySetText(db::Field& field, const QString& text, bool items);
  void BeyondPriceSetText(db::Field& field, const QString& text, bool items);
  void SpreadMeasureEdit(const QString& field, bool unitPrice);
  TSelfData LabourNodeContext(const QString& labourUnitRow) const;
  TSelfData MaterialContext() const;
  void RereadLabourSheet(const QString& labourUnitRow);
  // Work that writes the fee details (or the material adjustment) beside their open datasets: their
  // edits are written first and they are read again afterwards.
  void WithFeeDetailsSaved(const std::function<void()>& work);
  void WithMaterialSheetsSaved(const std::function<void()>& work);
  void LabourFigureSetText(db::Field& field, double value);
  void MaterialFigureSetText(db::Field& field, double value, bool rollUp);
  void AdjustFeeSetText(db::Field& field, const QString& text, bool labour);
  // An adjustment fee table computed for the context; formulas that never resolve are told.
  void CalcAdjustFees(db::Query& fees, const TSelfData& context);
  void CalcSettlementFees();
  // The settlement fee rows computed when the sheets changed since.
  void CalcSettlementFeesOnce();
  void SummariseAdjustFees(bool labour);
  void BuildSheetMenus();
  void BuildSheetViewCommand();

  bool shown_ = false;
  // Expanding rows while a sheet's view is restored is not the user's doing.
  int restoringView_ = 0;
  QString lastBuildError_;
};
