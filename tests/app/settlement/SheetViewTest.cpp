// The settlement's data-sheet view offscreen: the page-code table, the window context, the pages
// that navigation rows and tree nodes open with their strips, bars and frame keys, the page trees
// filled once, the remembered nodes and sub-pages, closing, and the command "数据表视图" of the
// settlement window.
#include "app/progress/frames/uBaseFarme.h"
#include "app/progress/frames/uFrameCache.h"
#include "app/calc/uGSListValue.h"
#include "app/tools/uRadix.h"
#include "app/settlement/uFinAdjustFees.h"
#include "app/settlement/uFinCLFTCPar.h"
#include "app/settlement/uFinFYMXView.h"
#include "app/settlement/uFinGCSM.h"
#include "app/settlement/uFinHTNFYHZ.h"
#include "app/settlement/uFinHTNGLJHZ.h"
#include "app/settlement/uFinHTNPar.h"
#include "app/settlement/uFinHTNQTXM.h"
#include "app/settlement/uFinQZ.h"
#include "app/settlement/uFinRGFPar.h"
#include "app/settlement/uFinishWorkMainA.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uConfig.h"
#include "app/shell/uMainState.h"
#include "app/shell/uWinMessages.h"
#include "platform/db/Query.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/settlement/SheetViewProject.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace settle_test {
namespace {

using namespace settlement;

// ---- the page-code table ---------------------------------------------------------------------------

TEST(FinSheetViewPagesTest, PageCodesNameTheirFrameContextTreeStripAndNumber) {
  // Codes 16 to 18 share one frame class and differ in context and number. The number ends the
  // frame key, as a later test shows with keys such as "TfmFinQZ" + root + "4" for claims, so two
  // equal numbers here would make two pages share one frame.
  const struct {
    int code;
    const char* frame;
    TFinContext context;
    TFinTree tree;
    TFinStrip strip;
    const char* pressed;
    int number;
  } cases[] = {
      {1, "TfmFinGCSM", TFinContext::Window, TFinTree::None, TFinStrip::None, "", 0},
      {2, "TfmFinFYMXView", TFinContext::Window, TFinTree::None, TFinStrip::None, "", 0},
      {4, "TfmFinHTNPar", TFinContext::Bill, TFinTree::Bill, TFinStrip::Bill, "btnJSQDHZ", 0},
      {5, "TfmFinHTNFBFXA", TFinContext::Bill, TFinTree::Bill, TFinStrip::Bill, "btnJSFBFX", 0},
      {6, "TfmFinHTNCSXMA", TFinContext::Bill, TFinTree::Bill, TFinStrip::Bill, "btnJSCSXM", 0},
      {7, "TfmFinHTNQTXM", TFinContext::Bill, TFinTree::Bill, TFinStrip::Bill, "btnJSQTXM", 0},
      {8, "TfmFinHTNGLJHZ", TFinContext::Bill, TFinTree::Bill, TFinStrip::Bill, "btnJSGLJHZ", 0},
      {9, "TfmFinHTNFYHZ", TFinContext::Bill, TFinTree::Bill, TFinStrip::Bill, "btnJSFYHZ", 0},
      {10, "TfmFinRGFPar", TFinContext::Labour, TFinTree::Labour, TFinStrip::Labour, "btnRGFHZ", 0},
      {11, "TfmFinRGFA", TFinContext::Labour, TFinTree::Labour, TFinStrip::Labour, "btnRGFTCB", 0},
      {12, "TfmFinRGFHZ", TFinContext::Labour, TFinTree::Labour, TFinStrip::Labour, "btnRGFTCQFB", 0},
      {13, "TfmFinCLFTCPar", TFinContext::Material, TFinTree::Material, TFinStrip::Material, "btnCLFHZ", 0},
      {14, "TfmFinCLFTCA", TFinContext::Material, TFinTree::Material, TFinStrip::Material, "btnCLTCB", 0},
      {15, "TfmFinCLFTCHZ", TFinContext::Material, TFinTree::Material, TFinStrip::Material, "btnCLTCQFB", 0},
      {16, "TfmFinQZ", TFinContext::Visa, TFinTree::None, TFinStrip::None, "", 1},
      {17, "TfmFinQZ", TFinContext::Change, TFinTree::None, TFinStrip::None, "", 2},
      {18, "TfmFinQZ", TFinContext::Claim, TFinTree::None, TFinStrip::None, "", 4},
      {19, "TfmFinQZOther", TFinContext::Other, TFinTree::None, TFinStrip::None, "", 0},
  };
  // The trace carries the page code, so a failed field names the row of the table it belongs to.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const TFinPage page = FinPageOf(c.code);
    EXPECT_EQ(page.frameClass, QLatin1String(c.frame));
    EXPECT_EQ(page.context, c.context);
    EXPECT_EQ(page.tree, c.tree);
    EXPECT_EQ(page.strip, c.strip);
    EXPECT_EQ(page.pressedButton, QLatin1String(c.pressed));
    EXPECT_EQ(page.number, c.number);
    // The button drawn as pressed has to be among those the strip shows. Otherwise the user would
    // see a strip with no sheet marked as the current one.
    if (c.strip != TFinStrip::None) EXPECT_TRUE(page.shownButtons.contains(page.pressedButton));
  }
  // Summary pages show only their 汇总 button; sheet pages all their sheet buttons but 汇总.
  EXPECT_EQ(FinPageOf(4).shownButtons, QStringList{"btnJSQDHZ"});
  // Codes 5 to 9 are the five sheets of a unit, so a sheet page offers five buttons. The summary
  // button would be the sixth and has to stay out.
  EXPECT_EQ(FinPageOf(7).shownButtons.size(), 5);
  EXPECT_FALSE(FinPageOf(7).shownButtons.contains("btnJSQDHZ"));
  EXPECT_EQ(FinPageOf(12).shownButtons, (QStringList{"btnRGFTCB", "btnRGFTCQFB"}));
  // A code without a page gives a page with an empty frame class, which callers can test for. The
  // codes tried are zero, the gap at 3 inside the range, two codes past the last page, and a
  // negative one.
  for (const int none : {0, 3, 20, 21, -1}) EXPECT_TRUE(FinPageOf(none).frameClass.isEmpty()) << none;
}

// The remembered text is the index of a sub-page, and the page code is the tree's first sheet plus
// that index. For a unit in the bill tree, "4" gives 5 + 4 = 9; for labour, "1" gives 11 + 1 = 12;
// for a material leaf, "1" gives 14 + 1 = 15. Empty or non-numeric text falls back to the first
// sheet, while an index outside the tree's sheets, such as "5" or "-1" for a bill, gives 0,
// meaning no page.
TEST(FinSheetViewPagesTest, TreeNodesAndNavigationRowsChooseTheirCodes) {
  const struct {
    int tree;  // 0 bill, 1 labour, 2 material (summary class when cjzLeve is 1)
    // In the bill and labour trees level 3 is a unit, which has sheets. The levels above it show
    // the summary even when a sub-page was remembered, as the rows {0, 2, "3", 4} and {1, 1, "1",
    // 10} state.
    int cjzLeve;
    const char* remembered;
    int code;
  } nodes[] = {
      {0, 1, "", 4},  {0, 2, "3", 4}, {0, 3, "", 5},   {0, 3, "1", 6},  {0, 3, "4", 9},  {0, 3, "x", 5},
      {0, 3, "5", 0}, {0, 3, "-1", 0}, {1, 1, "1", 10}, {1, 3, "", 11}, {1, 3, "1", 12}, {1, 3, "2", 0},
      {2, 1, "1", 13}, {2, 0, "", 14}, {2, 0, " 1 ", 15}, {2, 0, "9", 0},
  };
  for (const auto& c : nodes) {
    // Material takes a flag instead of a level, because what decides there is whether the class is
    // a summary class, not how deep it lies.
    const int code = c.tree == 0   ? BillPageCode(c.cjzLeve, c.remembered)
                     : c.tree == 1 ? LabourPageCode(c.cjzLeve, c.remembered)
                                   : MaterialPageCode(c.cjzLeve == 1, c.remembered);
    EXPECT_EQ(code, c.code) << c.tree << " " << c.cjzLeve << " " << c.remembered;
  }
  // Pairs of navigation kind and page code. Kinds 3 to 5 give 0 because the row alone does not
  // settle their page: a node of their tree does, through the three functions above. Kind 10 is
  // past the last kind.
  const int navCodes[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 0}, {4, 0}, {5, 0}, {6, 16}, {7, 17}, {8, 18}, {9, 19}, {10, 0}};
  for (const auto& c : navCodes) EXPECT_EQ(NavPageCode(c[0]), c[1]) << c[0];
}

