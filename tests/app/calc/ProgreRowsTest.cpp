/*
 * Feeds in-memory rows to the row formulas of progress billing and checks the figures they derive
 * from the one field that was entered. A case lists input values, the entry field and the expected
 * figures; RunCases builds a new row from it, runs the formula handed in and compares. Rounding
 * depends on the global RadixFormat, so the plain fixture installs default precision before a test
 * and puts the old one back afterwards. Later tests run a formula on a real data set, and on rows
 * whose money comes from a formula text over project variables that must be stored first.
 */
#include "FeeTestProject.h"

#include "app/calc/uCalcRow.h"
#include "app/calc/uProgreRows.h"
#include "app/tools/uDefine.h"
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using calc::MemRow;
using Values = std::vector<std::pair<QString, QVariant>>;
using Expected = std::vector<std::pair<QString, double>>;

// Bill and measure rows carry the DERGF figures and their money shares, which kOtherColumns lacks,
// so a formula that touches them needs this list.
const QStringList kBillColumns = {
    "IsType",  "YSHTGCL", "YSHTDJ",  "YSHTHJ",  "DERGF",         "DERGFHJ",       "SBL",
    "SBBL",    "SBMoney", "SDL",     "SDBL",    "SDHJ",          "UpLJL",         "UpLJMoney",
    "LJL",     "LJBL",    "LJMoney", "SYL",     "SYBL",          "SYMoney",       "SHCELC",
    "SHCEHJC", "SBBLTag", "SDBLTag", "SB_DERGFMoney", "SD_DERGFMoney", "LJ_DERGFMoney", "SY_DERGFMoney"};
// Added to kBillColumns for CalcProgreCSXMRow, which can also work from a formula text, a rate and
// a base on each side.
const QStringList kMeasureExtra = {"AFLJQ", "SB_JSGSType", "SB_JSGS", "SD_JSGS", "SB_FL",
                                   "SD_FL", "SB_DERGFHJ",  "SD_DERGFHJ"};
const QStringList kOtherColumns = {"IsType", "YSHTGCL", "YSHTDJ", "YSHTHJ", "SBL",     "SBBL",    "SBMoney",
                                   "SDL",    "SDBL",    "SDHJ",   "UpLJL",  "UpLJMoney", "LJL",   "LJBL",
                                   "LJMoney", "SYL",    "SYBL",   "SYMoney", "SHCELC", "SHCEHJC", "SBBLTag",
                                   "SDBLTag"};
const QStringList kExtraContractColumns = {"FYMoney", "SBBL",  "SBMoney", "SDBL",    "SDMoney", "UpLJMoney",
                                           "LJBL",    "LJMoney", "SYBL",  "SYMoney", "SHCEHJC"};

// A column the values leave out stays unset, and the cases rely on formulas treating that as 0:
// without YSHTGCL, a ratio of 30 yields SBL 0.
MemRow Row(const QStringList& columns, const Values& values) {
  MemRow row(columns);
  for (const auto& [field, value] : values) row.Put(field, value);
  return row;
}

// EXPECT rather than ASSERT lets one failing figure leave the others of the row still reported.
// The comparison tolerates only a few units in the last place, so an amount that was not rounded,
// such as 61.728 against 61.73, fails.
void ExpectFigures(const MemRow& row, const Expected& expected, const QString& name) {
  for (const auto& [field, value] : expected)
    EXPECT_DOUBLE_EQ(row.Float(field), value) << name.toStdString() << ": " << field.toStdString();
}

// One calculation from one entry. Figures missing from expected go unchecked, so a case names just
// those its rule is about.
struct RowCase {
  QString name;
  Values input;
  QString entry;
  Expected expected;
};

class ProgreRows : public ::testing::Test {
 protected:
  void SetUp() override {
    // RadixFormat is shared by the whole test binary; without the saved copy, later tests would
    // round with this fixture's precision.
    saved_ = RadixFormat;
    RadixFormat = TRadixFormat{};  // quantities 3 places, prices/amounts/ratios 2
  }
  void TearDown() override { RadixFormat = saved_; }

