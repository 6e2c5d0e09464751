// The project model: variables by name and index, need-save marking, audit counts, the tree
// order and the hidden tree's insertion requests.
#include <gtest/gtest.h>

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "ProjectBuilder.h"
#include "interface/GridBuild.h"
#include "interface/ProjectModel.h"
#include "interface/VarNames.h"

namespace qvjsjk {
namespace {

TZxgcNode& AddNode(TProjectRec& project, int id, int parent, int types, int serial, int audit = 0) {
  auto node = std::make_unique<TZxgcNode>(&project);
  node->FId = id;
  node->FParentId = parent;
  node->FTypes = types;
  node->FSerialNumber = serial;
  node->FAuditId = audit;
  node->FCaption = QStringLiteral("N%1").arg(id);
  project.FZxgcNodes.push_back(std::move(node));
  return *project.FZxgcNodes.back();
}

TZxgcState& AddState(TProjectRec& project, int id, int types, int audit) {
  auto state = std::make_unique<TZxgcState>(&project, types);
  state->FId = id;
  state->FAuditVersion = audit;
  project.FZxgcStates.push_back(std::move(state));
  return *project.FZxgcStates.back();
}

TEST(ProjectModel, NewStatesHoldAmpersandsAndWindowVariablesByKind) {
  const struct {
    int kind;
    int windowCount;
  } cases[] = {{0, 55}, {1, 28}, {2, 49}, {3, 0}};
  for (const auto& c : cases) {
    const TZxgcState state(nullptr, c.kind);
    EXPECT_EQ(state.FSysVars, QStringList(141, QStringLiteral("&"))) << c.kind;
    EXPECT_EQ(state.FWinVars, QStringList(c.windowCount, QString())) << c.kind;
  }
}

TEST(ProjectModel, SystemVariablesByNameAndWindowVariablesOfTheirOwnKind) {
  EXPECT_EQ(SysVarIndex(QStringLiteral("费用合计")), 85);
  EXPECT_EQ(SysVarIndex(QStringLiteral("不计税设备金额")), 140);
  EXPECT_EQ(SysVarIndex(QStringLiteral("没有的变量")), -1);

  TZxgcState unit(nullptr, 2);
  unit.SetSysVar(QStringLiteral("费用合计"), QStringLiteral("99.5"));
  EXPECT_EQ(unit.FSysVars[85], QStringLiteral("99.5"));
  EXPECT_EQ(unit.FSysVars[0], QString());
  EXPECT_EQ(unit.GetSysVar(QStringLiteral("费用合计")), QStringLiteral("99.5"));
  EXPECT_EQ(unit.GetSysVar(QStringLiteral("没有的变量")), QString());

  TZxgcState singleItem(nullptr, 1);
  singleItem.FNeedSave = false;
  singleItem.SetWinVar(QStringLiteral("单位工程类型名称"), QStringLiteral("建筑"));
  EXPECT_EQ(singleItem.GetWinVar(QStringLiteral("单位工程类型名称")), QString());
  EXPECT_FALSE(singleItem.FNeedSave);
  EXPECT_EQ(singleItem.FWinVars, QStringList(28, QString()));
  unit.SetWinVar(QStringLiteral("单位工程类型名称"), QStringLiteral("建筑"));
  EXPECT_EQ(unit.FWinVars[8], QStringLiteral("建筑"));
}

TEST(ProjectModel, WindowVariablesAreNamedInTheOrderOfTheStateMembers) {
  EXPECT_EQ(WinVarNames(0).first(), QStringLiteral("投标报价汇总表模板名称"));
  EXPECT_EQ(WinVarNames(0).at(45), QString());  // the member no one reads keeps its place
  EXPECT_EQ(WinVarNames(0).last(), QStringLiteral("工程文件类型"));
  EXPECT_EQ(WinVarNames(1).first(), QStringLiteral("自动更新汇总数据"));
  EXPECT_EQ(WinVarNames(1).last(), QStringLiteral("专用工程名称"));
  EXPECT_EQ(WinVarNames(2).first(), QStringLiteral("选中项目库索引"));
  EXPECT_EQ(WinVarNames(2).last(), QStringLiteral("专用工程名称"));
  EXPECT_EQ(SysVarNames().size(), kSysVarCount - 1);
  EXPECT_EQ(SysVarNames().first(), QStringLiteral("分部分项定额直接费"));
}

TEST(ProjectModel, ChangesMarkTheObjectAndItsOwner) {
  TProjectRec project(QString(), false);
  project.SetNeedSave(false);
  project.SetSjgcId(project.FSjgcId);
  EXPECT_FALSE(project.FNeedSave);

  TZxgcNode loose(nullptr);
  loose.FNeedSave = false;
  loose.SetCaption(QStringLiteral("x"));
  EXPECT_EQ(loose.FCaption, QStringLiteral("x"));
  EXPECT_FALSE(loose.FNeedSave);

  TZxgcState& state = AddState(project, 1, 2, 0);
  project.SetNeedSave(true);
  project.SetNeedSave(false);
  EXPECT_FALSE(state.FNeedSave);
  state.SetSysVarByIndex(5, QStringLiteral("1"));
  EXPECT_TRUE(state.FNeedSave);
  EXPECT_TRUE(project.FNeedSave);
}

TEST(ProjectModel, AnAuditProjectHasMoreThanOneLiveAudit) {
  const struct {
    std::vector<int> deleteStates;
    bool isSjgc;
  } cases[] = {{{0}, false}, {{0, 1}, false}, {{0, 0}, true}, {{0, 2}, true}};
  for (const auto& c : cases) {
    TProjectRec project(QString(), false);
    for (int deleted : c.deleteStates) {
      project.FAudits.push_back(std::make_unique<TAudit>(&project));
      project.FAudits.back()->FDeleteState = deleted;
    }
    EXPECT_EQ(project.IsSjgc(), c.isSjgc) << c.deleteStates.size();
  }
}

TEST(ProjectModel, TreeOrderAndSubNodes) {
  TProjectRec project(QString(), false);
  AddNode(project, 0, -1, 0, 1);   // P
  AddNode(project, 1, 0, 1, 2);    // A
  AddNode(project, 2, 0, 1, 1);    // B
  AddNode(project, 3, 2, 2, 1);    // C under B
  AddNode(project, 4, 1, 2, 1);    // D under A
  std::vector<int> sorted;
  for (TZxgcNode* node : project.SortNode()) sorted.push_back(node->FId);
  EXPECT_EQ(sorted, (std::vector<int>{0, 2, 3, 1, 4}));
  std::vector<int> sub;
  for (TZxgcNode* node : project.GetSubNodes(0, true)) sub.push_back(node->FId);
  // Direct children last first, then each child's own levels in the order taken.
  EXPECT_EQ(sub, (std::vector<int>{0, 2, 1, 3, 4}));
}

TEST(ProjectModel, TreeRequestsPlaceBeforeTheNextSiblingAndSkipNodesOfOtherVersions) {
  TProjectRec project(QString(), false);
  project.FSjgcId = 1;
  project.FSsgcId = 0;
  project.FFixedIndex = 7;
  AddNode(project, 0, -1, 0, 1, 1);
  AddNode(project, 1, 0, 2, 1, 1);
  AddNode(project, 3, 0, 2, 3, 1);
  TZxgcNode& middle = AddNode(project, 2, 0, 2, 2, 1);
  TZxgcNode& onlySubmitted = AddNode(project, 5, 0, 2, 4, 1);
  for (int id : {0, 1, 2, 3}) AddState(project, id, id == 0 ? 0 : 2, 1);
  AddState(project, 2, 2, 0);
  AddState(project, 5, 2, 0);
  std::vector<TreeNodeRequest> requests;
  const AddTreeNodeFn record = [&](const TreeNodeRequest& r) { requests.push_back(r); };
  project.AddNodeToTree(middle, record);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].GcId, 7);
  EXPECT_EQ(requests[0].SiblingId, 3);
  EXPECT_EQ(requests[0].SsState, 0);
  EXPECT_EQ(requests[0].SjState, 1);
  project.AddNodeToTree(onlySubmitted, record);
  EXPECT_EQ(requests.size(), 1u);
}

