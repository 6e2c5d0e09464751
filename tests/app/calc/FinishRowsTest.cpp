// Settlement row formulas on in-memory rows: the risk-range split of itemised works and unit-price
// measures, beyond-range detail rows, total-price measures, other items, the resource summary and
// the material adjustment. Quantities round to 3 places, prices, amounts and ratios to 2.
#include "app/calc/uFinishRows.h"
#include "app/tools/uDefine.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using calc::MemRow;

// The formulas read the global RadixFormat for their rounding places, so the fixture sets it to
// its defaults before a test and puts the earlier value back afterwards. Without the restore, a
// test that runs later in the same process would inherit these settings.
class FinishRows : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = RadixFormat;
    RadixFormat = TRadixFormat{};
  }
  void TearDown() override { RadixFormat = saved_; }
  TRadixFormat saved_;
};

// Holds the columns of both row kinds, so one builder serves both: itemised works use YSGCL and
// JSHJ, unit-price measures use HTGCL and JSMoney.
const QStringList kSplitFields = {"GUIDA", "ProID", "YSGCL", "HTGCL", "JSGCL", "PC", "PCL", "FXXS", "IsTZ", "YSHTDJ",
                                  "YSHTHJ", "FXNGCL", "FXNZHDJ", "FXNHJ", "FXWGCL", "FXWZHDJ", "FXWHJ", "FXWPriceTag",
                                  "DERGF", "FXWDERGFDJ", "FXNDERGFHJ", "FXWDERGFHJ", "JSDERGFHJ", "JSHJ", "JSMoney",
                                  "YSHJ", "ZJHJ"};

// A bill item with contract quantity 100 at 10.00, quota labour 2 per unit, beyond-range price 12.
MemRow SplitRow(const char* contractColumn, double settled, const QVariant& range, const QVariant& tag = 0, int proID = 1) {
  // The caller chooses the contract quantity column because the two formulas read different ones.
  // The tag tells how the beyond-range price came about: 0 is the default, 1 a price set by hand,
  // 2 a price composed from detail rows. A proID of 0 makes the row a heading.
  MemRow row(kSplitFields);
  row.Put("GUIDA", "r1");
  row.Put("ProID", proID);
  row.Put(contractColumn, 100);
  row.Put("JSGCL", settled);
  row.Put("FXXS", range);
  row.Put("YSHTDJ", 10);
  row.Put("YSHTHJ", 1000);
  // Starts equal to YSHTHJ, so the order in which a formula refreshes YSHJ and takes the
  // difference does not show unless a test changes one of them.
  row.Put("YSHJ", 1000);
  row.Put("FXWZHDJ", 12);
  row.Put("FXWPriceTag", tag);
  row.Put("DERGF", 2);
  row.Put("FXNGCL", 55);  // a heading keeps it
  return row;
}

// One settled quantity with the figures expected from it. As the contract quantity is 100, the
// deviation in percent (pcl) has the same number as the plain difference.
struct TSplitCase {
  const char* name;
  double settled;
  QVariant range;
  QVariant tag;  // null: a row as the settlement builds it
  int proID;
  double pcl, inside, beyond, beyondPrice;
  int isTZ;
  double settledMoney;
};