  // Each case gets its own row, so nothing derived in one leaks into the next. The Editing check
  // holds the formulas to leaving the row in edit state, with posting left to the caller.
  static void RunCases(const std::vector<RowCase>& cases, const QStringList& columns,
                       const std::function<void(MemRow&, const QString&)>& formula) {
    for (const RowCase& c : cases) {
      MemRow row = Row(columns, c.input);
      formula(row, c.entry);
      EXPECT_TRUE(row.Editing()) << c.name.toStdString();
      ExpectFigures(row, c.expected, c.name);
    }
  }

 private:
  TRadixFormat saved_;
};

TEST_F(ProgreRows, SubItemRulesFollowTheStartingField) {
  TCalcCond plain;
  TCalcCond fromMeasurement;
  fromMeasurement.IsType = modGCLEnd;
  // In the approved case 4 x 25.001 = 100.004 is stored as 100, and 100 + 0.004 is rounded to 100
  // again for the cumulative money. The remaining money is 250.01 - 100 = 150.01, and the 40 % and
  // 60 % shares of DERGFHJ 50 give 20 and 30. A contract amount of 0 must not cause a division, so
  // the money ratios fall to 0 while the remaining money still becomes 0 - 100.
  const std::vector<RowCase> cases = {
      {"ratio given: quantity back, money from the unit price",
       {{"SBBLTag", 1}, {"SBBL", 50.004}, {"YSHTGCL", 10}, {"YSHTDJ", 12.3456}, {"DERGF", 2}},
       "SBBLTag",
       {{"SBBL", 50}, {"SBL", 5}, {"SBMoney", 61.73}, {"SB_DERGFMoney", 10}}},
      {"ratio given without contract quantity gives nothing",
       {{"SBBLTag", 1}, {"SBBL", 30}, {"YSHTHJ", 9000}, {"DERGFHJ", 600}, {"YSHTDJ", 5}},
       "SBBLTag",
       {{"SBL", 0}, {"SBMoney", 0}, {"SB_DERGFMoney", 0}}},
      {"quantity given: rounded, ratio back",
       {{"SBL", 2.34567}, {"YSHTGCL", 10}, {"YSHTDJ", 100}},
       "SBBLTag",
       {{"SBL", 2.346}, {"SBBL", 23.46}, {"SBMoney", 234.6}}},
      {"approved tag refreshes cumulative, remaining and difference",
       {{"SDL", 4}, {"SBMoney", 100}, {"SBL", 3}, {"YSHTGCL", 10}, {"YSHTDJ", 25.001}, {"YSHTHJ", 250.01},
        {"DERGFHJ", 50}, {"UpLJL", 1}, {"UpLJMoney", 0.004}},
       "SDBLTag",
       {{"SDHJ", 100}, {"SDBL", 40}, {"LJL", 5}, {"LJMoney", 100}, {"LJBL", 40}, {"LJ_DERGFMoney", 20},
        {"SYL", 5}, {"SYMoney", 150.01}, {"SYBL", 60}, {"SY_DERGFMoney", 30}, {"SHCELC", 1}, {"SHCEHJC", 0}}},
      {"contract amount 0: money ratios 0",
       {{"SDL", 4}, {"YSHTGCL", 10}, {"YSHTDJ", 25}, {"DERGFHJ", 50}},
       "SDL",
       {{"SDHJ", 100}, {"SDBL", 0}, {"SD_DERGFMoney", 0}, {"LJBL", 0}, {"SYBL", 0}, {"SYMoney", -100}}},
      {"remaining may be negative",
       {{"LJL", 12}, {"LJMoney", 300}, {"YSHTGCL", 10}, {"YSHTHJ", 250}},
       "SYL",
       {{"SYL", -2}, {"SYMoney", -50}, {"SYBL", -20}}},
  };
  RunCases(cases, kBillColumns, [&](MemRow& row, const QString& entry) { CalcProgreFBFXField(plain, row, entry); });

  // Quantities taken over from measurement: the declared quantity fills an approved quantity of 0.
  MemRow filled = Row(kBillColumns, {{"SBL", 2.34567}, {"YSHTDJ", 10}, {"YSHTHJ", 100}, {"YSHTGCL", 10}});
  // The approved quantity is unset, so it takes the rounded 2.346 and not the raw 2.34567.
  // Everything behind it follows: remaining 10 - 2.346 = 7.654 and a difference of 0. The sign in
  // the expected -0.0 has no effect, as both zeros compare equal.
  CalcProgreFBFXField(fromMeasurement, filled, "SBL");
  ExpectFigures(filled, {{"SBMoney", 23.46}, {"SBBL", 23.46}, {"SDL", 2.346}, {"SDHJ", 23.46}, {"LJL", 2.346},
                         {"SYL", 7.654}, {"SHCELC", -0.0}, {"SHCEHJC", 0}}, "gcl end");
  // An approved quantity other than 0 is never overwritten by the declared one; the difference is
  // then 1 - 2 = -1.
  MemRow kept = Row(kBillColumns, {{"SBL", 2}, {"SDL", 1}, {"YSHTDJ", 10}, {"YSHTHJ", 100}});
  CalcProgreFBFXField(fromMeasurement, kept, "SBL");
  ExpectFigures(kept, {{"SDL", 1}, {"SHCELC", -1}}, "gcl end, approved kept");
  // The same entry without modGCLEnd leaves the approved side at 0, so the whole declared quantity
  // shows up as a difference of -2.
  MemRow notGclEnd = Row(kBillColumns, {{"SBL", 2}, {"YSHTDJ", 10}, {"YSHTHJ", 100}});
  CalcProgreFBFXField(plain, notGclEnd, "SBL");
  ExpectFigures(notGclEnd, {{"SDL", 0}, {"SHCELC", -2}}, "plain");
}

