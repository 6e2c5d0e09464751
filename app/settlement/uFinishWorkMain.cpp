/*
 * Runs the settlement window from construction to closing and connects its views to their
 * handlers. The constructor creates the queries, builds the ribbon, navigation and pages, and then
 * wires them. LoadData runs the base loading and applies the column layouts at each call, but
 * fills the navigation tree and restores the last state once, guarded by shown_. From then on
 * clicks, commands, page changes and expanded nodes reach the handlers that WireViews connected.
 * closeEvent stores the last state, and the destructor detaches the views before it closes the
 * queries.
 */
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uFinishOtherCosts.h"

#include "app/shell/uMainState.h"
#include "app/shell/uRichNotes.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uSysConfig.h"
#include "app/tools/uTreeListTools.h"
#include "app/tools/uWindowTools.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/Ribbon.h"
#include "platform/widgets/TreeList.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

using settlement::kFormName;

// The order matters: queries first, then the Build steps, then the Wire steps. WireViews connects
// buttons, actions and trees through their member pointers, and Qt makes no connection for a
// sender that is still null.
TfmFinishWorkMain::TfmFinishWorkMain(QWidget* parent) : TfmBaseClassB(parent) {
  // The same name is the key for the window's settings, column layouts and system switches, so
  // another name would cut users off from what they have stored.
  setObjectName(kFormName);
  setWindowTitle(QStringLiteral("竣工结算"));
  ModuleName = FolderText;
  // Trees, companions and summaries are only read: nothing of them is written by the window's save.
  qryTreeNavBar = CreateQuery(QStringLiteral("qryTreeNavBar"), -1);
  qryChildTreeA = CreateQuery(QStringLiteral("qryChildTreeA"), -1);
  qryChildTreeB = CreateQuery(QStringLiteral("qryChildTreeB"), -1);
  qryChildTreeC = CreateQuery(QStringLiteral("qryChildTreeC"), -1);
  // The sheets that take part in the window's save leave out the second argument and get
  // CreateQuery's default.
  qryJSFBFX = CreateQuery(QStringLiteral("qryJSFBFX"));
  qryJSQDFBFXCL = CreateQuery(QStringLiteral("qryJSQDFBFXCL"), -1);
  qryJSFBFXFXW = CreateQuery(QStringLiteral("qryJSFBFXFXW"));
  qryJSCSXM = CreateQuery(QStringLiteral("qryJSCSXM"));
  qryJSQDDJCSCL = CreateQuery(QStringLiteral("qryJSQDDJCSCL"), -1);
  qryJSDJCS = CreateQuery(QStringLiteral("qryJSDJCS"));
  qryJSDJCSFXW = CreateQuery(QStringLiteral("qryJSDJCSFXW"));
  qryJSQTXM = CreateQuery(QStringLiteral("qryJSQTXM"));
  qryJSGLJHZ = CreateQuery(QStringLiteral("qryJSGLJHZ"));
  qryJSFYHZ = CreateQuery(QStringLiteral("qryJSFYHZ"));
  qryJSSumMoney = CreateQuery(QStringLiteral("qryJSSumMoney"), -1);
  qryRGFTC = CreateQuery(QStringLiteral("qryRGFTC"));
  qryRGFTCQF = CreateQuery(QStringLiteral("qryRGFTCQF"));
  qryRGFTCSumMoney = CreateQuery(QStringLiteral("qryRGFTCSumMoney"), -1);
  qryCLTC = CreateQuery(QStringLiteral("qryCLTC"));
  qryCLTCQF = CreateQuery(QStringLiteral("qryCLTCQF"));
  qryCLFTCSumMoney = CreateQuery(QStringLiteral("qryCLFTCSumMoney"), -1);
  qryQZHZ = CreateQuery(QStringLiteral("qryQZHZ"));
  qryBGHZ = CreateQuery(QStringLiteral("qryBGHZ"));
  qrySPHZ = CreateQuery(QStringLiteral("qrySPHZ"));
  qryQTHZ = CreateQuery(QStringLiteral("qryQTHZ"));
  qryFYMXCK = CreateQuery(QStringLiteral("qryFYMXCK"));
  qryGCSM = CreateQuery(QStringLiteral("qryGCSM"));
  // The explanation row is written through the dataset itself, never by the marks of the save.
  qryBZSM = CreateQuery(QStringLiteral("qryBZSM"), -1);
  // Shown from the bill, never written.
  SetFieldAttr(*qryJSFBFX, QStringLiteral("QBGCLB"), {false, true, false});
  // Other costs without a name are not written.
  for (const QString& field : settlement::OtherCostRequiredFields()) SetFieldAttr(*qryQTHZ, field, {true, false, false});

  BuildRibbon();
  BuildNavigation(plBaseLeft);
  plBaseLeft->show();
  BuildPages(plBaseClient);
  // QSplitter treats these as weights when they do not add up to its real width, so they set a
  // proportion of about 1 to 4, not fixed pixels.
  splitterBase->setSizes({210, 900});
  WireSheetDisplay();
  WireSheetTools();
  BuildBottomPageButtons();
  WirePages();
  WireNodeCommands();
  WireDescriptionPage();
  WireLedgerSummaries();
  WireViews();
  BindEditRules();
  WireUnshownRows();
  BuildSheetMenus();
  WireAdjustCommands();
  BuildSheetViewCommand();
  // Runs before LoadData first calls LoadGridSettings, so it meets the columns as they were built
  // and not a user's layout.
  SaveColumnDefaults();
  GreyDisabledToolButtons(*this);
  for (QToolBar* bar : {barJSQD, BarImportGCL, barRGTC, barCLTC, barHTW, barSearch, barShow})
    EnableBarCategory(bar, false);
}