// The function returns true when it changed the context and false when contract and kind are the
// ones already set. The root row is fetched through a callback, so the test runs without a
// database and can count the reads.
TEST(FinSheetViewPagesTest, TheWindowContextFollowsTheContractAndThePageKind) {
  TSelfData context;
  // With -1 in both page fields, no earlier page can be mistaken for the one asked for, so the
  // first call has to count as a change.
  context.NowActivePage = context.UpActivePage = -1;
  int reads = 0;
  // Each value carries its own prefix, so an expectation below shows which column of the root row
  // a context field was filled from. A swap of key, parent and contract would show at once.
  const auto root = [&reads](const QString& key) {
    ++reads;
    return TFinRootRow{key, "parent-of-" + key, "contract-of-" + key};
  };
  EXPECT_TRUE(SetFinNavContext(context, "r1", 3, root));
  EXPECT_EQ(context.JGGUID, "r1");
  EXPECT_EQ(context.NavBarTreeGUIDA, "r1");
  EXPECT_EQ(context.NavBarTreeGUIDB, "r1") << "the root's own key: the fee-detail lines belong to it";
  EXPECT_EQ(context.TreeGUIDA, "r1");
  EXPECT_EQ(context.HTGUID, "contract-of-r1");
  // The active page is the navigation kind less one: kind 3 gives 2, and kind 6 further down gives
  // 5.
  EXPECT_EQ(context.NowActivePage, 2);
  EXPECT_EQ(context.UpActivePage, 2);
  EXPECT_FALSE(SetFinNavContext(context, "r1", 3, root)) << "same contract, same kind";
  // Still one read: the repeated call returned before it asked for the root row.
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(SetFinNavContext(context, "r1", 6, root));
  EXPECT_EQ(context.NowActivePage, 5);
  EXPECT_TRUE(SetFinNavContext(context, "r2", 6, root));
  EXPECT_EQ(context.HTGUID, "contract-of-r2");
  // Three calls changed something and three reads were made, so a new kind under the same contract
  // fetches the root row again too.
  EXPECT_EQ(reads, 3);
}

// ---- the window ------------------------------------------------------------------------------------

class FinSheetViewTest : public SheetViewProject {
 protected:
  // A bar counts as on when at least one of its items is enabled. Expecting false is therefore the
  // stronger check, as it needs the bar's items to be disabled without exception. The items are
  // found by the bar's category in the bar manager, not through the toolbar widget.
  static bool BarEnabled(TfmFinishWorkMainA& w, QToolBar* bar) {
    for (QAction* a : w.BarManager1->ItemsOfCategory(w.BarManager1->BarTag(bar)))
      if (a->isEnabled()) return true;
    return false;
  }
  // The frame at the front of the client area.
  static TfmBaseFarme* Front() { return ActivePlainPanelFrame(); }
  // Gives an empty key when no frame is at the front, so a comparison fails with a readable
  // message instead of a null pointer being followed.
  static QString FrontKey() {
    TfmBaseFarme* f = Front();
    return f ? f->FFrameKey : QString();
  }
  // The resource summary of unit project 1, as its page button shows it.
  TfmFinHTNGLJHZ* ShowResourceSummary() {
    // Goes through navigation row, unit and page button as a user would, so the builder that fills
    // the sheet has run by the time the frame is returned. The result is null when another kind of
    // frame is at the front, so callers have to check it.
    TfmFinishWorkMainA& w = View();
    // A failed ASSERT inside OpenNav or ChooseBill leaves that helper but not its caller. The null
    // check on the returned frame is what then stops the test.
    OpenNav(Node("c1", nkBill));
    ChooseBill("c1U1");
    w.btnJSGLJHZ->click();
    return qobject_cast<TfmFinHTNGLJHZ*>(Front());
  }
  // A setting of the view as stored.
  static QString GetConfigValue(const QString& control, const QString& key) {
    // Reads the stored setting from the table instead of asking the view, which proves that the
    // choice was written and would outlive the window.
    return Scalar("Select Value From FormConfig Where Form = 'TfmFinishWorkMainA' And Control = :c And Key = :k",
                  {{"c", control}, {"k", key}})
        .toString();
  }
};

// Two states are checked in one view: first with the contract's rows hidden, then after the rows
// have come back through the notice that the contracts changed.
TEST_F(FinSheetViewTest, OnlyTheContractChoiceIsOnUntilAPageOpensAndTheFirstRowOpensOnShowing) {
  // This has to come before the first call of View(), which shows the window; otherwise the view
  // would already have opened the contract's page.
  Exec("Update FinishWork_Tree Set IsShow = 0");
  TfmFinishWorkMainA& w = View();
  for (QToolBar* bar : {w.barJSQD, w.BarImportGCL, w.barRGTC, w.barCLTC, w.barHTW, w.barSearch, w.barShow})
    EXPECT_FALSE(BarEnabled(w, bar)) << bar->objectName().toStdString();
  EXPECT_TRUE(BarEnabled(w, w.barHTWJ));
  // Page 0 stands for no page opened, the same value the code functions give when nothing fits.
  EXPECT_EQ(w.ActivePage, 0);
  EXPECT_TRUE(w.plClientA->isHidden()) << "nothing shown yet";
  EXPECT_EQ(w.windowTitle(), "竣工结算（数据表视图）");

  Exec("Update FinishWork_Tree Set IsShow = 1");
  TMsgInfoEvent event;
  // The view is told through the message it handles in normal use. Nobody chooses a row here, so
  // the page that appears is the view's own choice on reading its navigation again.
  event.MsgType = MSG_CONTRACTSCHANGED;
  w.DoMsgInfo(event);
  EXPECT_EQ(w.ActivePage, 1) << "the first row, the contract, shows the notes page";
  // A frame key is the class name of the frame followed by the key of the tree row it shows, here
  // the contract's root row.
  EXPECT_EQ(FrontKey(), "TfmFinGCSM" + Root("c1"));
  EXPECT_FALSE(w.plClientA->isHidden());
  EXPECT_EQ(w.SelfData.HTGUID, "c1");
  EXPECT_EQ(w.SelfData.NavBarTreeGUIDB, Root("c1"));
}