// Two rules set these rows apart from CalcProgreFBFXField. A ratio without contract quantity is
// applied to the contract amount, 30 % of 9000 = 2700, where the bill item gets 0. Cumulative
// money stays at 100 + 0.003 = 100.003, while the remaining money is rounded: 1000 - 100.003 =
// 899.997 becomes 900.
TEST_F(ProgreRows, UnitPriceMeasureRulesPriceRatioRowsWithoutQuantityAndKeepCumulativeMoneyUnrounded) {
  const std::vector<RowCase> cases = {
      {"ratio without contract quantity takes the contract amount",
       {{"SBBLTag", 1}, {"SBBL", 30}, {"YSHTHJ", 9000}, {"DERGFHJ", 600}, {"YSHTDJ", 5}},
       "SBBLTag",
       {{"SBL", 0}, {"SBMoney", 2700}, {"SB_DERGFMoney", 180}}},
      {"ratio with contract quantity",
       {{"SBBLTag", 1}, {"SBBL", 50}, {"YSHTGCL", 10}, {"YSHTDJ", 12.3456}, {"DERGF", 2}},
       "SBBLTag",
       {{"SBL", 5}, {"SBMoney", 61.73}, {"SB_DERGFMoney", 10}}},
      {"approved tag: cumulative money is the plain sum",
       {{"SDL", 1}, {"YSHTGCL", 10}, {"YSHTDJ", 100.004}, {"YSHTHJ", 1000}, {"UpLJMoney", 0.003}},
       "SDBLTag",
       {{"SDHJ", 100}, {"LJMoney", 100.003}, {"LJBL", 10}, {"SYMoney", 900}, {"SHCELC", 1}}},
  };
  RunCases(cases, kBillColumns, [](MemRow& row, const QString& entry) { CalcProgreCSXMField(row, entry); });
}

