#include <gtest/gtest.h>

#include <QCursor>
#include <QTreeView>

#include "GuiTestUtil.h"
#include "app/tools/uTreeListTools.h"
#include "platform/db/MemTable.h"

namespace {

using widgets::TreeNode;

// 土建 > 土方 > 挖土 > 基坑, 土建 > 土方 > 运土, 土建 > 回填; 安装 > 电气 > 配管; 其他.
// Grade is what ExpandTreeListByColumn reads.
class TreeListToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_GUI();
    table_.AddFieldDef("DataID", db::FieldType::Text);
    table_.AddFieldDef("Parent", db::FieldType::Text);
    table_.AddFieldDef("Name", db::FieldType::Text);
    table_.AddFieldDef("Grade", db::FieldType::Text);
    table_.CreateDataSet();
    const char* rows[][4] = {{"0001", "00000000", "土建", "1"},
                             {"00010001", "0001", "土方", ""},
                             {"000100010001", "00010001", "挖土", "0"},
                             {"0001000100010001", "000100010001", "基坑", "0"},
                             {"000100010002", "00010001", "运土", "0"},
                             {"00010002", "0001", "回填", "5"},
                             {"0002", "00000000", "安装", "0"},
                             {"00020001", "0002", "电气", "1"},
                             {"000200010001", "00020001", "配管", "3"},
                             {"0003", "00000000", "其他", "abc"}};
    for (const auto& row : rows) {
      table_.Append();
      for (int i = 0; i < 4; ++i) table_.Fields(i).SetValue(QString::fromUtf8(row[i]));
      table_.Post();
    }
    table_.First();
    list_.CreateColumn("colName", "名称", "Name", 160);
    list_.CreateColumn("colGrade", "级别", "Grade", 60);
    list_.SetDataSet(&table_, "DataID", "Parent", "00000000");
  }
  TreeNode Node(const char* key) const { return list_.FindNodeByKey(QString::fromLatin1(key)); }
  // Keys of the expanded nodes, in display order (a leaf has nothing to show open).
  QStringList Expanded() const {
    QStringList keys;
    list_.ForEachNode([&](const TreeNode& node) {
      if (node.HasChildren() && node.Expanded()) keys << node.Value("DataID").toString();
      return true;
    });
    return keys;
  }
  QStringList AllKeys() const {
    QStringList keys;
    list_.ForEachNode([&](const TreeNode& node) {
      keys << node.Value("DataID").toString();
      return true;
    });
    return keys;
  }

  guitest::GuiApp app_;
  db::MemTable table_;
  widgets::TreeList list_;
};

TEST_F(TreeListToolsTest, FirstLeafFollowsFirstChildren) {
  EXPECT_EQ(FirstLeafNode(Node("0001")).Value("DataID").toString(), "0001000100010001");
  EXPECT_EQ(FirstLeafNode(Node("0002")).Value("DataID").toString(), "000200010001");
  EXPECT_EQ(FirstLeafNode(Node("0003")), Node("0003"));
  EXPECT_FALSE(FirstLeafNode(TreeNode()).Valid());
}

TEST_F(TreeListToolsTest, ExpandToLevelCollapsesFirstAndOpensLevelsUpToIt) {
  const struct {
    int level;
    QStringList expanded;
  } cases[] = {
      {-1, {}},
      {0, {"0001", "0002"}},
      {1, {"0001", "00010001", "0002", "00020001"}},
      {2, {"0001", "00010001", "000100010001", "0002", "00020001"}},
  };
  for (const auto& c : cases) {
    list_.FullExpand();
    ExpandTreeListToLevel(list_, c.level);
    EXPECT_EQ(Expanded(), c.expanded) << "level " << c.level;
  }
}

TEST_F(TreeListToolsTest, ExpandByColumnOpensValuesBelowTheLimitUnderOpenNodesOnly) {
  list_.FullExpand();
  ExpandTreeListByColumn(list_, "Grade", 2);
  // 土方 is blank (counts as the limit), so 挖土 below it stays closed although its value is 0;
  // 其他 reads as 0 but has nothing to open.
  EXPECT_EQ(Expanded(), (QStringList{"0001", "0002", "00020001"}));

  ExpandTreeListByColumn(list_, "Grade", 1);
  EXPECT_EQ(Expanded(), QStringList{"0002"});
}

