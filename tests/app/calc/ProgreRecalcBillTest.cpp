// The sub-item and measure bills of a progress period recalculated from the project database.
#include "tests/app/calc/ProgreProject.h"

namespace {

using calc_test::ProgreProject;

// Checks how declared and approved quantities of a period turn into money on sub-item and measure
// bills, and how those figures spread through the tree. Items are calculated first from their
// ratio or quantity, the rows below them are prorated against the item, and sections and unit
// variables then sum the items. The tests insert rows through the two small helpers, run one
// recalculation with an action number, and read back the rows, the variables and the marks that
// report what was done. Stale figures such as 999 are planted where a total has to be replaced or
// deliberately left alone.
class ProgreBill : public ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    table_ = AddContract();
    AddPeriod("c1", 1);
  }
  void Bill(calc_test::TColumns columns) { PeriodRow(table_, columns); }
  void Measure(calc_test::TColumns columns) { PeriodRow("ProgreHTNCSXM", columns); }
  // The lookup uses DataID alone, so it suits only tests where that id occurs once in the table.
  // Tests that repeat ids across units or measure types write their own query. A column that was
  // never set reads as 0.
  double Of(const QString& table, const QString& dataID, const QString& column) {
    return Number(QStringLiteral("Select %1 From %2 Where DataID = :d").arg(column, table), {{"d", dataID}});
  }
  QString Stamp(const QString& table, const QString& dataID) {
    return Scalar(QStringLiteral("Select UpdateA From %1 Where DataID = :d").arg(table), {{"d", dataID}}).toString();
  }

  QString table_;
  // Filled by the recalculation, which reports here whether it ran and which units changed.
  // GoogleTest builds a new fixture for each test, so the marks start fresh.
  TProgreRecalcMarks marks_;
};

// A DataID grows by eight characters per level and starts with the id of its parent. So kItem1
// lies below kSub, while kItem2 is a sibling of kSub directly below kTop.
const QString kTop = "00000001";
const QString kSub = "0000000100000001";
const QString kItem1 = "000000010000000100000001";
const QString kItem2 = "0000000100000002";

