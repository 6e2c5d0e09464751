/*
 * Runs the data-sheet view of progress payment, where each sheet is a frame of its own shown in
 * one client panel. A click in a navigation tree or on a page button selects a page code; ShowTab
 * looks the code up with PageCodeOf, sets the trees and button strips and brings the matching
 * frame to the front. Frames are kept and found again by class and context, so data changed
 * elsewhere is handled by marking them stale. SelfData holds the current contract and period and
 * ActivePage the current code, and later commands act on both. Closing the window first saves the
 * frame at the front.
 */
#include "app/progress/uProgressPaymentA.h"

#include "app/progress/frames/uBaseFarme.h"
#include "app/progress/frames/uFrameCache.h"
#include "app/progress/frames/uFrameWindowParts.h"
#include "app/progress/uProCSXMA.h"
#include "app/progress/uProFBFXA.h"
#include "app/progress/uProFYHZ.h"
#include "app/progress/uProGCSM.h"
#include "app/progress/uProGLJHZ.h"
#include "app/progress/uProQTXM.h"
#include "app/progress/uProTCHZ.h"
#include "app/progress/uProHTW.h"
#include "app/progress/uProTCPar.h"
#include "app/progress/uProCLFTC.h"
#include "app/progress/uProRGFTCA.h"
#include "app/progress/uProBQFYHZ.h"
#include "app/progress/uProHTNPar.h"
#include "app/progress/uProJDFYHZ.h"
#include "app/progress/uProPendingFrame.h"
#include "app/progress/uProXXJD.h"
#include "app/progress/uProgreMaterialClasses.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgreZeroRows.h"
#include "app/shell/uFind.h"
#include "app/shell/uMainState.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDateText.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFormRedraw.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uSysConfig.h"
#include "app/tools/uWindowTools.h"
#include "platform/db/Query.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/TreeList.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QMenu>
#include <QTreeView>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

QPointer<TfmProgressPaymentA> fmProgressPaymentA;

namespace {

const QString kFormName = QStringLiteral("TfmProgressPaymentA");

// The frame classes built; the others stand in until theirs come.
TFrameClass FrameClassNamed(const QString& name) {
  // Names are compared exactly with the frameClass text of the page code. A new frame therefore
  // needs a branch here; until it has one, its page shows the frame that PendingFrameClass
  // supplies.
  if (name == QLatin1String("TfmProGCSM")) return FrameClassOf<TfmProGCSM>();
  if (name == QLatin1String("TfmProJDFYHZ")) return FrameClassOf<TfmProJDFYHZ>();
  if (name == QLatin1String("TfmProXXJD")) return FrameClassOf<TfmProXXJD>();
  if (name == QLatin1String("TfmProHTNPar")) return FrameClassOf<TfmProHTNPar>();
  if (name == QLatin1String("TfmProCSXMA")) return FrameClassOf<TfmProCSXMA>();
  if (name == QLatin1String("TfmProFBFXA")) return FrameClassOf<TfmProFBFXA>();
  if (name == QLatin1String("TfmProFYHZ")) return FrameClassOf<TfmProFYHZ>();
  if (name == QLatin1String("TfmProGLJHZ")) return FrameClassOf<TfmProGLJHZ>();
  if (name == QLatin1String("TfmProQTXM")) return FrameClassOf<TfmProQTXM>();
  if (name == QLatin1String("TfmProRGFTCHZ")) return FrameClassOf<TfmProRGFTCHZ>();
  if (name == QLatin1String("TfmCLFTCHZ")) return FrameClassOf<TfmCLFTCHZ>();
  if (name == QLatin1String("TfmCLFTC")) return FrameClassOf<TfmCLFTC>();
  if (name == QLatin1String("TfmProRGFTCPar")) return FrameClassOf<TfmProRGFTCPar>();
  if (name == QLatin1String("TfmCLFTCPar")) return FrameClassOf<TfmCLFTCPar>();
  if (name == QLatin1String("TfmProHTW")) return FrameClassOf<TfmProHTW>();
  if (name == QLatin1String("TfmProRGFTCA")) return FrameClassOf<TfmProRGFTCA>();
  if (name == QLatin1String("TfmProBQFYHZ")) return FrameClassOf<TfmProBQFYHZ>();
  return PendingFrameClass(name);
}

}  // namespace

