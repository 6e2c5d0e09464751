/*
 * Checks how flat dataset rows become a tree, and how views, cursor, expansion and check marks
 * keep up when the rows change. The lower tests use the model with a plain QTreeView; the later
 * ones use TreeList, which adds columns, bands fixed to an edge, node handles and events. Most
 * bound tests share the table made by Tree(), edit or move it, and compare the outcome with a
 * bracketed text of the tree or a list of node names. The last tests fill a TreeList by code,
 * without a dataset.
 */
#include "platform/widgets/CursorLink.h"
#include "platform/widgets/DataSetTreeModel.h"
#include "platform/widgets/TreeChecks.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeListModel.h"

#include "WidgetsTestUtil.h"

#include <QHeaderView>
#include <algorithm>
#include <QTest>
#include <QScrollBar>
#include <QTreeView>
#include <gtest/gtest.h>
#include <optional>

namespace widgets {
namespace {

using test::MakeTable;
using test::ModelSignals;

// Two roots, a grandchild, an orphan, a row naming itself and a two-row cycle.
std::unique_ptr<db::MemTable> Tree() {
  // The order of the rows matters: tests count on 挖土 being row 2, 安装 row 3 and 回填 row 9. 回填 stands
  // last, far from its parent 土建, so that tree order and row order differ.
  return MakeTable({"DataID", "Parent", "Name"}, {{"0001", "00000000", "土建"},
                                                  {"00010001", "0001", "土方"},
                                                  {"000100010001", "00010001", "挖土"},
                                                  {"0002", "00000000", "安装"},
                                                  {"00020001", "0002", "电气"},
                                                  {"9001", "8888", "孤行"},
                                                  {"7777", "7777", "自指"},
                                                  {"A", "B", "环甲"},
                                                  {"B", "A", "环乙"},
                                                  {"00010002", "0001", "回填"}});
}

// Names of a subtree, depth first, children in brackets.
QString Shape(const QAbstractItemModel& m, const QModelIndex& parent = {}) {
  QStringList parts;
  for (int r = 0; r < m.rowCount(parent); ++r) {
    const QModelIndex i = m.index(r, 0, parent);
    QString s = i.data().toString();
    // Recursion ends at nodes without children. 土建 holding 土方 (with 挖土) and 回填 gives "土建(土方(挖土)
    // 回填)".
    if (m.rowCount(i) > 0) s += "(" + Shape(m, i) + ")";
    parts << s;
  }
  return parts.join(' ');
}

// The model works on the caller's dataset, which has to outlive it; the tests declare the table
// first, so it is destroyed last.
std::unique_ptr<DataSetTreeModel> TreeModel(db::DataSet* ds) {
  auto model = std::make_unique<DataSetTreeModel>();
  model->SetColumnFields({"Name", "DataID"});
  model->SetTreeFields("DataID", "Parent", "00000000");
  model->SetDataSet(ds);
  return model;
}

TEST(DataSetTreeModel, BuildsFromKeyAndParentWithRootsOrphansAndCycles) {
  auto table = Tree();
  auto model = TreeModel(table.get());
  // 孤行 names a parent that does not exist and 自指 names itself, so both become top nodes. The cycle
  // is cut at its first row: 环甲 goes to the top and 环乙 stays its child.
  EXPECT_EQ(Shape(*model), "土建(土方(挖土) 回填) 安装(电气) 孤行 自指 环甲(环乙)");
  const QModelIndex dig = model->FindKey("000100010001");
  ASSERT_TRUE(dig.isValid());
  EXPECT_EQ(dig.parent().data().toString(), "土方");
  // This is the row in the dataset, not the place among siblings, which would be 0.
  EXPECT_EQ(model->DataSetRow(dig), 2);
  EXPECT_EQ(model->IndexOfDataSetRow(9).data().toString(), "回填");
  EXPECT_EQ(model->KeyOf(model->IndexOfDataSetRow(3)), "0002");
}

TEST(DataSetTreeModel, OtherKeyFieldsAndRootValues) {
  auto table = MakeTable({"GUIDA", "GUIDB", "Name"}, {{"{b}", "{a}", "子"}, {"{a}", "", "父"}, {"{c}", "", "另"}});
  DataSetTreeModel model;
  model.SetTreeFields("GUIDA", "GUIDB", "");
  model.SetColumnFields({"Name"});
  model.SetDataSet(table.get());
  EXPECT_EQ(Shape(model), "父(子) 另") << "a child may come before its parent";

  // The keys are integers here, while the root value is still given as text: "0" matches the
  // parent 0.
  auto sids = MakeTable({"SID:i", "ParentSID:i", "Name"}, {{1, 0, "一"}, {2, 1, "二"}, {3, 2, "三"}});
  model.SetTreeFields("SID", "ParentSID", "0");
  model.SetDataSet(sids.get());
  EXPECT_EQ(Shape(model), "一(二(三))");
}

TEST(DataSetTreeModel, FollowsEditsInsertsDeletesAndFiltersKeepingExpansion) {
  auto table = Tree();
  auto model = TreeModel(table.get());
  QTreeView view;
  view.setModel(model.get());
  view.expand(model->FindKey("0001"));
  view.expand(model->FindKey("0002"));
  // Counts from here on, so building the tree is not included.
  ModelSignals heard(*model);

  // A value edit is a plain change.
  table->Locate("DataID", "00010002");
  table->Edit();
  table->FieldByName("Name").SetValue("回填土");
  table->Post();
  // The name is no tree field, so the shape is left alone.
  EXPECT_EQ(heard.layouts, 0);
  EXPECT_GE(heard.changes, 1);

  // Moving a row under another parent changes the shape; expanded nodes stay expanded.
  table->Edit();
  table->FieldByName("Parent").SetValue("0002");
  table->Post();
  // 回填土 comes after 电气 because its row is the later one in the dataset.
  EXPECT_EQ(Shape(*model), "土建(土方(挖土)) 安装(电气 回填土) 孤行 自指 环甲(环乙)");
  EXPECT_TRUE(view.isExpanded(model->FindKey("0001")));
  EXPECT_TRUE(view.isExpanded(model->FindKey("0002")));

  // A child appended under a node.
  table->Append();
  table->FieldByName("DataID").SetValue("00010003");
  table->FieldByName("Parent").SetValue("0001");
  table->FieldByName("Name").SetValue("垫层");
  table->Post();
  EXPECT_EQ(Shape(*model), "土建(土方(挖土) 垫层) 安装(电气 回填土) 孤行 自指 环甲(环乙)");

  // Deleting a parent makes its children top nodes (top nodes keep the dataset's order).
  table->Locate("DataID", "00010001");
  table->Delete();
  // 挖土 lands between 土建 and 安装 because its row lies between theirs.
  EXPECT_EQ(Shape(*model), "土建(垫层) 挖土 安装(电气 回填土) 孤行 自指 环甲(环乙)");

  // A filter hides rows; their children become top nodes while it lasts.
  table->SetFilter("DataID <> '0002'");
  table->SetFiltered(true);
  // With 安装 hidden, 电气 and 回填土 both move to the top, each at the place of its own row; that puts
  // 回填土 behind the cycle.
  EXPECT_EQ(Shape(*model), "土建(垫层) 挖土 电气 孤行 自指 环甲(环乙) 回填土");
  table->SetFiltered(false);
  EXPECT_EQ(Shape(*model), "土建(垫层) 挖土 安装(电气 回填土) 孤行 自指 环甲(环乙)");
  EXPECT_TRUE(view.isExpanded(model->FindKey("0001")));
  // A QTreeView forgets its expanded nodes on a reset, but carries them through a layout change by
  // persistent indexes. The expansion checks above depend on that.
  EXPECT_EQ(heard.resets, 0) << "structure changes come as layout changes, not resets";
}

TEST(DataSetTreeModel, CursorFollowsTheDataSetAndTheView) {
  auto table = Tree();
  auto model = TreeModel(table.get());
  QTreeView view;
  view.setModel(model.get());
  // Ties the view's current node to the dataset's cursor in both directions; the steps below try
  // each one.
  new CursorLink(view, *model);

  table->Locate("DataID", "000100010001");
  EXPECT_EQ(view.currentIndex().data().toString(), "挖土");
  EXPECT_TRUE(view.isExpanded(model->FindKey("00010001"))) << "the focused node is made visible";

  view.setCurrentIndex(model->FindKey("00020001"));
  EXPECT_EQ(table->FieldByName("Name").AsString(), "电气");

  // Sorting moves the rows, yet the same record has to stay current.
  table->SetIndexFieldNames("Name");
  EXPECT_EQ(view.currentIndex().data().toString(), "电气");
}

// A tree filtered, filtered otherwise and unfiltered while a deep node is current: the view and its
// cursor never reach nodes of the tree as it was.
TEST(DataSetTreeModel, ARefilteredTreeKeepsTheViewOnLiveNodes) {
  auto table = Tree();
  auto model = TreeModel(table.get());
  QTreeView view;
  view.setModel(model.get());
  new CursorLink(view, *model);
  view.resize(300, 200);
  view.show();
  table->Locate("DataID", "000100010001");
  table->SetFilter("DataID <> '0002'");
  table->SetFiltered(true);
  // Lets the visible view lay out and paint the filtered tree now, so that a node left over from
  // the earlier tree would be touched here.
  QApplication::processEvents();
  table->Locate("DataID", "00010002");
  // The filter is already on, so the new condition applies at once: 安装 comes back, 土方 goes, and 挖土
  // loses its parent.
  table->SetFilter("DataID <> '00010001'");
  table->Locate("DataID", "00010002");
  table->SetFiltered(false);
  table->Locate("DataID", "000100010001");
  QApplication::processEvents();
  EXPECT_EQ(view.currentIndex().data().toString(), "挖土");
  EXPECT_EQ(Shape(*model), "土建(土方(挖土) 回填) 安装(电气) 孤行 自指 环甲(环乙)");
}

TEST(TreeChecks, PropagateDownAndUpWithPartialState) {
  TreeListModel model(1);
  model.SetCheckable(true);
  const QModelIndex root = model.AddNode({}, {"根"});
  const QModelIndex a = model.AddNode(root, {"甲"});
  const QModelIndex b = model.AddNode(root, {"乙"});
  const QModelIndex a1 = model.AddNode(a, {"甲一"});
  const QModelIndex a2 = model.AddNode(a, {"甲二"});

  struct Case {
    QModelIndex node;
    Qt::CheckState state;
    // The states expected afterwards, one for each node of the tree.
    Qt::CheckState root, a, b, a1, a2;
  };
  // The cases run on one model and each builds on the state left by the one before, so their order
  // matters. Checking 甲一 alone makes 甲 and the root partial; 甲二 then completes 甲, and 乙 completes
  // the root. The last case sets 甲 itself to partial, which shows upwards in the root but leaves
  // its checked children as they are.
  const Case cases[] = {
      {a1, Qt::Checked, Qt::PartiallyChecked, Qt::PartiallyChecked, Qt::Unchecked, Qt::Checked, Qt::Unchecked},
      {a2, Qt::Checked, Qt::PartiallyChecked, Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Checked},
      {b, Qt::Checked, Qt::Checked, Qt::Checked, Qt::Checked, Qt::Checked, Qt::Checked},
      {root, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked},
      {a, Qt::Checked, Qt::PartiallyChecked, Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Checked},
      {a, Qt::PartiallyChecked, Qt::PartiallyChecked, Qt::PartiallyChecked, Qt::Unchecked, Qt::Checked, Qt::Checked},
  };
  for (const Case& c : cases) {
    SetCheckStatePropagated(model, c.node, c.state);
    const std::string name = c.node.data().toString().toStdString();
    EXPECT_EQ(CheckStateOfNode(model, root), c.root) << name;
    EXPECT_EQ(CheckStateOfNode(model, a), c.a) << name;
    EXPECT_EQ(CheckStateOfNode(model, b), c.b) << name;
    EXPECT_EQ(CheckStateOfNode(model, a1), c.a1) << name;
    EXPECT_EQ(CheckStateOfNode(model, a2), c.a2) << name;
  }
}

TEST(TreeChecks, BoundTreeKeepsChecksAcrossRebuilds) {
  auto table = Tree();
  auto model = TreeModel(table.get());
  model->SetCheckable(true);
  SetCheckStatePropagated(*model, model->FindKey("0001"), Qt::Checked);
  EXPECT_EQ(CheckStateOfNode(*model, model->FindKey("000100010001")), Qt::Checked);
  // Sorting puts the rows in a new order. The checks have to stay with the keys, not with row
  // numbers, and the nodes are looked up again because the old indexes no longer count.
  table->SetIndexFieldNames("Name DESC");
  EXPECT_EQ(CheckStateOfNode(*model, model->FindKey("000100010001")), Qt::Checked);
  EXPECT_EQ(CheckStateOfNode(*model, model->FindKey("0002")), Qt::Unchecked);
}

// A TreeList bound to the table of Tree(), with the name as column 0 and the key as column 1.
class TreeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table = Tree();
    list.CreateColumn("colName", "名称", "Name", 160);
    list.CreateColumn("colID", "编码", "DataID", 100);
    // Names the key field, the parent field and the parent value that marks a root.
    list.SetDataSet(table.get(), "DataID", "Parent", "00000000");
  }
  QStringList Names(const std::vector<TreeNode>& nodes) {
    QStringList names;
    for (const TreeNode& n : nodes) names << n.Text(0);
    return names;
  }
  // Declared before the list so that it is destroyed after it; the list is still bound to it when
  // it goes.
  std::unique_ptr<db::MemTable> table;
  TreeList list;
};

