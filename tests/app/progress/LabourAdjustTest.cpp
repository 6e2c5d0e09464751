// The labour-cost adjustment on the window's datasets: the range turned into rows, the row formula
// and the item sums of an edit, the fee items made once per unit project, the fee total rolled up
// the labour tree into the period fee summary, the approved quantity handed over from the bill, and
// figures that a project recalculation leaves as they are.
#include "app/calc/uProgreRecalc.h"
#include "app/progress/uProgreAdjustFees.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTypedNumber.h"
#include "tests/app/progress/ProgreAdjustProject.h"

namespace progress_test {
namespace {

using namespace progress;

class LabourAdjustTest : public AdjustProject {
 protected:
  // Period 3 adjusts periods 1 (coefficients 100 / 110, range row SID 7) and 2 (100 / 105) for
  // unit work 1; the approved quantities of item 1 are 40 and 30.
  void ApplyRangeOfPeriod3() {
    SetApproved(1, "c1U1i1", 40, 200);
    SetApproved(2, "c1U1i1", 30, 150);
    AddRange(3, "c1U1", 1, 100, 110, 0, 7);
    AddRange(3, "c1U1", 2, 100, 105);
    ApplyRange(3);
  }
  // As the page's command does it: the page open (its tree's money rows made), the range applied,
  // the sheets marked for reading again.
  void ApplyRange(int period) {
    ASSERT_TRUE(Open(PageNode("c1", period, 3)));
    S().OpenLabourPage();
    S().FillShownTreeSummary(2);
    InProjectTransaction([&] { ApplyLabourRange(RangeOf(period)); });
    RegisterDataSetName(*S().qryRGFTC);
    RegisterDataSetName(*S().qryRGFTCQF);
  }
  static double Money(const QString& sql, const db::Params& params = {}) { return Number(sql, params); }
  double FeeSummaryLabour(int period) {
    return Number("Select BQCZ From ProgreFYHZ Where IsDel >= 0 And IsType = 132 And GUIDB = :n",
                  {{"n", PageNode("c1", period, 5)}});
  }
  double TreeMoney(const QString& billNode, int period) {
    return Number("Select SDMoney From FYHZ Where IsType = 2 And GUIDA = (Select GUIDA From ProgreChildTree Where "
                  "GUIDC = :b And Period = :p And IsType = 0)",
                  {{"b", billNode}, {"p", period}});
  }
  db::Query& Sheet() { return *S().qryRGFTC; }
  bool GoTo(const QString& guida) { return Sheet().Locate("GUIDA", guida); }
};

TEST_F(LabourAdjustTest, TheRangeBecomesOneRowPerItemAndChosenPeriodKeyedByTheRangeRow) {
  ApplyRangeOfPeriod3();
  const QString item = "c1U1i1R3";
  const QString itemID = Scalar("Select DataID From ProgreRGFTC Where GUIDA = :g", {{"g", item}}).toString();
  ASSERT_FALSE(itemID.isEmpty());
  const auto detail = Rows("Select DataID, Parent, Code, Name, PID, MID, JSGCL, OriDERGF, JQRGFXS, TZQRGFXS, GS, IsType, "
                           "ColorID, JCHJ, IsDel From ProgreRGFTC Where GUIDA = :g",
                           {{"g", item + "7"}});
  ASSERT_EQ(detail.size(), 1u) << "the range row's SID 7 follows the item's key";
  const QVariantList& d = detail.front();
  EXPECT_EQ(d[0].toString(), itemID + "00000007");
  EXPECT_EQ(d[1].toString(), itemID);
  EXPECT_EQ(d[2].toString(), "第1期");
  EXPECT_EQ(d[3].toString(), "");
  EXPECT_EQ(d[4].toInt(), Count("Select SID From ProgreTree Where GUIDA = :k", {{"k", PeriodNode("c1", 1)}}));
  EXPECT_EQ(d[5].toInt(), 1);
  EXPECT_DOUBLE_EQ(d[6].toDouble(), 40);
  // The quota labour follows the quantity (40 of 100 of 500), then the coefficients.
  EXPECT_DOUBLE_EQ(d[7].toDouble(), 200);
  EXPECT_DOUBLE_EQ(d[8].toDouble(), 100);
  EXPECT_DOUBLE_EQ(d[9].toDouble(), 110);
  EXPECT_EQ(d[10].toString(), "定额人工费合价*(调整期系数-基期系数)");
  EXPECT_EQ(d[11].toInt(), 1);
  EXPECT_EQ(d[12].toInt(), 3);
  EXPECT_DOUBLE_EQ(d[13].toDouble(), 20);
  EXPECT_EQ(d[14].toInt(), 0);
  // The item sums its two periods: 40 + 30, 20 + 7.5.
  EXPECT_DOUBLE_EQ(Number("Select JSGCL From ProgreRGFTC Where GUIDA = :g", {{"g", item}}), 70);
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From ProgreRGFTC Where GUIDA = :g", {{"g", item}}), 27.5);
  EXPECT_DOUBLE_EQ(Number("Select LJTCMoney From ProgreRGFTC Where GUIDA = :g", {{"g", item}}), 27.5);
  // A bill item without an approved row takes no quantity; unit work 2 has no range rows.
  EXPECT_EQ(Count("Select Count(*) From ProgreRGFTC Where IsType = 1 And GUIDC = 'c1U1i2' And Period = 3"), 2);
  EXPECT_EQ(Count("Select Count(*) From ProgreRGFTC Where IsType = 1 And GUIDC Like 'c1U2%'"), 0);
  // Fee items for every unit work of the period, once.
  for (const char* unit : {"c1U1", "c1U2"})
    EXPECT_EQ(Count("Select Count(*) From ProgreTCQFB Where IsType = 3 And GUIDB = :n", {{"n", UnitNode("c1", 3, unit)}}),
              4);
  InProjectTransaction([&] { ApplyLabourRange(RangeOf(3)); });
  EXPECT_EQ(Count("Select Count(*) From ProgreTCQFB Where GUIDE = :p", {{"p", PageNode("c1", 3, 3)}}), 8);
  EXPECT_EQ(Count("Select Count(*) From ProgreRGFTC Where IsType = 1 And Period = 3"), 4);
}

TEST_F(LabourAdjustTest, APeriodTakenOutIsSoftDeletedAndARowsRemarkSurvivesTheNextApplication) {
  ApplyRangeOfPeriod3();
  OpenLabour(3, "c1U1");
  ASSERT_TRUE(GoTo("c1U1i1R37"));
  SetField(Sheet(), "Remarks", "现场确认");
  ASSERT_TRUE(host->ZCSaveData(S().qryRGFTC, "ProgreRGFTC"));
  Exec("Update ProgreXSFW Set IsDel = -1, TZQXS = 120 Where GUIDC = :k", {{"k", PeriodNode("c1", 2)}});
  Exec("Update ProgreXSFW Set TZQXS = 120 Where GUIDC = :k", {{"k", PeriodNode("c1", 1)}});
  InProjectTransaction([&] { ApplyLabourRange(RangeOf(3)); });
  EXPECT_EQ(Scalar("Select Remarks From ProgreRGFTC Where GUIDA = 'c1U1i1R37'").toString(), "现场确认");
  EXPECT_DOUBLE_EQ(Number("Select TZQRGFXS From ProgreRGFTC Where GUIDA = 'c1U1i1R37'"), 120);
  EXPECT_EQ(Count("Select Count(*) From ProgreRGFTC Where IsType = 1 And Period = 3 And MID = 2 And IsDel = -1"), 2);
  EXPECT_EQ(Count("Select Count(*) From ProgreRGFTC Where IsType = 1 And Period = 3 And MID = 2 And IsDel = 0"), 0);
  // The item sums only the period left in the range: 200 × 20 %.
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From ProgreRGFTC Where GUIDA = 'c1U1i1R3'"), 40);
}

TEST_F(LabourAdjustTest, CoefficientEditsPriceTheRowAndSumIntoItsItem) {
  ApplyRangeOfPeriod3();
  OpenLabour(3, "c1U1");
  struct TCase {
    const char* base;
    const char* adjusted;
    double money;
  };
  for (const TCase& c : {TCase{"100", "110", 250}, TCase{"105", "105", 0}, TCase{"110", "100", -250}}) {
    SCOPED_TRACE(c.money);
    ASSERT_TRUE(GoTo("c1U1i1R37"));
    ASSERT_TRUE(Labour().EditLabourCell("OriDERGF", "2500"));
    EXPECT_DOUBLE_EQ(Sheet().FieldByName("JSGCL").AsFloat(), 500) << "2500 of 500 is all 100 of the quantity";
    Labour().EditLabourCell("JQRGFXS", c.base);
    Labour().EditLabourCell("TZQRGFXS", c.adjusted);
    EXPECT_DOUBLE_EQ(Sheet().FieldByName("JCHJ").AsFloat(), c.money);
    ASSERT_TRUE(GoTo("c1U1i1R3"));
    // The other period's row keeps 30 × 5 % of 150.
    EXPECT_DOUBLE_EQ(Sheet().FieldByName("JCHJ").AsFloat(), c.money + 7.5);
    EXPECT_DOUBLE_EQ(Sheet().FieldByName("JSGCL").AsFloat(), 530);
    EXPECT_DOUBLE_EQ(Sheet().FieldByName("LJTCMoney").AsFloat(), c.money + 7.5);
    EXPECT_DOUBLE_EQ(S().SelfData.RGFTC.SBMoney, c.money + 7.5) << "the unit's total";
  }
  EXPECT_EQ(S().SelfData.RGFTCQF.SaveState, 0) << "the fee items are due";
  // Kind-1 rows keep their cumulative figures.
  ASSERT_TRUE(GoTo("c1U1i1R37"));
  const QVariant cumulative = Sheet().FieldByName("LJTCMoney").Value();
  Labour().EditLabourCell("TZQRGFXS", "101");
  EXPECT_EQ(Sheet().FieldByName("LJTCMoney").Value(), cumulative);

  // A quantity over a contract quantity of 0, and a quota labour over a quota total of 0, give 0.
  SetField(Sheet(), "HTGCL", 0);
  Labour().EditLabourCell("JSGCL", "12");
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("OriDERGF").AsFloat(), 0);
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("JCHJ").AsFloat(), 0);
  SetField(Sheet(), "DERGFHJ", 0);
  Labour().EditLabourCell("OriDERGF", "300");
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("JSGCL").AsFloat(), 0);
  EXPECT_FALSE(Labour().EditLabourCell("Remarks", "x")) << "not a figure of the rules";
  // A text that is no number enters 0, and the user is told.
  shown_.clear();
  ASSERT_TRUE(Labour().EditLabourCell("TZQRGFXS", "12abc"));
  EXPECT_DOUBLE_EQ(Sheet().FieldByName("TZQRGFXS").AsFloat(), 0);
  EXPECT_EQ(shown_, QStringList{kTypedNotNumberText});
}

