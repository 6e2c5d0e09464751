#pragma once
// "竣工结算（数据表视图）": the settlement window in which each sheet of a contract's settlement is
// a page of its own. On the left the navigation tree of the chosen contracts with their nine pages;
// beside it the page's tree (the bill tree, the labour tree or the material classes) and its button
// strip; in the client area one data-sheet frame per page and tree node, kept by the frame cache.
//
// The settlement window opens it (its command "数据表视图") once, modally, and keeps it; the trees
// and rows it builds are the settlement builders'.
#include "app/settlement/uFinishWorkMainAPages.h"
#include "app/settlement/uSettledQuantityImports.h"
#include "app/shell/uBaseClassB.h"
#include "app/tools/uDefine.h"
#include "app/shell/uFindBar.h"

#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QColor;
class QComboBox;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class TFind;
class TfmBaseFarme;
class TfmFinishWorkMain;
namespace widgets {
class BarManager;
class Ribbon;
class TreeList;
}  // namespace widgets

class TfmFinishWorkMainA : public TfmBaseClassB {
  Q_OBJECT
 public:
  explicit TfmFinishWorkMainA(QWidget* parent = nullptr);
  ~TfmFinishWorkMainA() override;

  // ---- ribbon ----
  widgets::Ribbon* RibbonTool;
  widgets::BarManager* BarManager1;
  QToolBar *barHTWJ, *barJSQD, *BarImportGCL, *barRGTC, *barCLTC, *barHTW, *barSearch, *barShow;
  QAction *dxBarLargeButton1, *actHTWJLook;
  QAction *actSetFXXS, *actImportJieSPrice, *actCLZJ, *btnSelGCL;
  QAction *actImportFromJLGL, *actImportFromJDZF, *actImportFromCJZ, *actImportFromGCFX, *actImportFromEXCEL;
  QCheckBox* cbShowCLQD;
  QAction *actSetRGFTC, *actRGFTC_BL, *actImportJieDGCL;
  QAction *actSelCLTC, *actJGJS_CLTC_FXXS, *actSetTCJieD, *actCLTC_BL, *btnJGJSPrice, *actJGJSInJJDJ, *actJGJSInCGDJ,
      *actJGJSCLTCInGCL, *actCLTCPriceType, *actCLFTCPriceType1, *actCLFTCPriceType2;
  QAction* actJGJSSelQZ;
  TFindBar FindBar;
  QAction *btnSetColor, *btnOldColor, *btnSetGrid, *lblShowLevel, *btnDing, *btnMu, *btnD, *btnQuan, *btnShowDataLevel;
  QList<QAction*> color;  // the colour gallery of 填充颜色
  TFind* FFind = nullptr;

  // ---- navigation and page trees ----
  widgets::TreeList* gdNavBar;
  QWidget *plHTNTree, *plRGFTree, *plCLTree;
  widgets::TreeList *gdJSQDTree, *gdRGFTree, *gdCLFTree;
  QToolButton *btnCLAdd, *btnCLEdit, *btnCLDel;
  QAction *actCLTCClassAdd, *actCLTCClassEdit, *actCLTCClassDel, *actCLTCTreeAddClass;
  QMenu* pmCLTree;
  db::Query *qryTreeNavBar, *qryChildTreeA, *qryChildTreeB, *qryChildTreeC;

  // ---- the frame host and its strips ----
  QWidget* plClient;   // the strips above the frames
  QWidget* plClientA;  // the frames, one above the other
  QWidget *plJSTop, *plRGFTCTop, *plCLTCTop;
  QToolButton *btnJSFBFX, *btnJSCSXM, *btnJSQTXM, *btnJSGLJHZ, *btnJSFYHZ, *btnJSQDHZ;
  QToolButton *btnRGFTCB, *btnRGFTCQFB, *btnRGFHZ;
  QToolButton *btnCLTCB, *btnCLTCQFB, *btnCLFHZ;

  // ---- contexts and state ----
  TSelfData SelfData;           // the window context
  TJGJSSelfData JGJSSelfData;   // JSQDFBFX bill, RGFTC labour, CLFTC material, QZHZ/BGHZ/SPHZ/QTHZ ledgers
  int ActivePage = 0;
  // The widths of the page trees' name columns (FitChildTreeNameColumn), 150 until measured.
  int BillNameWidth = 150, LabourNameWidth = 150, ClassNameWidth = 150;

  // ---- navigation ----
  void InitNavBar();
  void NavigateToNavRow();
  void SetNavContext(int kind);
  void OpenNavPage(int kind);
  void LoadBillTree();
  void LoadLabourTree();
  void LoadMaterialClassTree();
  void ChildTreeViewAClick();
  void ChildTreeViewBClick();
  void tvCLClassClick();
  void dxBarLargeButton1Click();

  // ---- pages ----
  // Switches the client area to the page; drawing resumes and the client shows also after an error.
  void ShowTab(int code, const TSelfData& context);
  // A page button pressed: its tag is remembered for the tree node and its page shown.
  void PageButtonClick(QToolButton* button);
  void SetBarEnabled(QToolBar* bar, bool flag);

