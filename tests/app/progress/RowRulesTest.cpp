// The row rules of the in-contract sheets on rows in memory: the worked examples, the defaults of
// the approved side, rows without quantity, formula rows, and every entry priced as the project's
// recalculation prices the row again afterwards.
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreRows.h"
#include "app/progress/uProgreRowRules.h"
#include "tests/app/progress/ProgreTestProject.h"

#include <functional>

namespace progress_test {
namespace {

using calc::MemRow;
using namespace progress;
using TValues = std::vector<std::pair<QString, QVariant>>;
using TExpected = std::vector<std::pair<QString, double>>;

// Every MemRow in these tests is built with these columns, and ExpectUnmovedByRecalc walks the
// same list, so a new figure is compared with the recalculation only once it is named here.
const QStringList kFigures = {"IsType",  "ProID",   "YSHTGCL", "YSHTDJ",  "YSHTHJ",  "DERGF",   "DERGFHJ",
                              "SBL",     "SBBL",    "SBMoney", "SDL",     "SDBL",    "SDHJ",    "UpLJL",
                              "UpLJMoney", "LJL",   "LJBL",    "LJMoney", "SYL",     "SYBL",    "SYMoney",
                              "SHCELC",  "SHCEHJC", "SBBLTag", "SDBLTag", "SB_DERGFMoney", "SD_DERGFMoney",
                              "LJ_DERGFMoney", "SY_DERGFMoney", "AFLJQ", "SB_JSGSType", "SB_JSGS", "SD_JSGS",
                              "SB_FL", "SD_FL", "SB_DERGFHJ", "SD_DERGFHJ"};

MemRow Row(const TValues& values) {
  MemRow row(kFigures);
  for (const auto& [field, value] : values) row.Put(field, value);
  return row;
}

// Checks only the figures listed, so a case says nothing of the others. The comparison allows no
// rounding slack: a rule that left 33.333 where 33.33 is expected fails.
void Expect(const MemRow& row, const TExpected& expected, const std::string& name) {
  for (const auto& [field, value] : expected) EXPECT_DOUBLE_EQ(row.Float(field), value) << name << ": " << field.toStdString();
}

// What the project's recalculation does to a bill row of each sheet: it starts from the tags.
using TRecalc = std::function<void(MemRow&)>;
// The tag names are passed where the row rules get the typed field. In the expectations below, tag
// 0 goes with a side priced from its quantity, 1 from its rate and 2 from its amount, so a rule
// that leaves the wrong tag shows up as a moved figure.
void RecalcItem(MemRow& row) {
  CalcProgreFBFXField(TCalcCond{}, row, "SBBLTag");
  CalcProgreFBFXField(TCalcCond{}, row, "SDBLTag");
}
// The context is captured by value, so the returned function does not depend on the caller's
// object staying alive or unchanged.
TRecalc RecalcLumpSum(const TSelfData& context) {
  return [context](MemRow& row) {
    CalcProgreCSXMRow(row, "SBBLTag", context);
    CalcProgreCSXMRow(row, "SDBLTag", context);
  };
}
void RecalcUnitPrice(MemRow& row) {
  CalcProgreCSXMField(row, "SBBLTag");
  CalcProgreCSXMField(row, "SDBLTag");
}
void RecalcOther(MemRow& row) {
  CalcProgreQTXMRow(row, "SBBLTag");
  CalcProgreQTXMRow(row, "SDBLTag");
}

// Recalculates a copy and compares every numeric column with the typed row, including those a case
// does not list. The three skipped columns hold the calculation type and formula texts, which
// Float cannot compare meaningfully.
void ExpectUnmovedByRecalc(const MemRow& typed, const TRecalc& recalc, const std::string& name) {
  MemRow again = typed;
  recalc(again);
  for (const QString& field : kFigures)
    if (field != "SB_JSGSType" && field != "SB_JSGS" && field != "SD_JSGS")
      EXPECT_DOUBLE_EQ(again.Float(field), typed.Float(field)) << name << ": " << field.toStdString() << " moved";
}

class RowRulesTest : public ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    InitSelfData(context);
    context.NavBarTreeGUIDA = "n1";
    context.TreeGUIDA = "u1";
  }
  // The items total the lump-sum formulas name, as the item roll-up hands it on.
  void ItemsTotal(double money) {
    // Working on a copy keeps the navigation and tree keys of the fixture, under which the formula
    // rows are priced later, while the fixture's own totals stay untouched.
    TSelfData items = context;
    items.SBMoney = items.SDMoney = money;
    GSListValue()->SetProgreFBFXGCF(items);
  }
  TSelfData context;
};