// Qt deletes the child widgets in the base destructor, after this class's own members are gone.
// Trees and grids still bound at that point could reach for datasets that no longer exist, so they
// are unbound here. findChildren searches all levels, which includes views nested in pages and
// panels.
TfmFinishWorkMain::~TfmFinishWorkMain() {
  SilenceViews();
  // The views go before the datasets they show.
  for (widgets::TreeList* tree : findChildren<widgets::TreeList*>()) tree->SetDataSet(nullptr, {}, {}, {});
  for (widgets::GridView* grid : findChildren<widgets::GridView*>()) grid->SetDataSet(nullptr);
  // The sheets' close handlers are this window's: they run while it is still whole.
  CloseAllQueries();
  CloseOpenQueries();
}

void TfmFinishWorkMain::UnderDevelopment() const { ShowMessageBox(kUnderDevelopment, 1); }

// ---- showing and closing -------------------------------------------------------------------------

void TfmFinishWorkMain::LoadData() {
  TfmBaseClassB::LoadData();
  // The user's column layouts at every showing.
  LoadGridSettings();
  // What stands above this line is repeated at each call, what follows is done once per window.
  if (shown_) return;
  RibbonTool->SetTabsVisible(false);
  // The tree is filled before RestoreLastStatu brings back the last state.
  LoadNavTree();
  gdFYMXCK->SetHeaderVisible(false);
  RestoreLastStatu();
  // The frame-based window is for the programs of kind 0 and below; the raw views of the bill
  // sheets for those up to kind 1.
  Button1->setVisible(kProgramKind <= 0);
  // Kind 0 sees both Button1 and these grids, kind 1 the grids alone, kind 2 neither.
  for (widgets::GridView* grid : {DBGrid1, DBGrid2, DBGrid3}) grid->setVisible(kProgramKind <= 1);
  pcDJCSBottom->SetActivePageIndex(0);
  // Set last, so a first pass that is broken off by an exception is run again in full at the next
  // call.
  shown_ = true;
}

// The base class handles the event before the state is stored. shown_ stays true, so showing the
// same window again does not restore the stored state; a newly created window does.
void TfmFinishWorkMain::closeEvent(QCloseEvent* event) {
  TfmBaseClassB::closeEvent(event);
  SaveLastStatu();
  ChangedClasses.clear();
}