  // ---- frame look-ups (null when never shown) ----
  TfmBaseFarme* ItemisedWorksFrame() const;
  TfmBaseFarme* MeasuresFrame() const;
  TfmBaseFarme* OtherItemsFrame() const;
  TfmBaseFarme* LabourAdjustFrame() const;
  TfmBaseFarme* MaterialAdjustFrame() const;
  TfmBaseFarme* VisaSummaryFrame() const;
  TfmBaseFarme* ChangeSummaryFrame() const;
  TfmBaseFarme* ClaimSummaryFrame() const;
  TfmBaseFarme* OtherCostsFrame() const;

  // ---- row colour (pages 5 to 7) ----
  void SetRowColor(const QColor& colour);
  void ClearRowColor();

  // ---- material adjustment commands ----
  void actCLTCClassAddExecute();
  void actCLTCClassEditExecute();
  void actCLTCClassDelExecute();
  void actCLTCTreeAddClassExecute();
  // The class below the parent class on the page's node, and the class tree read again.
  bool AddCLTCClass(const QString& name, const QString& parentClass, const QString& page);
  void actSelCLTCExecute();
  void actSetCLTCJDExecute();
  void actCLTC_BLExecute();
  void actCLTC_FXXSExecute();
  void SetCLTCPriceType(const QString& method);
  // 导入基准单价 (JPrice), 导入采购单价 (CGPrice), 导入阶段工程量 (ZBSL).
  void ImportCLTCField(const QString& field);
  void WireMaterialCommands();

  // ---- seeds for the commands ----
  void SeedLabourAdjustRows(const QString& contract);
  void SeedAdjustFeeRows(int kind, const QString& unit, bool deleteFirst, const QString& page);

  // ---- settled-quantity imports (uFinishWorkMainAImports.cpp) ----
  // tag 1 "*.CJZ", 2 "*.GCFX".
  void actImportFromCJZExecute(int tag);
  void actImportFromEXCELExecute();
  void actImportFromJDZFExecute();
  void actImportFromJLGLExecute();
  // The wizards' callbacks: a fresh start; the matches written back with the settlement's
  // recalculation, all or nothing ("导入失败" when nothing stayed); the end: when rows were written
  // the frames read them again and "导入成功" is said, else nothing.
  void LoadFromGCLBegin();
  bool LoadFromCJZorGCFXData(db::DataSet& items, db::DataSet* measures, int keepExisting);
  void LoadFromGCLEnd();
  TCalcCond ImportCond;
  bool ImportWritten = false;
  // The settlement window that made this view: the imports take its row rules (none: no import).
  TfmFinishWorkMain* SettlementWindow() const;
  // Rows of the contract were written behind the frames: each cached sheet frame of the contract
  // reads them again when it comes to the front, the one at the front at once.
  void RefreshSheetFrames(const QString& contract);

  // ---- labour stages, recomposition, ledgers, levels (uFinishWorkMainACommands.cpp) ----
  void setRGFJDTCNew();
  void actSetRGFTCExecute() { setRGFJDTCNew(); }
  void actCLZJExecute();
  // 按比例设置工程量: the shares of the ticked stages on the labour unit shown, its stages from them.
  void actRGFTC_BLExecute();
  // 风险系数设置 on the itemised works shown: a number (rounded by the ratio format) on every item,
  // priced again; any other text or a cancel changes nothing.
  void actSetFXXSExecute();
  // 导入结算单价 on the itemised works shown; 导入阶段工程量 (导入工程量, 2051) on the labour unit
  // focused: the workbook form fills the rows, which are then written and priced again.
  void actImportJieSPriceExecute();
  void actSelGCLExecute();
  // 导入台账 by the page shown (16-19); the visa import leaves its total to the sheet's next save.
  void actJGJSSelQZExecute();
  void ImportVisaLedger();
  void ImportChangeLedger();
  void ImportClaimLedger();
  void ImportOtherLedger();
  // 顶 0, 目 1, 定 2, 全 3: only the other items open by level.
  void ShowTreeLevel(int level);
  void actJGJSSetGridExecute();

  // ---- base hooks ----
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) override;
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
  void WireRowCommands();  // uFinishWorkMainACommands.cpp
  void ShowStrips(const settlement::TFinPage& page);
  void RefreshOpenQueries();
  settlement::TQuantityImportHost QuantityImportHost();
  void ImportLedger(TfmBaseFarme* frame, int kind);
  void WriteImportedRows(db::DataSet& rows, const QString& contract, const std::function<void()>& recalculate);
  std::unique_ptr<db::Query> importRows_;  // the rows a workbook form fills
  TSelfData& ContextOf(settlement::TFinContext context);
  // The remembered row (setting control/key) of a page tree's query made current, else its first.
  void FocusRemembered(widgets::TreeList* tree, db::Query* query, const QString& control, const QString& key,
                       const char* nodeKeyField);
  QString NavText(const char* field) const;
  bool shown_ = false;
};

// The one data-sheet view of the settlement, made by the settlement window on first use.
extern QPointer<TfmFinishWorkMainA> fmFinishWorkMainA;