TEST(ProjectModel, TreeEditsAddDeleteAndSortNodes) {
  TProjectRec project(QString(), false);
  project.FSjgcId = 0;
  std::vector<TreeNodeRequest> requests;
  const AddTreeNodeFn record = [&](const TreeNodeRequest& r) { requests.push_back(r); };
  // A root brings the base audit and gets serial number 1.
  TZxgcNode* root = project.AddZxgc(-1, 0, QString(), QStringLiteral("工程"), QString(), record);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->FId, 0);
  EXPECT_EQ(root->FSerialNumber, 1);
  ASSERT_EQ(project.FAudits.size(), 1u);
  EXPECT_EQ(project.FAudits[0]->FDescription, QStringLiteral("基础版本"));
  ASSERT_NE(project.GetZxgcState(0, 0), nullptr);
  EXPECT_EQ(project.GetZxgcState(0, 0)->FDeleteState, 0);
  EXPECT_EQ(requests.size(), 1u);

  // Under children of serial numbers 1, 4 and 2 a new node gets 5.
  for (int serial : {1, 4, 2}) AddNode(project, 10 + serial, 0, 1, serial);
  project.FZxgcMaxId = 20;
  TZxgcNode* unit = project.AddZxgc(0, 2, QStringLiteral("清单"), QStringLiteral("新单位"), QStringLiteral("安装工程"));
  EXPECT_EQ(unit->FId, 21);
  EXPECT_EQ(project.FZxgcMaxId, 21);
  EXPECT_EQ(unit->FSerialNumber, 5);
  EXPECT_EQ(unit->FAuditId, 0);
  const TZxgcState* state = project.GetZxgcState(21, 0);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->GetWinVar(QStringLiteral("单位工程类型名称")), QStringLiteral("安装工程"));
  EXPECT_EQ(state->GetWinVar(QStringLiteral("单位工程模式")), QStringLiteral("清单"));
  EXPECT_EQ(project.FAudits.size(), 1u);

  // Deleting marks the states of the subtree in the current version (and so their nodes).
  AddNode(project, 30, 21, 2, 1);
  AddState(project, 30, 2, 0);
  EXPECT_EQ(project.DeleteZxgc(21, true), unit);
  EXPECT_EQ(project.GetZxgcState(21, 0)->FDeleteState, 1);
  EXPECT_EQ(project.GetZxgcState(30, 0)->FDeleteState, 1);
  EXPECT_EQ(project.GetZxgcNode(30)->FDeleteState, 1);
  EXPECT_EQ(project.GetZxgcState(0, 0)->FDeleteState, 0);
  EXPECT_EQ(project.DeleteZxgc(99, true), nullptr);
  project.DeleteZxgcData(30);
  EXPECT_EQ(project.GetZxgcNode(30), nullptr);
  EXPECT_EQ(project.GetZxgcState(30, 0), nullptr);

  // P with A (serial 2) and B (serial 1), B holding C, sorts P, B, C, A; a node without parent goes.
  TProjectRec tree(QString(), false);
  AddNode(tree, 0, -1, 0, 1);
  AddNode(tree, 1, 0, 1, 2);
  AddNode(tree, 2, 0, 1, 1);
  AddNode(tree, 3, 2, 2, 1);
  AddNode(tree, 4, 9, 2, 1);
  tree.SortSelfNode();
  std::vector<int> ids;
  for (const auto& node : tree.FZxgcNodes) ids.push_back(node->FId);
  EXPECT_EQ(ids, (std::vector<int>{0, 2, 3, 1}));
}

