#pragma once
// "进度支付（数据表视图）": the progress-payment window in which each sheet of a payment period is a
// page of its own. On the left the navigation tree of the chosen contracts with their periods and
// pages; beside it the page's tree (the period's project tree, the labour tree or the material
// classes) and its button strip; in the client area one data-sheet frame per page and tree node,
// kept by the frame cache, so that coming back to a page brings back the row last worked on.
//
// The ordinary progress-payment window opens it (its command "数据表视图") once, modally, and keeps
// it; the periods, fills and notes are those of the ordinary window's routines.
#include "app/progress/uProgreExchange.h"
#include "app/progress/uProgreQuantityWizards.h"
#include "app/progress/uProgressPaymentAPages.h"
#include "app/shell/uBaseClassB.h"
#include "app/tools/uDefine.h"
#include "app/shell/uFindBar.h"

#include <QPointer>
#include <memory>

class QAction;
class QColor;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class TFind;
class TFrameTreeList;
class TfmBaseFarme;
namespace progress {
class TMaterialClasses;
}
namespace widgets {
class BarManager;
class ColumnView;
class Ribbon;
class TreeList;
}  // namespace widgets

class TfmProgressPaymentA : public TfmBaseClassB {
  Q_OBJECT
 public:
  explicit TfmProgressPaymentA(QWidget* parent = nullptr);
  ~TfmProgressPaymentA() override;

  // ---- ribbon ----
  widgets::Ribbon* RibbonTool;
  widgets::BarManager* BarManager1;
  QToolBar *barHTWJ, *barHTN, *barHTW, *barRGTC, *barCLTC, *barBQFYHZ, *barSearch, *barShow;
  QAction* actHTWJSel;
  QAction *actImportSS, *actExportSS, *actImportSD, *actExportSD, *actSetAllSBBL, *actSetAllSDBL;
  QAction *btnHTNSB, *btnHTNSD;
  QAction *actSelGCL, *actSelGCLJL, *actSelGCLCJZ, *actSelGCLGCFX, *actSelGCLXLS;
  QAction *actQrySumGCL, *actOutExcel;
  QAction *barLargeBtnGCLSum, *barLargeBtnExportXLS;
  QAction *actSelQZ, *actRGTCSetFW;
  QAction *actTCList, *actCLTCPrice, *actCLTCJZDJ, *actCLTCCGDJ, *actCLTCSetXS, *actCLTCPriceType,
      *actCLFTCPriceType1, *actCLFTCPriceType2;
  QComboBox* cbFYHZMode;
  TFindBar FindBar;
  QAction *btnSetColor, *btnOldColor, *btnSetGrid, *lblShowLevel, *btnDing, *btnMu, *btnD, *btnQuan;
  QAction* btnShowDataLevel;
  QCheckBox* cbHideQD;
  QAction* cbHideQDItem;
  TFind* FFind = nullptr;

  // ---- navigation and page trees ----
  widgets::TreeList* gdNavBar;
  QMenu* pmNavBar;
  QAction *NavBarAdd, *NavBarUpd, *NavBarDel;
  QAction *actNavbarUpdPeriod, *actNavbarDelPeriod;
  QWidget *plHTNTree, *plRGFTree, *plCLTree;
  widgets::TreeList *gdHTNTree, *gdRGFTree, *gdCLFTree;
  QToolButton *btnCLAdd, *btnCLEdit, *btnCLDel;
  db::Query *qryTreeNavBar, *qryChildTreeHTN, *qryChildTreeTC, *qryCLTCTree;

  // ---- the frame host and its strips ----
  QWidget* plClient;   // the strips above the frames
  QWidget* plClientA;  // the frames, one above the other
  QWidget *pnlHTN, *pnlRGFTC, *pnlCLTC;
  QToolButton *btnHTNFBFX, *btnHTNCSXM, *btnHTNQTXM, *btnHTNGLJHZ, *btnHTNFYHZ, *btnHTNParMoney;
  QToolButton *btnRGFTCA, *btnRGFQF, *btnRGFTCHZ;
  QToolButton *btnCLTC, *btnCLQF, *btnCLTCHZ;
  QLabel* lblCLPeriod;

  // ---- contexts and state ----
  TSelfData SelfData;        // the window context
  TSelfData HTNSelfData;     // the contract-inside context
  TJDZFSelfData JDZFSelfData;  // its RGFTC and CLFTC records: the labour and material contexts
  int ActivePage = 0;
  int NavKind = 0, NavPage = 0, NavPeriod = 0;
  QString LastNavRow;  // the navigation row opened last

  // ---- navigation ----
  // Loads the navigation tree and reopens the row opened last (the mode has no further effect).
  void InitNavBar(int mode = 1);
  progress::TNavRowA NavRow() const;
  void NavigateToNavRow();
  void OpenNavRow(int kind, int page, int period);
  void SetNavContext(int page);
  void ShowContractPage(int page);
  void ShowPeriodPage(int page, int period);
  void ChildTreeViewAClick();
  void tvRGFTCClick();
  void tvCLTCClick();
  // The row "增加一期进度" opened; true.
  bool AddPeriod();
  void actNavbarDelPeriodExecute();
  void actNavbarUpdPeriodExecute();
  // Whether the popup offers 修改期数信息 and 删除本期 on the current row.
  bool PopupOffersPeriodCommands() const;

