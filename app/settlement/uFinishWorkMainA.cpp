/*
 * Drives a settlement window that shows one data sheet at a time, each known by a numeric page
 * code. A click on a strip button becomes such a code in PageButtonClick and goes to ShowTab,
 * which gets the page's description from FinPageOf, sets trees and strips by it and puts the
 * matching frame into plClientA. ActivePage keeps the current code and later decides which sheet
 * SetRowColor writes to. The contexts in SelfData and JGJSSelfData go into the frame keys, so a
 * frame is found again through the context it was shown with.
 */
#include "app/settlement/uFinishWorkMainA.h"

#include "app/progress/frames/uBaseFarme.h"
#include "app/progress/frames/uFrameCache.h"
#include "app/shell/uSetgdField.h"
#include "app/progress/frames/uFrameWindowParts.h"
#include "app/progress/uProPendingFrame.h"
#include "app/settlement/uFinAdjustFees.h"
#include "app/settlement/uFinCLFTCA.h"
#include "app/settlement/uFinCLFTCPar.h"
#include "app/settlement/uFinFYMXView.h"
#include "app/settlement/uFinGCSM.h"
#include "app/settlement/uFinHTNCSXMA.h"
#include "app/settlement/uFinHTNFBFXA.h"
#include "app/settlement/uFinHTNFYHZ.h"
#include "app/settlement/uFinHTNGLJHZ.h"
#include "app/settlement/uFinHTNPar.h"
#include "app/settlement/uFinHTNQTXM.h"
#include "app/settlement/uFinQZ.h"
#include "app/settlement/uFinRGFA.h"
#include "app/settlement/uFinRGFPar.h"
#include "app/shell/uFind.h"
#include "app/shell/uMainState.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDateText.h"
#include "app/tools/uFormRedraw.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uWindowTools.h"
#include "platform/db/Query.h"
#include "platform/rtl/Colors.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/Ribbon.h"
#include "platform/widgets/TreeList.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QMenu>
#include <QColor>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

// A QPointer turns null by itself when the window is destroyed, so a test for null tells whether
// the view still exists.
QPointer<TfmFinishWorkMainA> fmFinishWorkMainA;

using namespace settlement;

namespace {

const QString kWindowName = QStringLiteral("TfmFinishWorkMainA");

// The frame classes built; the others stand in under their own names until their sheets come, so
// that keys and stamps are those the sheets will have.
TFrameClass FrameClassNamed(const QString& name) {
  // ShowTab passes TFinPage::frameClass in here, so these strings must match the names FinPageOf
  // gives, letter for letter. A name that matches none of them ends at PendingFrameClass.
  if (name == QLatin1String("TfmFinGCSM")) return FrameClassOf<TfmFinGCSM>();
  if (name == QLatin1String("TfmFinFYMXView")) return FrameClassOf<TfmFinFYMXView>();
  if (name == QLatin1String("TfmFinHTNPar")) return FrameClassOf<TfmFinHTNPar>();
  if (name == QLatin1String("TfmFinHTNGLJHZ")) return FrameClassOf<TfmFinHTNGLJHZ>();
  if (name == QLatin1String("TfmFinHTNFYHZ")) return FrameClassOf<TfmFinHTNFYHZ>();
  if (name == QLatin1String("TfmFinQZ")) return FrameClassOf<TfmFinQZ>();
  if (name == QLatin1String("TfmFinRGFHZ")) return FrameClassOf<TfmFinRGFHZ>();
  if (name == QLatin1String("TfmFinCLFTCHZ")) return FrameClassOf<TfmFinCLFTCHZ>();
  if (name == QLatin1String("TfmFinRGFPar")) return FrameClassOf<TfmFinRGFPar>();
  if (name == QLatin1String("TfmFinCLFTCPar")) return FrameClassOf<TfmFinCLFTCPar>();
  if (name == QLatin1String("TfmFinQZOther")) return FrameClassOf<TfmFinQZOther>();
  if (name == QLatin1String("TfmFinHTNQTXM")) return FrameClassOf<TfmFinHTNQTXM>();
  if (name == QLatin1String("TfmFinRGFA")) return FrameClassOf<TfmFinRGFA>();
  if (name == QLatin1String("TfmFinCLFTCA")) return FrameClassOf<TfmFinCLFTCA>();
  if (name == QLatin1String("TfmFinHTNFBFXA")) return FrameClassOf<TfmFinHTNFBFXA>();
  if (name == QLatin1String("TfmFinHTNCSXMA")) return FrameClassOf<TfmFinHTNCSXMA>();
  return PendingFrameClass(name);
}

}  // namespace