TEST_F(LabourAdjustTest, FeeItemsAreMadeOnceAndTheirTotalRollsUpTheTreeIntoThePeriodFeeSummary) {
  ApplyRangeOfPeriod3();
  OpenLabour(3, "c1U1");
  const QString unit = UnitNode("c1", 3, "c1U1");
  db::Query& fees = *S().qryRGFTCQF;
  ASSERT_EQ(fees.RecordCount(), 4);
  ASSERT_TRUE(fees.Locate("Label", "合计"));
  EXPECT_EQ(fees.FieldByName("JSJC").AsString(), "A+B+C");
  ASSERT_TRUE(fees.Locate("Code", "A"));
  EXPECT_EQ(fees.FieldByName("JSJC").AsString(), "调差合价") << "the template's label turned into the variable's name";

  // An edit, the fee page shown: the total, 27.5 and 9 % tax, goes up the tree.
  ASSERT_TRUE(GoTo("c1U1i1R37"));
  Labour().EditLabourCell("TZQRGFXS", "120");
  Labour().LabourFeesShown();
  EXPECT_EQ(S().SelfData.RGFTCQF.SaveState, 1);
  ASSERT_TRUE(fees.Locate("Label", "合计"));
  const double total = fees.FieldByName("Money").AsFloat();
  EXPECT_DOUBLE_EQ(total, 47.5 + RoundByFormat3(47.5 * 0.09)) << "tax rounded as an amount";
  EXPECT_DOUBLE_EQ(TreeMoney("c1U1", 3), total);
  // The unit's Parent has 16 characters: the single project and the project take the sum.
  EXPECT_DOUBLE_EQ(TreeMoney("c1S", 3), total);
  EXPECT_DOUBLE_EQ(TreeMoney("c1P", 3), total);
  EXPECT_DOUBLE_EQ(FeeSummaryLabour(3), total);

  // Another unit project: the first's changed fee items are written, and rolled up, before the
  // next opens.
  ASSERT_TRUE(fees.Locate("Code", "C"));
  Labour().EditLabourFee("Tax", "10");
  ASSERT_TRUE(S().qryChildTreeTC->Locate("GUIDC", "c1U2"));
  Labour().OpenLabourNode();
  EXPECT_DOUBLE_EQ(Number("Select Tax From ProgreTCQFB Where GUIDB = :n And Code = 'C'", {{"n", unit}}), 10);
  EXPECT_EQ(fees.RecordCount(), 4);
  EXPECT_EQ(Count("Select Count(*) From ProgreTCQFB Where GUIDB = :n", {{"n", unit}}), 4) << "made once";
  const double taxed = 47.5 + 4.75;
  EXPECT_DOUBLE_EQ(TreeMoney("c1U1", 3), taxed);

  // Choosing the project right after the unit shows the tree's sums and leaves the unit's total,
  // its fee items being computed for the unit they belong to.
  ASSERT_TRUE(S().qryChildTreeTC->Locate("GUIDC", "c1U1"));
  Labour().OpenLabourNode();
  ASSERT_TRUE(S().qryChildTreeTC->Locate("GUIDC", "c1P"));
  EXPECT_EQ(Labour().OpenLabourNode(), 1);
  EXPECT_DOUBLE_EQ(TreeMoney("c1U1", 3), taxed);
  db::Query& summary = *Labour().qryRGFTCSumMoney;
  ASSERT_EQ(summary.RecordCount(), 4);
  EXPECT_EQ(summary.FieldByName("Name").AsString(), "项目");
  EXPECT_DOUBLE_EQ(summary.FieldByName("SDMoney").AsFloat(), taxed);
  ASSERT_TRUE(summary.Locate("GUIDC", "c1U1"));
  EXPECT_EQ(summary.FieldByName("Name").AsString(), "    单位工程1");
  EXPECT_DOUBLE_EQ(summary.FieldByName("SDMoney").AsFloat(), taxed);
}