TEST_F(TreeListTest, NodesWalkAndFind) {
  // Count takes the top nodes only (土建, 安装, 孤行, 自指, 环甲), AbsoluteCount the nodes of every level.
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.AbsoluteCount(), 10);
  EXPECT_EQ(Names(list.AllNodes()).join(' '), "土建 土方 挖土 回填 安装 电气 孤行 自指 环甲 环乙");
  const TreeNode dig = list.FindNodeByKey("000100010001");
  ASSERT_TRUE(dig.Valid());
  // Levels start at 0: 土建 is 0, 土方 1, 挖土 2.
  EXPECT_EQ(dig.Level(), 2);
  EXPECT_EQ(dig.Parent().Text(0), "土方");
  EXPECT_EQ(dig.Parent().Parent().Count(), 2);
  // Parent is a field of the dataset without a column in this list; Value reaches it by name all
  // the same.
  EXPECT_EQ(dig.Value("Parent").toString(), "00010001");
  // 挖土 is the last child of 土方, so the next node is found one level up.
  EXPECT_EQ(dig.Next().Text(0), "回填");
  EXPECT_EQ(list.FindNodeByText(list.ColumnByName("colName"), "电气").Value("DataID").toString(), "00020001");
  EXPECT_FALSE(list.FindNodeByText(list.ColumnByName("colName"), "无").Valid());
}