// The kinds are walked in one view on purpose: a bar or tree left over from the preceding kind
// would fail the next round, which nine fresh views would not reveal.
TEST_F(FinSheetViewTest, EachNavigationKindShowsItsPageBarsAndTrees) {
  TfmFinishWorkMainA& w = View();
  const struct {
    int kind;
    int code;
    QToolBar* bar;
    QWidget* tree;
  } cases[] = {{nkDescription, 1, nullptr, nullptr}, {nkFeeDetails, 2, nullptr, nullptr},
               {nkBill, 4, w.barJSQD, w.plHTNTree},  {nkLabour, 10, w.barRGTC, w.plRGFTree},
               {nkMaterial, 13, nullptr, w.plCLTree}, {nkVisas, 16, w.barHTW, nullptr},
               {nkChanges, 17, w.barHTW, nullptr},   {nkClaims, 18, w.barHTW, nullptr},
               {nkOthers, 19, w.barHTW, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    OpenNav(Node("c1", c.kind));
    EXPECT_EQ(w.ActivePage, c.code);
    // Exactly the named bar may be on. A null bar matches none of the four, so those kinds need
    // them switched off together. Material has no bar here because its root class opens first, and
    // that is a summary.
    for (QToolBar* bar : {w.barJSQD, w.barRGTC, w.barCLTC, w.barHTW})
      EXPECT_EQ(BarEnabled(w, bar), bar == c.bar) << bar->objectName().toStdString();
    // The import bar is checked apart from the other four because it is on together with the
    // bill's bar, and the loop above allows one bar at a time.
    EXPECT_EQ(BarEnabled(w, w.BarImportGCL), c.kind == nkBill);
    // isHidden() asks for the widget's own hidden state, so the answer does not depend on whether
    // the windows around it are on screen.
    for (QWidget* tree : {w.plHTNTree, w.plRGFTree, w.plCLTree}) EXPECT_EQ(!tree->isHidden(), tree == c.tree);
    EXPECT_EQ(w.SelfData.NowActivePage, c.kind - 1);
    // The find bar and display tools follow the sheet's grid: every page but the notes has one.
    const bool grid = c.kind != nkDescription;
    EXPECT_EQ(BarEnabled(w, w.barSearch), grid);
    // Opening a row also stores it as the row to come back to. Each round checks that the value
    // follows the newest row.
    EXPECT_EQ(GetConfigValue("qryTreeNavBar-Focused", "NavBar"), Node("c1", c.kind));
  }
}

// The bill and labour trees show every name whole at every level, when the trees are first made
// and after the view is opened again.
TEST_F(FinSheetViewTest, ThePageTreesShowTheirNamesWholeAlsoAfterAReopen) {
  // The first function closes the view by destroying it. The second goes through View(), which
  // makes a new one when there is none, so the grid has to be fetched again after each closing and
  // not kept by reference.
  ExpectTreeNamesWholeAtEachOpening([this] { view.reset(); }, [this](int kind) -> widgets::TreeList& {
    OpenNav(Node("c1", kind));
    return kind == nkBill ? *View().gdJSQDTree : *View().gdRGFTree;
  });
}

// Follows the bill tree through two lives of the view. The first opening makes the tree rows and
// their amount rows, a unit's own sheets are built on its first visit, and the second opening must
// find everything and add nothing.
TEST_F(FinSheetViewTest, TheBillTreeIsFilledOnceAndItsNodesOpenTheirPages) {
  TfmFinishWorkMainA& w = View();
  const QString bill = Node("c1", nkBill);
  OpenNav(bill);
  // The same count is expected in both tables, because each tree node needs an amount row for the
  // roll-up and the overviews. It is kept and compared again after the reopening.
  const int rows = Count("Select Count(*) From FinishWork_ChildTree Where GUIDB = :n And IsType = 3", {{"n", bill}});
  EXPECT_EQ(rows, 4) << "project, single project, two units";
  EXPECT_EQ(Count("Select Count(*) From FYHZ Where GUIDB = :n And IsType = 3", {{"n", bill}}), rows);
  EXPECT_EQ(w.ActivePage, 4) << "the first node, the project, shows the summary";
  EXPECT_EQ(FrontKey(), "TfmFinHTNPar" + TreeRow("c1", "c1P", 3));
  EXPECT_TRUE(w.btnJSQDHZ->isVisible() && w.btnJSQDHZ->isChecked());
  EXPECT_FALSE(w.btnJSFBFX->isVisible());
  // The name column fits the longest name.
  EXPECT_GE(w.BillNameWidth, 150);
  // The column takes the measured width, not a fixed one.
  EXPECT_EQ(w.gdJSQDTree->ColumnByFieldName("Name")->Width(), w.BillNameWidth);

  // Opening the bill builds the tree but no sheets: these rows come with the first choice of a
  // unit, which follows.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSQTXM"), 0) << "no unit chosen yet";
  ChooseBill("c1U1");
  EXPECT_EQ(w.ActivePage, 5);
  const QString unit = TreeRow("c1", "c1U1", 3);
  const int otherItems = Count("Select Count(*) From FinishWork_JSQTXM Where GUIDB = :n", {{"n", unit}});
  EXPECT_GT(otherItems, 0) << "the unit's other items on its first visit";
  EXPECT_GT(Count("Select Count(*) From FinishWork_JSFBFX Where GUIDB = :n", {{"n", unit}}), 0);
  // The sheet's context holds four different keys: the tree row of the unit, the unit's key in the
  // bill, the navigation row, and the contract's root. Builders and roll-ups depend on them, so a
  // mix-up would write rows under the wrong node.
  EXPECT_EQ(w.JGJSSelfData.JSQDFBFX.TreeGUIDA, unit);
  EXPECT_EQ(w.JGJSSelfData.JSQDFBFX.TreeGUIDC, "c1U1");
  EXPECT_EQ(w.JGJSSelfData.JSQDFBFX.NavBarTreeGUIDA, bill);
  EXPECT_EQ(w.JGJSSelfData.JSQDFBFX.NavBarTreeGUIDB, Root("c1"));
  EXPECT_EQ(w.JGJSSelfData.JSQDFBFX.HTGUID, "c1");
  EXPECT_EQ(FrontKey(), "TfmFinHTNFBFXA" + unit);
  EXPECT_EQ(w.ItemisedWorksFrame(), Front());
  // The look-ups return null for a sheet that has not been opened yet, so code that uses another
  // sheet's frame has to allow for that.
  EXPECT_EQ(w.MeasuresFrame(), nullptr) << "never shown";
  EXPECT_TRUE(w.btnJSFBFX->isChecked());
  // The picture follows the pressed state: 2 for the current sheet's button and 0 for the others.
  EXPECT_EQ(w.btnJSFBFX->property("PictureState").toInt(), 2);
  EXPECT_EQ(w.btnJSCSXM->property("PictureState").toInt(), 0);
  EXPECT_FALSE(w.btnJSQDHZ->isVisible());

  // A sub-page pressed is remembered for its unit only.
  w.btnJSCSXM->click();
  EXPECT_EQ(w.ActivePage, 6);
  // What is stored is the index of the sub-page, not the page code: 1 leads to 5 + 1 = 6 when the
  // unit is chosen again.
  EXPECT_EQ(GetConfigValue("JGJS_JSQD-Focused", unit), "1");
  EXPECT_EQ(w.MeasuresFrame(), Front());
  ChooseBill("c1U2");
  EXPECT_EQ(w.ActivePage, 5) << "another unit: its own (none) sub-page";
  // The single project lies above the unit level, so it has no sheets to return to. Choosing it
  // must not disturb what is remembered for the units either, as the next choice shows.
  ChooseBill("c1S");
  EXPECT_EQ(w.ActivePage, 4) << "a single project: the summary whatever was remembered";
  ChooseBill("c1U1");
  EXPECT_EQ(w.ActivePage, 6);

  // The second opening only reads, and comes back to the node chosen last.
  view.reset();
  // The reset above destroyed the view and OpenNav makes a new one. The reference w no longer
  // refers to a living window from here on, which is why the checks call View() again.
  OpenNav(bill);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_ChildTree Where GUIDB = :n", {{"n", bill}}), rows);
  EXPECT_EQ(Count("Select Count(*) From FYHZ Where GUIDB = :n", {{"n", bill}}), rows);
  EXPECT_EQ(View().ActivePage, 6);
  EXPECT_EQ(View().JGJSSelfData.JSQDFBFX.TreeGUIDA, unit);
  // The other items were built in the first view, and a second visit through a new window must not
  // add them again.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSQTXM Where GUIDB = :n", {{"n", unit}}), otherItems);
}

// Two memories share one control name in the settings: the key "NavBar" holds the navigation row,
// and the key of the labour row holds the node chosen in its tree. The test makes sure that
// writing one leaves the other alone.
TEST_F(FinSheetViewTest, TheLabourTreeRemembersItsNodeBesideTheNavigationRow) {
  TfmFinishWorkMainA& w = View();
  const QString labour = Node("c1", nkLabour);
  OpenNav(labour);
  // Labour rows carry type 4, while the bill's carry type 3. The same four bill nodes therefore
  // appear in both trees as separate rows with keys of their own.
  const int rows = Count("Select Count(*) From FinishWork_ChildTree Where GUIDB = :n And IsType = 4", {{"n", labour}});
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(Count("Select Count(*) From FYHZ Where GUIDB = :n And IsType = 4", {{"n", labour}}), rows);
  EXPECT_EQ(w.ActivePage, 10);
  ChooseLabour("c1U2");
  const QString unit = TreeRow("c1", "c1U2", 4);
  EXPECT_EQ(w.ActivePage, 11);
  EXPECT_EQ(FrontKey(), "TfmFinRGFA" + unit);
  EXPECT_EQ(w.LabourAdjustFrame(), Front());
  // Pressing the second sheet button stores index 1 for this unit, so coming back later leads to
  // 11 + 1 = 12.
  w.btnRGFTCQFB->click();
  EXPECT_EQ(w.ActivePage, 12);
  EXPECT_EQ(GetConfigValue("qryTreeNavBar-Focused", labour), unit);
  EXPECT_EQ(GetConfigValue("qryTreeNavBar-Focused", "NavBar"), labour) << "the two keys do not collide";

  // A detour through the bill makes the view switch trees. The return then has to restore both the
  // node and its sub-page from the settings.
  OpenNav(Node("c1", nkBill));
  OpenNav(labour);
  EXPECT_EQ(w.ActivePage, 12) << "the remembered unit with its remembered sub-page";
  EXPECT_EQ(Count("Select Count(*) From FinishWork_ChildTree Where GUIDB = :n", {{"n", labour}}), rows);
}

// Material classes differ from the bill and labour trees: opening the page makes a single root
// class, and further classes are added below it. Whether a class is a summary depends on its
// having classes below it, and the root counts as one even while it is alone.
TEST_F(FinSheetViewTest, TheRootClassIsASummaryWithTheMaterialBarOffAndALeafClassTurnsItOn) {
  TfmFinishWorkMainA& w = View();
  const QString material = Node("c1", nkMaterial);
  OpenNav(material);
  // In this tree the navigation row stands in GUIDC, whereas the bill and labour rows keep it in
  // GUIDB. For a class below the root GUIDB names the parent class, as the inserted leaf shows.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_ChildTree Where GUIDC = :n And IsType = 6 And IsDel = 7",
                  {{"n", material}}),
            1);
  const QString root = Scalar("Select GUIDA From FinishWork_ChildTree Where GUIDC = :n And IsType = 6",
                              {{"n", material}}).toString();
  EXPECT_EQ(Count("Select Count(*) From FYHZ Where GUIDA = :k And IsType = 6", {{"k", root}}), 1);
  EXPECT_EQ(w.ActivePage, 13);
  EXPECT_FALSE(BarEnabled(w, w.barCLTC));
  EXPECT_EQ(w.JGJSSelfData.CLFTC.TreeGUIDA, root);

  // A leaf class below the root.
  const QString rootData = Scalar("Select DataID From FinishWork_ChildTree Where GUIDA = :k", {{"k", root}}).toString();
  // A child's place is kept in three columns that have to agree: Parent is the DataID of the class
  // above, DataID is that value with eight digits added, and Level is one more than the parent's.
  Insert("FinishWork_ChildTree", {{"GUIDA", "leaf"}, {"GUIDB", root}, {"GUIDC", material}, {"GUIDE", "c1"},
                                  {"Name", "钢材"}, {"IsType", 6}, {"IsDel", 0}, {"Parent", rootData},
                                  {"DataID", rootData + "00000001"},
                                  {"Level", Count("Select Level From FinishWork_ChildTree Where GUIDA = :k", {{"k", root}}) + 1}});
  // The row was inserted behind the view's back, so the navigation row is opened again to make the
  // tree read its table before the leaf is looked up.
  OpenNav(material);
  ASSERT_TRUE(w.qryChildTreeC->Locate("GUIDA", "leaf"));
  w.tvCLClassClick();
  EXPECT_EQ(w.ActivePage, 14);
  EXPECT_TRUE(BarEnabled(w, w.barCLTC));
  EXPECT_EQ(w.MaterialAdjustFrame(), Front());
  // Back to the root class, which must switch the material bar off again after the leaf had turned
  // it on.
  ASSERT_TRUE(w.qryChildTreeC->Locate("GUIDA", root));
  w.tvCLClassClick();
  EXPECT_EQ(w.ActivePage, 13) << "a class with child classes is a summary too";
  // Its overview: the class and the class below, indented by the levels below it.
  Exec("Update FYHZ Set SDMoney = 12.5 Where GUIDA = :k", {{"k", root}});
  // The amount was changed in the table, so the class is clicked once more to have the overview
  // read it. No amount row was inserted for the leaf, and that gives the blank cell expected at
  // the end.
  w.tvCLClassClick();
  auto* overview = qobject_cast<TfmFinCLFTCPar*>(Front());
  ASSERT_NE(overview, nullptr);
  db::Query& rows = *overview->qryCLFTCSumMoney;
  ASSERT_EQ(rows.RecordCount(), 2);
  rows.First();
  EXPECT_EQ(T(rows, "Name"), "材料自分类");
  EXPECT_DOUBLE_EQ(F(rows, "SDMoney"), 12.5);
  rows.Next();
  EXPECT_EQ(T(rows, "Name"), "  钢材");
  EXPECT_TRUE(rows.FieldByName("SDMoney").IsNull()) << "no summary row: blank";
}

