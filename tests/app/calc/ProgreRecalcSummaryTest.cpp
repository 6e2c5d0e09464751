// Other items, the resource summary and the unit fee summaries of a progress period.
#include "tests/app/calc/ProgreProject.h"

namespace {

using calc_test::ProgreProject;

// Each test calls one pass directly and hands it the units of the period and the marks. The pass
// leaves its results in the tables, in the variables of vars_ and in the marks, and the tests
// check all three.
class ProgreSummary : public ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    table_ = AddContract();
    AddPeriod("c1", 1);
    // The passes receive the units as a map from unit key to context. A unit without rows of its
    // own still takes part, which the checks on u2 rely on.
    for (const char* unit : {"u1", "u2"}) units_.insert(unit, UnitContext(unit));
  }
  // The condition has to single out one row, since one number is returned. It is put into the
  // statement as text, while values can be bound through params.
  double Of(const QString& table, const QString& where, const QString& column, const db::Params& params = {}) {
    return Number(QStringLiteral("Select %1 From %2 Where %3").arg(column, table, where), params);
  }

  QString table_;
  TProgreUnits units_;
  // GoogleTest builds a new fixture for every test, so the done flags and ChangedUnits start fresh
  // and show what a single pass did.
  TProgreRecalcMarks marks_;
};

// Sections are summed deepest first, so a section made after its sub-section still gets its amount.
TEST_F(ProgreSummary, OtherItemSectionsSumDeepestFirstAndSetTheirKindsVariables) {
  // A DataID grows by eight digits per level, so length tells depth. The item makes 10 percent of
  // 1000 = 100 for the sub-section, and the section adds its own item's 50 to reach 150. Summed in
  // insertion order, the section would be fine only if the sub-section came first, so depth has to
  // decide.
  PeriodRow("ProgreHTNQTXM", {{"GUIDB", "u1"}, {"ProID", 0}, {"IsType", 0}, {"DataID", "0000000100000001"},
                              {"Parent", "00000001"}});
  PeriodRow("ProgreHTNQTXM", {{"GUIDB", "u1"}, {"ProID", 0}, {"IsType", 1}, {"DataID", "00000001"}, {"Parent", "0"}});
  PeriodRow("ProgreHTNQTXM", {{"GUIDB", "u1"}, {"ProID", 1}, {"DataID", "000000010000000100000001"},
                              {"Parent", "0000000100000001"}, {"SBBLTag", 1}, {"SBBL", 10}, {"YSHTHJ", 1000}});
  PeriodRow("ProgreHTNQTXM", {{"GUIDB", "u1"}, {"ProID", 1}, {"DataID", "0000000100000002"}, {"Parent", "00000001"},
                              {"SBBLTag", 1}, {"SBBL", 50}, {"YSHTHJ", 100}});
  // A section of a kind outside 1 to 6 sets nothing and does not count.
  PeriodRow("ProgreHTNQTXM", {{"GUIDB", "u1"}, {"ProID", 0}, {"IsType", 9}, {"DataID", "00000002"}, {"Parent", "0"},
                              {"SBMoney", 5000}});

  RecalcProgreQTXM(Context("c1", 1, 1), Cond(), units_, marks_);

  EXPECT_TRUE(marks_.QTXMDone);
  EXPECT_DOUBLE_EQ(Of("ProgreHTNQTXM", "DataID = '0000000100000001'", "SBMoney"), 100);
  EXPECT_DOUBLE_EQ(Of("ProgreHTNQTXM", "DataID = '00000001'", "SBMoney"), 150);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("暂列金额", UnitContext("u1"), "SBMoney"), 150);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("其他项目合计", UnitContext("u1"), "SBMoney"), 150);
  // A unit with no other items gets the total as 0 but is not put among the changed units.
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("其他项目合计", UnitContext("u2"), "SBMoney"), 0);
  EXPECT_EQ(marks_.ChangedUnits, QSet<QString>{"u1"});
}