TfmFinishWorkMainA::TfmFinishWorkMainA(QWidget* parent) : TfmBaseClassB(parent) {
  setObjectName(kWindowName);
  setWindowTitle(QStringLiteral("竣工结算（数据表视图）"));
  // A top-level window of its own, not the frameless page of the base; composited against flicker.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  resize(1584, 712);
  ModuleName = QStringLiteral("Settlement");
  qryTreeNavBar = CreateQuery(QStringLiteral("qryTreeNavBar"), -1);
  qryChildTreeA = CreateQuery(QStringLiteral("qryChildTreeA"), -1);
  qryChildTreeB = CreateQuery(QStringLiteral("qryChildTreeB"), -1);
  qryChildTreeC = CreateQuery(QStringLiteral("qryChildTreeC"), -1);
  BuildRibbon();
  BuildNavigation(plBaseLeft);
  plBaseLeft->show();
  BuildClient(plBaseClient);
  splitterBase->setSizes({200, 1380});
  SelfData = TSelfData{};
  SelfData.NowActivePage = SelfData.UpActivePage = -1;
  // Has to follow the three Build calls: it connects to trees, buttons and actions that must exist
  // by then.
  WireCommands();
  GreyDisabledToolButtons(*this);
  // All of these bars start off. ShowTab turns barSearch and barShow on once a page with a grid is
  // at the front.
  for (QToolBar* bar : {barJSQD, BarImportGCL, barRGTC, barCLTC, barHTW, barSearch, barShow}) SetBarEnabled(bar, false);
}

TfmFinishWorkMainA::~TfmFinishWorkMainA() {
  SilenceViews();
  // Qt deletes child widgets in the base destructors, after this body has run. Unbinding the trees
  // here means none of them still holds a data set at that point.
  for (widgets::TreeList* tree : {gdNavBar, gdJSQDTree, gdRGFTree, gdCLFTree}) tree->SetDataSet(nullptr, {}, {}, {});
}

void TfmFinishWorkMainA::WireCommands() {
  WireRowCommands();
  WireMaterialCommands();
  // Each gallery action carries its colour in data(), so one handler serves them all and a new
  // colour needs no code here.
  for (QAction* a : color)
    connect(a, &QAction::triggered, this, [this, a] { SetRowColor(a->data().value<QColor>()); });
  connect(btnOldColor, &QAction::triggered, this, [this] { ClearRowColor(); });
  connect(dxBarLargeButton1, &QAction::triggered, this, [this] { dxBarLargeButton1Click(); });

  connect(gdNavBar, &widgets::TreeList::CellClick, this, [this](const widgets::TreeNode& node) {
    if (!node.Valid()) return;
    // The query is moved to the clicked row first, because NavigateToNavRow is given no node of
    // its own.
    qryTreeNavBar->Locate(QStringLiteral("GUIDA"), node.Value(QStringLiteral("GUIDA")));
    NavigateToNavRow();
  });
  // Binds a tree's click to its query: the row with the clicked key becomes current, then the
  // given method runs. The inner lambda keeps key as a bare pointer, which holds because the
  // callers pass string literals that live as long as the program; the text of a temporary string
  // would be gone by the first click.
  const auto click = [this](widgets::TreeList* tree, db::Query* query, const char* key, void (TfmFinishWorkMainA::*open)()) {
    connect(tree, &widgets::TreeList::CellClick, this, [this, query, key, open](const widgets::TreeNode& node) {
      if (!node.Valid()) return;
      query->Locate(QLatin1String(key), node.Value(QLatin1String(key)));
      (this->*open)();
    });
  };
  click(gdJSQDTree, qryChildTreeA, "GUIDC", &TfmFinishWorkMainA::ChildTreeViewAClick);
  click(gdRGFTree, qryChildTreeB, "GUIDC", &TfmFinishWorkMainA::ChildTreeViewBClick);
  // The material classes are located by GUIDA, the bill and labour trees above by GUIDC.
  click(gdCLFTree, qryChildTreeC, "GUIDA", &TfmFinishWorkMainA::tvCLClassClick);
  // PageButtonClick works out the page from a button's Tag property and its parent strip, so a
  // button added here needs both.
  for (QToolButton* b : {btnJSFBFX, btnJSCSXM, btnJSQTXM, btnJSGLJHZ, btnJSFYHZ, btnRGFTCB, btnRGFTCQFB, btnCLTCB,
                         btnCLTCQFB})
    connect(b, &QToolButton::clicked, this, [this, b] { PageButtonClick(b); });
  // "汇总" has no click of its own: it stays pressed.
  for (QToolButton* b : {btnJSQDHZ, btnRGFHZ, btnCLFHZ})
    connect(b, &QToolButton::clicked, this, [b] { b->setChecked(true); });
}

