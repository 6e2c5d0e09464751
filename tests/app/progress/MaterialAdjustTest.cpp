// The material price adjustment on the window's datasets: the settlement price by risk band or
// entered directly, the class total and its fee items rolled up the class tree into the period fee
// summary, the quantities refreshed from the approved resource summary, the summary of an inner
// class, and figures a project recalculation leaves as they are.
#include "app/calc/uProgreRecalc.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/MemTable.h"
#include "tests/app/progress/ProgreAdjustProject.h"

namespace progress_test {
namespace {

using namespace progress;

// Fixture on period 3 of contract "c1": the root of its class tree and two sibling classes below
// it, whose keys the tests use to place materials and read totals.
class MaterialAdjustTest : public AdjustProject {
 protected:
  // The base SetUp has to run first, since OpenMaterial works on the project it makes. The root
  // key comes from the tree's current row, so it can be read only once the page is open, and
  // AddClass needs it as the parent.
  void SetUp() override {
    AdjustProject::SetUp();
    OpenMaterial(3);
    root = S().qryCLTCTree->FieldByName("GUIDA").AsString();
    steel = AddClass(3, "钢材", root);
    cement = AddClass(3, "水泥", root);
    RegisterDataSetName(*S().qryCLTCTree);
  }
  // A material of the class: contract price, base price, the ±5 band, quantity.
  void AddMaterial(const QString& key, const QString& cls, const QString& code, double contract, double base,
                   double quantity, int period = 3) {
    // The row goes straight into the table, without CGPrice, JSDJ or JC, so a test calls Show
    // afterwards to get it into the sheet. UpTCL 2 and UpTCMoney 10 are the earlier periods'
    // share: with a quantity of 10 the tests expect LJTCL 12, and LJTCMoney 10 above JCHJ.
    Insert("ProgreCLTC", {{"GUIDA", key}, {"GUIDB", cls}, {"GUIDE", "c1"}, {"Period", period}, {"Code", code},
                          {"Name", "材料" + code}, {"GGXH", "规格"}, {"Unit", "t"}, {"HTDJ", contract}, {"JPrice", base},
                          {"UpFXXS", 5}, {"DownFXXS", -5}, {"FXXSLabel", "-5% ; 5%"}, {"GS", "按风险系数计算"},
                          {"JSSL", quantity}, {"UpTCL", 2}, {"UpTCMoney", 10}, {"IsDel", 0}});
  }
  // Opens the page again before choosing the class, so that rows put in by SQL since the last
  // opening are loaded.
  void Show(const QString& name) {
    OpenMaterial(3);
    ChooseClass(name);
  }
  db::Query& Sheet() { return *S().qryCLTC; }
  // Reads the sheet's current row, so a Locate has to come first when a test has several rows.
  double Field(const char* field) { return Sheet().FieldByName(field).AsFloat(); }
  // Read from the table, not from the window's datasets: it proves that the total was written. The
  // money row has the same GUIDA as its class.
  double ClassMoney(const QString& cls) {
    return Number("Select SDMoney From FYHZ Where IsType = 5 And GUIDA = :g", {{"g", cls}});
  }
  // The material line of period 3's fee summary, which the tests expect to equal the money of the
  // root class.
  double FeeSummaryMaterial() {
    return Number("Select BQCZ From ProgreFYHZ Where IsDel >= 0 And IsType = 131 And GUIDB = :n",
                  {{"n", PageNode("c1", 3, 5)}});
  }
  // The range is a comma-separated list of period numbers, kept in GUIDG of the period's material
  // page: "2,3" takes in period 3, "1,2" does not.
  void SetBaseRange(const QString& periods) {
    Exec("Update ProgreTree Set GUIDG = :g Where GUIDA = :n", {{"g", periods}, {"n", PageNode("c1", 3, 4)}});
  }
  // Name, GGXH and Unit repeat what AddMaterial writes for the same code, so that an approved row
  // and a material agree in every descriptive field. The key is the code and the period together,
  // so a code can be added once per period.
  void AddApproved(int period, const QString& code, double quantity) {
    Insert("ProgreHTNGLJHZ", {{"GUIDA", code + QString::number(period)}, {"GUIDE", "c1"}, {"Period", period},
                              {"Code", code}, {"Name", "材料" + code}, {"GGXH", "规格"}, {"Unit", "t"}, {"SDL", quantity},
                              {"IsDel", 0}});
  }