  // ---- pages ----
  // Switches the client area to the page; drawing resumes and the client shows also after an error.
  void ShowTab(int code, const TSelfData& context);
  // The frame of the page code for a context, when it is cached.
  TfmBaseFarme* PageFrame(int code, const TSelfData& context) const;
  // A page button pressed: its tag is remembered for the tree node and its page shown.
  void PageButtonClick(QToolButton* button);
  void RefreshPeriodFrames();

  // ---- period set-up ----
  void InitPeriodData();
  void InitHTNFBFXData(const QString& contract, int period);
  void InitHTNCSXMData(const QString& contract, int period);
  void InitHTNGLJHZData(const QString& contract, int period);
  void InitHTNFYHZData(const QString& contract, int period);
  void InitRGFTCData(const QString& contract, int period);
  void InitHTNQTXMData(const QString& periodRow, const QString& node, int period, const QString& unit);
  void InitFYHZData(db::DataSet& tree, int kind);
  void ShowBQFYHZFrame();
  // The material page's class tree.
  void LoadCLTCTree();

  // ---- sheet commands of the ribbon ----
  // The frame of the page shown, when it is made.
  TfmBaseFarme* ShownFrame() const;
  // The material classes of the page (the ordinary window's class routines on this window's tree).
  progress::TMaterialClasses& MaterialClasses() { return *materialClasses_; }
  void actCLTCAddExecute();
  void actCLTCEditExecute();
  void actCLTCDelExecute();
  void actCLTCTreeAddClassExecute();
  // "按风险系数计算" / "直接录入" and 设置风险系数 over the shown material sheet.
  void SetMaterialPriceMode(const QString& mode);
  void actCLTCSetXSExecute();
  // 导入基准单价 (JPrice) / 导入采购单价 (CGPrice) into the shown material sheet.
  void ImportMaterialPrices(const QString& field);
  void actSelQZExecute();
  // A visa-ledger entry taken into (flag 1) or out of (0) the outside-contract sheet: applied, or no
  // longer so when no other period of the window's contract still holds it.
  void UpdateQZApply(const QString& entry, int flag);
  // 选择材料: the materials of the contract and their range into the shown class's sheet.
  void actTCListExecute();
  // One declared (1) or approved (2) rate for every bill row of the shown sheet.
  void SetAllRates(int side);
  void ShowTreeLevel(int kind, int value);
  void actJDZFSetGridExecute();
  // The grid the settings command opens: the sheet's searched grid, when the dialog takes it.
  widgets::ColumnView* GridSettingsTarget() const;
  void actQrySumGCLExecute();
  void actOutExcelExecute();
  void actHTWJSelExecute();
  // 填充颜色 / 恢复初始颜色 on the current row of the sheet shown (itemised works, measures, other items).
  void SetRowColor(const QColor& color);
  void ClearRowColor();
  // The sheet the colour commands write: the other items' dataset, or the tree list of the itemised
  // works or the measures; both null for any other sheet. Always true.
  bool GetColorTarget(db::DataSet*& dataSet, TFrameTreeList*& treeList);

  // ---- exchange files, quantity imports and the labour range ----
  // The buttons under 送审数据 and 审定数据; the imports test the lock of the items sheet's cursor row.
  void actImportSSExecute();
  void actImportSDExecute();
  void ExportSSData();
  void ExportSDData();
  void ImportSSData();
  void ImportSDData();
  // The import (direction 0) or export (1) of the declared (kind 0) or approved (1) file of the
  // period of the navigation row; an import refreshes the period's frames.
  void RunExchange(int direction, int kind);
  // 选用工程量: 从CJZ导入 (kind 1), 从GCFX导入 (kind 2), 从EXCEL导入, 从计量管理导入.
  void actImportFromCJZExecute(int kind);
  void actImportFromExcelExecute();
  void actImportFromJLGLExecute();
  // The wizards' start and their matches, written as a job of the busy window.
  void LoadFromGCLBegin();
  bool LoadFromCJZorGCFXData(db::DataSet& items, db::DataSet& measures, int target, int keep);
  // 设置范围 of the labour page.
  void SetRGTC_FW();

  // ---- bars ----
  void SetBarEnabled(QToolBar* bar, bool flag);
  void EnableViewTools(bool flag);
  void EnableViewToolsGridOn(bool flag);
  void cbHideQDCurChange();
  void cbFYHZModeCloseUp();

  // ---- base hooks ----
  void DoMsgInfo(const TMsgInfoEvent& event) override;
  void LoadData() override;
  bool CanSaveData() override { return false; }  // the frames write their own rows

 public slots:
  // However the window closes, the frame at the front is saved first.
  void done(int result) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildRibbon();
  void BuildNavigation(QWidget* parent);
  void BuildClient(QWidget* parent);
  void WireCommands();
  void WireSheetCommands();
  void BuildMaterialClasses();
  void ShowStrips(const progress::TPageCode& page);
  void RefreshOpenQueries();
  void WireExchangeCommands();
  progress::TQuantityImportSetup QuantityImportSetup();
  TCalcCond quantityCond_;
  void OpenPeriodTree(db::Query* tree, const QString& periodKey);
  // The page tree's remembered node (its setting under the key) becomes current, else its first.
  void FocusRemembered(widgets::TreeList* tree, db::Query* query, const QString& key);

  bool shown_ = false;
  std::unique_ptr<progress::TMaterialClasses> materialClasses_;
};

// The one data-sheet view of the program, made by the ordinary window on first use.
extern QPointer<TfmProgressPaymentA> fmProgressPaymentA;