TfmProgressPaymentA::TfmProgressPaymentA(QWidget* parent) : TfmBaseClassB(parent) {
  setObjectName(kFormName);
  setWindowTitle(QStringLiteral("进度支付（数据表视图）"));
  // A top-level window of its own, not the frameless page of the base.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  resize(1024, 728);
  ModuleName = QStringLiteral("Payment");
  qryTreeNavBar = CreateQuery(QStringLiteral("qryTreeNavBar"), -1);
  qryChildTreeHTN = CreateQuery(QStringLiteral("qryChildTreeHTN"), -1);
  qryChildTreeTC = CreateQuery(QStringLiteral("qryChildTreeTC"), -1);
  qryCLTCTree = CreateQuery(QStringLiteral("qryCLTCTree"), -1);
  BuildRibbon();
  BuildNavigation(plBaseLeft);
  plBaseLeft->show();
  BuildClient(plBaseClient);
  splitterBase->setSizes({200, 820});
  SelfData = TSelfData{};  // SaveState 1, NowPeriod -1, Period and IsEnd 0, all figures 0
  // Connects to widgets and actions made by the Build calls above, so it has to follow them.
  WireCommands();
  GreyDisabledToolButtons(*this);
}

TfmProgressPaymentA::~TfmProgressPaymentA() {
  SilenceViews();
  // The trees let go of their datasets here, before the base class and the child widgets are torn
  // down.
  for (widgets::TreeList* tree : {gdNavBar, gdHTNTree, gdRGFTree, gdCLFTree}) tree->SetDataSet(nullptr, {}, {}, {});
}


void TfmProgressPaymentA::WireCommands() {
  WireSheetCommands();
  WireExchangeCommands();
  connect(cbHideQD, &QCheckBox::toggled, this, [this] { cbHideQDCurChange(); });
  connect(cbFYHZMode, qOverload<int>(&QComboBox::activated), this, [this] { cbFYHZModeCloseUp(); });

  connect(gdNavBar, &widgets::TreeList::CellClick, this, [this](const widgets::TreeNode& node) {
    if (!node.Valid()) return;
    // The query is moved to the clicked row first, because NavigateToNavRow gets no node and works
    // from the current state. A node with no dataset row, below 0, leaves the query where it was,
    // and navigation still runs.
    if (node.DataSetRow() >= 0) qryTreeNavBar->Locate(QStringLiteral("GUIDA"), node.Value(QStringLiteral("GUIDA")));
    NavigateToNavRow();
  });
  connect(gdNavBar, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // The position arrives in the coordinates of gdNavBar, while indexAt expects those of the
    // view's viewport; without the mapping a header or border would shift the hit to another row.
    const widgets::TreeNode node = gdNavBar->NodeOf(gdNavBar->View()->indexAt(gdNavBar->View()->viewport()->mapFrom(gdNavBar, pos)));
    // A right click moves the current row as well, so that the question below and the edit and
    // delete commands concern the row under the mouse. A click on empty space keeps the former
    // row, and the menu still opens.
    if (node.Valid()) qryTreeNavBar->Locate(QStringLiteral("GUIDA"), node.Value(QStringLiteral("GUIDA")));
    const bool offers = PopupOffersPeriodCommands();
    NavBarUpd->setVisible(offers);
    NavBarDel->setVisible(offers);
    pmNavBar->popup(gdNavBar->mapToGlobal(pos));
  });
  connect(NavBarUpd, &QAction::triggered, this, [this] { actNavbarUpdPeriodExecute(); });
  connect(NavBarDel, &QAction::triggered, this, [this] { actNavbarDelPeriodExecute(); });
  connect(gdHTNTree, &widgets::TreeList::CellClick, this, [this](const widgets::TreeNode& node) {
    if (node.Valid()) ChildTreeViewAClick();
  });
  connect(gdRGFTree, &widgets::TreeList::CellClick, this, [this](const widgets::TreeNode& node) {
    if (node.Valid()) tvRGFTCClick();
  });
  connect(gdCLFTree, &widgets::TreeList::CellClick, this, [this](const widgets::TreeNode& node) {
    if (node.Valid()) tvCLTCClick();
  });
  // The button is captured by value, since the loop variable is gone by the time a click arrives.
  for (QToolButton* b : {btnHTNFBFX, btnHTNCSXM, btnHTNQTXM, btnHTNGLJHZ, btnHTNFYHZ, btnHTNParMoney, btnRGFTCA, btnRGFQF,
                         btnRGFTCHZ, btnCLTC, btnCLQF, btnCLTCHZ})
    connect(b, &QToolButton::clicked, this, [this, b] { PageButtonClick(b); });
}