// Worked example: 3 quantity places, 2 amount and ratio places.
const TValues kWorkedItem = {{"ProID", 1}, {"YSHTGCL", 120}, {"YSHTDJ", 35.5}, {"YSHTHJ", 4260}, {"DERGF", 10},
                             {"DERGFHJ", 1200}, {"UpLJL", 30}, {"UpLJMoney", 1065}, {"SDL", 0}};

// Only the declared quantity is typed. SDL 0 counts as unset, so the approved side takes 40 as
// well, and the cumulative and remaining groups follow from the approved side.
TEST_F(RowRulesTest, TheItemWorkedExampleCarriesTheDeclaredQuantityThroughEveryGroup) {
  MemRow row = Row(kWorkedItem);
  row.Put("SBL", 40);
  int handedOver = 0;
  // The callback must run once for this single entry, even though both sides of the row change.
  RecalcFBFXRow(row, "SBL", [&](calc::CalcRow&) { ++handedOver; });
  // 40 of 120 gives 33.33, and 40 × 35.5 gives 1420. Cumulative is 30 + 40 = 70 and 1065 + 1420 =
  // 2485. Its labour comes from the rounded rate, 58.33 % of 1200 = 699.96, not from 70 × 10 =
  // 700; the remaining labour is 1200 less that, 500.04.
  Expect(row,
         {{"SBBL", 33.33}, {"SBMoney", 1420}, {"SB_DERGFMoney", 400}, {"SDL", 40}, {"SDBL", 33.33}, {"SDHJ", 1420},
          {"SD_DERGFMoney", 400}, {"LJL", 70}, {"LJMoney", 2485}, {"LJBL", 58.33}, {"LJ_DERGFMoney", 699.96},
          {"SYL", 50}, {"SYMoney", 1775}, {"SYBL", 41.67}, {"SY_DERGFMoney", 500.04}, {"SHCELC", 0}, {"SHCEHJC", 0},
          {"SBBLTag", 0}, {"SDBLTag", 0}},
         "worked example");
  EXPECT_EQ(handedOver, 1) << "the approved default reached the labour adjustment";
  ExpectUnmovedByRecalc(row, RecalcItem, "worked example");
}

TEST_F(RowRulesTest, ItemEntriesArePricedFromTheirQuantity) {
  // Rows whose other side was never priced are priced by the recalculation; the others stay.
  struct TCase {
    const char* name;
    TValues input;
    const char* field;
    TExpected expected;
    // Cases that leave this out are also run through the recalculation. It is false where the
    // input holds figures whose side was not priced with them, such as SDL 3 given without its
    // rate.
    bool priced = true;
  } cases[] = {
      {"no contract quantity, quantity typed", {{"YSHTDJ", 12.5}, {"YSHTHJ", 0}, {"SBL", 5}}, "SBL",
       {{"SBBL", 0}, {"SBMoney", 62.5}}},
      {"no contract quantity, rate typed", {{"YSHTDJ", 12.5}, {"YSHTHJ", 100}, {"SBBL", 50}}, "SBBL",
       {{"SBL", 0}, {"SBMoney", 0}, {"SDBL", 50}, {"SDL", 0}}},
      {"an approved quantity of -1 is kept", {{"YSHTGCL", 10}, {"YSHTDJ", 2}, {"YSHTHJ", 20}, {"SDL", -1}, {"SBL", 4}},
       "SBL", {{"SDL", -1}, {"SHCELC", -5}}, false},
      {"a rate keeps the rate and fills an unset approved rate",
       {{"YSHTGCL", 10}, {"YSHTDJ", 3}, {"YSHTHJ", 30}, {"SBBL", 33.333}}, "SBBL",
       {{"SBBL", 33.33}, {"SBL", 3.333}, {"SBMoney", 10}, {"SDBL", 33.33}, {"SDL", 3.333}, {"SBBLTag", 1},
        {"SDBLTag", 1}}},
      // The recalculation prices an item from its quantity, so a typed amount becomes the amount
      // of the quantity its rate gives.
      {"a declared amount stands for its quantity", {{"YSHTGCL", 120}, {"YSHTDJ", 35.5}, {"YSHTHJ", 4260}, {"SBMoney", 1000}},
       "SBMoney", {{"SBBL", 23.47}, {"SBL", 28.164}, {"SBMoney", 999.82}, {"SDHJ", 999.82}, {"SBBLTag", 0}}},
      {"a typed cumulative quantity is derived again", {{"YSHTGCL", 10}, {"UpLJL", 2}, {"SDL", 3}, {"LJL", 99}}, "LJL",
       {{"LJL", 5}, {"SYL", 5}}, false},
      {"a typed cumulative rate stays", {{"YSHTGCL", 10}, {"LJBL", 12.5}}, "LJBL", {{"LJBL", 12.5}}, false},
  };
  for (const TCase& c : cases) {
    MemRow row = Row(c.input);
    RecalcFBFXRow(row, c.field);
    // The amount case traced: 1000 / 4260 rounds to 23.47 %, which is 28.164 of 120, and at 35.5
    // gives 999.82 instead of the typed 1000. The rate case: 33.333 is cut to 33.33, giving 3.333
    // of 10 and, at 3 each, 9.999 rounded to 10.
    Expect(row, c.expected, c.name);
    if (c.priced) ExpectUnmovedByRecalc(row, RecalcItem, c.name);
  }
}