// A tag of 2 means the money was typed: it stays, and ratio and quantity are worked back from it.
// So 2000 of 8000 gives 25 %, and 1000.004 of 4000 gives 25 % and, with contract quantity 40, an
// approved quantity of 10.
TEST_F(ProgreRows, MeasureSheetRowsDeriveFromTheGivenFigure) {
  const QStringList columns = kBillColumns + kMeasureExtra;
  // IsType 1 marks the unit-price measure, whose quantity difference 7 - 2 = 5 is kept; with
  // IsType unset it is forced to 0 even though SDL is 7. Rounding of the cumulative money depends
  // on the entry: from SDBLTag it stays at 1500.007, from LJL the sum 100.007 becomes 100.01. The
  // LJL case has no contract amount, so its 25 % can come only from the quantities, 1 of 4.
  const std::vector<RowCase> cases = {
      {"ratio without contract quantity",
       {{"SBBLTag", 1}, {"SBBL", 37.5}, {"YSHTHJ", 8000}, {"DERGFHJ", 1200}},
       "SBBLTag",
       {{"SBL", 0}, {"SBMoney", 3000}, {"SB_DERGFMoney", 450}}},
      {"quantity given without contract quantity",
       {{"SBL", 3}, {"YSHTDJ", 10.005}, {"IsType", 1}},
       "SBBLTag",
       {{"SBBL", 0}, {"SBMoney", 30.02}}},
      {"total-price measure with typed money",
       {{"SBBLTag", 2}, {"SBMoney", 2000}, {"SBL", 5}, {"SDL", 7}, {"YSHTHJ", 8000}, {"DERGFHJ", 800}},
       "SBBLTag",
       {{"SBL", 0}, {"SBBL", 25}, {"SB_DERGFMoney", 200}, {"SHCELC", 0}, {"SHCEHJC", -2000}}},
      {"unit-price measure keeps its quantity difference",
       {{"SBL", 2}, {"SDL", 7}, {"IsType", 1}},
       "SHCELC",
       {{"SHCELC", 5}}},
      {"approved typed money runs cumulative and remaining",
       {{"SDBLTag", 2}, {"SDHJ", 1000.004}, {"UpLJMoney", 500.003}, {"YSHTHJ", 4000}, {"YSHTGCL", 40},
        {"IsType", 1}, {"UpLJL", 3}},
       "SDBLTag",
       {{"SDBL", 25}, {"SDL", 10}, {"LJL", 13}, {"LJMoney", 1500.007}, {"LJBL", 37.5}, {"SYL", 27},
        {"SYMoney", 2499.99}}},
      {"cumulative quantity entry rounds the money",
       {{"SDL", 1}, {"SDHJ", 100.004}, {"UpLJMoney", 0.003}, {"YSHTGCL", 4}},
       "LJL",
       {{"LJMoney", 100.01}, {"LJBL", 25}, {"SYL", 3}}},
      {"rate-charged row carries no cumulative or remaining quantity",
       {{"AFLJQ", 1}, {"SDL", 1}, {"UpLJL", 1}, {"YSHTGCL", 5}, {"IsType", 1}},
       "LJMoney",
       {{"LJL", 0}, {"SYL", 0}}},
      {"approved ratio",
       {{"SDBL", 40}, {"YSHTGCL", 10}, {"YSHTHJ", 500}, {"DERGFHJ", 100}, {"IsType", 1}},
       "SDBL",
       {{"SDL", 4}, {"SDHJ", 200}, {"SD_DERGFMoney", 40}, {"LJL", 4}, {"LJMoney", 200}, {"SHCELC", 4}}},
  };
  // No row here sets SB_JSGSType, so an empty context is enough; the formula rows further down
  // pass a filled one.
  const TSelfData context;
  RunCases(cases, columns, [&](MemRow& row, const QString& entry) { CalcProgreCSXMRow(row, entry, context); });
}