// ---- showing and closing ----------------------------------------------------------------------------

void TfmProgressPaymentA::LoadData() {
  // Nothing here is limited to the first showing: each call disables the bars, marks the frames
  // stale and rebuilds the navigation tree.
  TfmBaseClassB::LoadData();
  try {
    const QString folder = AnnexSubPath(QStringLiteral("进度支付\\"));
    if (!folder.isEmpty() && !QDir(folder).exists()) QDir().mkpath(folder);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmProgressPaymentA.FormShow"), ErrorText(e));
  }
  for (QToolBar* bar : {barHTN, barHTW, barRGTC, barCLTC, barBQFYHZ, barSearch, barShow}) SetBarEnabled(bar, false);
  // While this window was out of sight the progress window (or a recalculation) may have written any
  // sheet: the frames kept from before read theirs again when they are next used.
  TfmBaseFarme::MarkAllFramesStale();
  // Follows the marking, so that a kept frame brought up by the navigation already counts as
  // stale.
  InitNavBar(1);
  shown_ = true;
}

void TfmProgressPaymentA::closeEvent(QCloseEvent* event) {
  // What the frame at the front holds goes in before the window goes.
  SaveActivePanelFrame();
  TfmBaseClassB::closeEvent(event);
}

void TfmProgressPaymentA::done(int result) {
  // Only a window still on screen saves here; once it is hidden, done writes nothing from the
  // frame.
  if (isVisible()) SaveActivePanelFrame();
  TfmBaseClassB::done(result);
}

// ---- messages ---------------------------------------------------------------------------------------

void TfmProgressPaymentA::DoMsgInfo(const TMsgInfoEvent& event) {
  TfmBaseClassB::DoMsgInfo(event);
  switch (event.MsgType) {
    case MSG_PROJECTCHANGED: InitNavBar(1); break;
    case MSG_CONTRACTSCHANGED: InitNavBar(2); break;
    // Recomputed figures change rows but not the navigation, so the open queries are reread in
    // place instead of rebuilding the tree.
    case MSG_REROUNDED:
    case MSG_MEASURERECALCULATED:
    case MSG_MODULESRECALCULATED: RefreshOpenQueries(); break;
    default: break;
  }
}

// Rereads each active query except the navigation tree and tries to keep its current row. Queries
// without SQL text have nothing to run again and are skipped.
void TfmProgressPaymentA::RefreshOpenQueries() {
  for (db::Query* q : Queries()) {
    if (q == qryTreeNavBar || !q->Active() || q->SQL().trimmed().isEmpty()) continue;
    // Keeps the bound views quiet until the end of this loop pass, so they do not follow the
    // cursor through the reread and the search.
    const db::ControlsDisabled off(*q);
    const db::Field* sid = q->FindField(QStringLiteral("SID"));
    // The value is taken before the refresh, because afterwards the field speaks for another row.
    // If the cursor stood on SID 42 and that row is gone, Locate fails and the first row becomes
    // current; a query without a SID field also goes to its first row.
    const QVariant at = sid && !q->IsEmpty() ? sid->Value() : QVariant();
    RefreshQuery(q);
    if (at.isNull() || !q->Locate(QStringLiteral("SID"), at)) q->First();
  }
}