TEST_F(TreeListTest, PriorWalksBackInDisplayOrderAndAbsoluteIndexCountsCollapsedNodes) {
  // Back from the last node to the first meets every node once, in reverse AllNodes order.
  QStringList backwards;
  // Ends by itself, because the first node's Prior is an invalid node.
  for (TreeNode n = list.AllNodes().back(); n.Valid(); n = n.Prior()) backwards << n.Text(0);
  QStringList forwards = Names(list.AllNodes());
  std::reverse(forwards.begin(), forwards.end());
  EXPECT_EQ(backwards, forwards);
  EXPECT_EQ(list.FindNodeByKey("0002").Prior().Text(0), "回填");  // the deepest last node above

  list.FullCollapse();
  EXPECT_EQ(list.AbsoluteIndex(list.FindNodeByKey("0001")), 0);
  // 土建 0, 土方 1, 挖土 2, 回填 3: the two nodes before it count although they are folded away.
  EXPECT_EQ(list.AbsoluteIndex(list.FindNodeByKey("00010002")), 3);
  EXPECT_EQ(list.AbsoluteIndex(list.FindNodeByKey("0002")), 4);
  EXPECT_EQ(list.AbsoluteIndex(TreeNode()), -1);
  // A new row above shifts the positions after it.
  table->First();
  // Inserts at the cursor, here before the first row. The new row thus precedes its siblings and
  // becomes the first child of 土建, at position 1, which pushes 安装 from 4 to 5.
  table->Insert();
  table->FieldByName("DataID").SetValue("00010000");
  table->FieldByName("Parent").SetValue("0001");
  table->FieldByName("Name").SetValue("清表");
  table->Post();
  EXPECT_EQ(list.AbsoluteIndex(list.FindNodeByKey("00010000")), 1);
  EXPECT_EQ(list.AbsoluteIndex(list.FindNodeByKey("0002")), 5);
}