// Worked case: 120 settled against 100 is +20 %, over the range of 10. The inside part is 100 *
// 1.10 = 110 and the beyond part 10, both at 10.00, which gives 1200. An underrun is not divided:
// at 80 the whole quantity moves beyond, for 800 at the contract price or 80 * 12 = 960 at a price
// set by hand. A deviation equal to the range still counts as inside, and the stored price 12 is
// then left alone.
TEST_F(FinishRows, ItemisedWorksSplitAtTheRiskRange) {
  const TSplitCase cases[] = {
      {"110 lies on the upper bound", 110, "10", 0, 1, 10, 110, 0, 12, 0, 1100},
      {"120 is beyond: contract price above the range", 120, "10", 0, 1, 20, 110, 10, 10, 1, 1200},
      {"90 lies on the lower bound", 90, "10", 0, 1, -10, 90, 0, 12, 0, 900},
      {"80 is beyond: all of it at the default price, the contract's", 80, "10", 0, 1, -20, 0, 80, 10, 1, 800},
      {"80 is beyond on a row never priced: the contract price", 80, "10", QVariant(), 1, -20, 0, 80, 10, 1, 800},
      {"80 is beyond: all of it at the price set by hand", 80, "10", 1, 1, -20, 0, 80, 12, 1, 960},
      {"a range that is no number counts as 0", 101, "abc", 0, 1, 1, 100, 1, 10, 1, 1010},
      {"a heading keeps its inside quantity and has no beyond part", 120, "10", 0, 0, 20, 55, 0, 0, 1, 550},
  };
  for (const TSplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemRow row = SplitRow("YSGCL", c.settled, c.range, c.tag, c.proID);
    CalcFinishFBFXRow(row, nullptr, "JSGCL");
    // The test does not call Edit itself, so this shows that the formula puts the row into edit
    // state.
    EXPECT_TRUE(row.Editing());
    EXPECT_DOUBLE_EQ(row.Float("PCL"), c.pcl);
    EXPECT_DOUBLE_EQ(row.Float("PC"), c.settled - 100);
    // The flag follows the deviation alone: the heading at 120 is marked too, although it gets no
    // beyond part.
    EXPECT_EQ(row.Int("IsTZ"), c.isTZ);
    EXPECT_DOUBLE_EQ(row.Float("FXNGCL"), c.inside);
    EXPECT_DOUBLE_EQ(row.Float("FXWGCL"), c.beyond);
    EXPECT_DOUBLE_EQ(row.Float("FXWZHDJ"), c.beyondPrice);
    EXPECT_DOUBLE_EQ(row.Float("JSHJ"), c.settledMoney);
    // Quota labour is 2 per unit over both parts, so 110 + 10 gives 240 and the heading's kept 55
    // gives 110.
    EXPECT_DOUBLE_EQ(row.Float("JSDERGFHJ"), (c.inside + c.beyond) * 2);
    EXPECT_DOUBLE_EQ(row.Float("ZJHJ"), c.settledMoney - 1000);
  }
}

// With a contract quantity of 0 there is no base for a percentage, so difference and percentage
// read 0 and the row is not marked. Even with a range of 0 all 30 units stay inside, and 30 * 10 =
// 300.
TEST_F(FinishRows, ContractQuantityZeroLeavesEverySettledQuantityWithinTheRange) {
  MemRow row = SplitRow("YSGCL", 30, "0");
  // Replaces the 100 that SplitRow stored.
  row.Put("YSGCL", 0);
  CalcFinishFBFXRow(row, nullptr, "JSGCL");
  EXPECT_DOUBLE_EQ(row.Float("PC"), 0);
  EXPECT_DOUBLE_EQ(row.Float("PCL"), 0);
  EXPECT_EQ(row.Int("IsTZ"), 0);
  EXPECT_DOUBLE_EQ(row.Float("FXNGCL"), 30);
  EXPECT_DOUBLE_EQ(row.Float("JSHJ"), 300);
}

// Both formulas end with YSHJ at the contract amount of 1000, but at different moments. Itemised
// works subtract the old 900 first and get 1000 - 900 = 100; measures subtract the refreshed 1000
// and get 0. Swapping the two steps in either formula changes ZJHJ.
TEST_F(FinishRows, ItemisedWorksTakeTheDifferenceFromTheOldContractAmountMeasuresFromTheNew) {
  for (const bool measure : {false, true}) {
    SCOPED_TRACE(measure ? "unit-price measure" : "itemised works");
    MemRow row = SplitRow(measure ? "HTGCL" : "YSGCL", 100, "10");
    row.Put("YSHJ", 900);  // differs from YSHTHJ 1000
    if (measure)
      CalcFinishDJCSRow(row, nullptr, "JSGCL");
    else
      CalcFinishFBFXRow(row, nullptr, "JSGCL");
    EXPECT_DOUBLE_EQ(row.Float(measure ? "JSMoney" : "JSHJ"), 1000);
    EXPECT_DOUBLE_EQ(row.Float("ZJHJ"), measure ? 0 : 100);
    EXPECT_DOUBLE_EQ(row.Float("YSHJ"), 1000);
  }
}