  QString root, steel, cement;
};

// The lower limit is 95 % of the smaller of contract and base price, the upper 105 % of the
// larger. What lies beyond a limit is added to the contract price: 120 against 115.5 gives 100 +
// 4.5 = 104.5, and 80 against 85.5 gives 100 − 5.5 = 94.5.
TEST_F(MaterialAdjustTest, TheRiskBandSetsTheSettlementPriceFromTheHigherAndTheLowerPrice) {
  AddMaterial("m1", steel, "M01", 100, 110, 10);
  AddMaterial("m2", steel, "M02", 100, 90, 10);
  Show("钢材");
  struct TCase {
    const char* row;
    const char* price;
    double settlement;
  };
  // Base 110: band 95 .. 115.5; base 90: band 85.5 .. 105; the limits themselves are inside.
  for (const TCase& c : {TCase{"m1", "120", 104.5}, TCase{"m1", "90", 95}, TCase{"m1", "100", 100},
                         TCase{"m1", "115.5", 100}, TCase{"m1", "95", 100}, TCase{"m2", "80", 94.5},
                         TCase{"m2", "85.5", 100}}) {
    SCOPED_TRACE(std::string(c.row) + " " + c.price);
    ASSERT_TRUE(Sheet().Locate("GUIDA", c.row));
    Sheet().Edit();
    // A leftover value is planted before every edit, so the 0 expected inside the band can come
    // only from the calculation.
    Sheet().FieldByName("PCXS").SetAsFloat(3);
    Sheet().Post();
    ASSERT_TRUE(Material().EditMaterialCell("CGPrice", c.price));
    EXPECT_DOUBLE_EQ(Field("JSDJ"), c.settlement);
    // JC is the settlement price less the contract price of 100, and JCHJ is that times the
    // quantity: 4.5 × 10 = 45, which makes LJTCMoney 55.
    EXPECT_DOUBLE_EQ(Field("JC"), c.settlement - 100);
    EXPECT_DOUBLE_EQ(Field("JCHJ"), RoundByFormat3(10 * (c.settlement - 100)));
    EXPECT_DOUBLE_EQ(Field("LJTCMoney"), 10 + Field("JCHJ"));
    // 2 from earlier periods and 10 from this one, whatever the price.
    EXPECT_DOUBLE_EQ(Field("LJTCL"), 12);
    if (c.settlement == 100) EXPECT_DOUBLE_EQ(Field("PCXS"), 0) << "inside the band";
  }
  // A text that is no number is stored as 0, and the user is told; without a price the lower
  // limit gives HTDJ − 95.
  ASSERT_TRUE(Sheet().Locate("GUIDA", "m1"));
  // Emptied so that the comparison below sees the messages of this edit alone and also fails if
  // the user is told twice.
  shown_.clear();
  Material().EditMaterialCell("CGPrice", "abc");
  EXPECT_DOUBLE_EQ(Field("CGPrice"), 0);
  EXPECT_DOUBLE_EQ(Field("JSDJ"), 5);
  EXPECT_EQ(shown_, QStringList{kTypedNotNumberText});
}

// Follows two rows through both modes. In direct mode the entered JSDJ is the input, and JC and
// JCHJ still follow from it; back in the band mode JSDJ is worked out again from the stored
// prices.
TEST_F(MaterialAdjustTest, APriceEnteredDirectlyStandsUntilTheRowGoesBackToTheBand) {
  AddMaterial("m1", steel, "M01", 100, 110, 10);
  AddMaterial("m2", steel, "M02", 100, 90, 0);
  Show("钢材");
  ASSERT_TRUE(Sheet().Locate("GUIDA", "m1"));
  Material().EditMaterialCell("CGPrice", "120");
  Material().SetPriceMode(kEnteredDirectly);
  // The row is looked up again, so the checks do not depend on where the mode switch leaves the
  // cursor.
  ASSERT_TRUE(Sheet().Locate("GUIDA", "m1"));
  EXPECT_EQ(Sheet().FieldByName("GS").AsString(), "直接录入");
  EXPECT_DOUBLE_EQ(Field("JSDJ"), 104.5) << "the last price kept";
  Material().EditMaterialCell("JSDJ", "130");
  EXPECT_DOUBLE_EQ(Field("JC"), 30);
  // By the band these two prices would give 190, as the end of the test shows; a settlement price
  // still at 130 therefore proves that the band was not applied.
  Material().EditMaterialCell("JPrice", "200");
  Material().EditMaterialCell("CGPrice", "300");
  EXPECT_DOUBLE_EQ(Field("JSDJ"), 130) << "prices do not move it";
  EXPECT_DOUBLE_EQ(Field("JCHJ"), 300);
  // A quantity of 0 prices nothing; its cumulative quantity stays the earlier one.
  ASSERT_TRUE(Sheet().Locate("GUIDA", "m2"));
  // The difference is 50, but 50 × 0 = 0, so this row adds nothing to the class total of 300
  // checked below.
  Material().EditMaterialCell("JSDJ", "150");
  EXPECT_DOUBLE_EQ(Field("JCHJ"), 0);
  EXPECT_DOUBLE_EQ(Field("LJTCL"), 2);
  EXPECT_DOUBLE_EQ(S().SelfData.CLFTC.SBMoney, 300) << "the class total";
  EXPECT_EQ(S().SelfData.CLFTC.SaveState, 0);

  // The current row is m2 here, yet m1 is the one checked next: the switch reaches the other rows
  // of the sheet too.
  Material().SetPriceMode(kByRiskBand);
  ASSERT_TRUE(Sheet().Locate("GUIDA", "m1"));
  // Base 200, band 95 .. 210: 300 is 90 above.
  EXPECT_DOUBLE_EQ(Field("JSDJ"), 190);
  // The mode can also be changed through the cell of a single row. By the band a price of 100
  // would lie inside 95 .. 210 and give 100, so 190 shows that the row is in direct mode again.
  Material().EditMaterialCell("GS", "直接录入");
  Material().EditMaterialCell("CGPrice", "100");
  EXPECT_DOUBLE_EQ(Field("JSDJ"), 190);
}

// Three rows with different starting states: m1 priced by the band, m2 entered directly, m3
// soft-deleted.
TEST_F(MaterialAdjustTest, OneStageRatioForEveryRowAndPricesTakenAgainByTheirRule) {
  AddMaterial("m1", steel, "M01", 100, 110, 10);
  AddMaterial("m2", steel, "M02", 100, 90, 10);
  AddMaterial("m3", steel, "M03", 100, 90, 10);
  // JSDJ starts at 0 although CGPrice is set, so the 104.5 expected of m1 cannot be a value that
  // was already there.
  Exec("Update ProgreCLTC Set CGPrice = 120, JSDJ = 0 Where GUIDA In ('m1', 'm2')");
  Exec("Update ProgreCLTC Set GS = '直接录入', JSDJ = 130 Where GUIDA = 'm2'");
  // The ratio of 7 differs from the one set below, which would show if the removed row were
  // written.
  Exec("Update ProgreCLTC Set IsDel = -1, TZFW = 7 Where GUIDA = 'm3'");
  Show("钢材");
  // "统一设置阶段比例": the stored ratio of every shown row, each row's rule run for it.
  Material().SetStageRatio(2.5);
  ASSERT_TRUE(Sheet().Locate("GUIDA", "m1"));
  EXPECT_DOUBLE_EQ(Field("TZFW"), 2.5);
  EXPECT_DOUBLE_EQ(Field("JSDJ"), 104.5) << "the band";
  ASSERT_TRUE(Sheet().Locate("GUIDA", "m2"));
  EXPECT_DOUBLE_EQ(Field("TZFW"), 2.5);
  EXPECT_DOUBLE_EQ(Field("JSDJ"), 130) << "entered directly";
  // m1 gives 4.5 × 10 = 45 and m2 gives 30 × 10 = 300, so the class total is taken over both
  // rules.
  EXPECT_DOUBLE_EQ(S().SelfData.CLFTC.SBMoney, 45 + 300);
  EXPECT_DOUBLE_EQ(Number("Select TZFW From ProgreCLTC Where GUIDA = 'm3'"), 7) << "a removed row is left";

  // Prices put in by an import: every row priced again by the field's rule.
  ASSERT_TRUE(Sheet().Locate("GUIDA", "m1"));
  // Posting to the dataset goes round EditMaterialCell, so JSDJ keeps its old 104.5 until the rows
  // are recalculated.
  Sheet().Edit();
  Sheet().FieldByName("CGPrice").SetAsFloat(90);
  Sheet().Post();
  // The argument names the field whose rule is run. The price of 90 is 5 below the limit of 95, so
  // m1 comes to 100 − 5 = 95.
  Material().RecalcMaterialAdjustRows("CGPrice");
  ASSERT_TRUE(Sheet().Locate("GUIDA", "m1"));
  EXPECT_DOUBLE_EQ(Field("JSDJ"), 95);
}

// Money climbs from the rows to the class's fee items, to the class, to the root and to the fee
// summary. Steel has 45 plus 9 % of it, 4.05, so 49.05; cement has −5.5 × 4 = −22 and −1.98, so
// −23.98.
TEST_F(MaterialAdjustTest, TheClassFeeTotalRollsUpTheClassTreeIntoThePeriodFeeSummary) {
  AddMaterial("m1", steel, "M01", 100, 110, 10);
  AddMaterial("m2", cement, "M02", 100, 90, 4);
  Show("钢材");
  ASSERT_EQ(S().qryCLTCQF->RecordCount(), 4) << "fee items made on first showing";
  // The same four items have to be in the table under the class's key, not just in the dataset on
  // show.
  EXPECT_EQ(Count("Select Count(*) From ProgreTCQFB Where IsType = 5 And GUIDB = :g", {{"g", steel}}), 4);
  ASSERT_TRUE(Sheet().Locate("GUIDA", "m1"));
  Material().EditMaterialCell("CGPrice", "120");
  Material().MaterialFeesShown();
  const double steelTotal = 45 + RoundByFormat3(45 * 0.09);
  EXPECT_DOUBLE_EQ(ClassMoney(steel), steelTotal);
  // Cement has no money yet, so the root and the fee summary equal steel alone.
  EXPECT_DOUBLE_EQ(ClassMoney(root), steelTotal);
  EXPECT_DOUBLE_EQ(FeeSummaryMaterial(), steelTotal);

  ChooseClass("水泥");
  ASSERT_TRUE(Sheet().Locate("GUIDA", "m2"));
  Material().EditMaterialCell("CGPrice", "80");
  // Steel reached the summary through MaterialFeesShown; here ReSumMaterial does it, and both have
  // to end in the same tables.
  Material().ReSumMaterial();
  const double cementTotal = -22 + RoundByFormat3(-22 * 0.09);
  EXPECT_DOUBLE_EQ(ClassMoney(cement), cementTotal);
  // Steel is no longer the chosen class, so its stored money has to be added in and not lost when
  // cement is summed.
  EXPECT_DOUBLE_EQ(ClassMoney(root), steelTotal + cementTotal);
  EXPECT_DOUBLE_EQ(FeeSummaryMaterial(), steelTotal + cementTotal);

  // The root shows the summary of its classes.
  ChooseClass("材料自分类");
  db::Query& summary = *Material().qryCLFTCSumMoney;
  // One row for the root and one for each of its two classes; the two leading blanks in the name
  // below show the depth in the tree.
  ASSERT_EQ(summary.RecordCount(), 3);
  EXPECT_EQ(summary.FieldByName("Name").AsString(), "材料自分类");
  ASSERT_TRUE(summary.Locate("GUIDA", cement));
  EXPECT_EQ(summary.FieldByName("Name").AsString(), "  水泥");
  EXPECT_DOUBLE_EQ(summary.FieldByName("SDMoney").AsFloat(), cementTotal);

  // Without a "合计" row a class's fee items leave the money as it was.
  Exec("Delete From ProgreTCQFB Where Label = '合计' And GUIDB = :g", {{"g", steel}});
  Show("钢材");
  ASSERT_TRUE(Sheet().Locate("GUIDA", "m1"));
  // 130 is 14.5 above the limit of 115.5, so the rows now give 145; an unchanged class total shows
  // that nothing was written over it.
  Material().EditMaterialCell("CGPrice", "130");
  Material().MaterialFeesShown();
  EXPECT_DOUBLE_EQ(ClassMoney(steel), steelTotal);
}

// M01 stands in two classes, of which one is on show, and M03 is not among the refreshed
// resources. The base range decides whether the period is refreshed at all.
TEST_F(MaterialAdjustTest, ApprovedQuantitiesReachEveryMatchingRowOnlyWhileThePeriodIsInItsBaseRange) {
  AddMaterial("m1", steel, "M01", 100, 110, 1);
  AddMaterial("m2", cement, "M01", 100, 110, 1);
  AddMaterial("m3", cement, "M03", 100, 110, 1);
  // Every row gets a ready price difference of 4.5, so that money can change only through the
  // quantity.
  Exec("Update ProgreCLTC Set CGPrice = 120, JSDJ = 104.5, JC = 4.5");
  Show("水泥");  // its fee items made
  AddApproved(2, "M01", 30);
  AddApproved(3, "M01", 12.5);
  // An in-memory list that says which resources to refresh, by code, name, model and unit. It
  // holds no quantity; that comes from the approved rows added above.
  db::MemTable resources;
  for (const char* field : {"Code", "Name", "GGXH", "Unit"}) resources.AddFieldDef(field, db::FieldType::Text, 50);
  resources.CreateDataSet();
  resources.Append();
  resources.FieldByName("Code").SetAsString("M01");
  resources.FieldByName("Name").SetAsString("材料M01");
  resources.FieldByName("GGXH").SetAsString("规格");
  resources.FieldByName("Unit").SetAsString("t");
  resources.Post();
  // The copy is given the period's node, number and contract explicitly, because the
  // synchronisation takes its period from this context.
  TSelfData context = S().SelfData.CLFTC;
  context.NavBarTreeGUIDB = PeriodNode("c1", 3);
  context.Period = 3;
  context.HTGUID = "c1";

  SetBaseRange("1,2");
  Material().SyncMaterialAdjustQuantities(resources, context);
  EXPECT_DOUBLE_EQ(Number("Select JSSL From ProgreCLTC Where GUIDA = 'm1'"), 1) << "period 3 outside its range";
  // Without a changed row no class may be marked, or the later refresh would sum classes for
  // nothing.
  EXPECT_TRUE(Material().ChangedClasses.isEmpty());

  SetBaseRange("2,3");
  Material().SyncMaterialAdjustQuantities(resources, context);
  // The old quantity of 1 is replaced by the approved sum over the range, 30 + 12.5 = 42.5. This
  // gives JCHJ 42.5 × 4.5 = 191.25, LJTCL 2 + 42.5 = 44.5 and LJTCMoney 201.25.
  for (const char* row : {"m1", "m2"}) {
    SCOPED_TRACE(row);
    const auto figures = Rows("Select JSSL, JCHJ, LJTCL, LJTCMoney From ProgreCLTC Where GUIDA = :g", {{"g", row}});
    EXPECT_DOUBLE_EQ(figures.front()[0].toDouble(), 42.5);
    EXPECT_DOUBLE_EQ(figures.front()[1].toDouble(), RoundByFormat3(42.5 * 4.5));
    EXPECT_DOUBLE_EQ(figures.front()[2].toDouble(), 44.5);
    EXPECT_DOUBLE_EQ(figures.front()[3].toDouble(), 10 + RoundByFormat3(42.5 * 4.5));
  }
  EXPECT_DOUBLE_EQ(Number("Select JSSL From ProgreCLTC Where GUIDA = 'm3'"), 1);
  // Both classes are noted, also the one not on show. The list is the link between the two calls:
  // the synchronisation fills it, and RefreshMaterialAdjust sums the classes and empties it.
  EXPECT_EQ(Material().ChangedClasses, (QStringList{steel, cement}));
  Material().RefreshMaterialAdjust(context);
  EXPECT_TRUE(Material().ChangedClasses.isEmpty());
  EXPECT_DOUBLE_EQ(ClassMoney(cement), RoundByFormat3(42.5 * 4.5) + RoundByFormat3(RoundByFormat3(42.5 * 4.5) * 0.09));
}

// The sheet and the project recalculation have to arrive at the same stored figures, otherwise a
// recalculation would move money nobody edited.
TEST_F(MaterialAdjustTest, AProjectRecalculationLeavesWhatTheSheetShowed) {
  AddMaterial("m1", steel, "M01", 100, 110, 10);
  // Fractional price and quantity, so that a difference in rounding would show: 70.11 is 13.015
  // below the limit of 83.125, and that is multiplied by 3.333.
  AddMaterial("m2", steel, "M02", 87.5, 90, 3.333);
  AddMaterial("m3", cement, "M03", 100, 90, 4);
  Show("钢材");
  ASSERT_TRUE(Sheet().Locate("GUIDA", "m1"));
  Material().EditMaterialCell("CGPrice", "121.37");
  ASSERT_TRUE(Sheet().Locate("GUIDA", "m2"));
  Material().EditMaterialCell("CGPrice", "70.11");
  Material().MaterialFeesShown();
  ChooseClass("水泥");
  ASSERT_TRUE(Sheet().Locate("GUIDA", "m3"));
  Material().EditMaterialCell("CGPrice", "81");
  Material().MaterialFeesShown();
  // Saved before the snapshot, because the queries below read the tables and not the sheet's
  // pending rows.
  ASSERT_TRUE(host->SaveDataLists());
  const QString figures = "Select GUIDA, JSSL, JSDJ, JC, JCHJ, LJTCL, LJTCMoney From ProgreCLTC Order By GUIDA";
  const QString fees = "Select GUIDA, Money From ProgreTCQFB Order By GUIDA";
  const QString tree = "Select GUIDA, SDMoney From FYHZ Where IsType = 5 Order By GUIDA";
  const auto rows = Rows(figures);
  const auto money = Rows(fees);
  const auto sums = Rows(tree);
  const double payable = FeeSummaryMaterial();
  // Guards the comparison at the end, which would prove nothing if the summary were 0 both before
  // and after.
  ASSERT_NE(payable, 0);

  InProjectTransaction([] {
    TCalcCond cond;
    InitCalcCond(cond, modAll);
    RecalcProgreTree(cond, "c1", 0);
  });
  EXPECT_EQ(Rows(figures), rows);
  EXPECT_EQ(Rows(fees), money);
  EXPECT_EQ(Rows(tree), sums);
  EXPECT_DOUBLE_EQ(FeeSummaryMaterial(), payable);
}

// Period 1 is closed, so opening its page and calling the actions must leave the data as it is.
TEST_F(MaterialAdjustTest, AClosedPeriodIsOnlyShown) {
  OpenMaterial(1);
  EXPECT_TRUE(S().Closed());
  EXPECT_TRUE(S().qryCLTCTree->IsEmpty()) << "browsing makes no classes";
  AddMaterial("m1", steel, "M01", 100, 110, 10, 1);
  EXPECT_FALSE(Material().EditMaterialCell("CGPrice", "120"));
  // No result is checked here; the formula read from the table at the end shows that the mode was
  // not changed.
  Material().SetPriceMode(kEnteredDirectly);
  EXPECT_FALSE(Classes().actCLTCAddExecute());
  EXPECT_EQ(Scalar("Select GS From ProgreCLTC Where GUIDA = 'm1'").toString(), "按风险系数计算");
}

// Needs no project: the search asks for field values through a function, so a hash can stand for a
// row.
TEST(MaterialSearchTest, TickedFieldsMatchAPartOfTheirTextTakenAsItStands) {
  const QHash<QString, QString> row{{"Code", "04010001"}, {"Name", "普通硅酸盐水泥"}, {"Unit", "t"}, {"GGXH", "P.O 42.5%"}};
  const auto value = [&row](const QString& field) { return row.value(field); };
  // As made, the search looks in the name but not in the model, which the next two checks rely on.
  TMaterialSearch search;
  search.text = "硅酸盐";
  EXPECT_TRUE(search.Matches(value));
  search.text = "42.5%";
  EXPECT_FALSE(search.Matches(value)) << "the model is not ticked";
  search.spec = true;
  EXPECT_TRUE(search.Matches(value)) << "a % is a character";
  search.text = "p.o";
  EXPECT_TRUE(search.Matches(value)) << "without regard to case";
  // A quote is an ordinary character as well; no field of the row contains one, so nothing
  // matches.
  search.text = "'";
  EXPECT_FALSE(search.Matches(value));
  // "x" occurs in no field of the row, so a match can come only from the rule that no ticked field
  // lets every row through.
  search = TMaterialSearch{false, false, false, false, "x"};
  EXPECT_TRUE(search.Matches(value)) << "no field ticked: every row";
}

}  // namespace
}  // namespace progress_test