// A summary row takes the bill's resource rows named as it (with its model after one
// blank when it has one) of the same unit of measure; a key's share is taken once per call.
TEST_F(ProgreSummary, ResourceRowsMatchByNameModelAndUnitOnce) {
  struct Resource {
    const char* unit;
    const char* name;
    const char* measure;
    double sbl, sbMoney;
  } bill[] = {{"u1", "水泥 P.O42.5", "t", 2, 800}, {"u1", "水泥 P.O42.5", "t", 1, 400}, {"u1", "中砂", "m3", 3, 300},
              {"u1", "中砂", "t", 9, 999},        {"u2", "中砂", "m3", 5, 500}};
  for (const Resource& r : bill)
    PeriodRow(table_, {{"GUIDB", r.unit}, {"ProID", 3}, {"Name", r.name}, {"Unit", r.measure}, {"SBL", r.sbl},
                       {"SBMoney", r.sbMoney}, {"SDL", r.sbl}, {"SDHJ", r.sbMoney}});
  PeriodRow("ProgreHTNCSXM", {{"GUIDB", "u1"}, {"ProID", 3}, {"Name", "中砂"}, {"Unit", "m3"}, {"SBL", 1},
                              {"SBMoney", 100}});
  // Row A trims its model and joins it after one blank, so it matches 水泥 P.O42.5 and gets 2 + 1 =
  // 3 and 800 + 400 = 1200. D spells the same key in the name alone and C repeats B's key; both
  // come later and get 0, so no amount counts twice.
  struct Summary {
    const char* code;
    const char* unit;
    const char* name;
    const char* spec;
    const char* measure;
    int supplied;
    double sblFB, sbMoneyFB, sbMoneyCS;
  } rows[] = {{"A", "u1", "水泥", " P.O42.5 ", "t", 1, 3, 1200, 0},
              {"B", "u1", "中砂", "", "m3", 0, 3, 300, 100},
              {"C", "u1", "中砂", "", "m3", 0, 0, 0, 0},
              {"D", "u1", "水泥 P.O42.5", "", "t", 0, 0, 0, 0},
              {"E", "u2", "中砂", "", "m3", 0, 5, 500, 0}};
  for (const Summary& r : rows)
    PeriodRow("ProgreHTNGLJHZ", {{"Code", r.code}, {"GUIDB", r.unit}, {"Name", r.name}, {"GGXH", r.spec},
                                 {"Unit", r.measure}, {"IsJGCL", r.supplied}});

  // A unit without employer-supplied material still gets the variable, as 0.
  TSelfData stale = UnitContext("u2");
  // The 77 stands for a value from an earlier run. It would stay if the pass set the variable just
  // for units that have such material.
  stale.SBMoney = 77;
  vars_->SetProgreJGCLF(stale);

  RecalcProgreGLJHZ(Context("c1", 1, 1), Cond(), units_, marks_);

  for (const Summary& r : rows) {
    const db::Params code{{"c", QString(r.code)}};
    EXPECT_DOUBLE_EQ(Of("ProgreHTNGLJHZ", "Code = :c", "SBL_FB", code), r.sblFB) << r.code;
    EXPECT_DOUBLE_EQ(Of("ProgreHTNGLJHZ", "Code = :c", "SBMoney_FB", code), r.sbMoneyFB) << r.code;
    EXPECT_DOUBLE_EQ(Of("ProgreHTNGLJHZ", "Code = :c", "SBMoney_CS", code), r.sbMoneyCS) << r.code;
    EXPECT_DOUBLE_EQ(Of("ProgreHTNGLJHZ", "Code = :c", "SBMoney", code), r.sbMoneyFB + r.sbMoneyCS) << r.code;
  }
  EXPECT_TRUE(marks_.GLJHZDone);
  // Row A is the one row with IsJGCL set, so its 1200 is u1's whole amount.
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("甲供材料费", UnitContext("u1"), "SBMoney"), 1200);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("甲供材料费", UnitContext("u2"), "SBMoney"), 0);
  EXPECT_EQ(marks_.ChangedUnits, (QSet<QString>{"u1", "u2"}));
}

