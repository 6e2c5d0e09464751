// The frames' unbound tree lists: filling from a dataset, the readers' defaults, the writers'
// marking, the cursor and its clamps, locating a row and revealing nodes by key.
#include "app/progress/frames/uFrameTreeList.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/GridColumn.h"

#include <gtest/gtest.h>

namespace {

// Pairs an unbound tree with an in-memory dataset whose field names match the tree's columns. Row
// posts records into the dataset, and the tree stays empty until Fill copies them over, taking
// Parent and Key as the link between nodes. The tests then work through the cursor row, which the
// TreeList readers and writers use in place of a node argument.
class FrameTreeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.AddFieldColumn("cKey", "键", "Key", TColumnValueType::String, 1);
    tree.AddFieldColumn("cName", "名称", "Name", TColumnValueType::String);
    tree.AddFieldColumn("cNum", "数", "Num", TColumnValueType::Integer);
    tree.AddFieldColumn("cMoney", "金额", "Money", TColumnValueType::Float);
    tree.AddFieldColumn("cOn", "开", "On", TColumnValueType::Boolean);
    tree.AddFieldColumn("cIsDrf", "IsDrf", "IsDrf", TColumnValueType::Integer);
    // Has a caption but no field name, so a search by field must pass it over; the defaults test
    // looks for "Plain" and expects nullptr.
    tree.CreateColumn("cPlain", "无字段");
    rows.AddFieldDef("Key", db::FieldType::Text);
    rows.AddFieldDef("Parent", db::FieldType::Text);
    rows.AddFieldDef("Name", db::FieldType::Text);
    rows.AddFieldDef("Num", db::FieldType::Integer);
    rows.AddFieldDef("Money", db::FieldType::Float);
    rows.AddFieldDef("On", db::FieldType::Integer);
    rows.AddFieldDef("IsDrf", db::FieldType::Integer);
    rows.CreateDataSet();
  }
  // Money 2.5 and On 1 are the same for every record, and the defaults test relies on both.
  // Passing QVariant() for name or num posts a null, and an empty parent makes a top node.
  void Row(const char* key, const char* parent, const QVariant& name, const QVariant& num = 0, int isDrf = 0) {
    rows.Append();
    rows.FieldByName("Key").SetAsString(key);
    rows.FieldByName("Parent").SetAsString(parent);
    rows.FieldByName("Name").SetValue(name);
    rows.FieldByName("Num").SetValue(num);
    rows.FieldByName("Money").SetAsFloat(2.5);
    rows.FieldByName("On").SetAsInteger(1);
    rows.FieldByName("IsDrf").SetAsInteger(isDrf);
    rows.Post();
  }
  void Fill() { FillTreeListFromDataSet(tree, rows, "Parent", "Key"); }
  // Moves the cursor as a side effect, so a test that depends on the cursor must set it again
  // afterwards.
  QString KeyAt(int row) {
    TreeListGotoRow(tree, row);
    return TreeListGetString(tree, "Key");
  }

  TFrameTreeList tree;
  db::MemTable rows;
};

// The filler links each record to nodes that already exist, so the order of the records decides
// the shape: c is filled before its parent and stays on top, and kc hangs under the second k.
TEST_F(FrameTreeListTest, FillsParentsFirstAndTheLastRowOfAKey) {
  Row("r", "", "根");
  Row("c", "late", "先到的子");  // its parent comes later: a top node
  Row("late", "", "后到的父");
  Row("k", "r", "第一个k");
  Row("k", "r", "第二个k");
  Row("kc", "k", "k的子");
  Fill();
  ASSERT_EQ(tree.Count(), 3);
  EXPECT_EQ(tree.TopNode(1).Text(FindTreeListColumn(tree, "Name")->Id()), "先到的子");
  const widgets::TreeNode root = tree.TopNode(0);
  ASSERT_EQ(root.Count(), 2);
  EXPECT_EQ(root.Child(1).Count(), 1) << "the child goes to the node that took the key last";
  EXPECT_EQ(root.Child(0).Count(), 0);
  EXPECT_FALSE(root.Expanded());
  EXPECT_EQ(tree.NodeCount(), 6);
  // In tree order the rows are r 0, k 1, k 2, kc 3, c 4 and late 5. The root is collapsed here, so
  // hidden children count too.
  EXPECT_EQ(KeyAt(5), "late") << "the cursor counts every node in tree order";
  // Filling is not an edit; otherwise a freshly loaded list would already look unsaved.
  EXPECT_EQ(tree.RowsModified, 0);
}