TEST_F(FinSheetViewTest, VisasChangesAndClaimsAreThreeFramesPerContract) {
  // The second contract is added before the view is first shown, because showing it is what reads
  // the navigation.
  AddSettlementContract("c2", 12);
  TfmFinishWorkMainA& w = View();
  QStringList keys;
  for (const QString& c : {QString("c1"), QString("c2")})
    for (const int kind : {nkVisas, nkChanges, nkClaims, nkOthers}) {
      // Going through four kinds of one contract and then the same four of the next gives eight
      // keys, in the order the numbered checks below rely on: positions 0 to 3 for the first
      // contract, 4 to 7 for the second.
      OpenNav(Node(c, kind));
      keys << FrontKey();
      EXPECT_EQ(w.SelfData.HTGUID, c);
    }
  EXPECT_EQ(keys.value(0), "TfmFinQZ" + Root("c1") + "1");
  EXPECT_EQ(keys.value(1), "TfmFinQZ" + Root("c1") + "2");
  EXPECT_EQ(keys.value(2), "TfmFinQZ" + Root("c1") + "4");
  EXPECT_EQ(keys.value(3), "TfmFinQZOther" + Root("c1"));
  EXPECT_EQ(keys.value(4), "TfmFinQZ" + Root("c2") + "1");
  // Eight different keys are needed for eight pages. If two were equal, the frame cache would show
  // the rows of one contract or kind on the page of another.
  EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 8);
  // The look-ups name the frames of the contract opened last.
  EXPECT_EQ(w.VisaSummaryFrame(), FindFrame(keys.value(4)));
  EXPECT_EQ(w.ClaimSummaryFrame(), FindFrame(keys.value(6)));
  EXPECT_EQ(w.OtherCostsFrame(), FindFrame(keys.value(7)));
  // The context of the claims keeps the type 4 that also ends their frame key, and belongs to the
  // contract opened last.
  EXPECT_EQ(w.JGJSSelfData.SPHZ.IsType, 4);
  EXPECT_EQ(w.JGJSSelfData.SPHZ.NavBarTreeGUIDB, Root("c2"));
}

// A frame that counts its saves.
class TfmSaveCounter : public TfmBaseFarme {
 public:
  using TfmBaseFarme::TfmBaseFarme;
  // Replaces the base frame's saving altogether, so the test writes nothing and counts the calls
  // instead.
  void SaveData() override { ++saves; }
  int saves = 0;
};

// The counting frame is put in front of a real page, so the save on closing has to go through the
// general frame interface and not through a page the view knows by name.
TEST_F(FinSheetViewTest, ClosingSavesTheFrameAtTheFront) {
  TfmFinishWorkMainA& w = View();
  OpenNav(Node("c1", nkFeeDetails));
  TSelfData context;
  // A key that no real row has keeps the frame cache from finding an existing frame instead of
  // making the counter.
  context.TreeGUIDA = "counter";
  auto* counter = static_cast<TfmSaveCounter*>(ShowFrameInTPanel(
      {"TfmSaveCounter", [](QWidget* parent) -> TfmBaseFarme* { return new TfmSaveCounter(parent); }}, w.plClientA,
      context, 0));
  // Showing the frame must not save it, so the single save counted after closing can come from
  // nothing else. The counter may still be read then: the fixture owns the view, and closing does
  // not destroy it.
  ASSERT_EQ(counter->saves, 0);
  w.close();
  EXPECT_EQ(counter->saves, 1);
}

// The visible pin button is the counterpart to the two hidden items: without it, a strip hidden as
// a whole would pass as well.
TEST_F(FinSheetViewTest, ItemsWithoutACommandAreNotShown) {
  TfmFinishWorkMainA& w = View();
  OpenNav(Node("c1", nkBill));
  EXPECT_FALSE(w.actHTWJLook->isVisible());
  EXPECT_FALSE(w.btnShowDataLevel->isVisible());
  EXPECT_TRUE(w.btnDing->isVisible());
}

TEST_F(FinSheetViewTest, TheSettlementWindowOpensTheViewOnceAndReadsItsNavigationAfter) {
  TfmFinishWorkMain& s = Window();
  Open(Node("c1", nkBill));
  ASSERT_NE(s.actSheetView, nullptr);
  EXPECT_TRUE(s.actSheetView->isEnabled());
  // The answers are queued before the command is triggered, and each dialog that opens takes the
  // next one. The checks inside them run while the view is open. They use EXPECT and an early
  // return, because an ASSERT cannot be used in a function that returns a value.
  widgets::DialogHook hook;
  // The pointer turns null by itself if the view is deleted, so the second answer can tell a view
  // that was kept from one that was made anew.
  QPointer<TfmFinishWorkMainA> first;
  // Stays -1 when the second answer does not run or finds no view, which the check of page 10 then
  // reports.
  int shownPage = -1;
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
    first = qobject_cast<TfmFinishWorkMainA*>(&d);
    if (!first) return int(QDialog::Rejected);
    EXPECT_EQ(first->ActivePage, 1) << "its first row, the contract";
    // The row is changed inside the first showing, so the second has something to come back to
    // that differs from the first row. Page 10 is the labour summary that this row opens.
    EXPECT_TRUE(first->qryTreeNavBar->Locate("GUIDA", Node("c1", nkLabour)));
    first->NavigateToNavRow();
    return int(QDialog::Rejected);
  }));
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
    EXPECT_EQ(&d, first.data()) << "made once";
    shownPage = first ? first->ActivePage : -1;
    return int(QDialog::Rejected);
  }));
  s.actSheetView->trigger();
  s.actSheetView->trigger();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->windowTitle(), "竣工结算（数据表视图）");
  EXPECT_EQ(first->parent(), &s);
  EXPECT_EQ(shownPage, 10) << "showing it again reopens the row opened last in it";
  // The view's moves to other navigation rows must not carry over to the window that opened it.
  EXPECT_EQ(s.CurrentKind, nkBill) << "the settlement window is back on its own page";
  EXPECT_EQ(s.NavText("GUIDA"), Node("c1", nkBill));
  // The view is a child of the settlement window. Deleting it here is allowed, since Qt takes a
  // deleted child out of its parent's list and the window will not delete it a second time.
  delete first.data();
}