TEST_F(RowRulesTest, LumpSumFormulaRowsPriceBothSidesByTheFormula) {
  // Must precede pricing, since the formula reads this total: 2.5 % of 100000 is the 2500 expected
  // on both sides.
  ItemsTotal(100000);
  const TValues formula = {{"ProID", 1},          {"YSHTHJ", 3000},   {"SB_JSGSType", kFormulaCalc},
                           {"SB_JSGS", "分部分项清单合计"}, {"SB_FL", 2.5}, {"SD_FL", 2.5}, {"SDBL", 0}};
  MemRow row = Row(formula);
  // This typed rate does not survive: the formula's 2500 against the contract's 3000 puts 83.33 in
  // its place.
  row.Put("SBBL", 10);
  RecalcCSXMRow(row, "SBBL", context);
  Expect(row,
         {{"SB_DERGFHJ", 100000}, {"SBMoney", 2500}, {"SB_DERGFMoney", 0}, {"SBL", 0}, {"SDL", 0}, {"SBBL", 83.33},
          // The recalculation keeps the approved rate of the formula's amount.
          {"SD_DERGFHJ", 100000}, {"SDHJ", 2500}, {"SDBL", 83.33}, {"SBBLTag", 2}, {"SDBLTag", 2}, {"LJMoney", 2500}},
         "formula row");
  EXPECT_EQ(row.Text("SD_JSGS"), "分部分项清单合计") << "the approved side evaluates the declared formula";
  ExpectUnmovedByRecalc(row, RecalcLumpSum(context), "formula row");

  // A formula naming no variable leaves the amounts; the rate typed and what follows from it stay.
  MemRow failing = Row(formula);
  failing.Put("SB_JSGS", "没有这个变量");
  failing.Put("SBMoney", 7);
  failing.Put("SBBL", 10);
  RecalcCSXMRow(failing, "SBBL", context);
  // SBMoney keeps its 7 although 10 % of 3000 would be 300. The approved amount stays 0, so the
  // difference is 0 - 7 and the whole 3000 remains.
  Expect(failing, {{"SBBL", 10}, {"SBMoney", 7}, {"SB_DERGFHJ", 0}, {"SDHJ", 0}, {"SHCEHJC", -7}, {"SYMoney", 3000}},
         "failing formula");
  ExpectUnmovedByRecalc(failing, RecalcLumpSum(context), "failing formula");
}

TEST_F(RowRulesTest, LumpSumManualRowsByQuantityRateAndAmount) {
  struct TCase {
    const char* name;
    TValues input;
    const char* field;
    TExpected expected;
  } cases[] = {
      // Rows charged by rate keep the quantity the recalculation derives; the grid shows none.
      {"charged by rate, approved rate 50",
       {{"YSHTGCL", 10}, {"YSHTDJ", 100}, {"YSHTHJ", 1000}, {"DERGF", 20}, {"DERGFHJ", 200}, {"AFLJQ", 1}, {"SDBL", 50}},
       "SDBL", {{"SDL", 5}, {"SDHJ", 500}, {"SD_DERGFMoney", 100}, {"LJL", 0}, {"SYL", 0}, {"SDBLTag", 1}}},
      {"no quantity, by rate: the labour of the rate",
       {{"YSHTHJ", 1000}, {"DERGFHJ", 200}, {"SBBL", 30}}, "SBBL",
       {{"SBL", 0}, {"SBMoney", 300}, {"SB_DERGFMoney", 60}, {"SDBL", 30}, {"SDHJ", 300}}},
      {"by amount: tag 2, the rate and quantity from the amount",
       {{"YSHTGCL", 4}, {"YSHTDJ", 250}, {"YSHTHJ", 1000}, {"SBMoney", 250}}, "SBMoney",
       {{"SBBL", 25}, {"SBL", 1}, {"SBBLTag", 2}, {"SDHJ", 250}, {"SDBLTag", 2}, {"SDL", 1}}},
      {"a negative approved quantity takes the declared one",
       {{"YSHTGCL", 4}, {"YSHTDJ", 250}, {"YSHTHJ", 1000}, {"SDL", -1}, {"SBL", 2}}, "SBL", {{"SDL", 2}, {"SDHJ", 500}}},
  };
  for (const TCase& c : cases) {
    MemRow row = Row(c.input);
    row.Put("ProID", 1);
    // Manual type keeps the formula out, so each case is priced from the figure typed.
    row.Put("SB_JSGSType", kManualCalc);
    RecalcCSXMRow(row, c.field, context);
    // Without a quantity the rate acts on the contract totals: 30 % of 1000 is 300 and 30 % of 200
    // labour is 60. By amount, 250 of 1000 is 25 %, hence 1 of 4. An approved -1 is replaced here,
    // whereas the item sheet keeps it.
    Expect(row, c.expected, c.name);
    ExpectUnmovedByRecalc(row, RecalcLumpSum(context), c.name);
  }
}