// ---- showing and closing ----------------------------------------------------------------------------

void TfmFinishWorkMainA::LoadData() {
  TfmBaseClassB::LoadData();
  RibbonTool->SetTabsVisible(false);
  // While this window was out of sight the settlement window may have written any sheet: the
  // frames kept from before, those behind the shown ones too, read theirs again before they are used.
  TfmBaseFarme::MarkAllFramesStale();
  InitNavBar();
  shown_ = true;
}

void TfmFinishWorkMainA::closeEvent(QCloseEvent* event) {
  // What the frame at the front holds goes in before the window goes.
  SaveActivePlainPanelFrame();
  TfmBaseClassB::closeEvent(event);
}

void TfmFinishWorkMainA::done(int result) {
  // QDialog's accept() and reject() lead here without a close event, so the save in closeEvent
  // alone would miss them. A window that is already hidden skips it.
  if (isVisible()) SaveActivePlainPanelFrame();
  TfmBaseClassB::done(result);
}

// ---- messages ---------------------------------------------------------------------------------------

sys::LResult TfmFinishWorkMainA::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  // The command messages run the window's own command methods and return 0 as handled; whatever
  // has no case goes on to the base class.
  switch (message) {
    case WM_CMD_RGFTC_BL: actRGFTC_BLExecute(); return 0;
    case WM_CMD_ImportJieDGCL: actSelGCLExecute(); return 0;
    case WM_CMD_SelCLTC: actSelCLTCExecute(); return 0;
    case WM_CMD_SetTCJieD: actSetCLTCJDExecute(); return 0;
    case WM_CMD_JGJS_CLTC_FXXS: actCLTC_FXXSExecute(); return 0;
    case WM_CONTRACTSCHOSEN_JGJS: InitNavBar(); return 0;
    default: return TfmBaseClassB::WndProc(message, wParam, lParam);
  }
}

void TfmFinishWorkMainA::DoMsgInfo(const TMsgInfoEvent& event) {
  TfmBaseClassB::DoMsgInfo(event);
  // A change of project or contracts can alter which rows the navigation tree has, so it is set up
  // anew. After a recalculation the open queries are just read again, which keeps the user's place
  // in them.
  switch (event.MsgType) {
    case MSG_PROJECTCHANGED:
    case MSG_CONTRACTSCHANGED: InitNavBar(); break;
    case MSG_REROUNDED:
    case MSG_MEASURERECALCULATED:
    case MSG_MODULESRECALCULATED: RefreshOpenQueries(); break;
    default: break;
  }
}

void TfmFinishWorkMainA::RefreshOpenQueries() {
  gdJSQDTree->BeginUpdate();
  // The guard ends the update on every way out, an exception from a refresh included; otherwise
  // the bill tree would stay frozen.
  const auto end = qScopeGuard([this] { gdJSQDTree->EndUpdate(); });
  for (db::Query* q : {qryTreeNavBar, qryChildTreeA, qryChildTreeB, qryChildTreeC}) {
    // A query that was not opened yet, or has no SQL text, has nothing to read again.
    if (!q->Active() || q->SQL().trimmed().isEmpty()) continue;
    const db::ControlsDisabled off(*q);
    const db::Field* key = q->FindField(QStringLiteral("GUIDA"));
    // The key is taken before the refresh, because the cursor position does not outlast it. It
    // stays null when the query has no GUIDA field or no rows.
    const QVariant at = key && !q->IsEmpty() ? key->Value() : QVariant();
    RefreshQuery(q);
    // Goes back to the remembered row. If that row is gone, or no key was remembered, the first
    // row becomes current; an empty result is left alone.
    if (!q->IsEmpty() && (at.isNull() || !q->Locate(QStringLiteral("GUIDA"), at))) q->First();
  }
}

// ---- pages ------------------------------------------------------------------------------------------

TSelfData& TfmFinishWorkMainA::ContextOf(TFinContext context) {
  // The result is a reference to the member itself, not a copy, so a change made through it is
  // seen by the frame look-ups too. Contexts without a case share the window's SelfData.
  switch (context) {
    case TFinContext::Bill: return JGJSSelfData.JSQDFBFX;
    case TFinContext::Labour: return JGJSSelfData.RGFTC;
    case TFinContext::Material: return JGJSSelfData.CLFTC;
    case TFinContext::Visa: return JGJSSelfData.QZHZ;
    case TFinContext::Change: return JGJSSelfData.BGHZ;
    case TFinContext::Claim: return JGJSSelfData.SPHZ;
    case TFinContext::Other: return JGJSSelfData.QTHZ;
    default: return SelfData;
  }
}

