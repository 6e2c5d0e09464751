#include "platform/widgets/CursorLink.h"
#include "platform/widgets/DataSetTreeModel.h"
#include "platform/widgets/TreeChecks.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeListModel.h"

#include "WidgetsTestUtil.h"

#include <QTreeView>
#include <gtest/gtest.h>

namespace widgets {
namespace {

using test::MakeTable;
using test::ModelSignals;

// Two roots, a grandchild, an orphan, a row naming itself and a two-row cycle.
std::unique_ptr<db::MemTable> Tree() {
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
    if (m.rowCount(i) > 0) s += "(" + Shape(m, i) + ")";
    parts << s;
  }
  return parts.join(' ');
}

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
  EXPECT_EQ(Shape(*model), "土建(土方(挖土) 回填) 安装(电气) 孤行 自指 环甲(环乙)");
  const QModelIndex dig = model->FindKey("000100010001");
  ASSERT_TRUE(dig.isValid());
  EXPECT_EQ(dig.parent().data().toString(), "土方");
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
  ModelSignals heard(*model);

  // A value edit is a plain change.
  table->Locate("DataID", "00010002");
  table->Edit();
  table->FieldByName("Name").SetValue("回填土");
  table->Post();
  EXPECT_EQ(heard.layouts, 0);
  EXPECT_GE(heard.changes, 1);

  // Moving a row under another parent changes the shape; expanded nodes stay expanded.
  table->Edit();
  table->FieldByName("Parent").SetValue("0002");
  table->Post();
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
  EXPECT_EQ(Shape(*model), "土建(垫层) 挖土 安装(电气 回填土) 孤行 自指 环甲(环乙)");

  // A filter hides rows; their children become top nodes while it lasts.
  table->SetFilter("DataID <> '0002'");
  table->SetFiltered(true);
  EXPECT_EQ(Shape(*model), "土建(垫层) 挖土 电气 孤行 自指 环甲(环乙) 回填土");
  table->SetFiltered(false);
  EXPECT_EQ(Shape(*model), "土建(垫层) 挖土 安装(电气 回填土) 孤行 自指 环甲(环乙)");
  EXPECT_TRUE(view.isExpanded(model->FindKey("0001")));
  EXPECT_EQ(heard.resets, 0) << "structure changes come as layout changes, not resets";
}

TEST(DataSetTreeModel, CursorFollowsTheDataSetAndTheView) {
  auto table = Tree();
  auto model = TreeModel(table.get());
  QTreeView view;
  view.setModel(model.get());
  new CursorLink(view, *model);

  table->Locate("DataID", "000100010001");
  EXPECT_EQ(view.currentIndex().data().toString(), "挖土");
  EXPECT_TRUE(view.isExpanded(model->FindKey("00010001"))) << "the focused node is made visible";

  view.setCurrentIndex(model->FindKey("00020001"));
  EXPECT_EQ(table->FieldByName("Name").AsString(), "电气");

  table->SetIndexFieldNames("Name");
  EXPECT_EQ(view.currentIndex().data().toString(), "电气");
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
    Qt::CheckState root, a, b, a1, a2;
  };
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
  table->SetIndexFieldNames("Name DESC");
  EXPECT_EQ(CheckStateOfNode(*model, model->FindKey("000100010001")), Qt::Checked);
  EXPECT_EQ(CheckStateOfNode(*model, model->FindKey("0002")), Qt::Unchecked);
}

class TreeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table = Tree();
    list.CreateColumn("colName", "名称", "Name", 160);
    list.CreateColumn("colID", "编码", "DataID", 100);
    list.SetDataSet(table.get(), "DataID", "Parent", "00000000");
  }
  QStringList Names(const std::vector<TreeNode>& nodes) {
    QStringList names;
    for (const TreeNode& n : nodes) names << n.Text(0);
    return names;
  }
  std::unique_ptr<db::MemTable> table;
  TreeList list;
};

TEST_F(TreeListTest, NodesWalkAndFind) {
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.AbsoluteCount(), 10);
  EXPECT_EQ(Names(list.AllNodes()).join(' '), "土建 土方 挖土 回填 安装 电气 孤行 自指 环甲 环乙");
  const TreeNode dig = list.FindNodeByKey("000100010001");
  ASSERT_TRUE(dig.Valid());
  EXPECT_EQ(dig.Level(), 2);
  EXPECT_EQ(dig.Parent().Text(0), "土方");
  EXPECT_EQ(dig.Parent().Parent().Count(), 2);
  EXPECT_EQ(dig.Value("Parent").toString(), "00010001");
  EXPECT_EQ(dig.Next().Text(0), "回填");
  EXPECT_EQ(list.FindNodeByText(list.ColumnByName("colName"), "电气").Value("DataID").toString(), "00020001");
  EXPECT_FALSE(list.FindNodeByText(list.ColumnByName("colName"), "无").Valid());
}