TEST_F(TreeListTest, ExpandCollapseAndEvents) {
  QStringList events;
  QObject::connect(&list, &TreeList::NodeExpanded, [&](const TreeNode& n) { events << "+" + n.Text(0); });
  QObject::connect(&list, &TreeList::NodeCollapsed, [&](const TreeNode& n) { events << "-" + n.Text(0); });

  // Opens the top nodes, so that levels 0 and 1 can be seen.
  list.ExpandToLevel(1);
  EXPECT_TRUE(list.FindNodeByKey("0001").Expanded());
  EXPECT_FALSE(list.FindNodeByKey("00010001").Expanded());
  list.FullExpand();
  EXPECT_TRUE(list.FindNodeByKey("00010001").Expanded());
  // Also closes what lies deeper: 土方 was open after FullExpand.
  list.ExpandToLevel(1);
  EXPECT_FALSE(list.FindNodeByKey("00010001").Expanded());
  list.FullCollapse();
  // Opens the node and what is below it, and leaves other branches closed.
  list.ExpandBelowKey("0001");
  EXPECT_TRUE(list.FindNodeByKey("0001").Expanded());
  EXPECT_TRUE(list.FindNodeByKey("00010001").Expanded());
  EXPECT_FALSE(list.FindNodeByKey("0002").Expanded());
  // The calls above have filled the list; only the two single steps below are compared.
  events.clear();
  list.FindNodeByKey("0002").Expand();
  list.FindNodeByKey("0001").Collapse();
  EXPECT_EQ(events, (QStringList{"+安装", "-土建"}));
}