TEST_F(ProgreBill, ItemsRowsBelowSectionsAndUnitTotalsFollowTheTags) {
  // The planted 999 must be replaced by the sum of the items.
  Bill({{"GUIDB", "u1"}, {"ProID", 0}, {"Level", 1}, {"DataID", kTop}, {"Parent", "0"}, {"SBMoney", 999}});
  Bill({{"GUIDB", "u1"}, {"ProID", 0}, {"Level", 2}, {"DataID", kSub}, {"Parent", kTop}});
  // With SBBLTag 1 the ratio leads: 50 percent of 10 gives quantity 5, money 100 and labour 15.
  // Approved 4 gives 40 percent and 80; with the earlier 2 and 40 the cumulative figures are 6 and
  // 120, which leaves 200 - 120 = 80. Approved minus declared money is 80 - 100 = -20.
  Bill({{"GUIDB", "u1"}, {"ProID", 1}, {"DataID", kItem1}, {"Parent", kSub}, {"YSHTGCL", 10}, {"YSHTDJ", 20},
        {"YSHTHJ", 200}, {"DERGF", 3}, {"DERGFHJ", 30}, {"SBBLTag", 1}, {"SBBL", 50}, {"SDL", 4}, {"UpLJL", 2},
        {"UpLJMoney", 40}});
  // Without the tag the quantity leads: 2 of 5 gives a ratio of 40 and money of 20.
  Bill({{"GUIDB", "u1"}, {"ProID", 1}, {"DataID", kItem2}, {"Parent", kTop}, {"YSHTGCL", 5}, {"YSHTDJ", 10},
        {"YSHTHJ", 50}, {"SBL", 2}});
  // A quota line and its resource line: the resource prorates against the item two levels up.
  Bill({{"GUIDB", "u1"}, {"ProID", 2}, {"DataID", kItem1 + "00000001"}, {"Parent", kItem1}, {"YSHTGCL", 20},
        {"YSHTDJ", 5}, {"YSHTHJ", 100}, {"SBLock", 0}});
  // Prorated from the item, the approved quantity is 30 * 4 / 10 = 12; the quota line above gets
  // 20 * 4 / 10 = 8 in the same way.
  Bill({{"GUIDB", "u1"}, {"ProID", 3}, {"DataID", kItem1 + "0000000100000001"}, {"Parent", kItem1 + "00000001"},
        {"YSHTGCL", 30}, {"YSHTDJ", 1}, {"YSHTHJ", 30}});
  // An item without contract quantity gives the rows below it no quantities.
  const QString kItem3 = "0000000100000003";
  // The item still counts with its own quantities, 2 * 10 = 20 declared and 3 * 10 = 30 approved,
  // which takes the top row to 140 and 150. Only the rows below it are zeroed, as a proration
  // would divide by its contract quantity of 0.
  Bill({{"GUIDB", "u1"}, {"ProID", 1}, {"DataID", kItem3}, {"Parent", kTop}, {"YSHTGCL", 0}, {"YSHTDJ", 10},
        {"SBL", 2}, {"SDL", 3}});
  Bill({{"GUIDB", "u1"}, {"ProID", 2}, {"DataID", kItem3 + "00000001"}, {"Parent", kItem3}, {"YSHTGCL", 6},
        {"YSHTDJ", 5}, {"YSHTHJ", 30}, {"SBL", 7}, {"SDL", 7}});
  // A section of another unit without items keeps its figures and still counts in its parent,
  // and that unit's bill total is left as it was.
  Bill({{"GUIDB", "u2"}, {"ProID", 0}, {"Level", 1}, {"DataID", kTop}, {"Parent", "0"}});
  Bill({{"GUIDB", "u2"}, {"ProID", 0}, {"Level", 2}, {"DataID", kSub}, {"Parent", kTop}, {"SBMoney", 70}});
  // The value 55 differs from the section's 70 on purpose, so overwriting the variable with the
  // recalculated sum would show.
  TSelfData before = UnitContext("u2");
  before.SBMoney = 55;
  vars_->SetProgreFBFXGCF(before);

  RecalcProgreFBFX(Context("c1", 1, 1), Cond(), 1, marks_);

  struct Expect {
    QString dataID;
    const char* column;
    double value;
  } expected[] = {
      {kItem1, "SBL", 5},      {kItem1, "SBMoney", 100},       {kItem1, "SB_DERGFMoney", 15},
      {kItem1, "SDBL", 40},    {kItem1, "SDHJ", 80},           {kItem1, "LJMoney", 120},
      {kItem1, "LJL", 6},      {kItem1, "SYMoney", 80},        {kItem1, "SHCEHJC", -20},
      {kItem2, "SBMoney", 20}, {kItem2, "SBBL", 40},           {kItem1 + "00000001", "SBL", 10},
      {kItem1 + "00000001", "SDL", 8}, {kItem1 + "00000001", "SDHJ", 40},
      {kItem1 + "00000001", "SBBL", 50}, {kItem1 + "00000001", "SBLock", 1},
      {kItem1 + "0000000100000001", "SDL", 12}, {kItem1 + "0000000100000001", "SDHJ", 12},
      {kSub, "SBMoney", 100},  {kSub, "SDHJ", 80},             {kTop, "SBMoney", 140},
      {kTop, "LJMoney", 150},  {kItem3 + "00000001", "SBL", 0}, {kItem3 + "00000001", "SDL", 0},
      {kItem3 + "00000001", "SBMoney", 0}, {kItem3 + "00000001", "SDHJ", 0},
  };
  // The unit is part of the condition because u2 has rows with the same ids as kTop and kSub.
  for (const Expect& e : expected)
    EXPECT_DOUBLE_EQ(Number(QStringLiteral("Select %1 From %2 Where DataID = :d and GUIDB = 'u1'").arg(e.column, table_),
                            {{"d", e.dataID}}),
                     e.value)
        << e.dataID.toStdString() << " " << e.column;
  EXPECT_DOUBLE_EQ(Number("Select SBMoney From " + table_ + " Where GUIDB = 'u2' and DataID = :d", {{"d", kTop}}), 70);
  EXPECT_TRUE(marks_.FBFXDone);
  // The top row of u2 was summed again, yet u2 is not reported as changed because it has no items.
  EXPECT_EQ(marks_.ChangedUnits, QSet<QString>{"u1"});
  // Action 1 locks the rows below items, not the items themselves.
  EXPECT_EQ(Number("Select SBLock From " + table_ + " Where DataID = :d", {{"d", kItem1}}), 0);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("分部分项清单合计", UnitContext("u1"), "SBMoney"), 140);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("分部分项清单合计", UnitContext("u2"), "SBMoney"), 55);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("定额人工费", UnitContext("u1"), "SBMoney"), 15);
}