TEST_F(LabourAdjustTest, WithoutAFeeTemplateNoFeeItemsAreMadeAndNoTotalMoves) {
  Exec("Delete From SetMoney");
  ApplyRangeOfPeriod3();
  OpenLabour(3, "c1U1");
  EXPECT_EQ(Count("Select Count(*) From ProgreTCQFB"), 0);
  EXPECT_TRUE(S().qryRGFTCQF->IsEmpty());
  ASSERT_TRUE(GoTo("c1U1i1R37"));
  Labour().EditLabourCell("TZQRGFXS", "120");
  Labour().LabourFeesShown();
  EXPECT_DOUBLE_EQ(TreeMoney("c1U1", 3), 0);
}

TEST_F(LabourAdjustTest, AnApprovedQuantityOfThePeriodItselfReachesItsRowAndTheFeeItems) {
  SetApproved(3, "c1U1i2", 20, 40);
  AddRange(3, "c1U1", 3, 100, 110);
  ApplyRange(3);
  OpenLabour(3, "c1U1");
  host->SaveDataLists();
  TSelfData context = S().SelfData.RGFTC;  // the period and unit as the item sheet names them
  context.TreeGUIDC = "c1U1";
  calc::MemRow bill({"GUIDC", "SDL", "SD_DERGFMoney"});
  bill.Put("GUIDC", "c1U1i2");
  bill.Put("SDL", 25);
  bill.Put("SD_DERGFMoney", 50);
  ASSERT_TRUE(Labour().SyncLabourAdjustFromBillRow(bill, context));
  const QString row = "Select JSGCL, OriDERGF, JCHJ From ProgreRGFTC Where IsType = 1 And GUIDC = 'c1U1i2' And Period = 3";
  EXPECT_DOUBLE_EQ(Rows(row).front()[0].toDouble(), 25);
  // The labour follows the quantity: 25 of 50 of 100.
  EXPECT_DOUBLE_EQ(Rows(row).front()[1].toDouble(), 50);
  EXPECT_DOUBLE_EQ(Rows(row).front()[2].toDouble(), 5);
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From ProgreRGFTC Where GUIDA = 'c1U1i2R3'"), 5);
  ASSERT_TRUE(S().qryRGFTC->Locate("GUIDC;IsType", QVariantList{"c1U1i2", 1}));
  EXPECT_DOUBLE_EQ(S().qryRGFTC->FieldByName("JSGCL").AsFloat(), 25) << "the sheet shows it";
  Labour().RecalcLabourAdjustFeesOfNode(context);
  EXPECT_DOUBLE_EQ(TreeMoney("c1U1", 3), 5 + RoundByFormat3(5 * 0.09));

  // An item without a row of the period itself changes nothing.
  bill.Put("GUIDC", "c1U2i1");
  EXPECT_FALSE(Labour().SyncLabourAdjustFromBillRow(bill, context));
}