// The view's own "选择合同", clicked where it shows it, while the settlement window has it open:
// the chooser's notice reaches the view as well, and its navigation shows the contracts chosen.
TEST_F(FinSheetViewTest, TheViewsOwnContractChoiceFillsItsNavigation) {
  Exec("Update ContractHT Set TaiType = 1, IsHTQD = 'x.cjz'");
  // With the contract hidden, both navigations start empty, so the ten rows counted later can come
  // from nothing but the choice made in the view.
  Exec("Update FinishWork_Tree Set IsShow = 0");
  TfmFinishWorkMain& s = Window();
  widgets::DialogHook hook;
  int rowsInView = -1;
  bool chooserShown = false;
  // This answer is for the view and the one queued after it is for the chooser. The order matters:
  // the click inside this answer opens the chooser, which takes its own answer while this one is
  // still running.
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
    auto* view = qobject_cast<TfmFinishWorkMainA*>(&d);
    if (!view) return int(QDialog::Rejected);
    EXPECT_EQ(view->qryTreeNavBar->RecordCount(), 0);
    QToolButton* button = view->BarManager1->ButtonOf(view->barHTWJ, view->dxBarLargeButton1);
    EXPECT_TRUE(button && ClickWhereShown(*view, *button));
    // Counted before the view closes. A count taken after the command returned could not tell
    // whether the notice reached the view or the settlement window refilled things later.
    rowsInView = view->qryTreeNavBar->RecordCount();
    return int(QDialog::Rejected);
  }));
  hook.Push(ChooseContractsAnswer({"c1"}, &chooserShown));
  s.actSheetView->trigger();
  EXPECT_TRUE(chooserShown);
  EXPECT_EQ(rowsInView, 10) << "the contract and its nine nodes";
  EXPECT_EQ(s.qryTreeNavBar->RecordCount(), 10) << "and the settlement window after it";
  EXPECT_EQ(ModuleWindowHandles.FinishWorkMainA, 0u) << "the view is reached only while it is open";
}

// ---- the small frames ------------------------------------------------------------------------------

TEST_F(FinSheetViewTest, TheOverviewListsTheNodeAndItsDescendantsIndentedWithTheirAmounts) {
  TfmFinishWorkMainA& w = View();
  const QString bill = Node("c1", nkBill);
  OpenNav(bill);
  // The two units cover both cases of the overview: one has an amount to show, the other loses its
  // amount row and must still be listed, with an empty cell and not a zero.
  Exec("Update FYHZ Set SDMoney = 321.5 Where GUIDA = :k", {{"k", TreeRow("c1", "c1U1", 3)}});
  Exec("Delete From FYHZ Where GUIDA = :k", {{"k", TreeRow("c1", "c1U2", 3)}});
  ChooseBill("c1S");
  auto* overview = qobject_cast<TfmFinHTNPar*>(Front());
  ASSERT_NE(overview, nullptr);
  db::Query& rows = *overview->qryJSSumMoney;
  // The project above the chosen node is left out, so three of the four tree rows remain.
  ASSERT_EQ(rows.RecordCount(), 3) << "the single project and its two units";
  QStringList names;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    names << rows.FieldByName("Name").AsString();
    if (rows.FieldByName("GUIDA").AsString() == TreeRow("c1", "c1U1", 3))
      EXPECT_DOUBLE_EQ(rows.FieldByName("SDMoney").AsFloat(), 321.5);
    if (rows.FieldByName("GUIDA").AsString() == TreeRow("c1", "c1U2", 3))
      EXPECT_TRUE(rows.FieldByName("SDMoney").IsNull()) << "no amount row: blank";
  }
  // The indentation is two spaces a level and follows the level in the whole tree, not the
  // distance from the chosen node: the single project is the first row here and still has four
  // spaces.
  EXPECT_EQ(names, (QStringList{"    单项", "      单位工程1", "      单位工程2"}));
  EXPECT_EQ(Count("Select Count(*) From FinishWork_ChildTree Where Name Like ' %'"), 0) << "nothing written";
  // From the project, the top node, the overview covers the full tree of four rows.
  ChooseBill("c1P");
  EXPECT_EQ(qobject_cast<TfmFinHTNPar*>(Front())->qryJSSumMoney->RecordCount(), 4);
}

TEST_F(FinSheetViewTest, TheFeeDetailLinesAreMadeOnceAndOtherCostsRaiseTheTotalAndTheLedger) {
  TfmFinishWorkMainA& w = View();
  const QString owner = Node("c1", nkFeeDetails);
  OpenNav(owner);
  auto* view = qobject_cast<TfmFinFYMXView*>(Front());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->FOwner, owner);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_FYMX Where GUIDB = :o", {{"o", owner}}), 11);
  // The total line is one of the two with a contract amount. It keeps its third decimal
  // (5000.004), unlike a settled amount that is typed, which is rounded.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_FYMX Where GUIDB = :o And HTNMoney <> 0", {{"o", owner}}), 2);
  EXPECT_DOUBLE_EQ(Number("Select HTNMoney From FinishWork_FYMX Where GUIDB = :o And IsType = 11", {{"o", owner}}),
                   5000.004);
  db::Query& lines = *view->qryFYMXCK;
  ASSERT_TRUE(lines.Locate("IsType", 1));
  lines.FieldByName("JSMoney").SetText("77");
  // Ends the edit, so the typed value is posted and the sheet's rules have run before the field is
  // read. The same step follows the other direct edits of a field in this test.
  lines.CheckBrowseMode();
  EXPECT_DOUBLE_EQ(F(lines, "JSMoney"), 0) << "the bill's line is the sheets'";
  ASSERT_TRUE(lines.Locate("IsType", 10));
  lines.FieldByName("JSMoney").SetText("1000.005");
  lines.CheckBrowseMode();
  // The half cent is rounded up to two decimals as the line is posted. The total has the same
  // value straight away, because no other line has a settled amount yet.
  EXPECT_DOUBLE_EQ(F(lines, "JSMoney"), 1000.01);
  ASSERT_TRUE(lines.Locate("IsType", 11));
  EXPECT_DOUBLE_EQ(F(lines, "JSMoney"), 1000.01);
  // Another page: the lines are written and the total reaches the ledger.
  OpenNav(Node("c1", nkVisas));
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_FYMX Where GUIDB = :o And IsType = 10", {{"o", owner}}),
                   1000.01);
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_FYMX Where GUIDB = :o And IsType = 11", {{"o", owner}}),
                   1000.01);
  // The total goes beyond the settlement's own tables: leaving the page also puts it into the
  // contract's ledger row.
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From ContractHTA Where GUIDA = 'c1'"), 1000.01);
  OpenNav(owner);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_FYMX Where GUIDB = :o", {{"o", owner}}), 11) << "read again";
  // The frame is kept while other pages are in front, so the pointers taken earlier in the test
  // stay valid.
  EXPECT_EQ(Front(), view);
}

// The texts are set in the edit boxes and no save is asked for. Leaving the page has to write
// them, the parties in one table and the notes in another, both under the key of the notes node.
TEST_F(FinSheetViewTest, TheNotesPageKeepsOnePartyRowAndItsNotesOnTheNotesNode) {
  TfmFinishWorkMainA& w = View();
  const QString notes = Node("c1", nkDescription);
  OpenNav(notes);
  auto* page = qobject_cast<TfmFinGCSM*>(Front());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->FNotesKey, notes);
  page->edtJSDW->setText("建设单位甲");
  page->edtSGJBR->setText("张三");
  OpenNav(Node("c1", nkFeeDetails));
  EXPECT_EQ(Scalar("Select JSUnit From FinishWork_GCSM Where GUIDB = :n", {{"n", notes}}).toString(), "建设单位甲");
  EXPECT_EQ(Scalar("Select SGJBR From FinishWork_GCSM Where GUIDB = :n", {{"n", notes}}).toString(), "张三");
  EXPECT_EQ(Count("Select Count(*) From FinishWork_BZSM Where GUIDB = :n", {{"n", notes}}), 1);
  // A second round trip without changes: the save on leaving must find the row made the first time
  // and update it instead of inserting another.
  OpenNav(notes);
  OpenNav(Node("c1", nkFeeDetails));
  EXPECT_EQ(Count("Select Count(*) From FinishWork_GCSM Where GUIDB = :n", {{"n", notes}}), 1) << "never a second row";
  EXPECT_EQ(Count("Select Count(*) From FinishWork_BZSM Where GUIDB = :n", {{"n", notes}}), 1);
  EXPECT_EQ(page->edtJSDW->text(), "建设单位甲") << "kept as shown";
}

