/*
 * Drives the contract, period, tree and stage choices of the report centre against seeded tables,
 * then checks the system fields, ticks, cursor and filter they leave. The Panels fixture inserts
 * contracts, periods and notes before it builds the centre, because the combos are expected to be
 * filled without a further call. Trees adds a small hierarchy in the first unit query. The tests
 * act through free functions that change the shared centre, then read its combos and queries, the
 * field snapshot or the recorded message boxes.
 */
#include "app/reports/uReportPanels.h"
#include "app/reports/uTreePositions.h"
#include "tests/app/reports/ReportsFixture.h"

namespace {

using reportstest::ReportCentreTest;

class Panels : public ReportCentreTest {
 protected:
  void SetUp() override {
    ReportCentreTest::SetUp();
    ProjectTitle = QStringLiteral("一号楼工程");
    // The row with IsDel -1 must stay out of the combos. The other two give index 0 for htA and
    // index 1 for htB, which the tests pass to ChooseContract.
    Exec(QStringLiteral("Insert Into ContractHTA (GUIDA, Code, Name, IsDel) Values ('htA', 'A-01', '土建合同', 0), "
                        "('htB', 'B-01', '安装合同', 0), ('htX', 'X-01', '已删除', -1)"));
    // GUIDB links each row to its owner: ptA and ptB point at the contracts, p1 to p3 at ptA or
    // ptB. Contract htB therefore leads to ptB and on to p3 alone.
    Exec(QStringLiteral("Insert Into ProgreTree (GUIDA, GUIDB, Name, ProType, IsType, Period, IsDel) Values "
                        "('ptA', 'htA', '土建合同', 0, 0, 0, 0), ('ptB', 'htB', '安装合同', 0, 0, 0, 0), "
                        "('p1', 'ptA', '第1期', 2, -1, 1, 0), ('p2', 'ptA', '第2期', 2, -1, 2, 0), "
                        "('p3', 'ptB', '第1期(安装)', 2, -1, 1, 0)"));
    // Only htB has notes, tied to it by GUIDE, so the two unit fields are checked after that
    // contract is chosen.
    Exec(QStringLiteral("Insert Into ProgreGCSM (GUIDA, GUIDE, JSUnit, SGUnit) Values ('g1', 'htB', '建设甲', '施工乙')"));
    MakeCentre();
    InitSelectionPanels();
  }
  QString Field(const QString& name) {
    for (const auto& [n, v] : ReportSysFieldSnapshot())
      if (n == name) return v;
    return QStringLiteral("<none>");
  }
};

// Nothing is chosen here: the combos stand at -1, yet the period list and the contract number
// already come from htA, the first contract.
TEST_F(Panels, TheFirstContractIsAppliedWhileNoneIsShown) {
  for (const auto& combo : centre->ContractCombos) {
    EXPECT_EQ(combo.Items, (QStringList{QStringLiteral("土建合同"), QStringLiteral("安装合同")}));
    EXPECT_EQ(combo.Index, -1);
  }
  EXPECT_EQ(centre->PeriodCombo.Items, (QStringList{QStringLiteral("第1期"), QStringLiteral("第2期")}));
  EXPECT_EQ(centre->PeriodCombo.Index, -1);
  EXPECT_EQ(Field(QStringLiteral("结算工程名称")), QStringLiteral("一号楼工程"));
  EXPECT_EQ(Field(QStringLiteral("合同编号")), QStringLiteral("A-01"));
}

TEST_F(Panels, SystemFieldsAfterEachChoice) {
  // Pages count from 1 and combo rows from 0, so this is htB on page 1. A new contract refills the
  // periods and leaves none chosen until ChoosePeriod.
  ChooseContract(1, 1);
  EXPECT_EQ(centre->PeriodCombo.Items, QStringList{QStringLiteral("第1期(安装)")});
  EXPECT_EQ(centre->PeriodCombo.Index, -1);
  ChoosePeriod(0);
  EXPECT_EQ(Field(QStringLiteral("合同编号")), QStringLiteral("B-01"));
  EXPECT_EQ(Field(QStringLiteral("合同名称")), QStringLiteral("安装合同"));
  EXPECT_EQ(Field(QStringLiteral("分期名称")), QStringLiteral("第1期(安装)"));
  EXPECT_EQ(Field(QStringLiteral("分期全路径")), QStringLiteral("安装合同\\第1期(安装)"));
  EXPECT_EQ(Field(QStringLiteral("建设单位")), QStringLiteral("建设甲")) << "copied from the contract's notes";
  EXPECT_EQ(Field(QStringLiteral("施工单位")), QStringLiteral("施工乙"));
  // The measurement page's entries.
  ChooseContract(3, 0);
  EXPECT_EQ(Field(QStringLiteral("合同名称")), QStringLiteral("土建合同"));
  // No class is chosen in this test, and the path is then a single backslash.
  EXPECT_EQ(Field(QStringLiteral("工程量管理明细分类全路径")), QStringLiteral("\\"));
  // A page change drops what the page before wrote: page 4 keeps what the database holds.
  WriteReportPageInfo(4);
  EXPECT_EQ(Field(QStringLiteral("合同编号")), QString());
  EXPECT_EQ(Field(QStringLiteral("结算工程名称")), QStringLiteral("一号楼工程"));
  // Page 1 comes back with its own contract, htB, although page 3 was set to htA in between: each
  // of the two pages keeps its choice.
  WriteReportPageInfo(1);
  EXPECT_EQ(Field(QStringLiteral("合同编号")), QStringLiteral("B-01"));
  EXPECT_EQ(Db().ScalarValue(QStringLiteral("Select Value From RptSysField Where Name='合同编号'")).toString(), QString())
      << "nothing is written back";
}

// One system field set by its name, in memory; a name without a row is ignored, and the query
// is not left on a filter.
TEST_F(Panels, SetSysFieldValueByName) {
  // Counted before both calls, so a row added for the unknown name would show in the size as well
  // as in the lookup.
  const size_t count = ReportSysFieldSnapshot().size();
  SetSysFieldValue(QStringLiteral("合同名称"), QStringLiteral("改过的合同"));
  SetSysFieldValue(QStringLiteral("没有这个字段"), QStringLiteral("x"));
  EXPECT_EQ(Field(QStringLiteral("合同名称")), QStringLiteral("改过的合同"));
  EXPECT_EQ(Field(QStringLiteral("没有这个字段")), QStringLiteral("<none>"));
  EXPECT_EQ(ReportSysFieldSnapshot().size(), count);
  EXPECT_FALSE(centre->SysFields->Filtered());
  EXPECT_EQ(Db().ScalarValue(QStringLiteral("Select Value From RptSysField Where Name='合同名称'")).toString(), QString());
}

TEST_F(Panels, RefreshKeepsTheChoicesAndReadsTheContractsAgain) {
  ChooseContract(1, 1);
  ChoosePeriod(0);
  ChooseContract(2, 0);
  // Inserted after the combos were filled, so a count of 3 below shows that the refresh read the
  // table again.
  Exec(QStringLiteral("Insert Into ContractHTA (GUIDA, Code, Name, IsDel) Values ('htC', 'C-01', '景观合同', 0)"));
  RefreshReportSelections();
  // Three different states have to survive the refresh: row 1 with period 0 on page 1, row 0 on
  // page 2, and no choice on page 3.
  EXPECT_EQ(centre->ContractCombos[0].Index, 1);
  EXPECT_EQ(centre->PeriodCombo.Index, 0);
  EXPECT_EQ(centre->ContractCombos[1].Index, 0);
  EXPECT_EQ(centre->ContractCombos[2].Index, -1);
  EXPECT_EQ(centre->ContractCombos[0].Items.size(), 3);
}

class Trees : public Panels {
 protected:
  // A reference, since the routines under test work through this query's own cursor, filter and
  // IsSel values.
  db::Query& Units() { return centre->UnitTree[0]; }
  void SetUp() override {
    Panels::SetUp();
    // DataID grows by eight digits a level and Parent repeats the DataID above: u1 holds u2, and
    // u2 holds the leaves u3 and u4 at level 3. If the query fails to open, the fatal failure in
    // SetUp keeps the test body from running.
    ASSERT_TRUE(OpenProjectQuery(&Units(), QStringLiteral(
        "Select 0 As IsSel, 'u1' As GUIDA, '00000001' As DataID, '00000000' As Parent, 1 As Level, 1 As SonCount, '项目' As Name "
        "Union All Select 0, 'u2', '0000000100000001', '00000001', 2, 2, '单项' "
        "Union All Select 0, 'u3', '000000010000000100000001', '0000000100000001', 3, 0, '单位甲' "
        "Union All Select 0, 'u4', '000000010000000100000002', '0000000100000001', 3, 0, '单位乙'")));
  }
  // Reads the tick by row number and leaves the cursor where it is, so the checks that the focus
  // stays remain valid after it.
  int Sel(const char* guid) {
    const int row = Units().FindRow(QStringLiteral("GUIDA"), QString::fromLatin1(guid));
    return Units().RowValue(row, Units().FieldIndex(QStringLiteral("IsSel"))).toInt();
  }
};

TEST_F(Trees, ChecksSpreadDownAndUp) {
  // Ticking the leaf u3 ticks its ancestors u2 and u1 as well, while its sibling u4 stays at 0. A
  // ticked parent may thus have unticked children.
  Units().Locate(QStringLiteral("GUIDA"), QStringLiteral("u3"));
  ToggleTreeCheck(Units());
  EXPECT_EQ(Sel("u3"), 1);
  EXPECT_EQ(Sel("u2"), 1);
  EXPECT_EQ(Sel("u1"), 1);
  EXPECT_EQ(Sel("u4"), 0);
  EXPECT_EQ(Units().FieldByName(QStringLiteral("GUIDA")).AsString(), QStringLiteral("u3")) << "the focus stays";
  // u2 is already ticked through u3, so this toggle clears the branch, and u1, left without a
  // ticked child, falls back to 0.
  Units().Locate(QStringLiteral("GUIDA"), QStringLiteral("u2"));
  ToggleTreeCheck(Units());
  EXPECT_EQ(Sel("u3"), 0);
  EXPECT_EQ(Sel("u1"), 0);
  Units().Locate(QStringLiteral("GUIDA"), QStringLiteral("u1"));
  ToggleTreeCheck(Units());
  EXPECT_EQ(Sel("u4"), 1);
  // Ticked rows of a level, and a ticked leaf.
  EXPECT_TRUE(HasCheckedAtLevel(Units(), 3, true));
  // The filter is taken off after these calls so that it cannot narrow the next search or hide the
  // row that Locate looks for.
  Units().SetFiltered(false);
  EXPECT_TRUE(HasCheckedLeaf(Units(), true));
  Units().SetFiltered(false);
  // For the current report the tree is moved to a row of the level.
  Units().Locate(QStringLiteral("GUIDA"), QStringLiteral("u2"));
  EXPECT_TRUE(HasCheckedAtLevel(Units(), 3, false));
  EXPECT_EQ(Units().FieldByName(QStringLiteral("GUIDA")).AsString(), QStringLiteral("u3"));
  Units().SetFiltered(false);
  Units().Locate(QStringLiteral("GUIDA"), QStringLiteral("u1"));
  // From u1 the answer is the first level 3 row below, u3. Unlike the call before, this one has to
  // put the cursor back.
  EXPECT_EQ(FocusedUnitProjectGuid(Units()), QStringLiteral("u3"));
  EXPECT_EQ(Units().FieldByName(QStringLiteral("GUIDA")).AsString(), QStringLiteral("u1")) << "the focus stays";
}

TEST_F(Trees, TwelveStagesAtMost) {
  db::Query& stages = centre->StageList;
  // Counts x from 1 to 14 and so gives g1 to g14, leaving rows beyond the limit to be refused.
  ASSERT_TRUE(OpenProjectQuery(&stages, QStringLiteral(
      "With Recursive n(x) As (Select 1 Union All Select x + 1 From n Where x < 14) "
      "Select 0 As IsSel, 'g' || x As GUIDA, '' As GUIDB, '阶段' || x As Name From n")));
  for (stages.First(); !stages.Eof(); stages.Next()) {
    // RecNo counts from 1: g1 to g12 are ticked and the loop stops at g13, with the limit reached
    // but not passed.
    if (stages.RecNo() > 12) break;
    ToggleStageCheck(stages);
  }
  EXPECT_TRUE(boxes.shown.isEmpty());
  stages.Locate(QStringLiteral("GUIDA"), QStringLiteral("g13"));
  ToggleStageCheck(stages);
  EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("4:最多只能选择12个阶段！")});
  EXPECT_EQ(stages.FieldByName(QStringLiteral("IsSel")).AsInteger(), 0);
  // Unticking g2 brings the count down to eleven, which makes room for g13 without a second
  // message.
  stages.Locate(QStringLiteral("GUIDA"), QStringLiteral("g2"));
  ToggleStageCheck(stages);
  stages.Locate(QStringLiteral("GUIDA"), QStringLiteral("g13"));
  ToggleStageCheck(stages);
  EXPECT_EQ(stages.FieldByName(QStringLiteral("IsSel")).AsInteger(), 1) << "one unchecked, another may be checked";
  EXPECT_EQ(boxes.shown.size(), 1);
}

}  // namespace