// Builds the detail table of beyond-range prices. GUIDD names the owning row by its GUIDA, and the
// amount is stored as quantity * price so that it agrees with its factors from the start. The
// caller owns the table, which comes back unfiltered.
std::unique_ptr<db::MemTable> DetailRows(std::initializer_list<std::tuple<const char*, double, double, double>> rows) {
  auto table = std::make_unique<db::MemTable>();
  table->AddFieldDef("GUIDD", db::FieldType::Text, 50);
  for (const char* f : {"FXWGCL", "FXWZHDJ", "FXWHJ", "FXWDERGFHJ"}) table->AddFieldDef(f, db::FieldType::Float);
  table->CreateDataSet();
  for (const auto& [owner, quantity, price, labour] : rows) {
    table->Append();
    table->FieldByName("GUIDD").SetAsString(owner);
    table->FieldByName("FXWGCL").SetAsFloat(quantity);
    table->FieldByName("FXWZHDJ").SetAsFloat(price);
    table->FieldByName("FXWHJ").SetAsFloat(quantity * price);
    table->FieldByName("FXWDERGFHJ").SetAsFloat(labour);
    table->Post();
  }
  return table;
}

// Detail quantities grow by new beyond quantity / old beyond quantity. From 5 to 10 the factor is
// 2, so 4 becomes 8 and the amount 8 * 3 = 24. An old quantity of 0 gives no factor, so the
// details keep their 4.
TEST_F(FinishRows, ComposedBeyondRangePriceScalesTheRowsDetailRows) {
  struct TCase {
    const char* name;
    double oldBeyond, detailQuantity;
  } cases[] = {{"beyond quantity 5 -> 10 doubles the details", 5, 8}, {"old beyond quantity 0 keeps them", 0, 4}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemRow row = SplitRow("YSGCL", 120, "10", 2);
    // The old beyond quantity has to be on the row before the call, because the formula takes the
    // scaling factor from it before storing the new one.
    row.Put("FXWGCL", c.oldBeyond);
    auto details = DetailRows({{"r1", 4, 3, 6}, {"other", 7, 1, 1}});
    CalcFinishFBFXRow(row, details.get(), "JSGCL");
    EXPECT_DOUBLE_EQ(row.Float("FXNGCL"), 110);
    EXPECT_DOUBLE_EQ(row.Float("FXWGCL"), 10);
    ASSERT_TRUE(details->Filtered());  // left on the row's detail rows
    ASSERT_EQ(details->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(details->FieldByName("FXWGCL").AsFloat(), c.detailQuantity);
    EXPECT_DOUBLE_EQ(details->FieldByName("FXWHJ").AsFloat(), c.detailQuantity * 3);
    // The filter hides rows of other owners, so it must come off before the row of "other" can be
    // found. Its quantity of 7 shows that scaling stays within one owner.
    details->SetFiltered(false);
    details->Locate("GUIDD", "other");
    EXPECT_DOUBLE_EQ(details->FieldByName("FXWGCL").AsFloat(), 7);
  }
}

// The flag decides whether a row with a composed price takes its beyond quantity from the split.
// With true, 5 becomes 10, so the beyond amount is 10 * 12 = 120 and the total 110 * 10 + 120 =
// 1220. With false, the stored 5 stays.
TEST_F(FinishRows, ItemRepairTakesTheComposedBeyondQuantityFromTheSplitOnly) {
  MemRow row = SplitRow("YSGCL", 120, "10", 2);
  row.Put("FXWGCL", 5);
  RepairFinishFBFXRow(row, true, "JSGCL");
  EXPECT_DOUBLE_EQ(row.Float("FXNGCL"), 110);
  EXPECT_DOUBLE_EQ(row.Float("FXWGCL"), 10);
  EXPECT_DOUBLE_EQ(row.Float("FXWHJ"), 120) << "the composed price 12 stays";
  EXPECT_DOUBLE_EQ(row.Float("JSHJ"), 1220);
  MemRow without = SplitRow("YSGCL", 120, "10", 2);
  without.Put("FXWGCL", 5);
  RepairFinishFBFXRow(without, false, "JSGCL");
  EXPECT_DOUBLE_EQ(without.Float("FXWGCL"), 5);
}

// At 80 of 100 both rows fall below the range of 10, yet with a composed price they part ways. The
// item is marked but keeps its stored 70 and 5, while the measure is emptied inside and settles
// all 80 beyond at 12, which gives 960.
TEST_F(FinishRows, ComposedPriceUnderrunKeepsTheItemsSplitButMovesAMeasureBeyondTheRange) {
  MemRow item = SplitRow("YSGCL", 80, "10", 2);
  item.Put("FXNGCL", 70);
  item.Put("FXWGCL", 5);
  CalcFinishFBFXRow(item, nullptr, "JSGCL");
  EXPECT_EQ(item.Int("IsTZ"), 1);
  EXPECT_DOUBLE_EQ(item.Float("FXNGCL"), 70);
  EXPECT_DOUBLE_EQ(item.Float("FXWGCL"), 5);

  MemRow measure = SplitRow("HTGCL", 80, "10", 2);
  measure.Put("FXNGCL", 70);
  measure.Put("FXWGCL", 5);
  CalcFinishDJCSRow(measure, nullptr, "JSGCL");
  EXPECT_DOUBLE_EQ(measure.Float("FXNGCL"), 0);
  EXPECT_DOUBLE_EQ(measure.Float("FXWGCL"), 80);
  EXPECT_DOUBLE_EQ(measure.Float("FXWZHDJ"), 12);  // tag 2 keeps the composed price
  EXPECT_DOUBLE_EQ(measure.Float("JSMoney"), 960);
}

const QStringList kMeasureFields = {"IsType", "ProID", "JSFS", "QFJSAMoney", "FL", "FYLB", "HTGCL", "YSHTDJ", "JSGCL",
                                    "JSPrice", "JSMoney", "LC", "LCBL", "DERGF", "JSDERGFHJ"};

// The price is base times rate, 20000 * 3.5 % = 700, not the contract price of 600, and the
// quantity is fixed at one unit. The amount therefore equals the price.
TEST_F(FinishRows, TotalPriceMeasureByActualCostIsOneUnitAtRateTimesBase) {
  MemRow row(kMeasureFields);
  for (const auto& [f, v] : {std::pair<const char*, QVariant>{"IsType", 0}, {"ProID", 1}, {"JSFS", "按实结算"},
                            {"QFJSAMoney", 20000}, {"FL", 3.5}, {"HTGCL", 1}, {"YSHTDJ", 600}})
    row.Put(f, v);
  row.Edit();
  CalcFinishZJCSRow(row, "QFJSAMoney");
  EXPECT_DOUBLE_EQ(row.Float("JSGCL"), 1);
  EXPECT_DOUBLE_EQ(row.Float("JSPrice"), 700);
  EXPECT_DOUBLE_EQ(row.Float("JSMoney"), 700);

  // Changing the settlement method runs the same calculation as changing the base, so the amount
  // is unchanged.
  CalcFinishZJCSRow(row, "JSFS");
  EXPECT_DOUBLE_EQ(row.Float("JSMoney"), 700);

  // The difference is added to the contract quantity of 1: 2 gives 3 settled units and 2 / 1 = 200
  // %. Entered the other way round, 50 % gives a difference of 0.5 and a quantity of 1.5.
  row.Put("LC", 2);
  CalcFinishZJCSRow(row, "LC");
  EXPECT_DOUBLE_EQ(row.Float("JSGCL"), 3);
  EXPECT_DOUBLE_EQ(row.Float("LCBL"), 200);
  row.Put("LCBL", 50);
  CalcFinishZJCSRow(row, "LCBL");
  EXPECT_DOUBLE_EQ(row.Float("LC"), 0.5);
  EXPECT_DOUBLE_EQ(row.Float("JSGCL"), 1.5);
  EXPECT_DOUBLE_EQ(row.Float("JSMoney"), 700);  // the amount stays
}

TEST_F(FinishRows, TheThreeSheetFormulasOnADatasetMarkItChanged) {
  db::MemTable table;
  for (const QString& f : kMeasureFields) table.AddFieldDef(f, f == "JSFS" || f == "FYLB" ? db::FieldType::Text : db::FieldType::Float, 50);
  table.CreateDataSet();
  table.Append();
  table.Post();
  EXPECT_EQ(table.Tag(), 0);
  table.Edit();
  // The table does not even have this column; the dataset is tagged as changed whichever field
  // name is passed.
  CalcFinishZJCSRow(table, "Remark");  // a field no rule names
  EXPECT_EQ(table.Tag(), 1);
}

// The field name passed in says which figure was typed, and the others are derived from it. A
// quantity of 12 against 10 gives a difference of 2, 20 % and 12 * 4 = 48. An amount of 60 works
// backwards to 60 / 4 = 15 units and 50 %.
TEST_F(FinishRows, OtherItemsAndResourceSummaryFollowTheirEnteredFigure) {
  MemRow other({"IsType", "YSHTGCL", "YSHTDJ", "JSGCL", "JSMoney", "LC", "LCBL"});
  other.Put("IsType", 31);
  other.Put("YSHTGCL", 10);
  other.Put("YSHTDJ", 4);
  other.Edit();
  other.Put("JSGCL", 12);
  CalcFinishQTXMRow(other, "JSGCL");
  EXPECT_DOUBLE_EQ(other.Float("LC"), 2);
  EXPECT_DOUBLE_EQ(other.Float("LCBL"), 20);
  EXPECT_DOUBLE_EQ(other.Float("JSMoney"), 48);
  other.Put("JSMoney", 60);
  CalcFinishQTXMRow(other, "JSMoney");  // day work: quantity from the amount
  EXPECT_DOUBLE_EQ(other.Float("JSGCL"), 15);
  EXPECT_DOUBLE_EQ(other.Float("LCBL"), 50);
  // An entered share stands, though the rounded difference would read 57.14.
  other.Put("YSHTGCL", 0.007);
  other.Put("LCBL", 50);
  // Half of 0.007 is 0.0035, which rounds to 0.004. The quantity becomes 0.011 and the amount
  // 0.044, rounded to 0.04. The share must not be derived again from the rounded difference, or
  // the typed 50 would change under the user.
  CalcFinishQTXMRow(other, "LCBL");
  EXPECT_DOUBLE_EQ(other.Float("LC"), 0.004);
  EXPECT_DOUBLE_EQ(other.Float("JSGCL"), 0.011);
  EXPECT_DOUBLE_EQ(other.Float("LCBL"), 50);
  EXPECT_DOUBLE_EQ(other.Float("JSMoney"), 0.04);

  MemRow resource({"SL", "TJ_HT", "TJ_JS", "DJC_JS", "FJC_JS", "JSMoney"});
  resource.Put("SL", 4);
  resource.Put("TJ_HT", 10);
  resource.Put("JSMoney", 50);
  resource.Edit();
  // A typed amount gives the price 50 / 4 = 12.5, which is 2.5 over the contract price of 10, or
  // 10 over the quantity of 4.
  CalcFinishGLJHZRow(resource, "JSMoney");
  EXPECT_DOUBLE_EQ(resource.Float("TJ_JS"), 12.5);
  EXPECT_DOUBLE_EQ(resource.Float("DJC_JS"), 2.5);
  EXPECT_DOUBLE_EQ(resource.Float("FJC_JS"), 10);
  // With no quantity to divide by, the price is set to 0 and the earlier 12.5 does not stay.
  resource.Put("SL", 0);
  CalcFinishGLJHZRow(resource, "JSMoney");
  EXPECT_DOUBLE_EQ(resource.Float("TJ_JS"), 0);
}

const QStringList kMaterialFields = {"IsType", "DataID", "Parent", "JSGS", "TBDJ", "JPrice", "CGPrice", "UpFXXS",
                                     "DownFXXS", "JSDJ", "PCXS", "JC", "JSSL", "ZBSL", "ZBXS", "JCHJ"};

// The band around the base price of 100 runs from 95 to 110, and only the part outside it moves
// the settled price: 115 gives 100 + (115 - 110) = 105, and 90 gives 100 - (95 - 90) = 95. The
// total uses the stage quantity ZBSL of 4, not the settled quantity of 10, so an excess of 5 makes
// 20.
TEST_F(FinishRows, MaterialPriceMovesOnlyBeyondTheRiskBand) {
  struct TCase {
    const char* name;
    double adjusted, down, price;
  } cases[] = {
      {"on the upper bound: no adjustment", 110, 5, 100},
      {"above: the excess", 115, 5, 105},
      {"on the lower bound: no adjustment", 95, 5, 100},
      {"below: the shortfall", 90, 5, 95},
      {"the sign of the lower coefficient is ignored", 95, -5, 100},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemRow row(kMaterialFields);
    for (const auto& [f, v] : {std::pair<const char*, QVariant>{"JSGS", "按风险系数计算"}, {"TBDJ", 100}, {"JPrice", 100},
                              {"UpFXXS", 10}, {"DownFXXS", c.down}, {"CGPrice", c.adjusted}, {"JSSL", 10}, {"ZBSL", 4},
                              {"PCXS", 7}})
      row.Put(f, v);
    CalcFinishCLTCRow(row, "CGPrice");
    EXPECT_DOUBLE_EQ(row.Float("JSDJ"), c.price);
    EXPECT_DOUBLE_EQ(row.Float("JC"), c.price - 100);
    EXPECT_DOUBLE_EQ(row.Float("JCHJ"), (c.price - 100) * 4);
  }
}

// A quantity typed against a settled quantity of 0 is itself reset to 0, as no share can be
// formed. Once 20 is settled, a share of 25 % gives 5.
TEST_F(FinishRows, MaterialShareOfAZeroSettledQuantityClearsTheQuantity) {
  MemRow row(kMaterialFields);
  row.Put("ZBSL", 4);
  row.Put("JSSL", 0);
  CalcFinishCLTCRow(row, "ZBSL");
  EXPECT_DOUBLE_EQ(row.Float("ZBSL"), 0);
  row.Put("JSSL", 20);
  row.Put("ZBXS", 25);
  CalcFinishCLTCRow(row, "ZBXS");
  EXPECT_DOUBLE_EQ(row.Float("ZBSL"), 5);
  EXPECT_DOUBLE_EQ(row.Float("ZBXS"), 25);
}

// Works on the current record, whose stages name its DataID in Parent. Quantities add up to 10 +
// 30 = 40, which is 100 % of the 40 settled. Each stage contributes its price difference times its
// quantity: 3 * 10 - 2 * 30 = -30.
TEST_F(FinishRows, MaterialStagesRollUpIntoTheMaterial) {
  db::MemTable rows;
  for (const QString& f : kMaterialFields)
    rows.AddFieldDef(f, f == "JSGS" || f == "DataID" || f == "Parent" ? db::FieldType::Text : db::FieldType::Float, 50);
  rows.CreateDataSet();
  auto add = [&](const char* dataID, const char* parent, double quantity, double settledPrice) {
    rows.Append();
    rows.FieldByName("DataID").SetAsString(dataID);
    rows.FieldByName("Parent").SetAsString(parent);
    rows.FieldByName("ZBSL").SetAsFloat(quantity);
    rows.FieldByName("TBDJ").SetAsFloat(100);
    rows.FieldByName("JSDJ").SetAsFloat(settledPrice);
    rows.FieldByName("JSSL").SetAsFloat(40);
    // The 99 here and in JCHJ are stale figures, so a total that is not written again would show
    // up.
    rows.FieldByName("ZBXS").SetAsFloat(99);
    rows.FieldByName("JCHJ").SetAsFloat(99);
    rows.Post();
  };
  add("00000001", "00000000", 0, 0);
  add("0000000100000001", "00000001", 10, 103);
  add("0000000100000002", "00000001", 30, 98);
  add("00000002", "00000000", 0, 0);  // no stages
  rows.First();
  RollUpFinishCLTCStages(rows);
  // Summing the stages must not be noticeable to the caller: the cursor is back on the material
  // and no filter remains.
  EXPECT_EQ(rows.RecNo(), 1);
  EXPECT_FALSE(rows.Filtered());
  EXPECT_DOUBLE_EQ(rows.FieldByName("ZBSL").AsFloat(), 40);
  EXPECT_DOUBLE_EQ(rows.FieldByName("ZBXS").AsFloat(), 100);
  EXPECT_DOUBLE_EQ(rows.FieldByName("JCHJ").AsFloat(), 30 - 60);
  // The roll-up changes the current record, so the edit is posted before the cursor moves to the
  // next material.
  rows.Post();
  rows.Last();
  RollUpFinishCLTCStages(rows);
  // A material without stages gets zeros, which replace the stale 99 instead of leaving it.
  EXPECT_DOUBLE_EQ(rows.FieldByName("ZBSL").AsFloat(), 0);
  EXPECT_DOUBLE_EQ(rows.FieldByName("ZBXS").AsFloat(), 0);
  EXPECT_DOUBLE_EQ(rows.FieldByName("JCHJ").AsFloat(), 0);
}

}  // namespace