// With no item in the period the recalculation stops before the sections, so the 999 stays and the
// done mark is not set.
TEST_F(ProgreBill, ThePeriodWithoutItemsIsLeftAlone) {
  Bill({{"GUIDB", "u1"}, {"ProID", 0}, {"Level", 1}, {"DataID", kTop}, {"Parent", "0"}, {"SBMoney", 999}});
  RecalcProgreFBFX(Context("c1", 1, 1), Cond(), 0, marks_);
  EXPECT_FALSE(marks_.FBFXDone);
  EXPECT_DOUBLE_EQ(Of(table_, kTop, "SBMoney"), 999);
}

// Quantities from measurement recalculate only the items the operation stamped, and the rows
// below them; sections still sum every item of the period.
TEST_F(ProgreBill, TouchedModeRecalculatesOnlyStampedItems) {
  const QString stamp = "20260301120000000";
  Bill({{"GUIDB", "u1"}, {"ProID", 0}, {"Level", 1}, {"DataID", kTop}, {"Parent", "0"}});
  // This stamp sorts just after the one of the operation, so the item counts as touched. SBBLTag
  // is set but no ratio is given: in this mode the quantity 4 leads and the tag is cleared.
  Bill({{"GUIDB", "u1"}, {"ProID", 1}, {"DataID", kItem2}, {"Parent", kTop}, {"YSHTGCL", 10}, {"YSHTDJ", 10},
        {"YSHTHJ", 100}, {"SBL", 4}, {"SBBLTag", 1}, {"UpdateA", "20260301120000001"}});
  // This stamp sorts just before the one of the operation. The money of 7 does not fit 3 * 10 =
  // 30, so any recalculation of the item would be noticed.
  Bill({{"GUIDB", "u1"}, {"ProID", 1}, {"DataID", "0000000100000003"}, {"Parent", kTop}, {"YSHTGCL", 10},
        {"YSHTDJ", 10}, {"YSHTHJ", 100}, {"SBL", 3}, {"SBMoney", 7}, {"UpdateA", "20260301115959999"}});
  Bill({{"GUIDB", "u1"}, {"ProID", 2}, {"DataID", kItem2 + "00000001"}, {"Parent", kItem2}, {"YSHTGCL", 20},
        {"YSHTDJ", 1}, {"YSHTHJ", 20}});
  // The row follows its untouched parent: it keeps quantity 1, where proration would give 20 * 3 /
  // 10 = 6, and keeps its old stamp.
  Bill({{"GUIDB", "u1"}, {"ProID", 2}, {"DataID", "000000010000000300000001"}, {"Parent", "0000000100000003"},
        {"YSHTGCL", 20}, {"YSHTDJ", 1}, {"SBL", 1}, {"UpdateA", "old"}});

  RecalcProgreFBFX(Context("c1", 1, 1), Cond(modGCLEnd, stamp), 4, marks_);

  EXPECT_DOUBLE_EQ(Of(table_, kItem2, "SBMoney"), 40);
  EXPECT_DOUBLE_EQ(Of(table_, kItem2, "SDL"), 4);  // the declared quantity fills an approved 0
  EXPECT_DOUBLE_EQ(Of(table_, kItem2, "SBBLTag"), 0);
  EXPECT_DOUBLE_EQ(Of(table_, "0000000100000003", "SBMoney"), 7);
  // 20 * 4 / 10; the row had no stamp of its own and is reached through its touched item.
  EXPECT_DOUBLE_EQ(Of(table_, kItem2 + "00000001", "SBL"), 8);
  EXPECT_EQ(Stamp(table_, kItem2 + "00000001"), stamp);
  EXPECT_EQ(Stamp(table_, "000000010000000300000001"), "old");
  EXPECT_DOUBLE_EQ(Of(table_, "000000010000000300000001", "SBL"), 1);
  // 40 from the touched item plus the stored 7 of the other one.
  EXPECT_DOUBLE_EQ(Of(table_, kTop, "SBMoney"), 47);
}