// ---- pages ------------------------------------------------------------------------------------------

void TfmProgressPaymentA::ShowStrips(const progress::TPageCode& page) {
  // Codes above 18 use neither the project tree nor the in-contract strip, and the tree, strip and
  // button choices below are not applied to them.
  if (page.code > 18) {
    plHTNTree->hide();
    pnlHTN->hide();
    return;
  }
  // page.tree holds a single value, so at most one of the three trees is visible. A labour page,
  // for example, shows plRGFTree and hides the other two.
  plHTNTree->setVisible(page.tree == progress::TPageTree::Project);
  plRGFTree->setVisible(page.tree == progress::TPageTree::Labour);
  plCLTree->setVisible(page.tree == progress::TPageTree::Material);
  const struct {
    QWidget* strip;
    progress::TPageStrip kind;
  } strips[] = {{pnlHTN, progress::TPageStrip::InContract},
                {pnlRGFTC, progress::TPageStrip::Labour},
                {pnlCLTC, progress::TPageStrip::Material}};
  for (const auto& s : strips) {
    const bool shown = page.strip == s.kind;
    s.strip->setVisible(shown);
    if (!shown) continue;
    // Buttons are matched by object name against the page description, so renaming one in the
    // window would hide it. Those in a hidden strip are not touched and get their state when the
    // strip is next shown.
    for (QToolButton* b : s.strip->findChildren<QToolButton*>()) {
      b->setVisible(page.shownButtons.contains(b->objectName()));
      // The pressed picture (state 2) on the page's button, the normal one (0) on the others.
      const bool pressed = b->objectName() == page.pressedButton;
      b->setChecked(pressed);
      b->setProperty("PictureState", pressed ? 2 : 0);
    }
  }
}

// Brings up the page for a code. A code whose page names no frame changes only the trees, strips
// and search, and leaves the frame at the front in place.
void TfmProgressPaymentA::ShowTab(int code, const TSelfData& context) {
  DebugOutput(QStringLiteral("RunTime：ShowTab B >>>>> ") + NowText() + QStringLiteral("    "));
  LockFormRedraw(this);
  plClientA->hide();
  // Undoes the hiding and the redraw lock on every way out, early returns and exceptions included.
  // The panel is shown before redrawing is released, so the change of page need not be painted
  // step by step.
  const auto resume = qScopeGuard([this] {
    plClientA->show();
    UnlockFormRedraw(this);
    DebugOutput(QStringLiteral("RunTime：ShowTab E >>>>> ") + NowText() + QStringLiteral("    "));
  });
  // Set before the frame is fetched, so code that runs while the frame loads already sees the new
  // page.
  ActivePage = code;
  for (QWidget* panel : {plHTNTree, plRGFTree, plCLTree}) panel->setFixedWidth(200);
  const progress::TPageCode page = progress::PageCodeOf(code);
  ShowStrips(page);
  FFind->SetEnabled(true);
  if (!page.findOn) FFind->SetEnabled(false);
  if (page.frameClass.isEmpty()) return;  // the frame at the front stays
  TfmBaseFarme* frame = ShowFrameInPanel(FrameClassNamed(page.frameClass), plClientA, context);
  // The sheets drawn by their frames (not bound to a dataset) have no settings to show.
  const auto offerGridSettings = qScopeGuard([this] {
    if (!GridSettingsTarget()) btnSetGrid->setEnabled(false);
  });
  // Leaving here still runs both guards, the later one first: the grid settings button is settled
  // while redrawing is still locked.
  if (!page.findOn) return;
  if (QWidget* grid = frame->findChild<QWidget*>(page.findGrid))
    FFind->Register(grid, FindColumnNames(*grid, page.findFields), page.findKey);
  else
    FFind->SetEnabled(false);  // a sheet still to come has nothing to search
}