TEST_F(FrameTreeListTest, ReadersGiveTheirDefaults) {
  // No nodes.
  EXPECT_EQ(TreeListGetInt(tree, "Num"), 0);
  // The -7 for an unknown column comes even with no nodes, while a known column gives 0. Callers
  // can thus tell a missing column from a missing or null value.
  EXPECT_EQ(TreeListGetInt(tree, "NoSuch"), -7);
  EXPECT_EQ(TreeListGetFloat(tree, "Money"), 0);
  EXPECT_EQ(TreeListGetString(tree, "Name"), "");
  EXPECT_FALSE(GetTreeListBool(tree, "On"));
  EXPECT_EQ(GetTreeListValue(tree, "Name"), QVariant(QString()));
  EXPECT_FALSE(LocateTreeListRow(tree, "Key", "x"));
  EXPECT_EQ(TreeListRecNo(tree), 0);

  Row("a", "", QVariant(), QVariant());
  Fill();
  TreeListFirst(tree);
  EXPECT_EQ(TreeListGetInt(tree, "NoSuch"), -7);
  EXPECT_EQ(TreeListGetFloat(tree, "NoSuch"), 0);
  EXPECT_EQ(TreeListGetString(tree, "Name"), "") << "a null text";
  EXPECT_EQ(TreeListGetInt(tree, "Num"), 0) << "a null number";
  EXPECT_EQ(TreeListGetFloat(tree, "money"), 2.5) << "names match without regard to case";
  EXPECT_TRUE(GetTreeListBool(tree, "On"));
  EXPECT_EQ(FindTreeListColumn(tree, "Plain"), nullptr) << "a column without a field is found by none";
}

// The mark after a write depends on the mark before it: 1 (new) stays 1, 0 becomes 2 (edited), and
// -1 stays -1. The value itself is written in all three cases.
TEST_F(FrameTreeListTest, WritersMarkTheRowAndTheList) {
  Row("a", "", "新行", 1, 1);
  Row("b", "", "旧行", 1, 0);
  Row("c", "", "留", 1, -1);
  Fill();
  TreeListGotoRow(tree, 0);
  SetTreeListString(tree, "Name", "新行2");
  EXPECT_EQ(TreeListGetInt(tree, "IsDrf"), 1);
  EXPECT_EQ(tree.RowsModified, 1);
  // Cleared so that the next expectation proves the second write set it, not the first.
  tree.RowsModified = 0;
  TreeListGotoRow(tree, 1);
  SetTreeListInteger(tree, "Num", 7);
  EXPECT_EQ(TreeListGetInt(tree, "IsDrf"), 2);
  EXPECT_EQ(TreeListGetInt(tree, "Num"), 7);
  EXPECT_EQ(tree.RowsModified, 1);
  TreeListGotoRow(tree, 2);
  SetTreeListFloat(tree, "Money", 3.25);
  EXPECT_EQ(TreeListGetInt(tree, "IsDrf"), -1);
  EXPECT_EQ(TreeListGetFloat(tree, "Money"), 3.25);
  SetTreeListString(tree, "NoSuch", "x");  // nothing to write into
}

