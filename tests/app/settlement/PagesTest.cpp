// Pages shown (find bar, fee tables computed once, bottom pages) and the node display commands.
#include "app/shell/uFind.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/settlement/SettleTestProject.h"

#include <QToolButton>

namespace settle_test {
namespace {

using namespace settlement;

// Drives a settlement window over a seeded contract c1. A test opens a tree node, chooses a unit
// row where the node has sheets, switches the page and then reads the widgets, the find bar or the
// stored rows. Order matters: the node decides which sheets are in play, and the page index
// decides which tree the node commands act on. Where a test counts work, it replaces a step of the
// window with a counter.
class PagesTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
  }
  // Gives null when the find bar has no current target, so a comparison fails instead of
  // dereferencing null.
  static QWidget* Found(TfmFinishWorkMain& w) { return w.FFind->Current() ? w.FFind->Current()->Control() : nullptr; }
  // The nodes of a tree whose Expanded is set, by key.
  static QStringList ExpandedKeys(widgets::TreeList& tree, const char* key) {
    QStringList keys;
    tree.ForEachNode([&](const widgets::TreeNode& node) {
      // A leaf is skipped even when its flag is set, since opening it shows nothing. Returning
      // true keeps the walk going to the next node.
      if (node.HasChildren() && node.Expanded()) keys << node.Value(QLatin1String(key)).toString();
      return true;
    });
    return keys;
  }
};

TEST_F(PagesTest, TheFindBarFollowsThePageShown) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkClaims));
  EXPECT_EQ(Found(w), w.cxDBTreeList1);
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  w.pcJSQD->SetActivePageIndex(0);
  EXPECT_EQ(Found(w), w.TreeList_JSFBFX);
  w.pcJSQD->SetActivePageIndex(4);
  EXPECT_EQ(Found(w), w.TreeList_JSFYHZ);
  QStringList fields;
  for (const TFindField& f : w.FFind->Current()->FieldList()) fields << f.fieldName;
  EXPECT_EQ(fields, QStringList({"Code", "Name"})) << "a field the list does not show is not offered";
  w.pcJSQD->SetActivePageIndex(6);
  EXPECT_EQ(Found(w), w.gdListJSDJCS);
  Open(Node("c1", nkDescription));
  // The description node offers nothing to search, so the bar is disabled. Opening the visas next
  // checks that it comes back.
  EXPECT_FALSE(w.FFind->Enabled());
  Open(Node("c1", nkVisas));
  EXPECT_EQ(Found(w), w.gdQZHZ);
  EXPECT_TRUE(w.FFind->Enabled());
}

TEST_F(PagesTest, TheAdjustmentFeeTableIsComputedOnlyWhenItsPageFindsItOutOfDate) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkLabour));
  ChooseLabourRow("c1U1");
  int rollUps = 0;
  // The replacement only counts, so the SaveState of 1 expected below must be set by the page
  // change and not by the roll-up.
  w.Steps.SummariseLabourFees = [&] { ++rollUps; };
  w.pcRGFTC->SetActivePageIndex(0);
  // As a roll-up of the labour rows leaves it.
  w.SelfData.RGFTCQF.SaveState = 0;
  w.pcRGFTC->SetActivePageIndex(1);
  EXPECT_EQ(rollUps, 1);
  EXPECT_EQ(w.SelfData.RGFTCQF.SaveState, 1);
  // Leaving and returning with SaveState at 1 must not roll up again, so the count stays at 1.
  w.pcRGFTC->SetActivePageIndex(0);
  w.pcRGFTC->SetActivePageIndex(1);
  EXPECT_EQ(rollUps, 1) << "not on every showing";
  // The settlement fee summary rolls up at each showing.
  int summaries = 0;
  // A forced call adds 10 and an unforced one adds 1, so a total of 1 proves exactly one unforced
  // call.
  w.Steps.SummariseSettlementFees = [&](bool force) { summaries += force ? 10 : 1; };
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  w.pcJSQD->SetActivePageIndex(0);
  // Opening the node and choosing the row may already have summarised, so counting restarts just
  // before the switch under test.
  summaries = 0;
  w.pcJSQD->SetActivePageIndex(4);
  EXPECT_EQ(summaries, 1);
}

TEST_F(PagesTest, BottomPagesFollowTheirButtonsAndTheTopPanelItsWidth) {
  TfmFinishWorkMain& w = Window();
  auto* button = w.findChild<QToolButton*>("MlSkinButton1_2");
  ASSERT_TRUE(button);
  button->click();
  EXPECT_EQ(w.pcFBFXBottom->ActivePageIndex(), 2);
  EXPECT_TRUE(button->isChecked());
  w.findChild<QToolButton*>("MlSkinButton9_3")->click();
  EXPECT_EQ(w.pcDJCSBottom->ActivePageIndex(), 3);
  w.resize(1500, 700);
  w.plJGJSMenuResize();
  // The panel's own width decides, not the window's 1500, so the expected height is worked out
  // from the width it really got: 110 above 1395, otherwise 120.
  EXPECT_EQ(w.plBaseTop->height(), w.plBaseTop->width() > 1395 ? 110 : 120);
  w.resize(1024, 700);
  // Called directly, so the check does not depend on a resize event having been delivered.
  w.plJGJSMenuResize();
  EXPECT_EQ(w.plBaseTop->height(), 120);
}