// With no contract quantity the kind decides. Kind 0 keeps its ratio even when the amount is 0,
// whereas kind 1 needs an amount to keep it and otherwise drops to 0. Kind 1 also clears a stale
// quantity, here the 9, and its quantity difference.
TEST_F(ProgreRows, OtherItemRowsTellKindsWithoutQuantity) {
  // The same figures are priced differently by entry. From SBL, 3 of 12 is 25 % and the money is
  // 25 % of 1000 = 250, with the unit price 99 ignored. From the tag, the quantity is multiplied
  // by the unit price: 3 x 80 = 240, and with the earlier 10 the cumulative money is 250.
  const std::vector<RowCase> cases = {
      {"kind 0 without quantity is still derived",
       {{"IsType", 0}, {"SBBL", 40}, {"YSHTHJ", 0}},
       "SBBL",
       {{"SBL", 0}, {"SBBL", 40}, {"SBMoney", 0}}},
      {"kind 1 without quantity or amount drops its ratio",
       {{"IsType", 1}, {"SBBL", 40}, {"YSHTHJ", 0}},
       "SBBL",
       {{"SBL", 0}, {"SBBL", 0}, {"SBMoney", 0}}},
      {"kind 1 without quantity keeps the ratio of its amount",
       {{"IsType", 1}, {"SBBL", 40}, {"YSHTHJ", 500}, {"SBL", 9}, {"SDL", 3}},
       "SBBL",
       {{"SBL", 0}, {"SBBL", 40}, {"SBMoney", 200}, {"SHCELC", 0}}},
      {"quantity entry takes money from the ratio",
       {{"SBL", 3}, {"YSHTGCL", 12}, {"YSHTHJ", 1000}, {"YSHTDJ", 99}},
       "SBL",
       {{"SBBL", 25}, {"SBMoney", 250}}},
      {"tag entry with a quantity prices it",
       {{"SDL", 3}, {"YSHTGCL", 12}, {"YSHTHJ", 1000}, {"YSHTDJ", 80}, {"UpLJMoney", 10}},
       "SDBLTag",
       {{"SDBL", 25}, {"SDHJ", 240}, {"LJMoney", 250}, {"LJBL", 25}, {"SYMoney", 750}}},
      {"tag entry by ratio without quantity prices the ratio",
       {{"SBBLTag", 1}, {"SBBL", 10}, {"YSHTHJ", 1000}, {"YSHTDJ", 80}},
       "SBBLTag",
       {{"SBL", 0}, {"SBMoney", 100}}},
      {"typed money",
       {{"SDBLTag", 2}, {"SDHJ", 300}, {"YSHTGCL", 10}, {"YSHTHJ", 1000}},
       "SDBLTag",
       {{"SDBL", 30}, {"SDL", 3}, {"LJL", 3}, {"SYL", 7}, {"SYBL", 70}}},
  };
  RunCases(cases, kOtherColumns, [](MemRow& row, const QString& entry) { CalcProgreQTXMRow(row, entry); });
}

// The ratio comes from whichever figure was entered. Quantity 5 of 20 gives 25 %, but money 60 of
// 200 gives 30 % although the quantity is still 5, and the cumulative ratio follows the money as
// well.
TEST_F(ProgreRows, ResourceSummaryRowsDeriveRatiosCumulativeAndRemaining) {
  const std::vector<RowCase> cases = {
      {"approved quantity",
       {{"SDL", 5}, {"SDHJ", 50}, {"SBL", 4}, {"SBMoney", 45}, {"YSHTGCL", 20}, {"YSHTHJ", 200}, {"UpLJL", 1},
        {"UpLJMoney", 10}},
       "SDL",
       {{"SDBL", 25}, {"LJL", 6}, {"LJMoney", 60}, {"LJBL", 30}, {"SYL", 14}, {"SYMoney", 140}, {"SYBL", 70},
        {"SHCELC", 1}, {"SHCEHJC", 5}}},
      {"approved money: cumulative ratio from the money",
       {{"SDL", 5}, {"SDHJ", 60}, {"YSHTGCL", 20}, {"YSHTHJ", 200}},
       "SDHJ",
       {{"SDBL", 30}, {"LJBL", 30}, {"SYMoney", 140}}},
      {"declared ratio",
       {{"SBBL", 10}, {"YSHTGCL", 20}, {"YSHTDJ", 3}, {"SDL", 5}},
       "SBBL",
       {{"SBL", 2}, {"SBMoney", 6}, {"SHCELC", 3}}},
      {"remaining from SYL equals remaining from SYMoney",
       {{"LJMoney", 60}, {"LJL", 6}, {"YSHTGCL", 20}, {"YSHTHJ", 200}},
       "SYL",
       {{"SYMoney", 140}, {"SYL", 14}, {"SYBL", 70}}},
  };
  RunCases(cases, kOtherColumns, [](MemRow& row, const QString& entry) { CalcProgreGLJHZRow(row, entry); });
}