TEST_F(FrameTreeListTest, TheCursorKeepsToItsClamps) {
  for (const char* key : {"a", "b", "c"}) Row(key, "", key);
  Fill();
  // Each case puts the cursor on from, runs move and expects to. GotoRow outside the rows lands on
  // row 0, not on the nearest end: with rows 0 to 2, asking for 3 from row 1 gives 0.
  struct TCase {
    std::function<void()> move;
    int from, to;
    const char* what;
  } cases[] = {
      {[&] { TreeListPrior(tree); }, 0, 0, "Prior on row 0"},
      {[&] { TreeListNext(tree); }, 2, 2, "Next on the last row"},
      {[&] { TreeListGotoRow(tree, 2); }, 0, 2, "GotoRow to the last row"},
      {[&] { TreeListGotoRow(tree, 3); }, 1, 0, "GotoRow past the end"},
      {[&] { TreeListGotoRow(tree, -1); }, 1, 0, "GotoRow below 0"},
      {[&] { TreeListLast(tree); }, 0, 2, "Last"},
      {[&] { tree.SetRowCursor(-5); }, 2, 0, "a negative cursor with nodes"},
  };
  for (const TCase& c : cases) {
    tree.SetRowCursor(c.from);
    c.move();
    EXPECT_EQ(TreeListRecNo(tree), c.to) << c.what;
  }
  // The cursor follows the focused node.
  tree.SetFocusedNode(tree.TopNode(1));
  EXPECT_EQ(TreeListRecNo(tree), 1);
  // Moves the cursor alone; the focus stays on the second node, which is why the sync below brings
  // the cursor back to 1.
  tree.SetRowCursor(0);
  TreeListSyncToFocused(tree);
  EXPECT_EQ(TreeListRecNo(tree), 1);

  EXPECT_TRUE(LocateTreeListRow(tree, "Key", "b"));
  EXPECT_EQ(TreeListRecNo(tree), 1);
  EXPECT_TRUE(LocateTreeListRow(tree, "Num", "0")) << "a text of a number matches the number";
  EXPECT_FALSE(LocateTreeListRow(tree, "Key", "z"));
  // A failed search does not restore the cursor, so a caller that needs its old row must save it
  // first.
  EXPECT_EQ(TreeListRecNo(tree), 2) << "not found: on the last row";

  // With no nodes there is no row to clamp to, yet the cursor still reads 0 rather than a negative
  // number.
  TFrameTreeList empty;
  empty.SetRowCursor(-3);
  EXPECT_EQ(empty.RowCursor(), 0);
}

// The records give the chain A, B, C and a separate top node c, so the cursor rows are A 0, B 1, C
// 2 and c 3. Each routine takes its key from the cursor row, so the cursor has to be placed before
// the call.
TEST_F(FrameTreeListTest, NodesAreRevealedByTheKeyOfTheCursorRow) {
  Row("A", "", "顶");
  Row("B", "A", "中");
  Row("C", "B", "底");
  Row("c", "", "小写的c");
  Fill();
  const widgets::TreeNode top = tree.TopNode(0);
  TreeListGotoRow(tree, 2);  // "C"
  // Revealing C expands its ancestors B and A.
  RevealTreeListNode(tree, "Key");
  EXPECT_TRUE(top.Expanded());
  EXPECT_TRUE(top.Child(0).Expanded());
  EXPECT_FALSE(tree.TopNode(1).Expanded()) << "the key compares with letter case";

  // Down to level 0: the expanded top node collapses with all below it.
  TreeListGotoRow(tree, 0);
  ShowTreeListNodeToLevel(tree, "Key", 0);
  EXPECT_FALSE(top.Expanded());
  EXPECT_FALSE(top.Child(0).Expanded());

  TreeListGotoRow(tree, 1);  // "B", level 1
  // B sits at level 1 and expands only when its level is less than the limit: 1 < 1 fails, 1 < 2
  // holds. Its parent is still collapsed from the step above, so a node's expanded state is kept
  // apart from its parent's.
  ExpandTreeListNodeBelowLevel(tree, "Key", 1);
  EXPECT_FALSE(top.Child(0).Expanded()) << "not below level 1";
  ExpandTreeListNodeBelowLevel(tree, "Key", 2);
  EXPECT_TRUE(top.Child(0).Expanded());
}

}  // namespace