// The unit's fee summary goes into its FYHZ row and up the tree; deleted rows count nowhere.
TEST_F(ProgreSummary, UnitFeeSummariesRollUpTheLiveRowsOfTheFeeTree) {
  const QString sheet = Sheet("c1", 1, 1);
  TSelfData amounts = UnitContext("u1");
  // These amounts stand in for the bill pass, which is not run here; the fee row's JSGS names the
  // variable they are stored under.
  amounts.SBMoney = 300;
  amounts.SDMoney = 250;
  vars_->SetProgreFBFXGCF(amounts);
  PeriodRow("ProgreHTNFYHZ", {{"GUIDB", "u1"}, {"Label", "1001"}, {"JSGS", "分部分项清单合计"}, {"FL", 0},
                              {"UpLJMoney", 50}, {"YSMoney", 1000}, {"OrderA", 1}});
  PeriodRow("ProgreHTNFYHZ", {{"GUIDB", "u2"}, {"Label", "1001"}, {"JSGS", "分部分项清单合计"}, {"FL", 0},
                              {"SBMoney", 77}, {"OrderA", 1}});
  // "mid" must come to 250 + 40 = 290, without the 500 of the deleted "gone". "old" shares its
  // DataID with "mid", so a write that finds its row by DataID alone would overwrite the 123.
  struct Node {
    const char* key;
    const char* dataID;
    const char* parent;
    int isDel;
    double sdMoney;
  } tree[] = {{"top", "00000001", "0", 0, 0},
              {"mid", "0000000100000001", "00000001", 0, 0},
              {"u1", "000000010000000100000001", "0000000100000001", 0, 0},
              {"gone", "000000010000000100000002", "0000000100000001", -1, 500},
              {"u9", "000000010000000100000003", "0000000100000001", 0, 40},
              // A deleted row under the key of a live ancestor keeps its figures.
              {"old", "0000000100000001", "00000001", -1, 123}};
  for (const Node& n : tree)
    PeriodRow("FYHZ", {{"GUIDA", n.key}, {"GUIDB", sheet}, {"DataID", n.dataID}, {"Parent", n.parent},
                       {"IsType", 1}, {"IsDel", n.isDel}, {"SDMoney", n.sdMoney}});
  // The pass recomputes the units marked as changed. u2 stays out, and its 77 and its 9 show that
  // it was left alone.
  marks_.ChangedUnits.insert("u1");
  // The units' outputs the payment sheet splits its items by.
  Insert("ProgreFYHZToDWGC", {{"GUIDA", "u1"}, {"IsType", 0}, {"BQCZ", 0}});
  Insert("ProgreFYHZToDWGC", {{"GUIDA", "u2"}, {"IsType", 0}, {"BQCZ", 9}});

  RecalcProgreHTNFYHZ(Context("c1", 1, 1), Cond(), units_, marks_);

  EXPECT_DOUBLE_EQ(Of("ProgreHTNFYHZ", "GUIDB = 'u1'", "SDMoney"), 250);
  // Cumulative is the carried 50 plus this period's SDMoney of 250; the SBMoney of 300 has no part
  // in it.
  EXPECT_DOUBLE_EQ(Of("ProgreHTNFYHZ", "GUIDB = 'u1'", "LJMoney"), 300);
  EXPECT_DOUBLE_EQ(Of("ProgreHTNFYHZ", "GUIDB = 'u2'", "SBMoney"), 77);  // not changed, not recomputed
  EXPECT_DOUBLE_EQ(Of("FYHZ", "GUIDA = 'u1'", "SDMoney"), 250);
  EXPECT_DOUBLE_EQ(Of("FYHZ", "GUIDA = 'mid'", "SDMoney"), 290);
  EXPECT_DOUBLE_EQ(Of("FYHZ", "GUIDA = 'top'", "SDMoney"), 290);
  // u9 has no cumulative figure, so the top holds just u1's 300.
  EXPECT_DOUBLE_EQ(Of("FYHZ", "GUIDA = 'top'", "LJMoney"), 300);
  EXPECT_DOUBLE_EQ(Of("FYHZ", "GUIDA = 'old'", "SDMoney"), 123);
  EXPECT_DOUBLE_EQ(Of("FYHZ", "GUIDA = 'old'", "LJMoney"), 0);
  EXPECT_DOUBLE_EQ(Of("ProgreFYHZToDWGC", "GUIDA = 'u1'", "BQCZ"), 250);
  EXPECT_DOUBLE_EQ(Of("ProgreFYHZToDWGC", "GUIDA = 'u2'", "BQCZ"), 9);  // not recomputed
  // The variable is read under the name SBMoney, yet it holds the tree's SDMoney total: 290, where
  // the submitted amount would be 300. It is stored for the payment sheet's context, kind 5, not
  // for a unit.
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("合同内合价", Context("c1", 1, 5), "SBMoney"), 290);
  EXPECT_TRUE(marks_.FYHZDone);
}

}  // namespace