TEST_F(TreeListTest, FocusedNodeIsTheDataSetCursor) {
  QStringList focused;
  QObject::connect(&list, &TreeList::FocusedNodeChanged,
                   [&](const TreeNode& n, const TreeNode&) { focused << n.Text(0); });
  table->Locate("DataID", "00020001");
  EXPECT_EQ(list.FocusedNode().Text(0), "电气");
  list.SetFocusedNode(list.FindNodeByKey("00010002"));
  EXPECT_EQ(table->FieldByName("Name").AsString(), "回填");
  // One signal for each move, whether the dataset or the list began it; the move that follows on
  // the other side is not reported again.
  EXPECT_EQ(focused, (QStringList{"电气", "回填"}));
}

TEST_F(TreeListTest, FieldTextHandlersShowOnEveryNode) {
  // The handler reads a second field through the owner, so while a node's text is made the dataset
  // has to answer for that node's row and not for the cursor's. With the cursor on 安装, 挖土 must
  // still read "000100010001 挖土". The plain value is given when the text is not for display.
  table->FieldByName("Name").OnGetText = [](const db::Field& f, QString& text, bool display) {
    text = display ? f.Owner()->FieldByName("DataID").AsString() + " " + f.AsString() : f.AsString();
  };
  // Changes the finished text in place, here by putting a # before it.
  list.ColumnByName("colID")->OnGetDisplayText = [](const QModelIndex&, QString& text) { text.prepend(u'#'); };
  table->Locate("DataID", "0002");
  const TreeNode dig = list.FindNodeByKey("000100010001");
  EXPECT_EQ(dig.Text(0), "000100010001 挖土");
  EXPECT_EQ(dig.Parent().Text(0), "00010001 土方");
  EXPECT_EQ(dig.Text(1), "#000100010001") << "a column's own hook still applies";
  EXPECT_EQ(table->FieldByName("Name").AsString(), "安装") << "the cursor stays";
}

TEST_F(TreeListTest, NodeImagesByValueOrHook) {
  // The icons may be empty, since only the chosen index is checked.
  list.SetImages({QIcon(), QIcon(), QIcon()});
  // A parent value of 00000000 gives image 2; a value missing from the map gives -1, no image.
  list.SetImageIndexByValue("Parent", {{"00000000", 2}});
  EXPECT_EQ(list.NodeImageIndex(list.FindNodeByKey("0001")), 2);
  EXPECT_EQ(list.NodeImageIndex(list.FindNodeByKey("00010001")), -1);
  // Once set, the hook decides: 土方, which had -1 from the map, now gets 1 because it has a child.
  list.OnGetNodeImageIndex = [](const TreeNode& n) { return n.HasChildren() ? 1 : 0; };
  EXPECT_EQ(list.NodeImageIndex(list.FindNodeByKey("00010001")), 1);
  EXPECT_EQ(list.NodeImageIndex(list.FindNodeByKey("000100010001")), 0);
}

