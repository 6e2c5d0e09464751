// Codes of the package: fee categories of fee and bill rows, variable codes in formulas, rates,
// sort numbers and the texts taken from quota rows.
#include <gtest/gtest.h>

#include "BillRows.h"
#include "interface/RowCodes.h"

namespace qvjsjk {
namespace {

using qvjsjktest::BillLine;

TEST(RowCodes, FeeCategoriesOfFeeRows) {
  HeadlessGrid fees;
  qvjsjktest::FillPlainGrid(fees,
                            {{"A", "分部分项人工费"}, {"B", "其中：安全文明施工费"}, {"C", "规费"}, {"D", "不知名"},
                             {"E", "不知名", "其他项目合价+X"}, {"F", "合计", "", "", "", "", "10000"},
                             {"G", "某某", "管理费"}, {"H", "2 规费"}},
                            8, gtTree);
  // a row below the statutory fees that matches nothing takes the group's code
  auto* top = static_cast<TTreeRowStruc*>(RowAt(fees, 3));
  auto* child = static_cast<TTreeRowStruc*>(RowAt(fees, 4));
  child->FParent = top;
  top->AddChildren(child);
  const char* const expected[] = {"1003", "200201", "1008", "100804", "3001", "1001", "100601", "1008"};
  for (int row = 1; row <= 8; ++row)
    EXPECT_EQ(FeeRowCategory(fees, row, FeeRowMode::UnitCostSummary), QString::fromUtf8(expected[row - 1])) << row;
  // only the unit cost summary reads the formula "其他项目合价" out of a longer one, or field 7
  EXPECT_EQ(FeeRowCategory(fees, 5, FeeRowMode::CalculationProgram), QString());
  EXPECT_EQ(FeeRowCategory(fees, 6, FeeRowMode::CalculationProgram), QString());
}

TEST(RowCodes, FeeCategoriesOfBillRows) {
  HeadlessGrid measures;
  qvjsjktest::FillBillGrid(measures, 3004,
                           {{paQd, -1, {{4, "管理费和利润"}}}, {paQd, -1, {{4, "工程排污费"}}}, {paQd, -1, {{4, "脚手架"}}},
                            {paQd, -1, {{4, ""}}}});
  EXPECT_EQ(BillRowCategory(measures, 1), QStringLiteral("1006"));
  EXPECT_EQ(BillRowCategory(measures, 2), QStringLiteral("100803"));
  EXPECT_EQ(BillRowCategory(measures, 3), QStringLiteral("200207"));
  EXPECT_EQ(BillRowCategory(measures, 4), QStringLiteral("200207"));
  HeadlessGrid bills;
  qvjsjktest::FillBillGrid(bills, 3003, {{paQd, -1, {{4, "挖土方"}}}});
  EXPECT_EQ(BillRowCategory(bills, 1), QStringLiteral("1011"));
  EXPECT_EQ(BillRowCategory(bills, 9), QString());  // no row object
}

TEST(RowCodes, FormulaConversion) {
  const struct {
    const char* formula;
    const char* converted;
    const char* withoutRate;
  } cases[] = {
      {"(分部分项合计+单价措施项目合计)*费率", "(FBFXGCF+DJCSF)*费率", "FBFXGCF+DJCSF"},
      {"(定额人工费+定额机械费)*费率", "(DERGF+DEJXF)*费率", "DERGF+DEJXF"},
      {"总价措施项目机械费", "ZJCS_JXF", "ZJCS_JXF"},
      {"未知项+1 规费", "未知项+GF", "未知项+GF"},
      {"A--B", "A--B", "A--B"},
      {"分部分项合价*费率*2", "FBFXGCF*费率*2", "FBFXGCF*费率*2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertFormula(QString::fromUtf8(c.formula)), QString::fromUtf8(c.converted)) << c.formula;
    EXPECT_EQ(ConvertFormulaWithoutRate(QString::fromUtf8(c.formula)), QString::fromUtf8(c.withoutRate)) << c.formula;
  }
  EXPECT_EQ(VariableCode(QStringLiteral("单价措施项目定额人工费")), QStringLiteral("DJCS_DERGF"));
  EXPECT_EQ(VariableCode(QStringLiteral("企业管理费")), QStringLiteral("GLF"));
  EXPECT_EQ(NormaliseOperand(QStringLiteral("其中：税金及附加")), QStringLiteral("SJ"));
}

TEST(RowCodes, RatesAsFractions) {
  const struct {
    const char* formula;
    const char* rate;
    const char* fraction;
  } cases[] = {{"A", "5%", "0.05"},      {"A", "5‰", "0.005"},         {"A", "<费率>", "1"},
               {"A*费率", "", "0"},      {"", "", "0"},               {"A", "3.456%", "0.0346"},
               {"A", "x%", "1"},         {"A", "12", "0"}};
  for (const auto& c : cases)
    EXPECT_EQ(EvaluateRate(QString::fromUtf8(c.formula), QString::fromUtf8(c.rate)), QString::fromUtf8(c.fraction))
        << c.rate;
}

TEST(RowCodes, SortNumbersAndTextsOfQuotaRows) {
  HeadlessGrid grid;
  qvjsjktest::FillBillGrid(
      grid, 3003,
      {{PaFb, -1, {}}, {PaFb, -1, {}}, {PaFb, -1, {}},
       {paQd, 2, {{21, "x`3*4"}}, {}, "xm_n3qd"},
       {paQd, 2, {{24, "a|1.1"}, {25, "x|0.9@y&综合&"}, {26, "m"}, {27, "b|2"}}, {}, "XM_N8QD"},
       {paDe, 4, {{9, "综合单价程序【土建】"}, {21, "3*4"}}, {}, "DE_SC15", "jg"},
       {paDe, 4, {{9, "其他"}}, {}, "DE_SC09", "az"},
       {paFy, 4, {{21, "`1"}}, {}, "X"}});
  EXPECT_EQ(SortNumber(3, grid, 6), QStringLiteral("3.2.1"));
  EXPECT_EQ(SortNumber(1, grid, 1), QStringLiteral("1"));
  EXPECT_EQ(BillLibraryCode(grid, 4), QStringLiteral("GB50500-2013"));
  EXPECT_EQ(BillLibraryCode(grid, 5), QStringLiteral("GB50500-2008"));
  EXPECT_EQ(BillLibraryCode(grid, 8), QStringLiteral("ZBQD"));
  EXPECT_EQ(QuotaLibraryCode(grid, 6), QStringLiteral("FXJG2015"));
  EXPECT_EQ(QuotaLibraryCode(grid, 7), QStringLiteral("az2009"));
  EXPECT_EQ(QuotaLibraryCode(grid, 8), QStringLiteral("ZBDE"));
  EXPECT_EQ(ConversionDescription(grid, 5), QStringLiteral("单价 1.1人工 0.9机械 2综合费 综合"));
  EXPECT_EQ(QuantityExpression(grid, 4), QStringLiteral("3*4"));
  EXPECT_EQ(QuantityExpression(grid, 6), QString());
  EXPECT_EQ(QuantityExpression(grid, 8), QString());  // not a quota or bill row
  HeadlessGrid programs;
  qvjsjktest::FillPlainGrid(programs, {{"1", "甲程序"}, {"2", ""}, {"3", "综合单价程序"}}, 4);
  EXPECT_EQ(UnitPriceProgramNumber(programs, grid, 6), 2);
  EXPECT_EQ(UnitPriceProgramNumber(programs, grid, 7), 0);
}

}  // namespace
}  // namespace qvjsjk