TEST_F(ProgreBill, TheLockActionTouchesOnlyTheRowsBelowItems) {
  // The cases run in this order on the same rows, so each one starts from the locks the previous
  // one left. Action 4, for instance, has to release the SBLock that action 2 left set.
  struct Case {
    int action;
    int sbLock, sdLock;
  } cases[] = {{1, 1, 0}, {2, 1, 1}, {4, 0, 1}, {3, 0, 1}};
  Bill({{"GUIDB", "u1"}, {"ProID", 1}, {"DataID", kItem2}, {"Parent", kTop}, {"YSHTGCL", 1}, {"SBLock", 0},
        {"SDLock", 0}});
  Bill({{"GUIDB", "u1"}, {"ProID", 2}, {"DataID", kItem2 + "00000001"}, {"Parent", kItem2}, {"SBLock", 0},
        {"SDLock", 0}});
  for (const Case& c : cases) {
    RecalcProgreFBFX(Context("c1", 1, 1), Cond(), c.action, marks_);
    EXPECT_EQ(Of(table_, kItem2 + "00000001", "SBLock"), c.sbLock) << c.action;
    EXPECT_EQ(Of(table_, kItem2 + "00000001", "SDLock"), c.sdLock) << c.action;
    // Locks are 0 or 1, so a sum of 0 means that neither is set on the item.
    EXPECT_EQ(Of(table_, kItem2, "SBLock") + Of(table_, kItem2, "SDLock"), 0) << c.action;
  }
}

// Rows of ids that the project file chose: a contract key with a quote is bound, not spliced.
TEST_F(ProgreBill, KeysWithQuotesAreBoundNotSpliced) {
  Bill({{"GUIDB", "u1"}, {"ProID", 1}, {"DataID", kItem2}, {"Parent", kTop}, {"YSHTGCL", 10}, {"YSHTDJ", 10},
        {"SBL", 1}});
  TSelfData context = Context("c1", 1, 1);
  // Bound as a value, this key equals no contract. Spliced into the statement, its quote would end
  // the literal and the condition would hold for every row.
  context.HTGUID = "x' or '1'='1";
  RecalcProgreFBFX(context, Cond(), 0, marks_);
  EXPECT_FALSE(marks_.FBFXDone);
  // If the row had been matched, its money would be 1 * 10 = 10.
  EXPECT_DOUBLE_EQ(Of(table_, kItem2, "SBMoney"), 0);
}

// ---- measures ----

const QString kMeasureSection = "00000002";

TEST_F(ProgreBill, TotalPriceMeasuresArePricedWithoutAnyUnitPriceMeasure) {
  Measure({{"GUIDB", "u1"}, {"ProID", 0}, {"IsType", 0}, {"Level", 1}, {"DataID", kMeasureSection}, {"Parent", "0"}});
  // The contract quantity is 0, so the ratio applies to the amounts: 37.5 percent of 8000 is 3000,
  // and of 1200 is 450, which replaces the planted 99.
  Measure({{"GUIDB", "u1"}, {"ProID", 1}, {"IsType", 0}, {"DataID", kMeasureSection + "00000001"},
           {"Parent", kMeasureSection}, {"Name", "夜间施工增加费"}, {"SBBLTag", 1}, {"SBBL", 37.5}, {"YSHTGCL", 0},
           {"YSHTHJ", 8000}, {"DERGFHJ", 1200}, {"SB_DERGFMoney", 99}});
  RecalcProgreCSXM(Context("c1", 1, 1), Cond(), 0, marks_);
  EXPECT_TRUE(marks_.CSXMDone);
  EXPECT_DOUBLE_EQ(Of("ProgreHTNCSXM", kMeasureSection + "00000001", "SBMoney"), 3000);
  EXPECT_DOUBLE_EQ(Of("ProgreHTNCSXM", kMeasureSection + "00000001", "SB_DERGFMoney"), 450);
  EXPECT_DOUBLE_EQ(Of("ProgreHTNCSXM", kMeasureSection, "SBMoney"), 3000);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("总价措施费合计", UnitContext("u1"), "SBMoney"), 3000);
}