TEST_F(TreeListTest, ExpandCollapseAndEvents) {
  QStringList events;
  QObject::connect(&list, &TreeList::NodeExpanded, [&](const TreeNode& n) { events << "+" + n.Text(0); });
  QObject::connect(&list, &TreeList::NodeCollapsed, [&](const TreeNode& n) { events << "-" + n.Text(0); });

  list.ExpandToLevel(1);
  EXPECT_TRUE(list.FindNodeByKey("0001").Expanded());
  EXPECT_FALSE(list.FindNodeByKey("00010001").Expanded());
  list.FullExpand();
  EXPECT_TRUE(list.FindNodeByKey("00010001").Expanded());
  list.ExpandToLevel(1);
  EXPECT_FALSE(list.FindNodeByKey("00010001").Expanded());
  list.FullCollapse();
  list.ExpandBelowKey("0001");
  EXPECT_TRUE(list.FindNodeByKey("0001").Expanded());
  EXPECT_TRUE(list.FindNodeByKey("00010001").Expanded());
  EXPECT_FALSE(list.FindNodeByKey("0002").Expanded());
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
  EXPECT_EQ(focused, (QStringList{"电气", "回填"}));
}

TEST_F(TreeListTest, FieldTextHandlersShowOnEveryNode) {
  table->FieldByName("Name").OnGetText = [](const db::Field& f, QString& text, bool display) {
    text = display ? f.Owner()->FieldByName("DataID").AsString() + " " + f.AsString() : f.AsString();
  };
  list.ColumnByName("colID")->OnGetDisplayText = [](const QModelIndex&, QString& text) { text.prepend(u'#'); };
  table->Locate("DataID", "0002");
  const TreeNode dig = list.FindNodeByKey("000100010001");
  EXPECT_EQ(dig.Text(0), "000100010001 挖土");
  EXPECT_EQ(dig.Parent().Text(0), "00010001 土方");
  EXPECT_EQ(dig.Text(1), "#000100010001") << "a column's own hook still applies";
  EXPECT_EQ(table->FieldByName("Name").AsString(), "安装") << "the cursor stays";
}

TEST_F(TreeListTest, NodeImagesByValueOrHook) {
  list.SetImages({QIcon(), QIcon(), QIcon()});
  list.SetImageIndexByValue("Parent", {{"00000000", 2}});
  EXPECT_EQ(list.NodeImageIndex(list.FindNodeByKey("0001")), 2);
  EXPECT_EQ(list.NodeImageIndex(list.FindNodeByKey("00010001")), -1);
  list.OnGetNodeImageIndex = [](const TreeNode& n) { return n.HasChildren() ? 1 : 0; };
  EXPECT_EQ(list.NodeImageIndex(list.FindNodeByKey("00010001")), 1);
  EXPECT_EQ(list.NodeImageIndex(list.FindNodeByKey("000100010001")), 0);
}

TEST(TreeListUnbound, NodesAddedByCode) {
  TreeList list;
  GridColumn* name = list.CreateColumn("colName", "名称");
  GridColumn* code = list.CreateColumn("colCode", "编码");
  list.SetKeyColumn(code);
  list.SetCheckBoxes(true);
  const TreeNode top = list.AddNode({}, {"合同", "HT"});
  const TreeNode a = list.AddNode(top, {"分部", "FB"});
  list.AddNode(a, {"清单", "QD"});
  list.InsertNode(top, 0, {"措施", "CS"});
  EXPECT_EQ(list.AbsoluteCount(), 4);
  EXPECT_EQ(top.Child(0).Text(name->Id()), "措施");
  EXPECT_EQ(list.FindNodeByKey("QD").Level(), 2);
  list.FindNodeByKey("QD").SetCheckState(Qt::Checked);
  EXPECT_EQ(top.CheckState(), Qt::PartiallyChecked);
  EXPECT_EQ(a.CheckState(), Qt::Checked);
  EXPECT_TRUE(list.FindNodeByKey("QD").SetValue(name->Id(), "清单项"));
  EXPECT_EQ(list.FindNodeByKey("QD").Value("colName").toString(), "清单项");
  EXPECT_TRUE(list.DeleteNode(a));
  EXPECT_EQ(list.AbsoluteCount(), 2);
}

}  // namespace
}  // namespace widgets