TEST_F(LabourAdjustTest, AProjectRecalculationLeavesWhatTheSheetShowed) {
  ApplyRangeOfPeriod3();
  OpenLabour(3, "c1U1");
  ASSERT_TRUE(GoTo("c1U1i1R37"));
  Labour().EditLabourCell("JQRGFXS", "97.5");
  ASSERT_TRUE(GoTo("c1U1i2R37"));
  Labour().EditLabourCell("TZQRGFXS", "113.33");
  Labour().LabourFeesShown();
  ASSERT_TRUE(host->SaveDataLists());
  const QString figures = "Select GUIDA, JSGCL, OriDERGF, JCHJ, LJTCL, LJTCMoney From ProgreRGFTC Where Period = 3 "
                          "Order By GUIDA";
  const QString fees = "Select GUIDA, Money From ProgreTCQFB Order By GUIDA";
  const QString tree = "Select GUIDA, SDMoney From FYHZ Where IsType = 2 Order By GUIDA";
  const auto rows = Rows(figures);
  const auto money = Rows(fees);
  const auto sums = Rows(tree);
  const double payable = FeeSummaryLabour(3);
  ASSERT_NE(payable, 0);

  InProjectTransaction([] {
    TCalcCond cond;
    InitCalcCond(cond, modAll);
    RecalcProgreTree(cond, "c1", 0);
  });
  EXPECT_EQ(Rows(figures), rows);
  EXPECT_EQ(Rows(fees), money);
  EXPECT_EQ(Rows(tree), sums);
  EXPECT_DOUBLE_EQ(FeeSummaryLabour(3), payable);
}

TEST_F(LabourAdjustTest, AClosedPeriodIsOnlyShown) {
  SetApproved(1, "c1U1i1", 40, 200);
  AddRange(1, "c1U1", 1, 100, 110);
  OpenLabour(1, "c1U1");
  EXPECT_TRUE(S().Closed());
  EXPECT_EQ(Count("Select Count(*) From ProgreTCQFB"), 0) << "browsing makes no fee items";
  ASSERT_TRUE(S().qryRGFTC->Locate("GUIDC", "c1U1i1"));
  EXPECT_FALSE(Labour().EditLabourCell("JSGCL", "10"));
  Labour().ReSumLabour();
  Labour().ReloadLabourFees();
  EXPECT_EQ(Count("Select Count(*) From ProgreTCQFB"), 0);
  EXPECT_EQ(Count("Select Count(*) From FYHZ Where IsType = 2 And Period = 1 And SDMoney <> 0"), 0);
}

}  // namespace
}  // namespace progress_test