// Four rows are set up and one may count. The amounts are chosen so that a wrong row shows in the
// sum: a deleted visa of 900, a change of 7 and a visa of 5 under the wrong node would each move
// the total away from 100.5.
TEST_F(FinSheetViewTest, VisaRowsTakeOnlyRemarksAndTheirTotalReachesTheFeeDetailOnSaving) {
  // The rows hang under their summary's node, as the settlement window and the reports keep them.
  const QString visaNode = Node("c1", nkVisas), changeNode = Node("c1", nkChanges);
  Insert("FinishWork_QTHZ", {{"GUIDA", "v1"}, {"GUIDB", visaNode}, {"GUIDC", "led1"}, {"GUIDE", "c1"}, {"Code", "QZ1"},
                             {"Name", "签证一"}, {"Money", 100.5}, {"IsType", 1}, {"IsDel", 0}});
  // IsDel -1 marks a row as deleted while it stays in the table, so both the list and the total
  // have to filter it out.
  Insert("FinishWork_QTHZ", {{"GUIDA", "v2"}, {"GUIDB", visaNode}, {"GUIDC", "led2"}, {"GUIDE", "c1"}, {"Code", "QZ2"},
                             {"Name", "签证二"}, {"Money", 900}, {"IsType", 1}, {"IsDel", -1}});
  Insert("FinishWork_QTHZ", {{"GUIDA", "b1"}, {"GUIDB", changeNode}, {"GUIDE", "c1"}, {"Code", "BG1"}, {"Money", 7},
                             {"IsType", 2}, {"IsDel", 0}});
  // A row under the contract's root belongs to no summary.
  Insert("FinishWork_QTHZ", {{"GUIDA", "v3"}, {"GUIDB", Root("c1")}, {"GUIDE", "c1"}, {"Code", "QZ3"}, {"Money", 5},
                             {"IsType", 1}, {"IsDel", 0}});
  TfmFinishWorkMainA& w = View();
  OpenNav(Node("c1", nkVisas));
  auto* visas = qobject_cast<TfmFinQZ*>(Front());
  ASSERT_NE(visas, nullptr);
  EXPECT_EQ(visas->Rows()->RecordCount(), 1) << "live visas only";
  EXPECT_EQ(T(*visas->Rows(), "GUIDA"), "v1");
  EXPECT_TRUE(visas->Grid()->ColumnByFieldName("Remark")->Editing());
  for (const char* field : {"Code", "Name", "Money"}) EXPECT_FALSE(visas->Grid()->ColumnByFieldName(field)->Editing());
  Type(*visas->Rows(), "Remark", "已核");
  OpenNav(Node("c1", nkChanges));
  EXPECT_EQ(Scalar("Select Remark From FinishWork_QTHZ Where GUIDA = 'v1'").toString(), "已核");
  const QString owner = Node("c1", nkFeeDetails);
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_FYMX Where GUIDB = :o And IsType = 6", {{"o", owner}}), 100.5);
  // The total holds no trace of the change of 7, though the changes page has just been opened. A
  // page posts its sum when it is saved, not when it is shown.
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_FYMX Where GUIDB = :o And IsType = 11", {{"o", owner}}),
                   100.5);
  EXPECT_EQ(qobject_cast<TfmFinQZ*>(Front())->Rows()->RecordCount(), 1) << "the changes page has its own rows";
}

// A row needs a name to take an amount, to be stored and to count. The test takes this rule from
// three sides: an amount typed before the name, a row left without a name, and a name cleared
// after the amount was in.
TEST_F(FinSheetViewTest, OtherCostsRefuseADuplicateCodeNeitherWriteNorCountUnnamedRowsAndPostADeletionAtOnce) {
  TfmFinishWorkMainA& w = View();
  OpenNav(Node("c1", nkOthers));
  auto* others = qobject_cast<TfmFinQZOther*>(Front());
  ASSERT_NE(others, nullptr);
  // This reference is used to the end of the test. That works because the frame and its query live
  // on while other pages are in front.
  db::Query& rows = *others->qryQTHZ;
  others->actTZ_QT_Add->trigger();
  Type(rows, "Code", "QT1");
  Type(rows, "Money", "50");
  EXPECT_DOUBLE_EQ(F(rows, "Money"), 0) << "no name: no amount";
  Type(rows, "Name", "场地费");
  Type(rows, "Money", "50.004");
  EXPECT_DOUBLE_EQ(F(rows, "Money"), 50);
  others->actTZ_QT_Add->trigger();
  // Empties the list of recorded messages, so the comparison after the duplicate code sees that
  // edit's message alone.
  shown_.clear();
  Type(rows, "Code", "QT1");
  EXPECT_EQ(shown_, QStringList{"存在相同编号费用"});
  // A refused code is cleared instead of being left in the cell, so the two rows cannot share a
  // code even for the time until the next edit.
  EXPECT_EQ(T(rows, "Code"), "");
  Type(rows, "Code", "QT2");  // no name: not written
  OpenNav(Node("c1", nkVisas));
  // Two rows were added and one is stored, since the second has a code but no name.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_QTHZ Where IsType = 3"), 1);
  const QString owner = Node("c1", nkFeeDetails);
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_FYMX Where GUIDB = :o And IsType = 9", {{"o", owner}}), 50);

  OpenNav(Node("c1", nkOthers));
  ASSERT_TRUE(rows.Locate("Code", "QT1"));
  // The amount is taken out of the fee details right away, whereas the other edits of this page
  // were posted on leaving it. The row leaves the list but stays in the table, marked with IsDel
  // -1 once the page has been left.
  others->actTZ_QT_Del->trigger();
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_FYMX Where GUIDB = :o And IsType = 9", {{"o", owner}}), 0)
      << "at once";
  EXPECT_EQ(rows.RecordCount(), 0) << "hidden";
  OpenNav(Node("c1", nkVisas));
  EXPECT_EQ(Count("Select Count(*) From FinishWork_QTHZ Where IsType = 3 And IsDel = -1"), 1);

  // A row whose name is cleared after its amount is written nowhere, and counts nowhere.
  OpenNav(Node("c1", nkOthers));
  others->actTZ_QT_Add->trigger();
  Type(rows, "Name", "场地费");
  Type(rows, "Money", "50");
  Type(rows, "Name", "");
  OpenNav(Node("c1", nkVisas));
  EXPECT_EQ(Count("Select Count(*) From FinishWork_QTHZ Where IsType = 3"), 1) << "the deleted row only";
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_FYMX Where GUIDB = :o And IsType = 9", {{"o", owner}}), 0);
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_FYMX Where GUIDB = :o And IsType = 11", {{"o", owner}}), 0);
}

TEST_F(FinSheetViewTest, TheLabourFeeSheetIsMadeOnceAndARateRollsItsTotalUpIntoTheFeeDetail) {
  // Has to run before the trees are built, as the roll-up finds a node's ancestors through these
  // rows. It checks that climbing stops properly when the first level hangs under '0'.
  UseImportedTreeRoots();
  TfmFinishWorkMainA& w = View();
  const QString labour = Node("c1", nkLabour);
  OpenNav(labour);
  ChooseLabour("c1U1");
  const QString unit = TreeRow("c1", "c1U1", 4);
  w.btnRGFTCQFB->click();
  auto* sheet = qobject_cast<TfmFinRGFHZ*>(Front());
  ASSERT_NE(sheet, nullptr);
  // The sheet gets one row per template row, so the expected number is read from the template
  // table and not fixed here.
  const int templates = Count("Select Count(*) From SetMoney");
  ASSERT_GT(templates, 0);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_TCQFB Where GUIDB = :n And GUIDE = :p And IsType = 4",
                  {{"n", unit}, {"p", labour}}),
            templates);
  db::Query& fees = *sheet->Fees();
  ASSERT_GE(fees.FindRow("Label", "合计"), 0);
  // The unit's labour adjustment as the labour sheet hands it over: 300.
  TSelfData node = w.JGJSSelfData.RGFTC;
  // The fee sheet calculates from this amount. It is handed over through the shared value list, as
  // the labour sheet would do, and has to be there before the rate is typed, or the total would
  // stay without a basis.
  node.JSMoney = 300;
  GSListValue()->SetFinishTCHJ(node);
  fees.First();
  fees.FieldByName("Tax").SetText("9.123456");
  fees.CheckBrowseMode();
  EXPECT_DOUBLE_EQ(F(fees, "Tax"), StrRoundByFormat4("9.123456"));
  ASSERT_TRUE(fees.Locate("Label", "合计"));
  const double total = F(fees, "Money");
  EXPECT_GT(total, 0);
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where IsType = 4 And GUIDA = :n", {{"n", unit}}), total);
  // One unit has an amount, so the sum of the single project equals that unit's total.
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where IsType = 4 And GUIDA = :n", {{"n", TreeRow("c1", "c1S", 4)}}),
                   total)
      << "its ancestors";
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_FYMX Where GUIDB = :o And IsType = 3",
                          {{"o", Node("c1", nkFeeDetails)}}),
                   total);
  // Written with the next page; shown again, nothing is made twice.
  OpenNav(Node("c1", nkVisas));
  // Returning to the labour row restores the unit and its fee sheet from the settings, so the same
  // frame comes back without a click in the tree.
  OpenNav(labour);
  EXPECT_EQ(Front(), sheet);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_TCQFB Where GUIDB = :n", {{"n", unit}}), templates);
  fees.First();
  EXPECT_DOUBLE_EQ(Number("Select Tax From FinishWork_TCQFB Where GUIDA = :k", {{"k", T(fees, "GUIDA")}}),
                   StrRoundByFormat4("9.123456"));
  ChooseLabour("c1P");
  auto* overview = qobject_cast<TfmFinRGFPar*>(Front());
  ASSERT_NE(overview, nullptr);
  QStringList names;
  for (overview->qryRGFTCSumMoney->First(); !overview->qryRGFTCSumMoney->Eof(); overview->qryRGFTCSumMoney->Next())
    names << T(*overview->qryRGFTCSumMoney, "Name");
  // With imported roots the project starts without indentation, one step further left than in the
  // bill overview test, where the first level hangs under the contract's row.
  EXPECT_EQ(names, (QStringList{"项目", "  单项", "    单位工程1", "    单位工程2"}));
}