TEST_F(TreeListToolsTest, RevealOpensCollapsedAncestorsOnly) {
  list_.FullCollapse();
  RevealDBTreeNode(list_, "000100010001");
  EXPECT_EQ(Expanded(), (QStringList{"0001", "00010001"}));  // the node itself stays closed

  RevealDBTreeNode(list_, "no such key");
  EXPECT_EQ(Expanded(), (QStringList{"0001", "00010001"}));

  // An expanded node is not revealed.
  list_.FullCollapse();
  Node("00020001").Expand();
  RevealDBTreeNode(list_, "00020001");
  EXPECT_FALSE(Node("0002").Expanded());
  // A leaf counts as collapsed.
  RevealDBTreeNode(list_, "000200010001");
  EXPECT_TRUE(Node("0002").Expanded());
}

TEST_F(TreeListToolsTest, ShowToLevelOverEveryRowShowsTheTreeDownToTheLevel) {
  const struct {
    bool startExpanded;
    int level;
    QStringList expanded;
  } cases[] = {
      {true, 1, {"0001", "0002"}},
      {false, 1, {"0001", "0002"}},
      {false, 2, {"0001", "00010001", "0002", "00020001"}},
      {true, 0, {}},
  };
  for (const auto& c : cases) {
    if (c.startExpanded)
      list_.FullExpand();
    else
      list_.FullCollapse();
    for (const QString& key : AllKeys()) ShowDBTreeNodeToLevel(list_, key, c.level);
    EXPECT_EQ(Expanded(), c.expanded) << "level " << c.level << (c.startExpanded ? " from open" : " from closed");
  }
}

TEST_F(TreeListToolsTest, ShowToLevelLeavesDeeperNodesAlone) {
  list_.FullExpand();
  ShowDBTreeNodeToLevel(list_, "000100010001", 1);
  EXPECT_TRUE(Node("000100010001").Expanded());
  ShowDBTreeNodeToLevel(list_, "00010001", 1);  // open: closed with everything below it
  EXPECT_FALSE(Node("00010001").Expanded());
  EXPECT_FALSE(Node("000100010001").Expanded());
  EXPECT_TRUE(Node("0001").Expanded());
}

TEST_F(TreeListToolsTest, ExpandBelowLevelOpensOneNodeAboveTheLevel) {
  const struct {
    const char* key;
    int level;
    bool result;
  } cases[] = {
      {"0001", 1, true}, {"00010001", 1, false}, {"00010001", 2, true}, {"0001", 0, false}, {"nothing", 5, false},
  };
  for (const auto& c : cases) {
    list_.FullCollapse();
    EXPECT_EQ(ExpandDBTreeNodeBelowLevel(list_, c.key, c.level), c.result) << c.key << " " << c.level;
    const TreeNode node = Node(c.key);
    if (node.Valid()) {
      EXPECT_EQ(node.Expanded(), c.result) << c.key;
    }
    EXPECT_EQ(Expanded().size(), c.result ? 1 : 0) << "not recursive";
  }
}

TEST_F(TreeListToolsTest, MouseOverANodeOrEmptySpace) {
  list_.resize(300, 400);
  list_.show();
  list_.FullCollapse();
  QTreeView* view = list_.View();
  const QRect first = view->visualRect(Node("0001").Index());
  ASSERT_FALSE(first.isEmpty());
  QCursor::setPos(view->viewport()->mapToGlobal(first.center()));
  EXPECT_TRUE(IsMouseOverTreeNode(list_));
  // Three top rows and nothing below them.
  QCursor::setPos(view->viewport()->mapToGlobal(QPoint(first.center().x(), view->viewport()->height() - 3)));
  EXPECT_FALSE(IsMouseOverTreeNode(list_));
  QCursor::setPos(view->viewport()->mapToGlobal(QPoint(-50, first.center().y())));
  EXPECT_FALSE(IsMouseOverTreeNode(list_));
}

// Rows of a left-fixed band are rows of the list too.
TEST_F(TreeListToolsTest, MouseOverANodeOfAFixedBand) {
  widgets::TreeList fixed;
  fixed.BeginUpdate();
  fixed.CreateBand("项目", widgets::BandFixed::Left);
  fixed.CreateBand("明细");
  fixed.CreateColumn("colName", "名称", "Name", 120, 0);
  fixed.CreateColumn("colGrade", "级别", "Grade", 400, 1);
  fixed.EndUpdate();
  fixed.SetDataSet(&table_, "DataID", "Parent", "00000000");
  fixed.resize(300, 300);
  fixed.show();
  QTreeView* left = fixed.LeftView();
  ASSERT_TRUE(left && left->isVisible());
  const QRect first = left->visualRect(left->model()->index(0, 0));
  ASSERT_FALSE(first.isEmpty());
  QCursor::setPos(left->viewport()->mapToGlobal(first.center()));
  EXPECT_TRUE(IsMouseOverTreeNode(fixed));
}

}  // namespace