// ---- views ---------------------------------------------------------------------------------------

void TfmFinishWorkMain::WireViews() {
  connect(gdNavBar, &widgets::TreeList::CellClick, this, [this] { gdNavBarClick(); });
  // The click signal alone is not enough: the handler runs only with the mouse over a node, so a
  // click on the empty part of the tree loads nothing. The labour and material trees are guarded
  // in the same way.
  connect(gdJSQDTree, &widgets::TreeList::CellClick, this, [this] {
    if (IsMouseOverTreeNode(*gdJSQDTree)) ChildTreeViewAClick();
  });
  connect(gdRGFTree, &widgets::TreeList::CellClick, this, [this] {
    if (IsMouseOverTreeNode(*gdRGFTree)) ChildTreeViewBClick();
  });
  connect(gdCLFTree, &widgets::TreeList::CellClick, this, [this] {
    // Steps.MaterialClassClick is read at the time of the click, so it may be set after this
    // wiring; while it is unset the click does nothing.
    if (IsMouseOverTreeNode(*gdCLFTree) && Steps.MaterialClassClick) Steps.MaterialClassClick();
  });
  for (QToolButton* b : {btnJSFBFX, btnJSCSXM, btnJSQTXM, btnJSGLJHZ, btnJSFYHZ, btnJSDJCS, btnRGFTCB, btnRGFTCQFB,
                         btnCLTCB, btnCLTCQFB})
    connect(b, &QToolButton::clicked, this, [this, b] { SubPageButtonClick(b); });
  // "汇总" only shows which page is shown.
  for (QToolButton* b : {btnJSQDHZ, btnRGFHZ, btnCLFHZ})
    connect(b, &QToolButton::clicked, this, [this, b] { SetButtonPicture(b, true); });
  connect(dxBarLargeButton1, &QAction::triggered, this, [this] { dxBarLargeButton1Click(); });
  connect(dxBarButton28, &QAction::triggered, this, [this] { dxBarButton28Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  // The commands of the sheets' editing, display, imports and adjustments.
  for (QAction* a : {actImportFromCJZ, actImportFromGCFX})
    connect(a, &QAction::triggered, this, [this, a] { actImportFromCJZExecute(a); });
  connect(actImportFromEXCEL, &QAction::triggered, this, [this] { actImportFromEXCELExecute(actImportFromEXCEL); });
  connect(actImportFromJDZF, &QAction::triggered, this, [this] { actImportFromJDZFExecute(actImportFromJDZF); });
  connect(actImportFromJLGL, &QAction::triggered, this, [this] { actImportFromJLGLExecute(actImportFromJLGL); });
  connect(actSetFXXS, &QAction::triggered, this, [this] { actSetFXXSExecute(); });
  connect(actImportJieSGCL, &QAction::triggered, this, [this] { actImportJieSGCLExecute(); });
  connect(actImportJieSPrice, &QAction::triggered, this, [this] { actImportJieSPriceExecute(); });
  connect(actImportJieDGCL, &QAction::triggered, this, [this] { actSelGCLExecute(); });
  // The three imports differ just in the column they fill: stage quantity, base price or
  // adjustment-period price. CellEditor opens the same columns on material stages.
  connect(actJGJSCLTCInGCL, &QAction::triggered, this, [this] { ImportMaterialColumn(QStringLiteral("ZBSL")); });
  connect(actJGJSInJJDJ, &QAction::triggered, this, [this] { ImportMaterialColumn(QStringLiteral("JPrice")); });
  connect(actJGJSInCGDJ, &QAction::triggered, this, [this] { ImportMaterialColumn(QStringLiteral("CGPrice")); });
  // The type of the member function passed picks the overload of WireExpandQueue: a queue with a
  // fourth parameter also receives the node's GUIDC.
  WireExpandQueue(TreeList_JSFBFX, &TfmFinishWorkMain::QueueExpandJSFBFX);
  WireExpandQueue(TreeList_JSCSXM, &TfmFinishWorkMain::QueueExpandJSCSXM);
  WireExpandQueue(gdListJSDJCS, &TfmFinishWorkMain::QueueExpandJSDJCS);
  WireExpandQueue(TreeList_JSQTSM, &TfmFinishWorkMain::QueueExpandJSQTXM);
  WireExpandQueue(TreeList_RGFTC, &TfmFinishWorkMain::QueueExpandRGFTC);
  WireExpandQueue(TreeList_CLTZ, &TfmFinishWorkMain::QueueExpandCLTC);
  // The page records: the page chosen, and the last sheet page below the summaries.
  const auto record = [](settlement::TSubPageRecord& rec, int summaryFrom) {
    // rec refers to a member of the window, not to a local, so the captured reference stays valid
    // after record has returned.
    return [&rec, summaryFrom](int index) {
      rec.page = index;
      // With summaryFrom 5, choosing page 3 sets page and sheet to 3; going on to page 5 sets page
      // to 5 and leaves sheet at 3, so the way back to the last sheet is kept. An index of -1
      // changes page alone.
      if (index >= 0 && index < summaryFrom) rec.sheet = index;
    };
  };
  connect(pcJSQD, &widgets::PageControl::PageChanged, this, record(BillPage, 5));
  connect(pcRGFTC, &widgets::PageControl::PageChanged, this, record(LabourPage, 2));
  connect(pcCLFTC, &widgets::PageControl::PageChanged, this, record(MaterialPage, 2));
  WireRowMemory();
}

namespace {

// A null value gives an empty text, which the callers below replace for SID.
QString NodeText(const widgets::TreeNode& node, const char* field) { return node.Value(QLatin1String(field)).toString(); }

// The user expanded the node: the mouse is over the list and no load is restoring its view.
bool ByUser(const widgets::TreeList* tree) { return tree->underMouse(); }

}  // namespace

void TfmFinishWorkMain::WireExpandQueue(widgets::TreeList* tree,
                                        void (TfmFinishWorkMain::*queue)(bool, const QString&, int, const QString&)) {
  const auto record = [this, tree, queue](const widgets::TreeNode& node, int expanded) {
    // The queue is called for each expansion or collapse; its first argument tells whether the
    // user made it. That needs both restoringView_ at 0 and the mouse over the tree, as ByUser
    // tests the mouse alone. A node without SID is passed as "-1".
    const QString sid = NodeText(node, "SID");
    (this->*queue)(restoringView_ == 0 && ByUser(tree), sid.isEmpty() ? QStringLiteral("-1") : sid, expanded,
                   NodeText(node, "GUIDC"));
  };
  // Each connection holds its own copy of record, so it outlives this function; 1 stands for
  // expanded, 0 for collapsed.
  connect(tree, &widgets::TreeList::NodeExpanded, this, [record](const widgets::TreeNode& n) { record(n, 1); });
  connect(tree, &widgets::TreeList::NodeCollapsed, this, [record](const widgets::TreeNode& n) { record(n, 0); });
}

// The same recording for queues that identify a node by SID alone.
void TfmFinishWorkMain::WireExpandQueue(widgets::TreeList* tree,
                                        void (TfmFinishWorkMain::*queue)(bool, const QString&, int)) {
  const auto record = [this, tree, queue](const widgets::TreeNode& node, int expanded) {
    const QString sid = NodeText(node, "SID");
    (this->*queue)(restoringView_ == 0 && ByUser(tree), sid.isEmpty() ? QStringLiteral("-1") : sid, expanded);
  };
  connect(tree, &widgets::TreeList::NodeExpanded, this, [record](const widgets::TreeNode& n) { record(n, 1); });
  connect(tree, &widgets::TreeList::NodeCollapsed, this, [record](const widgets::TreeNode& n) { record(n, 0); });
}
