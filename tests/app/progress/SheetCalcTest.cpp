// The in-contract sheets' calculations on the window's datasets of a unit work: cell edits with
// their guards, the spread to the rows below a bill row, the ancestors and sheet totals with their
// rounding, the categories of the other items, the outside-contract total, locks and uniform
// rates, and typed figures that the project's recalculation leaves as they are.
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreRecalc.h"
#include "app/progress/uProgreFeeSummary.h"
#include "app/progress/uProgreSheetCalc.h"
#include "app/progress/uProgreSheets.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/Query.h"
#include "tests/app/progress/ProgreUnitSheets.h"

namespace progress_test {
namespace {

using SheetCalcTest = UnitSheetsTest;

TEST_F(SheetCalcTest, AnItemEntrySpreadsToItsRowsAndRollsUpIntoTheSectionAndTheTotals) {
  db::Query& items = *S().qryHTNFBFX;
  Type(items, "c1U1i1", "SBL", "50");
  EXPECT_DOUBLE_EQ(F(items, "c1U1i1", "SBMoney"), 1000);
  EXPECT_DOUBLE_EQ(F(items, "c1U1m1", "SBL"), 15) << "30 of 100 of the entry";
  EXPECT_DOUBLE_EQ(F(items, "c1U1m2", "SBL"), 35);
  EXPECT_DOUBLE_EQ(F(items, "c1U1m2", "SBMoney"), 350) << "the material row priced by its own rule";
  EXPECT_DOUBLE_EQ(F(items, "c1U1m2", "SDL"), 35);
  // The mirror row of the material adjustment follows.
  db::Query& mirror = *S().qryJSQDFBFXCL;
  ASSERT_TRUE(mirror.Locate("GUIDC", "c1U1m1"));
  EXPECT_DOUBLE_EQ(mirror.FieldByName("SBL").AsFloat(), 15);
  EXPECT_EQ(mirror.FieldByName("Ver").AsInteger(), 1);
  EXPECT_EQ(mirror.FieldByName("Method").AsInteger(), 1);
  // The section sums its items; the unit's totals reach the fee-formula variable.
  EXPECT_DOUBLE_EQ(F(items, "c1U1d", "SBMoney"), 1000);
  const TSelfData& context = S().SelfData.HTNFBFX;
  EXPECT_DOUBLE_EQ(context.SBMoney, 1000);
  EXPECT_DOUBLE_EQ(context.DE_SBMoney, 250) << "50 × 5";
  double remainingLabour = 0;
  for (int row = 0; row < items.RecordCount(); ++row)
    if (items.RowValue(row, items.FieldIndex("ProID")).toInt() == 1)
      remainingLabour += items.RowValue(row, items.FieldIndex("SY_DERGFMoney")).toDouble();
  EXPECT_GT(remainingLabour, 0);
  EXPECT_DOUBLE_EQ(context.DE_SYMoney, RoundByFormat3(remainingLabour));
  EXPECT_DOUBLE_EQ(Var("分部分项清单合计", context), 1000);
  EXPECT_EQ(S().SelfData.HTNFYHZ.SaveState, 0) << "the fee rows are stale";
  // The resource summary follows its material rows.
  EXPECT_DOUBLE_EQ(F(*S().qryHTNGLJHZ, "c1U1g1", "SBL_FB"), 15);
  EXPECT_DOUBLE_EQ(F(*S().qryHTNGLJHZ, "c1U1g1", "SBL"), 15);
  EXPECT_TRUE(C().AdjustFeesPending);

  // Without a contract quantity the rows below get nothing.
  Change({"Update CJZDWFBFX Set GCL = 0 Where GUIDA = 'c1U1i2'"});
  Type(items, "c1U1i2", "SBL", "4");
  EXPECT_DOUBLE_EQ(F(items, "c1U1m3", "SBL"), 0);
}

TEST_F(SheetCalcTest, CellGuardsRoundingAndInvalidText) {
  db::Query& items = *S().qryHTNFBFX;
  Type(items, "c1U1d", "SBL", "9");
  EXPECT_DOUBLE_EQ(F(items, "c1U1d", "SBL"), 0) << "a section row takes no entry";
  Type(items, "c1U1d", "SBL", "abc");
  EXPECT_TRUE(shown_.isEmpty()) << "a row that takes no entry says nothing of its text";
  // A text that is no number enters 0, and the user is told.
  Type(items, "c1U1i1", "SBL", "50");
  Type(items, "c1U1i1", "SBL", "abc");
  EXPECT_DOUBLE_EQ(F(items, "c1U1i1", "SBL"), 0);
  EXPECT_DOUBLE_EQ(F(items, "c1U1i1", "SBMoney"), 0);
  EXPECT_EQ(shown_, QStringList{kTypedNotNumberText});
  // A cleared cell is 0 without a word.
  shown_.clear();
  Type(items, "c1U1i1", "SBL", "50");
  Type(items, "c1U1i1", "SBL", "");
  EXPECT_DOUBLE_EQ(F(items, "c1U1i1", "SBL"), 0);
  EXPECT_TRUE(shown_.isEmpty());
  Type(items, "c1U1i1", "SYBL", "12.3456");
  EXPECT_DOUBLE_EQ(F(items, "c1U1i1", "SYBL"), 12.346) << "the remaining figures are rounded as quantities";

  // "同" copies the declared quantity over an approved one entered before.
  Type(items, "c1U1i2", "SBL", "20");
  Type(items, "c1U1i2", "SDL", "7");
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i2"));
  C().CopyDeclaredQuantity();
  EXPECT_DOUBLE_EQ(F(items, "c1U1i2", "SDL"), 20);
  EXPECT_DOUBLE_EQ(F(items, "c1U1i2", "SDHJ"), 400);

  // The measure guard: a fee item of the 安全文明施工 group is not a bill row, every other entry is.
  db::Query& measures = *S().qryHTNCSXM;
  Type(measures, "c1U1zg", "SBBL", "10");
  EXPECT_DOUBLE_EQ(F(measures, "c1U1zg", "SBBL"), 0) << "a group row";
  Change({"Update CJZDWZJCSXM Set FYLB = '20020101' Where GUIDA = 'c1U1zg1'"});
  Type(measures, "c1U1zg1", "SBBL", "10");
  EXPECT_DOUBLE_EQ(F(measures, "c1U1zg1", "SBBL"), 0) << "200201 with ProID 1";
  Type(measures, "c1U1zg2", "SBBL", "10");
  EXPECT_DOUBLE_EQ(F(measures, "c1U1zg2", "SBMoney"), 300);
  Change({"Update ProgreHTNCSXM Set ProID = 2 Where GUIDC = 'c1U1zg1'"});
  Type(measures, "c1U1zg1", "SBBL", "10");
  EXPECT_DOUBLE_EQ(F(measures, "c1U1zg1", "SBMoney"), 100) << "200201 with another ProID";

  // A closed period takes nothing.
  S().IsEnd = 1;
  Type(items, "c1U1i1", "SBL", "5");
  EXPECT_DOUBLE_EQ(F(items, "c1U1i1", "SBL"), 0);
}

TEST_F(SheetCalcTest, LumpSumRatesCalculationTypesAndTheGroupSpread) {
  db::Query& measures = *S().qryHTNCSXM;
  // A bill row's amount reaches the rows below it as their rate; they count as priced by amount.
  Change({"Update ProgreHTNCSXM Set ProID = 1, SB_JSGSType = '手工录入' Where GUIDC = 'c1U1zg'",
          "Update ProgreHTNCSXM Set ProID = 2 Where GUIDC In ('c1U1zg1', 'c1U1zg2')"});
  Type(measures, "c1U1zg", "SBMoney", "2000");
  EXPECT_DOUBLE_EQ(F(measures, "c1U1zg", "SBBL"), 50);
  EXPECT_DOUBLE_EQ(F(measures, "c1U1zg1", "SBMoney"), 500);
  EXPECT_DOUBLE_EQ(F(measures, "c1U1zg2", "SBMoney"), 1500);
  EXPECT_DOUBLE_EQ(F(measures, "c1U1zg1", "SBBLTag"), 2);

  // The formula row: type chosen, then its rate for both sides.
  Type(*S().qryHTNFBFX, "c1U1i1", "SBL", "50");
  Type(measures, "c1U1zf", "SB_JSGSType", kFormulaCalc);
  EXPECT_DOUBLE_EQ(F(measures, "c1U1zf", "SBMoney"), 20) << "2% of the items' 1000";
  Type(measures, "c1U1zf", "SB_FL", "3");
  EXPECT_DOUBLE_EQ(F(measures, "c1U1zf", "SD_FL"), 3);
  EXPECT_DOUBLE_EQ(F(measures, "c1U1zf", "SBMoney"), 30);
  EXPECT_DOUBLE_EQ(F(measures, "c1U1zf", "SDHJ"), 30);
  // An item edit prices the formula row again.
  Type(*S().qryHTNFBFX, "c1U1i2", "SBL", "50");
  EXPECT_DOUBLE_EQ(F(measures, "c1U1zf", "SBMoney"), 60);
  // Totals: rounded after every addition, and the group's 安全文明施工 share on its own.
  EXPECT_DOUBLE_EQ(S().SelfData.HTNZJCSXM.SBMoney, 2060);
  EXPECT_DOUBLE_EQ(Var("总价措施费合计", S().SelfData.HTNZJCSXM), 2060);
}

TEST_F(SheetCalcTest, TheSafetyRowTakesItsFeeItemsAndManualEntrySwitchesThemAll) {
  db::Query& measures = *S().qryHTNCSXM;
  // 安全文明施工 becomes a group of two fee items.
  Change({"Update ProgreHTNCSXM Set Name = '安全文明施工', ProID = 1 Where GUIDC = 'c1U1zg'",
          "Update ProgreHTNCSXM Set ProID = 2, SB_JSGSType = '公式计算' Where GUIDC In ('c1U1zg1', 'c1U1zg2')",
          "Update CJZDWZJCSXM Set FYLB = '20020101' Where GUIDA In ('c1U1zg1', 'c1U1zg2')"});
  Type(measures, "c1U1zg", "SB_JSGSType", kManualCalc);
  EXPECT_EQ(measures.RowValue(measures.FindRow("GUIDC", "c1U1zg1"), measures.FieldIndex("SB_JSGSType")).toString(),
            kManualCalc);
  Type(measures, "c1U1zg1", "SBBL", "10");
  Type(measures, "c1U1zg2", "SBMoney", "600");
  EXPECT_DOUBLE_EQ(F(measures, "c1U1zg2", "SBBL"), 20);
  // The group row: the rounded sums of its fee items, no quantity or rate.
  EXPECT_DOUBLE_EQ(F(measures, "c1U1zg", "SBMoney"), 700);
  EXPECT_DOUBLE_EQ(F(measures, "c1U1zg", "SBBL"), 0);
  EXPECT_DOUBLE_EQ(F(measures, "c1U1zg", "SDHJ"), 700);
}

TEST_F(SheetCalcTest, TheThreeRoundingRegimesOfTheSheetTotals) {
  // The same three amounts of 0.004 on the bill rows of each sheet.
  const auto seed = [&](db::Query& sheet, const QStringList& rows) {
    for (const QString& row : rows) {
      ASSERT_TRUE(sheet.Locate("GUIDC", row));
      sheet.Edit();
      sheet.FieldByName("SBMoney").SetAsFloat(0.004);
      sheet.Post();
    }
  };
  seed(*S().qryHTNFBFX, {"c1U1i1", "c1U1i2"});
  seed(*S().qryHTNCSXM, {"c1U1zg1", "c1U1zg2", "c1U1zf"});
  seed(*S().qryHTNDJCS, {"c1U1j1"});
  // A field that spreads nothing: only the sums run.
  ASSERT_TRUE(S().qryHTNFBFX->Locate("GUIDC", "c1U1i1"));
  C().RollUpFBFX("LJBL", true);
  EXPECT_DOUBLE_EQ(S().SelfData.HTNFBFX.SBMoney, 0.01) << "items: the sum of 0.008 rounded once";
  EXPECT_DOUBLE_EQ(F(*S().qryHTNFBFX, "c1U1d", "SBMoney"), 0.008) << "the section unrounded";
  ASSERT_TRUE(S().qryHTNCSXM->Locate("GUIDC", "c1U1zg1"));
  C().RollUpCSXM("LJBL", false);
  EXPECT_DOUBLE_EQ(S().SelfData.HTNZJCSXM.SBMoney, 0) << "lump-sum: rounded after every addition";
  EXPECT_DOUBLE_EQ(F(*S().qryHTNCSXM, "c1U1zg", "SBMoney"), 0.01) << "the group rounded";
  ASSERT_TRUE(S().qryHTNDJCS->Locate("GUIDC", "c1U1j1"));
  C().RollUpDJCS("LJBL", true);
  EXPECT_DOUBLE_EQ(S().SelfData.HTNDJCSXM.SBMoney, 0.004) << "unit-price: plain";
}

TEST_F(SheetCalcTest, OtherItemCategoriesAndTheOutsideContractTotal) {
  db::Query& others = *S().qryHTNQTXM;
  ASSERT_TRUE(others.Locate("Name", "暂列金额"));
  const QString provisional = others.FieldByName("GUIDC").AsString();
  ASSERT_TRUE(others.Locate("Name;IsType", QVariantList{"暂列金额", 11}));
  Type(others, others.FieldByName("GUIDC").AsString(), "SBMoney", "100");
  EXPECT_DOUBLE_EQ(F(others, provisional, "SBMoney"), 100) << "the header sums its item";
  EXPECT_DOUBLE_EQ(S().SelfData.HTNZLJE.SBMoney, 100);
  // A category whose header row is missing keeps what its context had, which still counts.
  S().SelfData.HTNJRG.SBMoney = 7;
  Change({"Delete From ProgreHTNQTXM Where IsType In (3, 31)"});
  S().SelfData.HTNJRG.SBMoney = 7;
  C().SumQTXMCategories();
  EXPECT_DOUBLE_EQ(S().SelfData.HTNQTXM.SBMoney, 107);
  EXPECT_DOUBLE_EQ(Var("其他项目合计", S().SelfData.HTNQTXM), 107);

  // The outside-contract row's approved amount goes to its class output as a number, the total to
  // "合同外合价".
  ASSERT_TRUE(S().qryTreeNavBar->Locate("GUIDA", PageNode("c1", 2, 2)));
  S().LoadOutsideContract();
  db::Query& outside = *S().qryHTW;
  const QString page = PageNode("c1", 2, 2);
  for (const char* key : {"h1", "h2"})
    Insert("ProgreHTW", {{"GUIDA", key}, {"GUIDB", page}, {"GUIDE", "c1"}, {"Period", 2}, {"IsDel", 0},
                         {"SDMoney", 250.5}, {"FYMoney", 1000}});
  Insert("ProgreFYHZToDWGC", {{"GUIDA", "h1"}, {"GUIDE", "c1"}, {"IsType", 1}, {"Period", 2}});
  host->RefreshQuery(&outside);
  ASSERT_TRUE(outside.Locate("GUIDA", "h1"));
  C().SumOutsideContractItems();
  EXPECT_EQ(Scalar("Select typeof(BQCZ) From ProgreFYHZToDWGC Where GUIDA = 'h1'").toString(), "real");
  EXPECT_DOUBLE_EQ(Number("Select BQCZ From ProgreFYHZToDWGC Where GUIDA = 'h1'"), 250.5);
  TSelfData period = S().SelfData.HTW;
  EXPECT_DOUBLE_EQ(GSListValue()->GetProgreHTWSB(period), 501);
  EXPECT_DOUBLE_EQ(Number("Select BQCZ From ProgreFYHZ Where IsType = 12 And ProID = 1 And Period = 2"), 501)
      << "the period fee summary took the total";
}

TEST_F(SheetCalcTest, LocksActOnTheShownSheetAndUniformRatesSkipLockedRows) {
  C().SetSheetLocks(int(TInContractSheet::UnitPrice), 1, 1);
  EXPECT_EQ(S().qryHTNDJCS->FieldByName("SBLock").AsInteger(), 1);
  for (int row = 0; row < S().qryHTNFBFX->RecordCount(); ++row)
    EXPECT_EQ(S().qryHTNFBFX->RowValue(row, S().qryHTNFBFX->FieldIndex("SBLock")).toInt(), 0);
  C().SetSheetLocks(int(TInContractSheet::Resources), 1, 1);  // nothing to lock
  ASSERT_TRUE(S().qryHTNDJCS->Locate("GUIDC", "c1U1j1"));
  EXPECT_TRUE(C().CurrentRowLocked(int(TInContractSheet::UnitPrice), 1));
  EXPECT_FALSE(C().CurrentRowLocked(int(TInContractSheet::UnitPrice), 2));
  EXPECT_EQ(TProgreSheetCalc::LockedText(2), "当前审定数据已锁定，不能修改。\r\n若要进行修改，请先进行解锁。");

  // 60 for every bill row of the items; a row locked on that side keeps its figures.
  db::Query& items = *S().qryHTNFBFX;
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i2"));
  items.Edit();
  items.FieldByName("SBLock").SetAsInteger(1);
  items.Post();
  int steps = 0;
  C().Hooks.ProgressStep = [&] { ++steps; };
  C().SetUniformRate(int(TInContractSheet::Items), 1, 60);
  EXPECT_EQ(steps, items.RecordCount());
  EXPECT_DOUBLE_EQ(F(items, "c1U1i1", "SBBL"), 60);
  EXPECT_DOUBLE_EQ(F(items, "c1U1i1", "SBL"), 60);
  EXPECT_DOUBLE_EQ(F(items, "c1U1i1", "SBMoney"), 1200);
  EXPECT_DOUBLE_EQ(F(items, "c1U1i1", "SDBL"), 60) << "an unset approved rate takes it";
  EXPECT_DOUBLE_EQ(F(items, "c1U1m1", "SBBL"), 60) << "rolled up: the rows below take the rate";
  EXPECT_DOUBLE_EQ(F(items, "c1U1i2", "SBBL"), 0) << "locked";
  EXPECT_DOUBLE_EQ(S().SelfData.HTNFBFX.SBMoney, 1200);
  EXPECT_DOUBLE_EQ(F(items, "c1U1d", "SBMoney"), 1200) << "the section sums its items once the walk ends";
  EXPECT_DOUBLE_EQ(F(*S().qryHTNGLJHZ, "c1U1g1", "SBL"), 18) << "the resources re-summed";
}

// A figure typed into the window is the one the project's recalculation computes.
TEST_F(SheetCalcTest, TypedFiguresStayWhenTheProjectIsRecalculated) {
  // The bill as the recalculation leaves it, before anything is typed.
  RecalcProgreTree(TCalcCond{}, "c1", 0);
  Reload();
  Type(*S().qryHTNFBFX, "c1U1i1", "SBL", "33.333");
  Type(*S().qryHTNFBFX, "c1U1i2", "SDBL", "12.5");
  Type(*S().qryHTNCSXM, "c1U1zg1", "SBBL", "33.33");
  Type(*S().qryHTNCSXM, "c1U1zg2", "SBMoney", "1234.56");
  Type(*S().qryHTNCSXM, "c1U1zf", "SB_JSGSType", kFormulaCalc);
  Type(*S().qryHTNDJCS, "c1U1j1", "SBL", "3.3333");
  Type(*S().qryHTNDJCS, "c1U1j1", "SDBL", "41.7");
  db::Query& others = *S().qryHTNQTXM;
  ASSERT_TRUE(others.Locate("Name;IsType", QVariantList{"普工", 31}));
  Type(others, others.FieldByName("GUIDC").AsString(), "SBL", "0.5");
  ASSERT_TRUE(others.Locate("Name;IsType", QVariantList{"暂列金额", 11}));
  Type(others, others.FieldByName("GUIDC").AsString(), "SDHJ", "123.45");
  ASSERT_TRUE(host->SaveDataLists());

  const QStringList figures{"SBL", "SBBL", "SBMoney", "SDL", "SDBL", "SDHJ", "LJL", "LJBL", "LJMoney", "SYL", "SYBL",
                            "SYMoney", "SHCELC", "SHCEHJC", "SB_DERGFMoney", "SD_DERGFMoney", "LJ_DERGFMoney",
                            "SY_DERGFMoney"};
  const auto read = [&](const QString& table, const QStringList& columns) {
    return Rows(QString("Select GUIDC, %1 From %2 Where Period = 2 And GUIDE = 'c1' And IsDel >= 0 Order By GUIDC")
                    .arg(columns.join(','), table));
  };
  const QStringList otherFigures = figures.mid(0, 14);
  const auto before = std::make_tuple(read(QuotedItemTable("c1"), figures), read("ProgreHTNCSXM", figures),
                                      read("ProgreHTNQTXM", otherFigures));
  TCalcCond cond;
  RecalcProgreTree(cond, "c1", 0);
  const auto after = std::make_tuple(read(QuotedItemTable("c1"), figures), read("ProgreHTNCSXM", figures),
                                     read("ProgreHTNQTXM", otherFigures));
  const auto compare = [&](const std::vector<QVariantList>& was, const std::vector<QVariantList>& now, const char* sheet,
                           const QStringList& columns) {
    ASSERT_EQ(was.size(), now.size());
    for (size_t row = 0; row < was.size(); ++row)
      for (int c = 1; c < was[row].size(); ++c)
        EXPECT_NEAR(now[row][c].toDouble(), was[row][c].toDouble(), 1e-9)
            << sheet << " " << was[row][0].toString().toStdString() << " " << columns[c - 1].toStdString();
  };
  compare(std::get<0>(before), std::get<0>(after), "items", figures);
  compare(std::get<1>(before), std::get<1>(after), "measures", figures);
  compare(std::get<2>(before), std::get<2>(after), "other items", otherFigures);
  // The figures did change from the bill's: the comparison is not of empty rows.
  EXPECT_DOUBLE_EQ(Number(QString("Select SBMoney From %1 Where GUIDC = 'c1U1i1' And Period = 2").arg(QuotedItemTable("c1"))),
                   666.66);
}

}  // namespace
}  // namespace progress_test