// Only looks up a frame and never creates one, so the result may be null and callers test it. The
// context is part of the key: the same page code can lead to different frames for SelfData and
// HTNSelfData.
TfmBaseFarme* TfmProgressPaymentA::PageFrame(int code, const TSelfData& context) const {
  const progress::TPageCode page = progress::PageCodeOf(code);
  return page.frameClass.isEmpty() ? nullptr : FindFrame(PanelFrameKey(page.frameClass, context));
}

// Marking alone defers the reread until a frame is next used, which would leave the page in view
// with old figures. Pages 6 and 7 are therefore refreshed at once if they are at the front, looked
// up with HTNSelfData.
void TfmProgressPaymentA::RefreshPeriodFrames() {
  TfmBaseFarme::MarkFramesStale(SelfData, 8, 0);
  if (ActivePage == 6 || ActivePage == 7)
    if (TfmBaseFarme* frame = PageFrame(ActivePage, HTNSelfData)) frame->RefreshData();
}

// ---- bars -------------------------------------------------------------------------------------------

void TfmProgressPaymentA::SetBarEnabled(QToolBar* bar, bool flag) { BarManager1->SetBarEnabled(bar, flag); }

// The level label stays disabled whatever the flag says.
void TfmProgressPaymentA::EnableViewTools(bool flag) {
  for (QAction* a : {btnSetGrid, btnShowDataLevel, btnDing, btnMu, btnD, btnQuan, btnSetColor}) a->setEnabled(flag);
  lblShowLevel->setEnabled(false);
}

// The second call has to come last: with flag false, EnableViewTools has just switched btnSetGrid
// off.
void TfmProgressPaymentA::EnableViewToolsGridOn(bool flag) {
  EnableViewTools(flag);
  btnSetGrid->setEnabled(true);
}

void TfmProgressPaymentA::cbHideQDCurChange() {
  const bool hide = cbHideQD->isChecked();
  // The box is disabled during the update, so a second toggle by the user cannot start while the
  // first is being written; the guard enables it again after a failure too.
  cbHideQD->setEnabled(false);
  const auto enable = qScopeGuard([this] { cbHideQD->setEnabled(true); });
  const QString contract = SelfData.HTGUID;
  const int period = SelfData.Period;
  const QString page = SelfData.NavBarTreeGUIDA;
  try {
    // The hidden rows and the remembered setting of this page are stored together or not at all.
    // SetZeroRowsHidden opens its own InProjectTransaction, which joins this one.
    progress::InProjectTransaction([&] {
      progress::SetZeroRowsHidden(progress::ItemTableName(contract), contract, period, hide);
      // A non-zero result is turned into an exception because only a throw makes
      // InProjectTransaction roll the row updates back.
      if (SetSysConfigFlag(page, kFormName, hide) != 0) throw std::runtime_error("隐藏标记未能写入");
    });
  } catch (const std::exception& e) {
    // Rolled back; the rows show as they did.
    WriteLog(QStringLiteral("TfmProgressPaymentA.cbHideQDCurChange"), ErrorText(e));
  }
}

// The index of the combo item is passed on as the mode number, so the order of its items matters.
// If the frame has not been made yet, PageFrame gives null, the cast keeps it null and nothing
// happens.
void TfmProgressPaymentA::cbFYHZModeCloseUp() {
  // The period fee summary shown takes the mode chosen.
  if (ActivePage == 18)
    if (auto* fees = qobject_cast<TfmProBQFYHZ*>(PageFrame(18, SelfData))) fees->SetPayMode(cbFYHZMode->currentIndex(), false);
}