TEST_F(PagesTest, NodeCommandsOnTheBillSheets) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  w.pcJSQD->SetActivePageIndex(0);
  widgets::TreeList& items = *w.TreeList_JSFBFX;
  w.ShowNodes(1, 0);
  EXPECT_TRUE(ExpandedKeys(items, "DataID").isEmpty());
  // "目": every bill item shows, the items themselves stay closed.
  w.ShowNodes(1, 1);
  // A DataID grows by eight digits per level: the open heading has 16 digits, and the closed item
  // under it has 24.
  EXPECT_EQ(ExpandedKeys(items, "DataID"), QStringList({"0000000100000001"}));
  EXPECT_FALSE(items.FindNodeByKey("000000010000000100000001").Expanded());
  EXPECT_EQ(w.qryJSFBFX->RecNo(), 1) << "the first row current";
  // "全 ": everything open, and every node it opened queued.
  w.JSFBFXExpands.Clear();
  w.ShowNodes(1, 3);
  EXPECT_EQ(ExpandedKeys(items, "DataID").size(), 2);
  EXPECT_EQ(w.JSFBFXExpands.Entries().size(), 1u) << "the item with its materials; the heading was open already";
  EXPECT_FALSE(w.RecordAllExpands);
  // The queue reaches the table only through this flush; afterwards the item's row holds
  // IsExpanded = 1.
  ASSERT_TRUE(w.FlushExpandJSFBFX());
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX Where GUIDC = 'c1U1i1' And IsExpanded = 1"), 1);
  // A level: down to level 0 only.
  w.ShowNodes(2, 0);
  EXPECT_TRUE(ExpandedKeys(items, "DataID").isEmpty());
  w.ShowNodes(2, 1);
  EXPECT_EQ(ExpandedKeys(items, "DataID"), QStringList({"0000000100000001"}));
}

TEST_F(PagesTest, NodeCommandsOnOtherItemsNeverCollapseAndOnLabourByDepth) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  w.pcJSQD->SetActivePageIndex(2);
  widgets::TreeList& other = *w.TreeList_JSQTSM;
  // Opened fully first, so that a collapse by either command would lower the count. The check that
  // something is open keeps the comparison from passing on an empty tree.
  other.FullExpand();
  const int open = ExpandedKeys(other, "GUIDC").size();
  ASSERT_GT(open, 0);
  w.ShowNodes(1, 0);
  w.ShowNodes(2, 0);
  EXPECT_EQ(ExpandedKeys(other, "GUIDC").size(), open) << "never collapsed";
  other.FullCollapse();
  w.ShowNodes(2, 1);
  for (const QString& key : ExpandedKeys(other, "GUIDC"))
    EXPECT_EQ(other.FindNodeByKey(key).Level(), 0) << "depth below 1 only";

  Open(Node("c1", nkLabour));
  ChooseLabourRow("c1U1");
  // A stage below the first item.
  const QString data = Scalar("Select DataID From FinishWork_RGFTC Where GUIDC = 'c1U1i1' And IsType = 0").toString();
  // The stage's DataID is the item's plus eight digits, which makes the item a parent. Without a
  // child it would never appear among the expanded keys.
  Insert("FinishWork_RGFTC", {{"GUIDA", "st1"}, {"GUIDB", TreeRow("c1", "c1U1", 4)}, {"GUIDC", "c1U1i1"}, {"GUIDE", "c1"},
                              {"IsType", 1}, {"IsDel", 0}, {"Parent", data}, {"DataID", data + "00000001"}});
  // The row went straight into the table, so the sheet has to be loaded again to show it.
  w.LoadRGFTC();
  widgets::TreeList& labour = *w.TreeList_RGFTC;
  w.ShowNodes(1, 0);
  EXPECT_TRUE(ExpandedKeys(labour, "DataID").isEmpty());
  w.ShowNodes(1, 1);
  const QStringList depth0 = ExpandedKeys(labour, "DataID");
  ASSERT_FALSE(depth0.isEmpty());
  for (const QString& key : depth0) EXPECT_EQ(labour.FindNodeByKey(key).Level(), 0);
  // Other pages ignore the commands.
  Open(Node("c1", nkVisas));
  w.ShowNodes(1, 3);
  // The labour tree still has what the previous command opened, although the command for
  // everything was given on the visas page.
  EXPECT_EQ(ExpandedKeys(labour, "DataID"), depth0);
}

}  // namespace
}  // namespace settle_test