TEST_F(FinSheetViewTest, TheResourceSummaryIsBuiltWithItsKeysOnceAndTakesOnlyRemarks) {
  TfmFinHTNGLJHZ* sheet = ShowResourceSummary();
  ASSERT_NE(sheet, nullptr);
  TfmFinishWorkMainA& w = View();
  const QString unit = TreeRow("c1", "c1U1", 3);
  db::Query& rows = *sheet->qryJSGLJHZ;
  // The expected number comes from the bill's own resources. Rows without a parent key are left
  // out, as they do not belong in the summary.
  const int resources = Count("Select Count(*) From CJZDWGLJHZ Where GUIDE = 'c1U1' And IfNull(GUIDD, '') <> ''");
  ASSERT_GT(resources, 0);
  EXPECT_EQ(rows.RecordCount(), resources);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSGLJHZ Where GUIDB = :n And IfNull(GUIDA, '') <> '' And "
                  "IfNull(GUIDC, '') <> '' And GUIDE = 'c1'",
                  {{"n", unit}}),
            resources)
      << "every row with its keys";
  // Goes through the columns by index, so a column added to the grid later is checked as well and
  // has to be read-only unless it is the remark.
  for (int i = 0; i < sheet->TreeList_JSGLJHZ->ColumnCount(); ++i) {
    widgets::GridColumn* c = sheet->TreeList_JSGLJHZ->Column(i);
    EXPECT_EQ(c->Editing(), c->FieldName() == "Remarks") << c->FieldName().toStdString();
  }
  // The settled price from the amount, the differences from the price.
  rows.First();
  const double contractPrice = F(rows, "TJ_HT");
  rows.Edit();
  // A quantity of zero is the edge case of price = amount / quantity. The price must become 0
  // instead of infinite, which leaves minus the contract price as the unit difference and 0 as the
  // difference in money.
  rows.FieldByName("SL").SetAsFloat(0);
  rows.FieldByName("JSMoney").SetAsFloat(500);
  rows.Post();
  // Setting fields from code does not count as typing, so the recalculation is called for the
  // field that would have been edited.
  sheet->RecalcField("JSMoney");
  EXPECT_DOUBLE_EQ(F(rows, "TJ_JS"), 0);
  EXPECT_DOUBLE_EQ(F(rows, "DJC_JS"), RoundByFormat2(-contractPrice));
  EXPECT_DOUBLE_EQ(F(rows, "FJC_JS"), 0);
  rows.Edit();
  rows.FieldByName("SL").SetAsFloat(4);
  rows.Post();
  sheet->RecalcField("JSMoney");
  EXPECT_DOUBLE_EQ(F(rows, "TJ_JS"), 125);
  // With 500 for 4 the price is 125. The difference per unit is rounded first and then multiplied
  // by the quantity, so the order of the two roundings is part of the expected result.
  EXPECT_DOUBLE_EQ(F(rows, "FJC_JS"), RoundByFormat3(4 * RoundByFormat2(125 - contractPrice)));
  Type(rows, "Remarks", "甲供");
  const QString key = T(rows, "GUIDA");
  w.btnJSFBFX->click();
  EXPECT_EQ(Scalar("Select Remarks From FinishWork_JSGLJHZ Where GUIDA = :k", {{"k", key}}).toString(), "甲供");
  w.btnJSGLJHZ->click();
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSGLJHZ Where GUIDB = :n", {{"n", unit}}), resources)
      << "read again, nothing made twice";
}

TEST_F(FinSheetViewTest, AResourceAddedToTheBillLaterIsWrittenWholeAtItsFirstEdit) {
  // The first opening stores the summary. The resource added after it is therefore one that the
  // stored rows do not contain.
  ASSERT_NE(ShowResourceSummary(), nullptr);
  TfmFinishWorkMainA& w = View();
  const QString unit = TreeRow("c1", "c1U1", 3);
  Insert("CJZDWGLJHZ", {{"GUIDA", "c1U1g3"}, {"GUIDD", "c1"}, {"GUIDE", "c1U1"}, {"Code", "C003"}, {"Name", "水泥"},
                        {"DW", "t"}, {"SL", 2}, {"CLDJ", 350}, {"IsDel", 0}});
  // Leaving and coming back makes the sheet read the bill's resources again.
  w.btnJSFBFX->click();
  w.btnJSGLJHZ->click();
  auto* sheet = qobject_cast<TfmFinHTNGLJHZ*>(Front());
  ASSERT_NE(sheet, nullptr);
  db::Query& rows = *sheet->qryJSGLJHZ;
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1g3"));
  // -1 marks a row that was taken from the bill and has no stored counterpart. It turns to 0 once
  // the row is read back from the settlement's table.
  EXPECT_EQ(I(rows, "IsDrf"), -1) << "listed, not stored";
  Type(rows, "Remarks", "后加");
  w.btnJSFBFX->click();
  // The column name is put into the statement because a bound parameter can stand for a value but
  // not for a column.
  const auto stored = [](const char* column) {
    return Scalar(QStringLiteral("Select %1 From FinishWork_JSGLJHZ Where GUIDC = 'c1U1g3'").arg(column)).toString();
  };
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSGLJHZ Where GUIDC = 'c1U1g3'"), 1);
  // The settlement's row takes over the key of the bill's resource and also has the unit and the
  // contract filled in. Without those keys the sheet could not find the row again at its next
  // opening.
  EXPECT_EQ(stored("GUIDA"), "c1U1g3");
  EXPECT_EQ(stored("GUIDB"), unit);
  EXPECT_EQ(stored("GUIDE"), "c1");
  EXPECT_EQ(stored("Code"), "C003");
  EXPECT_EQ(stored("Remarks"), "后加");
  // Found again, and saved again without another row.
  w.btnJSGLJHZ->click();
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1g3"));
  EXPECT_EQ(I(rows, "IsDrf"), 0);
  EXPECT_EQ(T(rows, "Remarks"), "后加");
  // The second edit meets a stored row, so the save has to update it. An insert would raise the
  // count checked below to two.
  Type(rows, "Remarks", "后加两吨");
  w.btnJSFBFX->click();
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSGLJHZ Where GUIDC = 'c1U1g3'"), 1);
  EXPECT_EQ(stored("Remarks"), "后加两吨");
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSGLJHZ Where IfNull(GUIDB, '') = ''"), 0) << "no orphans";
}

TEST_F(FinSheetViewTest, ARateOfTheFeeSummaryIsWrittenAndItsTotalRollsUpIntoLineA) {
  UseImportedTreeRoots();
  TfmFinishWorkMainA& w = View();
  OpenNav(Node("c1", nkBill));
  ChooseBill("c1U1");
  const QString unit = TreeRow("c1", "c1U1", 3);
  w.btnJSFYHZ->click();
  auto* sheet = qobject_cast<TfmFinHTNFYHZ*>(Front());
  ASSERT_NE(sheet, nullptr);
  db::Query& fees = *sheet->qryJSFYHZ;
  ASSERT_GT(fees.RecordCount(), 0) << "made by the builder on the first opening";
  ASSERT_TRUE(fees.Locate("Label", "1001"));
  // A rate on the first row with one.
  bool typed = false;
  // Stops after the first row that has a rate. The loop still moves one row on after the edit, so
  // the cursor is not on the edited row afterwards and the total has to be located again.
  for (fees.First(); !fees.Eof() && !typed; fees.Next()) {
    if (F(fees, "FL") == 0) continue;
    fees.FieldByName("FL").SetText("3.123456");
    fees.CheckBrowseMode();
    EXPECT_DOUBLE_EQ(F(fees, "FL"), StrRoundByFormat4("3.123456"));
    typed = true;
  }
  ASSERT_TRUE(typed) << "the sample's fee rows carry rates";
  ASSERT_TRUE(fees.Locate("Label", "1001"));
  const double total = F(fees, "JSMoney");
  w.btnJSFBFX->click();
  // The order by Code and SID picks the first row with a rate, the one the loop above typed into.
  EXPECT_DOUBLE_EQ(Number("Select FL From FinishWork_JSHYHZ Where GUIDB = :n And FL <> 0 Order By Code, SID Limit 1",
                          {{"n", unit}}),
                   StrRoundByFormat4("3.123456"));
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where IsType = 3 And GUIDA = :n", {{"n", unit}}), total);
  // Sums the unit rows alone (level 3). Adding the project's and single project's rows, which
  // already hold sums of their units, would count the same money more than once.
  const double units = Number("Select Sum(SDMoney) From FYHZ Where IsType = 3 And CJZLeve = 3 And GUIDB = :b",
                              {{"b", Node("c1", nkBill)}});
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where IsType = 3 And GUIDA = :n", {{"n", TreeRow("c1", "c1P", 3)}}),
                   units)
      << "the project sums its units";
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_FYMX Where GUIDB = :o And IsType = 1",
                          {{"o", Node("c1", nkFeeDetails)}}),
                   units);
}