// The safety fee is the sum of the rows below measures of its fee class; a measure whose name has
// the words further in is the safety fee too, and counts in its section.
TEST_F(ProgreBill, TheSafetyFeeSumsItsConstituentsWhereverItsNameHasTheWords) {
  // The constituents point to these source rows through GUIDC, and the fee class in FYLB decides
  // whether they count: those of src1 do, those of src2 do not.
  Exec("Insert Into CJZDWZJCSXM (GUIDA, FYLB, IsDel) Values ('src1', '0102;200201', 0), ('src2', '100', 0)");
  struct Unit {
    const char* unit;
    const char* name;
  } units[] = {{"u1", "安全文明施工费"}, {"u2", "其中：安全文明施工费"}};
  for (const Unit& u : units) {
    const QString fee = kMeasureSection + "00000001";
    Measure({{"GUIDB", u.unit}, {"ProID", 0}, {"IsType", 0}, {"Level", 1}, {"DataID", kMeasureSection},
             {"Parent", "0"}});
    // The measure's own 50 percent of 1000 would be 500; the sum of its constituents, 70, takes
    // its place.
    Measure({{"GUIDB", u.unit}, {"ProID", 1}, {"IsType", 0}, {"DataID", fee}, {"Parent", kMeasureSection},
             {"Name", u.name}, {"SBBLTag", 1}, {"SBBL", 50}, {"YSHTHJ", 1000}});
    Measure({{"GUIDB", u.unit}, {"ProID", 2}, {"IsType", 0}, {"DataID", fee + "00000001"}, {"Parent", fee},
             {"GUIDC", "src1"}, {"SBBLTag", 1}, {"SBBL", 10}, {"YSHTHJ", 500}});
    Measure({{"GUIDB", u.unit}, {"ProID", 2}, {"IsType", 0}, {"DataID", fee + "00000002"}, {"Parent", fee},
             {"GUIDC", "src1"}, {"SBBLTag", 1}, {"SBBL", 20}, {"YSHTHJ", 100}});
    Measure({{"GUIDB", u.unit}, {"ProID", 2}, {"IsType", 0}, {"DataID", fee + "00000003"}, {"Parent", fee},
             {"GUIDC", "src2"}, {"YSHTHJ", 300}});
  }
  RecalcProgreCSXM(Context("c1", 1, 1), Cond(), 0, marks_);
  for (const Unit& u : units) {
    // Both units use the same ids, so the unit has to be part of the key.
    const db::Params where{{"u", QString(u.unit)}, {"d", kMeasureSection + "00000001"}};
    // Constituents keep their own ratios (50 of 500, 20 of 100); the third row follows the fee.
    EXPECT_DOUBLE_EQ(Number("Select SBMoney From ProgreHTNCSXM Where GUIDB = :u and DataID = :d", where), 70) << u.name;
    EXPECT_DOUBLE_EQ(Number("Select SBMoney From ProgreHTNCSXM Where GUIDB = :u and DataID = :s",
                            {{"u", QString(u.unit)}, {"s", kMeasureSection}}),
                     70)
        << u.name;
    EXPECT_DOUBLE_EQ(vars_->GetVarValue("安全文明施工费", UnitContext(u.unit), "SBMoney"), 70) << u.name;
  }
}