// Share, quantity and labour of a stage follow from whichever was typed. A share of 25 % of 200
// units is 50, and of 10000 labour 2500; the coefficients 100 and 112 then give 2500 * 12 / 100 =
// 300. Typed labour of 777 gives a share of 7.77 % and leaves the quantity alone.
TEST_F(FinishRows, LabourStageSharesItsItemsQuantityAndLabour) {
  const QStringList fields = {"JSGCL", "JSDERGFHJ", "ZBSL", "ZBXS", "RGFXS_JQ", "RGFXS_TZQ", "TZDERGFHJ", "JCHJ"};
  const auto stage = [&](double settled, double labour, double quantity, double share, double tzq) {
    MemRow row(fields);
    row.Put("JSGCL", settled);
    row.Put("JSDERGFHJ", labour);
    row.Put("ZBSL", quantity);
    row.Put("ZBXS", share);
    row.Put("RGFXS_JQ", 100);
    row.Put("RGFXS_TZQ", tzq);
    // Preset so that the cases show when labour is derived and replaced, and when it is the typed
    // figure and kept.
    row.Put("TZDERGFHJ", 777);
    return row;
  };
  struct TCase {
    const char* name;
    double settled, labour, quantity, share, tzq;
    const char* field;
    double wantQuantity, wantShare, wantLabour, wantDifference;
  };
  // In the rounding case 1 of 3 gives 33.33 %, labour is taken from that rounded share as 33.33,
  // and 33.33 * 0.12 = 3.9996 is stored as 4. With 0 settled, a typed quantity stays but share,
  // labour and difference become 0.
  const TCase cases[] = {
      {"share typed", 200, 10000, 0, 25, 112, "ZBXS", 50, 25, 2500, 300},
      {"a coefficient typed recomputes from the share", 200, 10000, 0, 25, 112, "RGFXS_TZQ", 50, 25, 2500, 300},
      {"quantity typed", 200, 10000, 50, 0, 112, "ZBSL", 50, 25, 2500, 300},
      {"quantity rounded share", 3, 100, 1, 0, 112, "ZBSL", 1, 33.33, 33.33, 4},
      {"settled 0", 0, 10000, 50, 40, 112, "ZBSL", 50, 0, 0, 0},
      {"equal coefficients", 200, 10000, 0, 25, 100, "ZBXS", 50, 25, 2500, 0},
      {"labour typed keeps the quantity", 200, 10000, 7, 0, 112, "TZDERGFHJ", 7, 7.77, 777, 93.24},
  };
  for (const TCase& c : cases) {
    MemRow row = stage(c.settled, c.labour, c.quantity, c.share, c.tzq);
    CalcFinishRGFTCRow(row, QString::fromLatin1(c.field));
    EXPECT_DOUBLE_EQ(row.Float("ZBSL"), c.wantQuantity) << c.name;
    EXPECT_DOUBLE_EQ(row.Float("ZBXS"), c.wantShare) << c.name;
    EXPECT_DOUBLE_EQ(row.Float("TZDERGFHJ"), c.wantLabour) << c.name;
    EXPECT_DOUBLE_EQ(row.Float("JCHJ"), c.wantDifference) << c.name;
    EXPECT_TRUE(row.Editing()) << c.name;
  }
  MemRow other = stage(200, 10000, 5, 6, 112);
  CalcFinishRGFTCRow(other, "Remarks");
  EXPECT_DOUBLE_EQ(other.Float("JCHJ"), 0) << "another field only puts the row into edit state";
  EXPECT_TRUE(other.Editing());
}