// A bound tree list whose first band is fixed to the left, too narrow for all its columns.
class FixedTreeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table = Tree();
    list.BeginUpdate();
    list.CreateBand("项目", BandFixed::Left);
    list.CreateBand("明细");
    // The last argument is the band: 0 is the fixed one, 1 the free one.
    name = list.CreateColumn("colName", "名称", "Name", 150, 0);
    id = list.CreateColumn("colID", "编码", "DataID", 300, 1);
    parent = list.CreateColumn("colParent", "上级", "Parent", 300, 1);
    list.EndUpdate();
    list.SetIndicatorVisible(true);
    list.SetDataSet(table.get(), "DataID", "Parent", "00000000");
    // The free columns need 600 pixels and the whole list has 420, so the middle part must scroll
    // sideways. At a height of 140 the fully expanded tree must scroll down as well.
    list.resize(420, 140);
    list.show();
  }
  // Where a column's left edge is painted, in the list's own coordinates (nullopt when hidden there).
  static std::optional<int> ColumnX(const QTreeView* view, const GridColumn* column) {
    // A column's Id serves as the section number in each part's header; a part hides the sections
    // that belong to another.
    const QHeaderView* header = view->header();
    if (!view->isVisible() || header->isSectionHidden(column->Id())) return std::nullopt;
    // Mapped to the parent widget, so that positions from different parts can be compared with
    // each other.
    return view->viewport()->mapTo(view->parentWidget(), QPoint(header->sectionViewportPosition(column->Id()), 0)).x();
  }
  std::unique_ptr<db::MemTable> table;
  TreeList list;
  GridColumn *name, *id, *parent;
};

TEST_F(FixedTreeListTest, FixedColumnsStayWhileTheRestScrolls) {
  QTreeView* left = list.LeftView();
  QTreeView* main = list.View();
  ASSERT_TRUE(left->isVisible());
  EXPECT_FALSE(list.RightView()->isVisible());
  EXPECT_EQ(left->width(), 150);
  EXPECT_EQ(list.TreeView(), left) << "the first shown column is fixed, so the fixed part draws the tree";
  EXPECT_GT(left->indentation(), 0);
  EXPECT_TRUE(left->rootIsDecorated());
  EXPECT_EQ(main->indentation(), 0);
  EXPECT_FALSE(main->rootIsDecorated());
  EXPECT_EQ(ColumnX(main, name), std::nullopt);
  EXPECT_EQ(ColumnX(left, id), std::nullopt);

  const std::optional<int> nameX = ColumnX(left, name);
  const std::optional<int> idX = ColumnX(main, id);
  // Both values are dereferenced below.
  ASSERT_TRUE(nameX && idX);
  // 150 is the width of the fixed column.
  EXPECT_EQ(*idX, *nameX + 150) << "the scrolling part starts right of the fixed one";
  QScrollBar* bar = main->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  EXPECT_EQ(ColumnX(left, name), nameX) << "the fixed column does not move";
  // The bar counts pixels, so the column moves left by exactly the bar's value.
  EXPECT_EQ(*ColumnX(main, id), *idX - bar->maximum());

  // Rows stay level: the same node at the same height in both parts, also scrolled down.
  list.FullExpand();
  // Without room to scroll, the checks below would prove nothing.
  ASSERT_GT(main->verticalScrollBar()->maximum(), 0);
  main->verticalScrollBar()->setValue(2);
  EXPECT_EQ(left->verticalScrollBar()->value(), 2);
  const QModelIndex node = list.FindNodeByKey("0002").Index();
  // Each part is asked for a column it shows, because a hidden column has no rectangle to compare.
  EXPECT_EQ(left->visualRect(node.siblingAtColumn(name->Id())).top(),
            main->visualRect(node.siblingAtColumn(id->Id())).top());
  // Only the scrolling part has a horizontal bar. If it alone lost that height, the vertical
  // ranges would differ and the last rows would no longer line up.
  EXPECT_EQ(left->viewport()->height(), main->viewport()->height()) << "room left for the horizontal bar";
}

TEST_F(FixedTreeListTest, ExpansionFollowsBetweenParts) {
  QStringList events;
  QObject::connect(&list, &TreeList::NodeExpanded, [&](const TreeNode& n) { events << "+" + n.Text(0); });
  QObject::connect(&list, &TreeList::NodeCollapsed, [&](const TreeNode& n) { events << "-" + n.Text(0); });
  struct Case {
    QTreeView* from;
    const char* key;
    bool expand;
    const char* event;
  };
  // The cases build on each other: the third closes what the first opened, through another part.
  // The last one opens 土方 through the hidden right part while its parent 土建 is closed.
  const Case cases[] = {{list.LeftView(), "0001", true, "+土建"},
                        {list.View(), "0002", true, "+安装"},
                        {list.View(), "0001", false, "-土建"},
                        {list.LeftView(), "0002", false, "-安装"},
                        {list.RightView(), "00010001", true, "+土方"}};
  for (const Case& c : cases) {
    events.clear();
    const QModelIndex index = list.FindNodeByKey(c.key).Index();
    // Acts on the part itself and not through the list, as a user's click on a branch would.
    c.from->setExpanded(index, c.expand);
    for (QTreeView* v : {list.LeftView(), list.View(), list.RightView()})
      EXPECT_EQ(v->isExpanded(index), c.expand) << c.key << " in " << (v == list.View() ? "main" : "a fixed part");
    EXPECT_EQ(events, QStringList{c.event}) << "one event per node, whichever part it came from";
  }
  list.FullExpand();
  for (QTreeView* v : {list.LeftView(), list.View(), list.RightView()})
    EXPECT_TRUE(v->isExpanded(list.FindNodeByKey("00010001").Index()));
  list.ExpandToLevel(1);
  EXPECT_TRUE(list.LeftView()->isExpanded(list.FindNodeByKey("0001").Index()));
  EXPECT_FALSE(list.LeftView()->isExpanded(list.FindNodeByKey("00010001").Index()));
  list.FullCollapse();
  EXPECT_FALSE(list.LeftView()->isExpanded(list.FindNodeByKey("0001").Index()));
}