// The root row of a unit's measures (ProID -1) sums its divisions, which sum their measures.
TEST_F(ProgreBill, TheMeasureRootRowGetsItsDivisionsTotals) {
  const QString root = "00000003";
  // Both measure types share the root id, each with its own root row, and their divisions end in 1
  // and 2.
  for (int isType : {0, 1}) {
    const QString division = root + QStringLiteral("0000000%1").arg(isType + 1);
    Measure({{"GUIDB", "u1"}, {"ProID", 0}, {"IsType", isType}, {"Level", 2}, {"DataID", division}, {"Parent", root},
             {"SBMoney", 7}});
    // Either type comes to 50: half of the amount of 100 for type 0, and half of the quantity of 2
    // at price 50 for type 1.
    Measure({{"GUIDB", "u1"}, {"ProID", 1}, {"IsType", isType}, {"DataID", division + "00000001"},
             {"Parent", division}, {"Name", "措施"}, {"SBBLTag", 1}, {"SBBL", 50}, {"YSHTGCL", 2}, {"YSHTDJ", 50},
             {"YSHTHJ", 100}, {"SBL", 1}});
    Measure({{"GUIDB", "u1"}, {"ProID", -1}, {"IsType", isType}, {"Level", 1}, {"DataID", root}, {"Parent", "0"},
             {"SBMoney", 999}});
  }
  RecalcProgreCSXM(Context("c1", 1, 1), Cond(), 0, marks_);
  for (int isType : {0, 1}) {
    const db::Params at{{"t", isType}};
    EXPECT_DOUBLE_EQ(Number("Select SBMoney From ProgreHTNCSXM Where IsType = :t and ProID = 0", at), 50) << isType;
    // A root row sums only the divisions of its own type; mixing the two would give 100.
    EXPECT_DOUBLE_EQ(Number("Select SBMoney From ProgreHTNCSXM Where IsType = :t and ProID = -1", at), 50) << isType;
  }
}

TEST_F(ProgreBill, TheMeasureLockActionReachesMeasuresRowsBelowAndRefreshedSections) {
  Measure({{"GUIDB", "u1"}, {"ProID", 0}, {"IsType", 1}, {"Level", 1}, {"DataID", kMeasureSection}, {"Parent", "0"}});
  // This section has no measures, so it is not refreshed and must stay unlocked.
  Measure({{"GUIDB", "u1"}, {"ProID", 0}, {"IsType", 1}, {"Level", 1}, {"DataID", "00000009"}, {"Parent", "0"}});
  Measure({{"GUIDB", "u1"}, {"ProID", 1}, {"IsType", 1}, {"DataID", kMeasureSection + "00000001"},
           {"Parent", kMeasureSection}, {"YSHTGCL", 2}, {"YSHTDJ", 50}, {"SBL", 1}});
  Measure({{"GUIDB", "u1"}, {"ProID", 2}, {"IsType", 1}, {"DataID", kMeasureSection + "0000000100000001"},
           {"Parent", kMeasureSection + "00000001"}, {"YSHTGCL", 4}, {"YSHTDJ", 5}});
  RecalcProgreCSXM(Context("c1", 1, 1), Cond(), 1, marks_);
  // Unlike the sub-item bill, where items keep their locks, action 1 here also locks the measure
  // and its section.
  for (const QString& dataID : {kMeasureSection, kMeasureSection + "00000001", kMeasureSection + "0000000100000001"})
    EXPECT_EQ(Of("ProgreHTNCSXM", dataID, "SBLock"), 1) << dataID.toStdString();
  EXPECT_EQ(Of("ProgreHTNCSXM", "00000009", "SBLock"), 0);
  // The row takes 4 * 1 / 2 = 2 units at price 5.
  EXPECT_DOUBLE_EQ(Of("ProgreHTNCSXM", kMeasureSection + "0000000100000001", "SBMoney"), 10);
  // The section sums measures only; adding the 10 of the row below would count that work twice and
  // give 60.
  EXPECT_DOUBLE_EQ(Of("ProgreHTNCSXM", kMeasureSection, "SBMoney"), 50);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("单价措施费合计", UnitContext("u1"), "SBMoney"), 50);
}

}  // namespace