// These rows have no quantities, so every ratio is taken against FYMoney. Without that base both
// directions give 0 instead of dividing: money gives no ratio and a ratio gives no money. The
// difference needs no base and still becomes 0 - 100.
TEST_F(ProgreRows, ExtraContractRowsWorkOnTheirMoneyAndExpectTheCallersEditState) {
  const std::vector<RowCase> cases = {
      {"cumulative ratio", {{"FYMoney", 5000}, {"LJBL", 40}}, "LJBL",
       {{"LJMoney", 2000}, {"SYBL", 60}, {"SYMoney", 3000}}},
      {"approved money", {{"FYMoney", 5000}, {"SDMoney", 1000}, {"UpLJMoney", 500}, {"SBMoney", 800}}, "SDMoney",
       {{"SDBL", 20}, {"LJMoney", 1500}, {"LJBL", 30}, {"SYMoney", 3500}, {"SYBL", 70}, {"SHCEHJC", 200}}},
      {"no base: ratios 0", {{"SBMoney", 100}, {"SDMoney", 100}}, "SDMoney",
       {{"SDBL", 0}, {"LJBL", 0}, {"SYBL", 0}}},
      {"no base: money 0", {{"SBBL", 50}, {"SDBL", 50}}, "SDBL",
       {{"SDMoney", 0}, {"LJMoney", 0}, {"SYMoney", 0}}},
      {"no base: declared ratio 0", {{"SBMoney", 100}}, "SBMoney", {{"SBBL", 0}, {"SHCEHJC", -100}}},
  };
  RunCases(cases, kExtraContractColumns, [](MemRow& row, const QString& entry) {
    // CalcProgreHTWRow writes without opening the row for these entries, so the wrapper has to do
    // it. Without this line the cases would end in a DbError.
    row.Edit();
    CalcProgreHTWRow(row, entry);
  });

  // Only the difference entry puts the row into edit state itself.
  MemRow browsing = Row(kExtraContractColumns, {{"FYMoney", 5000}, {"SBBL", 10}});
  // Guards the precondition: a caller that forgets Edit gets an exception, not a silently skipped
  // calculation.
  EXPECT_THROW(CalcProgreHTWRow(browsing, "SBBL"), db::DbError);
  MemRow difference = Row(kExtraContractColumns, {{"SDMoney", 10}, {"SBMoney", 4}});
  CalcProgreHTWRow(difference, "SHCEHJC");
  EXPECT_DOUBLE_EQ(difference.Float("SHCEHJC"), 6);
}

// The formulas take a data set as well as a MemRow and act on the row under the cursor only.
TEST_F(ProgreRows, FormulasWorkOnTheCurrentRowOfADataSet) {
  db::MemTable table;
  for (const QString& column : kBillColumns) table.AddFieldDef(column, db::FieldType::Float);
  table.CreateDataSet();
  for (double ratio : {10.0, 50.0}) {
    table.Append();
    table.FieldByName("SBBLTag").SetAsInteger(1);
    table.FieldByName("SBBL").SetAsFloat(ratio);
    table.FieldByName("YSHTGCL").SetAsFloat(10);
    table.FieldByName("YSHTDJ").SetAsFloat(3);
    table.Post();
  }
  table.Last();
  // The cursor is on the second row: 50 % of 10 is 5, times 3 is 15. The row is left in Edit
  // state, so the Post further down belongs to the caller.
  CalcProgreFBFXField(TCalcCond{}, table, "SBBLTag");
  EXPECT_EQ(table.State(), db::DataSetState::Edit);
  table.Post();
  EXPECT_DOUBLE_EQ(table.FieldByName("SBMoney").AsFloat(), 15);
  table.First();
  // Null proves that the first row was never calculated; its ratio of 10 % would have given 3.
  EXPECT_TRUE(table.FieldByName("SBMoney").IsNull());
}