TEST(ProjectModel, WindowStatesAreDigitsOfTheProjectState) {
  TProjectRec project(QString(), false);
  project.FSjgcId = 0;
  EXPECT_EQ(project.GetWindowState(1), 1);  // no project state
  project.SetWindowState(1, 0);
  TZxgcState& state = AddState(project, 0, 0, 0);
  state.SetWinVar(QStringLiteral("辅助窗口显示状态"), QStringLiteral("1020x"));
  const std::pair<int, int> digits[] = {{1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {6, 1}, {0, 1}};
  for (const auto& [index, shown] : digits) EXPECT_EQ(project.GetWindowState(index), shown) << index;
  project.SetWindowState(2, 1);
  project.SetWindowState(9, 0);
  EXPECT_EQ(state.GetWinVar(QStringLiteral("辅助窗口显示状态")), QStringLiteral("1120x0"));
}

TEST(ProjectModel, ParkedSummaryGridsGoBackWithTheirObjects) {
  TProjectRec project(QString(), false);
  HeadlessGrid shown;
  shown.SetRowCount(1);
  shown.FixedRows = 1;
  BuildGridFromDefinitions(shown, {QStringLiteral("名称"), QStringLiteral("金额")}, 2002, 7, 0, gtTree,
                           QStringLiteral("F"), {-1, 0, 1}, {});
  InsertGridRows(shown, 1, 1, false, 2);
  shown.SetColWidth(1, 120);
  shown.SetRowHeight(2, 0);
  const GridObject* info = shown.GridInfo();
  const TBaseRowStruc* second = RowAt(shown, 2);

  EXPECT_FALSE(project.GetDxgcHzb(&shown, nullptr, 0, 7, nullptr));
  project.PutDxgcHzb(&shown, nullptr, 0, 7, nullptr);
  EXPECT_EQ(shown.GridInfo(), nullptr);
  EXPECT_EQ(RowAt(shown, 2), nullptr);
  EXPECT_EQ(shown.ColData(1), nullptr);

  HeadlessGrid again;
  ASSERT_TRUE(project.GetDxgcHzb(&again, nullptr, 0, 7, nullptr));
  EXPECT_EQ(again.GridInfo(), info);
  EXPECT_EQ(GridInfoOf(&again)->FOwner, &again);
  EXPECT_EQ(GridInfoOf(&again)->FGridName, QStringLiteral("zjhzgrid"));
  EXPECT_EQ(again.RowCount(), 3);
  EXPECT_EQ(again.FixedRows, 1);
  EXPECT_EQ(again.FixedFooters, 1);
  EXPECT_EQ(RowAt(again, 2), second);
  EXPECT_EQ(RowAt(again, 2)->FOwner, &again);
  EXPECT_EQ(again.ColWidth(1), 120);
  EXPECT_EQ(again.RowHeight(2), 0);
  EXPECT_NE(again.ColData(2), nullptr);
  // Given back once: the record is gone.
  EXPECT_FALSE(project.GetDxgcHzb(&again, nullptr, 0, 7, nullptr));
}

TEST(ProjectModel, AnotherAuditVersionsStatesAreMergedIn) {
  QTemporaryDir dir;
  TProjectRec project(QString(), false);
  project.FWorkName = dir.path() + QChar('/');
  QDir().mkpath(project.FWorkName + QStringLiteral("1"));
  qvjsjktest::WriteBytes(project.FWorkName + QStringLiteral("1/SysData"),
                         qvjsjktest::SysDataOf({{0, -1, 0, QString(), 1, true, true, QStringLiteral("77")},
                                                {2, 0, 2, QString(), 1, true, true, QStringLiteral("5")}}));
  TZxgcState& existing = AddState(project, 0, 0, 1);
  project.SetNeedSave(false);
  QString error;
  ASSERT_TRUE(project.LoadZxgcState(1, error)) << error.toStdString();
  EXPECT_EQ(existing.GetSysVar(QStringLiteral("费用合计")), QStringLiteral("77"));
  ASSERT_NE(project.GetZxgcState(2, 1), nullptr);
  EXPECT_EQ(project.GetZxgcState(2, 1)->GetSysVar(QStringLiteral("费用合计")), QStringLiteral("5"));
  EXPECT_FALSE(project.FNeedSave);
  EXPECT_FALSE(project.LoadZxgcState(2, error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace qvjsjk

namespace qvjsjk {
namespace {

TEST(ProjectModel, UndoAndRedoSetTheMemberTheyName) {
  TProjectRec project(QString(), false);
  project.RenewValue(1, QStringLiteral("3"), QStringLiteral("4"), true);
  project.RenewValue(2, QStringLiteral("5"), QStringLiteral("6"), false);
  EXPECT_EQ(project.FSsgcId, 4);
  EXPECT_EQ(project.FSjgcId, 5);

  TAudit audit(&project);
  audit.RenewValue(1, QStringLiteral("0"), QStringLiteral("1"), true);
  audit.RenewValue(2, QStringLiteral("旧"), QStringLiteral("新"), false);
  EXPECT_EQ(audit.FDeleteState, 1);
  EXPECT_EQ(audit.FDescription, QStringLiteral("旧"));

  TZxgcNode& node = AddNode(project, 7, 0, 2, 1);
  const struct {
    int member;
    const char* value;
  } nodeMembers[] = {{1, "3"}, {2, "新名称"}, {3, "9"}, {4, "1"}, {5, "True"}, {6, "x"}};
  for (const auto& m : nodeMembers) node.RenewValue(m.member, QString(), QString::fromUtf8(m.value), true);
  EXPECT_EQ(node.FParentId, 3);
  EXPECT_EQ(node.FCaption, QStringLiteral("新名称"));
  EXPECT_EQ(node.FSerialNumber, 9);
  EXPECT_EQ(node.FDeleteState, 1);
  EXPECT_TRUE(node.FZxgcExists);

  TZxgcState& state = AddState(project, 7, 2, 0);
  state.RenewValue(7, 85, QStringLiteral("12"), QStringLiteral("13"), true);
  state.RenewValue(8, 0, QStringLiteral("甲"), QStringLiteral("乙"), false);
  state.RenewValue(8, 49, QString(), QStringLiteral("超出"), true);  // beyond the 49 window variables
  state.RenewValue(1, 0, QString(), QStringLiteral("1"), true);
  EXPECT_EQ(state.GetSysVar(QStringLiteral("费用合计")), QStringLiteral("13"));
  EXPECT_EQ(state.GetWinVar(0), QStringLiteral("甲"));
  EXPECT_EQ(state.GetWinVarCount(), 49);
  EXPECT_EQ(state.FDeleteState, 1);

  state.SetVarsCount(3, true);
  state.SetVarsCount(51, false);
  EXPECT_EQ(state.GetSysVarCount(), 3);
  EXPECT_EQ(state.GetSysVar(QStringLiteral("分部分项定额材料费")), QStringLiteral("&"));
  EXPECT_EQ(state.GetWinVarHigh(), 50);
  EXPECT_EQ(state.GetWinVar(0), QStringLiteral("甲"));
  state.FreeVars();
  EXPECT_EQ(state.GetSysVarCount() + state.GetWinVarCount(), 0);
}

TEST(ProjectModel, ChangesAreStoredInThePricingProgramsTablesWithTheirValuesBound) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  const auto closeDb = qScopeGuard([db] { sqlite3_close(db); });
  ASSERT_EQ(sqlite3_exec(db,
                         "create table Tree(Child_Project_Id, Parent_Project_Id, Caption, Serial_Number, Project_Types);"
                         "insert into Tree values(7, 0, 'a', 1, 2), (8, 0, 'b', 2, 2);"
                         "create table Tree_State(Audit_Version, Child_Project_Id, Delete_State);"
                         "insert into Tree_State values(1, 7, 0), (0, 7, 0);"
                         "create table A_1_Config(Child_Project_Id, Item, Item_Value);"
                         "insert into A_1_Config values(7, 'XmIndex', ''), (7, 'DeIndex', '');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  TProjectRec project(QString(), false);
  TZxgcNode& node = AddNode(project, 7, 0, 2, 1);
  const QString caption = QStringLiteral("x' where 1=1 --");
  node.Update(db, 2, caption);
  node.Update(db, 1, QStringLiteral("5"));
  node.Update(db, 3, QStringLiteral("4"));
  node.Update(db, 9, QStringLiteral("1"));
  TZxgcState& state = AddState(project, 7, 2, 1);
  state.Update(db, 1, QStringLiteral("1"));
  state.Update(db, 2, QStringLiteral("3"));
  state.Update(db, 3, QStringLiteral("4"));

  QStringList rows;
  const auto collect = [](void* out, int columns, char** values, char**) {
    QStringList row;
    for (int i = 0; i < columns; ++i) row << QString::fromUtf8(values[i] ? values[i] : "");
    static_cast<QStringList*>(out)->append(row.join(QLatin1Char('|')));
    return 0;
  };
  for (const char* table : {"select Child_Project_Id, typeof(Parent_Project_Id) || Parent_Project_Id, Caption,"
                            " Serial_Number, Project_Types from Tree",
                            "select * from Tree_State", "select * from A_1_Config"})
    ASSERT_EQ(sqlite3_exec(db, table, collect, &rows, nullptr), SQLITE_OK) << table;
  EXPECT_EQ(rows, (QStringList{QStringLiteral("7|integer5|") + caption + QStringLiteral("|4|1"), "8|integer0|b|2|2", "1|7|1", "0|7|0",
                               "7|XmIndex|3", "7|DeIndex|4"}));

  // a table of another audit version that does not exist: the database's error reaches the caller
  TZxgcState& other = AddState(project, 7, 2, 2);
  EXPECT_THROW(other.Update(db, 2, QStringLiteral("1")), std::runtime_error);
}

}  // namespace
}  // namespace qvjsjk