void TfmFinishWorkMainA::ShowStrips(const TFinPage& page) {
  // page.tree holds a single value, so at most one of the three trees is visible, and none when
  // the value is some other one.
  plHTNTree->setVisible(page.tree == TFinTree::Bill);
  plRGFTree->setVisible(page.tree == TFinTree::Labour);
  plCLTree->setVisible(page.tree == TFinTree::Material);
  const struct {
    QWidget* strip;
    TFinStrip kind;
  } strips[] = {{plJSTop, TFinStrip::Bill}, {plRGFTCTop, TFinStrip::Labour}, {plCLTCTop, TFinStrip::Material}};
  for (const auto& s : strips) {
    const bool shown = page.strip == s.kind;
    s.strip->setVisible(shown);
    // The buttons of a hidden strip keep their old state; they are set when a page next shows that
    // strip.
    if (!shown) continue;
    for (QToolButton* b : s.strip->findChildren<QToolButton*>()) {
      b->setVisible(page.shownButtons.contains(b->objectName()));
      // The pressed picture (2) on the page's button, the normal one (0) on the others.
      const bool pressed = b->objectName() == page.pressedButton;
      // setChecked does not emit clicked, so setting the state here does not run PageButtonClick
      // again.
      b->setChecked(pressed);
      b->setProperty("PictureState", pressed ? 2 : 0);
    }
  }
}

void TfmFinishWorkMainA::ShowTab(int code, const TSelfData& context) {
  const TFinPage page = FinPageOf(code);
  if (page.frameClass.isEmpty()) return;  // no page: no panel changes
  DebugOutput(QStringLiteral("RunTime：ShowTab B >>>>> ") + NowText() + QStringLiteral("    "));
  LockFormRedraw(this);
  plClientA->hide();
  // Declared after the lock and the hide, so it undoes both on every exit. The client area is
  // shown before drawing is unlocked, which lets the finished page appear in one step.
  const auto resume = qScopeGuard([this] {
    plClientA->show();
    UnlockFormRedraw(this);
    DebugOutput(QStringLiteral("RunTime：ShowTab E >>>>> ") + NowText() + QStringLiteral("    "));
  });
  // Set before the frame is fetched, so code that runs while the frame is being shown already sees
  // the new page.
  ActivePage = code;
  for (QWidget* panel : {plHTNTree, plRGFTree, plCLTree}) panel->setFixedWidth(200);
  ShowStrips(page);
  TfmBaseFarme* frame = ShowFrameInTPanel(FrameClassNamed(page.frameClass), plClientA, context, page.number);
  // The find bar and the display tools act on the sheet's grid; a page without one has them off.
  QWidget* grid = page.findGrid.isEmpty() || !frame ? nullptr : frame->findChild<QWidget*>(page.findGrid);
  // grid is null when the page names no grid, when no frame came back, or when the frame has no
  // child widget of that name. All three cases switch the tools off.
  SetBarEnabled(barSearch, grid != nullptr);
  SetBarEnabled(barShow, grid != nullptr);
  cbShowCLQD->setEnabled(page.context == TFinContext::Bill);
  if (grid)
    FFind->Register(grid, FindColumnNames(*grid, {QStringLiteral("Code"), QStringLiteral("Name")}), QStringLiteral("GUIDA"));
  else
    FFind->SetEnabled(false);
  // What the display tools cannot act on here is off: the levels open the other items alone, and
  // the settings dialog takes no sheet its frame draws itself.
  for (QAction* level : {btnDing, btnMu, btnD, btnQuan}) level->setEnabled(grid && code == 7);
  // Must come after the Register call above, since the test asks FFind about the grid it holds
  // now.
  if (!SearchedGridWithSettings(*FFind)) btnSetGrid->setEnabled(false);
}

void TfmFinishWorkMainA::PageButtonClick(QToolButton* button) {
  // A button without a Tag property yields 0, which is the first page of its strip.
  const int tag = button->property("Tag").toInt();
  struct TStrip {
    QWidget* strip;
    const char* control;
    TFinContext context;
    // The page code of the strip's button with tag 0; the other pages follow it without gaps.
    int firstCode;
  };
  // Page code is firstCode plus tag: tag 2 on the bill strip gives 5 + 2 = 7, the other items, and
  // tag 1 on the labour strip gives 11 + 1 = 12.
  const TStrip strips[] = {{plJSTop, "JGJS_JSQD", TFinContext::Bill, 5},
                           {plRGFTCTop, "JGJS_RGFTC", TFinContext::Labour, 11},
                           {plCLTCTop, "JGJS_CLFTC", TFinContext::Material, 14}};
  for (const TStrip& s : strips) {
    // Compares the direct parent only, so a button placed in a container inside the strip would
    // match no entry and its click would do nothing.
    if (button->parentWidget() != s.strip) continue;
    const TSelfData& context = ContextOf(s.context);
    // Stored under the tree node's TreeGUIDA, so each node remembers its own page.
    GetConfig()->SaveFocused(QLatin1String(s.control), context.TreeGUIDA, QString::number(tag));
    ShowTab(s.firstCode + tag, context);
    return;
  }
}