// Formula mode reads the fee-formula variables of the project.
class ProgreMeasureFormula : public calc_test::FeeTestProject {
 protected:
  // These keys tie the stored variables to the row being calculated. SetUp and the tests share
  // them, so a changed key would have to change for both.
  TSelfData Context() const {
    TSelfData rec;
    rec.NavBarTreeGUIDA = "NAV1";
    rec.NavBarTreeGUIDB = "PERIOD1";
    rec.TreeGUIDA = "DW1";
    rec.HTGUID = "HT1";
    rec.Period = 1;
    return rec;
  }
  void SetUp() override {
    FeeTestProject::SetUp();
    TSelfData rec = Context();
    // The sides get different amounts so that a mix-up of declared and approved shows in the
    // results.
    rec.SBMoney = 10000;
    rec.SDMoney = 8000;
    vars_->SetProgreFBFXGCF(rec);  // "分部分项清单合计"
  }
};

// The base is the variable's value and the rate is a percentage: 10000 x 3 % = 300 declared and
// 8000 x 2.5 % = 200 approved. One call from the declared entry fills both sides. AFLJQ 1 then
// clears every quantity, including the 4, 4 and 2 given, while the money runs on: 200 + 100 = 300
// cumulative and 1000 - 300 = 700 remaining.
TEST_F(ProgreMeasureFormula, RateChargedFormulaRowHasNoQuantitiesAndPullsTheApprovedSide) {
  MemRow row = Row(kBillColumns + kMeasureExtra,
                   {{"SB_JSGSType", "公式计算"}, {"SB_JSGS", "分部分项清单合计"}, {"SD_JSGS", "分部分项清单合计"},
                    {"SB_FL", 3}, {"SD_FL", 2.5}, {"AFLJQ", 1}, {"IsType", 1}, {"SBBLTag", 2}, {"SBL", 4},
                    {"SDL", 4}, {"UpLJL", 2}, {"YSHTGCL", 10}, {"YSHTHJ", 1000}, {"UpLJMoney", 100}});
  CalcProgreCSXMRow(row, "SBBLTag", Context());
  ExpectFigures(row, {{"SB_DERGFHJ", 10000}, {"SBMoney", 300}, {"SBBL", 30}, {"SBL", 0}, {"SD_DERGFHJ", 8000},
                      {"SDHJ", 200}, {"SDBL", 20}, {"SDL", 0}, {"LJL", 0}, {"LJMoney", 300}, {"SYL", 0},
                      {"SYMoney", 700}, {"SHCEHJC", -100}}, "formula");
  EXPECT_EQ(row.Int("SBBLTag"), 2);
  // The input sets no approved tag; the calculation itself marks that side as typed money.
  EXPECT_EQ(row.Int("SDBLTag"), 2);
}

// The formula names a variable that does not exist, so there is no new amount and the money
// already in the row must survive. The tags behave differently: the declared one stays 0, the
// approved one turns to 2.
TEST_F(ProgreMeasureFormula, AFailingFormulaKeepsTheMoneyAndMarksOnlyTheApprovedSide) {
  MemRow row = Row(kBillColumns + kMeasureExtra,
                   {{"SB_JSGSType", "公式计算"}, {"SB_JSGS", "没有的变量"}, {"SD_JSGS", "没有的变量"},
                    {"SB_FL", 3}, {"SD_FL", 3}, {"SBMoney", 123}, {"SDHJ", 456}, {"SBBLTag", 0},
                    {"SDBLTag", 0}});
  CalcProgreCSXMRow(row, "SBMoney", Context());
  EXPECT_DOUBLE_EQ(row.Float("SBMoney"), 123);
  EXPECT_EQ(row.Int("SBBLTag"), 0);
  CalcProgreCSXMRow(row, "SDHJ", Context());
  EXPECT_DOUBLE_EQ(row.Float("SDHJ"), 456);
  EXPECT_EQ(row.Int("SDBLTag"), 2);
}

}  // namespace