TEST_F(FinSheetViewTest, TheMaterialFeeSheetOfALeafClassPostsItsTotalIntoLineB2) {
  TfmFinishWorkMainA& w = View();
  const QString material = Node("c1", nkMaterial);
  OpenNav(material);
  const QString root = Scalar("Select GUIDA From FinishWork_ChildTree Where GUIDC = :n And IsType = 6",
                              {{"n", material}}).toString();
  const QString rootData = Scalar("Select DataID From FinishWork_ChildTree Where GUIDA = :k", {{"k", root}}).toString();
  Insert("FinishWork_ChildTree", {{"GUIDA", "leaf"}, {"GUIDB", root}, {"GUIDC", material}, {"GUIDE", "c1"},
                                  {"Name", "钢材"}, {"IsType", 6}, {"IsDel", 0}, {"Parent", rootData},
                                  {"DataID", rootData + "00000001"},
                                  {"Level", Count("Select Level From FinishWork_ChildTree Where GUIDA = :k", {{"k", root}}) + 1}});
  // Unlike the leaf of the earlier material test, this one needs an amount row: the fee sheet's
  // total is written there and summed from there into the root class.
  Insert("FYHZ", {{"GUIDA", "leaf"}, {"GUIDC", material}, {"GUIDE", "c1"}, {"IsType", 6}, {"Parent", rootData},
                  {"DataID", rootData + "00000001"}, {"Period", 0}, {"IsDel", 0}});
  OpenNav(material);
  ASSERT_TRUE(w.qryChildTreeC->Locate("GUIDA", "leaf"));
  w.tvCLClassClick();
  w.btnCLTCQFB->click();
  auto* sheet = qobject_cast<TfmFinCLFTCHZ*>(Front());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_TCQFB Where GUIDB = 'leaf' And IsType = 6 And GUIDE = :p",
                  {{"p", material}}),
            Count("Select Count(*) From SetMoney"));
  db::Query& fees = *sheet->Fees();
  fees.First();
  // The class has no adjusted materials, so the basis is typed in directly to give the percentages
  // something to work on.
  fees.FieldByName("JSJC").SetText("1000");
  fees.CheckBrowseMode();
  ASSERT_TRUE(fees.Locate("Label", "合计"));
  const double total = F(fees, "Money");
  EXPECT_GT(total, 0);
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where IsType = 6 And GUIDA = 'leaf'"), total);
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where IsType = 6 And GUIDA = :k", {{"k", root}}), total)
      << "the root class sums its classes";
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_FYMX Where GUIDB = :o And IsType = 4",
                          {{"o", Node("c1", nkFeeDetails)}}),
                   total);
}

TEST_F(FinSheetViewTest, OtherItemsSkipDeletedRowsTakeFiguresOnlyOnPricedRowsAndPostTheGroupTotals) {
  TfmFinishWorkMainA& w = View();
  OpenNav(Node("c1", nkBill));
  ChooseBill("c1U2");
  const QString unit = TreeRow("c1", "c1U2", 3);
  ASSERT_GT(Count("Select Count(*) From FinishWork_JSQTXM Where GUIDB = :u", {{"u", unit}}), 0)
      << "made by the builder on the unit's first visit";
  // The table is prepared after the unit's first visit, which makes the rows, and before the sheet
  // is opened, which reads them. The price of 50 is what the later division relies on.
  Exec("Update FinishWork_JSQTXM Set YSHTDJ = 50, ProID = 1 Where Name = '技工'");
  Exec("Update FinishWork_JSQTXM Set IsDel = -1 Where Name = '普工'");
  w.btnJSQTXM->click();
  auto* sheet = qobject_cast<TfmFinHTNQTXM*>(Front());
  ASSERT_NE(sheet, nullptr);
  db::Query& items = *sheet->qryJSQTXM;
  EXPECT_FALSE(items.Locate("Name", "普工")) << "a deleted row is no part of the sheet";
  // Counts the deleted row as well, since it stays in the table. The same number at the end shows
  // that the sheet neither removed it nor built the rows again.
  const int stored = Count("Select Count(*) From FinishWork_JSQTXM Where GUIDB = :u", {{"u", unit}});

  // Which cells open, by row kind.
  const struct {
    // One priced row and two headings: headings take their amounts from the rows below and so
    // accept neither quantity nor amount, while remarks stay open on the three of them.
    const char* name;
    bool quantity, amount;
  } cases[] = {{"技工", true, true}, {"计日工", false, false}, {"人工", false, false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(items.Locate("Name", QString::fromUtf8(c.name))) << c.name;
    EXPECT_EQ(sheet->FieldEditable("JSGCL"), c.quantity) << c.name;
    EXPECT_EQ(sheet->FieldEditable("JSMoney"), c.amount) << c.name;
    EXPECT_TRUE(sheet->FieldEditable("Remarks")) << c.name;
  }
  ASSERT_TRUE(items.Locate("IsType", 11));
  EXPECT_FALSE(sheet->FieldEditable("JSGCL")) << "a provisional sum takes only its amount";
  // Typed in spite of the closed cell, to show that the rule holds for the data too and not just
  // for the grid's editor.
  Type(items, "JSGCL", "5");
  EXPECT_DOUBLE_EQ(F(items, "JSGCL"), 0);
  Type(items, "JSMoney", "300");
  EXPECT_DOUBLE_EQ(F(items, "JSMoney"), 300);

  // A day-work amount gives the quantity at its price; the headings above sum it.
  ASSERT_TRUE(items.Locate("Name", "技工"));
  Type(items, "JSMoney", "1000.004");
  EXPECT_DOUBLE_EQ(F(items, "JSMoney"), 1000);
  // 1000 at a price of 50 gives the quantity 20, and less the contract quantity of 2 the
  // difference is 18.
  EXPECT_DOUBLE_EQ(F(items, "JSGCL"), 20);
  EXPECT_DOUBLE_EQ(F(items, "LC"), 18) << "against the contract quantity 2";
  // The roll-up has to visit the heading rows to write their sums. It must put the cursor back, or
  // the user's next entry would land in another row.
  EXPECT_EQ(T(items, "Name"), "技工") << "the roll-up keeps the row";
  ASSERT_TRUE(items.Locate("Name", "人工"));
  EXPECT_DOUBLE_EQ(F(items, "JSMoney"), 1000);
  // The sum climbs two steps: from the row to its heading and from there to the day-work group,
  // type 3.
  ASSERT_TRUE(items.Locate("IsType", 3));
  EXPECT_DOUBLE_EQ(F(items, "JSMoney"), 1000);
  Type(items, "JSMoney", "1");
  EXPECT_DOUBLE_EQ(F(items, "JSMoney"), 1000) << "a group row takes no figure";

  // A reference to the sheet's running totals, one per group. The grand total has to equal the sum
  // of the six groups, here 1000 of day work and 300 of provisional sums plus what the other four
  // hold.
  const TJGJSSelfData& totals = sheet->FJGJSSelfData;
  EXPECT_DOUBLE_EQ(totals.JSQDJRG.JSMoney, 1000);
  EXPECT_DOUBLE_EQ(totals.JSQDZLJE.JSMoney, 300);
  EXPECT_DOUBLE_EQ(totals.JSQDQTXM.JSMoney, totals.JSQDZLJE.JSMoney + totals.JSQDZYGCZJG.JSMoney +
                                                totals.JSQDJRG.JSMoney + totals.JSQDZCBFWF.JSMoney +
                                                totals.JSQDQZSP.JSMoney + totals.JSQDQT.JSMoney);
  // The totals are also published as named values with the unit's context, so that formulas of
  // other sheets can use them before anything is saved.
  EXPECT_DOUBLE_EQ(GSListValue()->GetVarValue("计日工合计", totals.JSQDJRG, "SBMoney"), 1000);
  EXPECT_DOUBLE_EQ(GSListValue()->GetVarValue("其他项目合计", totals.JSQDQTXM, "SBMoney"), totals.JSQDQTXM.JSMoney);

  // Leaving the page saves the sheet; coming back builds nothing again.
  w.btnJSFBFX->click();
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_JSQTXM Where GUIDB = :u And Name = '技工'", {{"u", unit}}), 1000);
  EXPECT_DOUBLE_EQ(Number("Select JSGCL From FinishWork_JSQTXM Where GUIDB = :u And Name = '技工'", {{"u", unit}}), 20);
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_JSQTXM Where GUIDB = :u And IsType = 3", {{"u", unit}}), 1000);
  w.btnJSQTXM->click();
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSQTXM Where GUIDB = :u", {{"u", unit}}), stored);
  // Reading the sheet again after the save must still leave the deleted row out.
  EXPECT_FALSE(sheet->qryJSQTXM->Locate("Name", "普工"));
}

}  // namespace
}  // namespace settle_test