TEST_F(FixedTreeListTest, FocusedNodeIsSharedByTheParts) {
  QStringList focused;
  QObject::connect(&list, &TreeList::FocusedNodeChanged,
                   [&](const TreeNode& n, const TreeNode&) { focused << n.Text(0); });
  // A node under a closed parent has no rectangle, so there would be no cell to click.
  list.FullExpand();
  // A click in the fixed part moves the dataset and the scrolling part.
  QTreeView* left = list.LeftView();
  const QRect cell = left->visualRect(list.FindNodeByKey("00010001").Index(name->Id()));
  ASSERT_FALSE(cell.isEmpty());
  QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(table->FieldByName("Name").AsString(), "土方");
  EXPECT_EQ(list.FocusedNode().Text(0), "土方");
  // The parts may be current in different columns, so only the row is compared, by way of column
  // 0.
  EXPECT_EQ(list.View()->currentIndex().siblingAtColumn(0), list.FindNodeByKey("00010001").Index());
  // The dataset moving marks the row in every part.
  table->Locate("DataID", "00020001");
  const QModelIndex power = list.FindNodeByKey("00020001").Index();
  EXPECT_EQ(left->currentIndex().siblingAtColumn(0), power);
  // The current index and the selection are separate things in Qt, and both have to follow.
  EXPECT_TRUE(left->selectionModel()->isRowSelected(power.row(), power.parent()));
  EXPECT_TRUE(list.View()->selectionModel()->isRowSelected(power.row(), power.parent()));
  // One signal for each move, although several views change their current row.
  EXPECT_EQ(focused, (QStringList{"土方", "电气"}));
}

