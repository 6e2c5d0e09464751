// The project model: variables by name and index, need-save marking, audit counts, the tree
// order and the hidden tree's insertion requests.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qvjsjk