void TfmFinishWorkMainA::SetBarEnabled(QToolBar* bar, bool flag) { BarManager1->SetBarEnabled(bar, flag); }

// ---- frame look-ups ---------------------------------------------------------------------------------

namespace {

// Class name, context and number together make the key, and all three must equal those ShowTab
// used for the page. A different number finds another frame or null.
TfmBaseFarme* Find(const char* frameClass, const TSelfData& context, int number = 0) {
  return FindFrame(PlainFrameKey(QLatin1String(frameClass), context, number));
}

}  // namespace

// The context is read at the moment of the call, so the answer follows what JGJSSelfData holds
// now, not what it held when the frame was shown.
TfmBaseFarme* TfmFinishWorkMainA::ItemisedWorksFrame() const { return Find("TfmFinHTNFBFXA", JGJSSelfData.JSQDFBFX); }
TfmBaseFarme* TfmFinishWorkMainA::MeasuresFrame() const { return Find("TfmFinHTNCSXMA", JGJSSelfData.JSQDFBFX); }
TfmBaseFarme* TfmFinishWorkMainA::OtherItemsFrame() const { return Find("TfmFinHTNQTXM", JGJSSelfData.JSQDFBFX); }
TfmBaseFarme* TfmFinishWorkMainA::LabourAdjustFrame() const { return Find("TfmFinRGFA", JGJSSelfData.RGFTC); }
TfmBaseFarme* TfmFinishWorkMainA::MaterialAdjustFrame() const { return Find("TfmFinCLFTCA", JGJSSelfData.CLFTC); }
TfmBaseFarme* TfmFinishWorkMainA::VisaSummaryFrame() const {
  // Visa, change and claim summaries share one frame class; their context and its IsType, passed
  // as the number, tell them apart.
  return Find("TfmFinQZ", JGJSSelfData.QZHZ, JGJSSelfData.QZHZ.IsType);
}
TfmBaseFarme* TfmFinishWorkMainA::ChangeSummaryFrame() const {
  return Find("TfmFinQZ", JGJSSelfData.BGHZ, JGJSSelfData.BGHZ.IsType);
}
TfmBaseFarme* TfmFinishWorkMainA::ClaimSummaryFrame() const {
  return Find("TfmFinQZ", JGJSSelfData.SPHZ, JGJSSelfData.SPHZ.IsType);
}
TfmBaseFarme* TfmFinishWorkMainA::OtherCostsFrame() const { return Find("TfmFinQZOther", SelfData); }

// ---- row colour -------------------------------------------------------------------------------------

void TfmFinishWorkMainA::SetRowColor(const QColor& colour) {
  // An invalid colour becomes an empty text, which is how ClearRowColor removes a row's colour.
  const QString text = colour.isValid() ? rtl::ColorToString(rtl::FromQColor(colour)) : QString();
  // The sheet's rows are its grid's: the cursor row is the focused one.
  const auto target = [this]() -> std::pair<TfmBaseFarme*, const char*> {
    switch (ActivePage) {
      case 5: return {ItemisedWorksFrame(), "qryJSFBFX"};
      case 6: return {MeasuresFrame(), "qryJSCSXM"};
      case 7: return {OtherItemsFrame(), "qryJSQTXM"};
      default: return {nullptr, nullptr};  // the other pages have no row colours
    }
  }();
  // Null on a page without row colours, and also when the sheet's frame is not in the cache.
  if (!target.first) return;
  // The query is found by its name among the frame's own. It must be open and have a row, since
  // Edit needs a current record to change.
  for (db::Query* rows : target.first->Queries())
    if (rows->Name() == QLatin1String(target.second) && rows->Active() && !rows->IsEmpty()) {
      rows->Edit();
      rows->FieldByName(QStringLiteral("gdBkColor")).SetAsString(text);  // written with the frame's next save
      rows->Post();
    }
}

void TfmFinishWorkMainA::ClearRowColor() { SetRowColor(QColor()); }