TEST_F(RowRulesTest, UnitPriceOtherItemAndResourceRows) {
  // Unit-price measures: the cumulative rate is a ratio of amounts, whichever figure was typed.
  const TValues unitPrice = {{"IsType", 1}, {"YSHTGCL", 3}, {"YSHTDJ", 100}, {"YSHTHJ", 310}, {"SDL", -2}};
  MemRow byQuantity = Row(unitPrice);
  byQuantity.Put("SBL", 1);
  RecalcDJCSRow(byQuantity, "SBL");
  // The contract amount 310 differs from 3 × 100, which tells the two ratios apart: SDBL is 1 of
  // 3, 33.33, while LJBL is 100 of 310, 32.26.
  Expect(byQuantity, {{"SDL", 1}, {"SDHJ", 100}, {"SDBL", 33.33}, {"LJBL", 32.26}}, "unit price by quantity");
  ExpectUnmovedByRecalc(byQuantity, RecalcUnitPrice, "unit price by quantity");
  MemRow byAmount = Row(unitPrice);
  byAmount.Put("SDHJ", 155);
  RecalcDJCSRow(byAmount, "SDHJ");
  // The typed 155 is half of 310, so the quantity becomes 1.5 and the amount is priced again as
  // 150; LJBL then uses 150, not 155.
  Expect(byAmount, {{"SDBL", 50}, {"SDL", 1.5}, {"SDHJ", 150}, {"LJBL", 48.39}, {"SDBLTag", 1}}, "unit price by amount");
  ExpectUnmovedByRecalc(byAmount, RecalcUnitPrice, "unit price by amount");

  // Other items without contract quantity: the cumulative rate of the contract amount, 0 without it.
  for (const double amount : {1000.0, 0.0}) {
    MemRow row = Row({{"IsType", 11}, {"ProID", 1}, {"YSHTDJ", 100}, {"YSHTHJ", amount}, {"UpLJMoney", 50}, {"SDL", 2}});
    RecalcQTXMRow(row, "SDL");
    // 2 × 100 plus the earlier 50 makes 250, 25 % of 1000. With a zero contract amount the rate
    // must be 0 instead of a division by zero. LJL stays 0 despite the approved quantity of 2.
    Expect(row, {{"SDHJ", 200}, {"LJMoney", 250}, {"LJBL", amount == 0 ? 0 : 25}, {"LJL", 0}}, "other items");
    ExpectUnmovedByRecalc(row, RecalcOther, "other items");
  }
  MemRow byMoney = Row({{"IsType", 11}, {"ProID", 1}, {"YSHTHJ", 400}, {"SBMoney", 100}});
  RecalcQTXMRow(byMoney, "SBMoney");
  // With no quantity to price from, the typed amount stands, and tag 2 makes the recalculation
  // start from it too.
  Expect(byMoney, {{"SBMoney", 100}, {"SBBL", 25}, {"SDHJ", 100}, {"SDBL", 25}, {"SBBLTag", 2}}, "other item amount");
  ExpectUnmovedByRecalc(byMoney, RecalcOther, "other item amount");

  // Resource summary: rates and differences, no amount.
  MemRow resource = Row({{"YSHTGCL", 80}, {"YSHTHJ", 800}, {"SBMoney", 150}, {"SDL", 30}, {"SDHJ", 300}});
  resource.Put("SBL", 20);
  RecalcGLJHZRow(resource, "SBL");
  // 20 of 80 gives the rate 25, while SBMoney keeps its 150. The differences are approved less
  // declared: 30 - 20 and 300 - 150.
  Expect(resource, {{"SBBL", 25}, {"SBMoney", 150}, {"SHCELC", 10}, {"SHCEHJC", 150}}, "resource");
}

}  // namespace
}  // namespace progress_test