namespace {

TEST_F(Trees, PositionsAndNamesOfTheTree) {
  db::Query& t = Units();
  // Drops both the filter and its text before locating, as a filter left by an earlier routine
  // could hide the wanted row.
  const auto at = [&t](const char* guid) {
    t.SetFiltered(false);
    t.SetFilter(QString());
    t.Locate(QStringLiteral("GUIDA"), QString::fromLatin1(guid));
  };
  at("u1");
  EXPECT_EQ(SingleProjectName(t), QStringLiteral("单项"));
  EXPECT_EQ(UnitProjectName(t), QStringLiteral("单位甲"));
  // The second argument sets where the path ends: from u1, 0 stops at level 2 and 1 goes on to the
  // first level 3 row.
  EXPECT_EQ(UnitProjectPath(t, 0), QStringLiteral("项目\\单项"));
  EXPECT_EQ(UnitProjectPath(t, 1), QStringLiteral("项目\\单项\\单位甲"));
  EXPECT_EQ(FirstLeafName(t), QStringLiteral("单位甲"));
  EXPECT_EQ(FirstLeafNamePath(t), QStringLiteral("项目\\单项\\单位甲"));
  EXPECT_EQ(TreeNodeNamePath(t), QStringLiteral("项目"));
  EXPECT_EQ(t.FieldByName(QStringLiteral("GUIDA")).AsString(), QStringLiteral("u1")) << "restored";
  EXPECT_FALSE(t.Filtered());
  at("u4");
  // On a level 3 row the row itself counts, not the first one under its parent, which would be u3.
  EXPECT_EQ(UnitProjectName(t), QStringLiteral("单位乙"));
  EXPECT_EQ(NamePathByDataID(t, QStringLiteral("000000010000000100000002")), QStringLiteral("项目\\单项\\单位乙"));
  // The positioning routines leave their filter.
  at("u4");
  // Level 2 lies above u4, so the move goes up to its parent. From u1, level 3 lies below and the
  // move goes down to u3.
  PositionAtLevel(t, 2);
  EXPECT_EQ(t.FieldByName(QStringLiteral("GUIDA")).AsString(), QStringLiteral("u2"));
  EXPECT_TRUE(t.Filtered());
  at("u1");
  PositionAtLevel(t, 3);
  EXPECT_EQ(t.FieldByName(QStringLiteral("GUIDA")).AsString(), QStringLiteral("u3"));
  at("u2");
  FirstLevel3Below(t);
  EXPECT_EQ(t.FieldByName(QStringLiteral("GUIDA")).AsString(), QStringLiteral("u3"));
  // The filter holds the DataID of u2, which leaves u3 and u4 in view; the leading blank is part
  // of the compared text.
  EXPECT_EQ(t.Filter(), QStringLiteral(" Parent='0000000100000001'"));
  at("u1");
  // Goes down two levels from u1, by way of u2, and ends on u3 rather than its later sibling u4.
  DescendToFirstLeaf(t);
  EXPECT_EQ(t.FieldByName(QStringLiteral("GUIDA")).AsString(), QStringLiteral("u3"));
}

}  // namespace