// Listeners of a click read the dataset: it must already stand on the clicked row when they are told.
TEST_F(FixedTreeListTest, AClickMovesTheDataSetBeforeListenersAreTold) {
  // High enough to show the rows clicked below without scrolling.
  list.resize(420, 400);
  list.FullExpand();
  QStringList seen;
  QObject::connect(&list, &TreeList::FocusedNodeChanged, [&](const TreeNode& n, const TreeNode&) {
    // Notes the node told and the record the dataset stands on; if the dataset lagged behind, the
    // two names would differ.
    seen << n.Text(0) + "=" + table->FieldByName("Name").AsString();
  });
  QObject::connect(&list, &TreeList::CellClick, [&](const TreeNode& n, GridColumn*) {
    seen << "click " + n.Text(0) + "=" + table->FieldByName("Name").AsString();
  });
  const struct {
    QTreeView* part;
    const char* key;
    GridColumn* column;
  } clicks[] = {{list.View(), "00020001", id}, {list.LeftView(), "00010002", name}, {list.View(), "0001", id}};
  for (const auto& click : clicks) {
    const QRect cell = click.part->visualRect(list.FindNodeByKey(click.key).Index(click.column->Id()));
    ASSERT_FALSE(cell.isEmpty()) << click.key;
    QTest::mouseClick(click.part->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // For each click the change of focus is told first and the click second.
  EXPECT_EQ(seen, (QStringList{"电气=电气", "click 电气=电气", "回填=回填", "click 回填=回填", "土建=土建", "click 土建=土建"}));
}

TEST_F(FixedTreeListTest, FixedKindOfTheFirstBandChoosesTheTreePart) {
  struct Case {
    BandFixed first;
    bool leftShown;
    bool rightShown;
    bool treeInLeft;
  };
  // A right-fixed first band goes to the right edge, so the tree is the first free column.
  for (const Case& c : {Case{BandFixed::None, false, false, false}, Case{BandFixed::Right, false, true, false},
                        Case{BandFixed::Left, true, false, true}}) {
    // Changed while the list is bound and visible, so columns have to move between the parts at
    // once.
    list.Band(0)->SetFixed(c.first);
    // Cast to a number so that a failure message can print it.
    const int fixed = static_cast<int>(c.first);
    EXPECT_EQ(list.LeftView()->isVisible(), c.leftShown) << fixed;
    EXPECT_EQ(list.RightView()->isVisible(), c.rightShown) << fixed;
    EXPECT_EQ(list.TreeView(), c.treeInLeft ? list.LeftView() : list.View()) << fixed;
    // Only the part that draws the tree has an indentation.
    EXPECT_EQ(list.View()->indentation() > 0, !c.treeInLeft) << fixed;
    EXPECT_EQ(ColumnX(list.View(), name).has_value(), c.first == BandFixed::None)
        << fixed << ": an unfixed band's columns come back to the scrolling part";
    // With the first band at the right edge, 编码 is the first column left to carry the tree; in the
    // other two cases it is 名称.
    EXPECT_EQ(list.TreeColumnId(), c.first == BandFixed::Right ? id->Id() : name->Id()) << fixed;
  }
}

TEST(TreeListUnbound, NodesAddedByCode) {
  TreeList list;
  GridColumn* name = list.CreateColumn("colName", "名称");
  GridColumn* code = list.CreateColumn("colCode", "编码");
  // Without a dataset there is no key field, so FindNodeByKey searches this column.
  list.SetKeyColumn(code);
  list.SetCheckBoxes(true);
  // The values are given in column order: name, then code.
  const TreeNode top = list.AddNode({}, {"合同", "HT"});
  const TreeNode a = list.AddNode(top, {"分部", "FB"});
  list.AddNode(a, {"清单", "QD"});
  // Goes in before 分部, so 合同 now holds 措施 and 分部 in that order.
  list.InsertNode(top, 0, {"措施", "CS"});
  EXPECT_EQ(list.AbsoluteCount(), 4);
  EXPECT_EQ(top.Child(0).Text(name->Id()), "措施");
  EXPECT_EQ(list.FindNodeByKey("QD").Level(), 2);
  list.FindNodeByKey("QD").SetCheckState(Qt::Checked);
  // 分部 is checked in full through its only child, but 措施 is still unchecked, which leaves 合同
  // partial.
  EXPECT_EQ(top.CheckState(), Qt::PartiallyChecked);
  EXPECT_EQ(a.CheckState(), Qt::Checked);
  EXPECT_TRUE(list.FindNodeByKey("QD").SetValue(name->Id(), "清单项"));
  EXPECT_EQ(list.FindNodeByKey("QD").Value("colName").toString(), "清单项");
  // Takes 清单 along with its parent: 4 - 2 = 2 nodes remain.
  EXPECT_TRUE(list.DeleteNode(a));
  EXPECT_EQ(list.AbsoluteCount(), 2);
}

TEST(TreeListUnbound, ValuesStoredWhileUpdatesWaitSignalOnceAtTheEnd) {
  TreeList list;
  GridColumn* name = list.CreateColumn("colName", "名称");
  const TreeNode top = list.AddNode({}, {"合同"});
  const TreeNode child = list.AddNode(top, {"清单"});
  int changes = 0;
  // Connected after the nodes are in, so only the value changes below are counted.
  QObject::connect(list.ItemModel(), &QAbstractItemModel::dataChanged, [&changes] { ++changes; });
  list.BeginUpdate();
  // Suspensions nest: it takes as many EndUpdate calls as there were BeginUpdate calls before
  // signals flow again.
  list.BeginUpdate();
  for (int i = 0; i < 50; ++i) child.SetValue(name->Id(), QStringLiteral("清单%1").arg(i));
  list.EndUpdate();
  EXPECT_EQ(changes, 0) << "still suspended";
  EXPECT_EQ(child.Value("colName").toString(), "清单49") << "the value is stored at once";
  list.EndUpdate();
  // Fifty stored values are told in a single signal.
  EXPECT_EQ(changes, 1);
  // Nothing stored: nothing signalled; outside a suspension every value changes.
  list.BeginUpdate();
  list.EndUpdate();
  EXPECT_EQ(changes, 1);
  top.SetValue(name->Id(), "合同二");
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace widgets
