/*
 * Prices the work items of one fee over in-memory tables, then checks both the returned total and
 * what the pricing wrote back into the rows. Each test fills the fixture's tables through its
 * helpers, prices one side and reads rows back by their GUIDA key. Labour money times quantity is
 * the base for fees by rate, and tax is taken on the item's amount, safety fee and statutory fees
 * together, so the expected numbers build on one another.
 */
#include "MemTables.h"

#include "app/calc/uVisaPricing.h"

#include <gtest/gtest.h>

namespace {

using calc_test::RowValues;
using calc_test::Table;

const QStringList kKeys = {"GUIDA", "GUIDB", "GUIDC", "GUIDD"};

// The work items of fee "F1" and their cost, safety-fee and statutory-fee rows.
class VisaQuantities : public ::testing::Test {
 protected:
  Table list{{"Method", "IsImptPrice", "AQWMSGMethod", "GFSJMethod"}, kKeys,
             {"GCL", "Price", "RGF", "DERGF", "CLF", "JXF", "ZHF", "AQWMSGF", "GF", "SJ", "HJ", "FYHJ"}};
  Table costs{{"Method"}, QStringList(kKeys) << "Field", {"Money"}};
  Table statutory{{"Method", "SonCount"}, QStringList(kKeys) << "Name" << "GS" << "FL", {"Money"}};
  Table safety{{"Method", "AQWMSGF_Reckon"}, QStringList(kKeys) << "Unit", {"GCL", "ZHDJ", "ZHHJ"}};
  // Members are initialised in declaration order, so this must stay below the four tables it is
  // built from.
  calc::VisaQuantityTables tables{*list, *costs, *statutory, *safety};

  // Rows of the item on the submitted side.
  static RowValues Of(const char* item, RowValues values, int method = 1) {
    values.insert(values.end(), {{"GUIDC", item}, {"GUIDD", "F1"}, {"Method", method}});
    return values;
  }
  void Item(const char* key, RowValues values, int method = 1) {
    // An item holds its fee in GUIDB, while the rows made by Of hold it in GUIDD and keep GUIDC
    // for the item.
    values.insert(values.end(), {{"GUIDA", key}, {"GUIDB", "F1"}, {"Method", method}});
    list.Add(values);
  }
  void Labour(const char* item, double money) { costs.Add(Of(item, {{"GUIDA", QString(item) + "-L"}, {"Field", "定额人工费"}, {"Money", money}})); }
};

TEST_F(VisaQuantities, PriceFromPartsWithoutTheQuotaLabour) {
  // 10 + 20 + 30 + 40 gives the price 100, and times the quantity 2 gives 200. With DERGF counted
  // in, it would be 115 and 230.
  Item("I1", {{"IsImptPrice", 0}, {"RGF", 10}, {"CLF", 20}, {"JXF", 30}, {"ZHF", 40}, {"DERGF", 15}, {"GCL", 2}});
  costs.Add(Of("I1", {{"GUIDA", "C1"}, {"Field", "材料费"}, {"Money", 20.004}}));
  EXPECT_DOUBLE_EQ(calc::PriceVisaFeeByQuantities(tables, "SS", "F1"), 200);
  EXPECT_DOUBLE_EQ(list.Number("I1", "Price"), 100);
  EXPECT_DOUBLE_EQ(list.Number("I1", "FYHJ"), 200);
  EXPECT_DOUBLE_EQ(costs.Number("C1", "Money"), 20);
}

TEST_F(VisaQuantities, SafetyFeeRowsByRateOnLabourOrByQuantity) {
  Item("I1", {{"IsImptPrice", 1}, {"Price", 100}, {"GCL", 3}, {"AQWMSGMethod", 1}});
  Labour("I1", 200);
  safety.Add(Of("I1", {{"GUIDA", "S0"}, {"GUIDB", ""}}));
  safety.Add(Of("I1", {{"GUIDA", "S1"}, {"GUIDB", "S0"}, {"AQWMSGF_Reckon", 1}, {"Unit", "2.5%"}}));
  safety.Add(Of("I1", {{"GUIDA", "S2"}, {"GUIDB", "S0"}, {"AQWMSGF_Reckon", 0}, {"GCL", 2}, {"ZHDJ", 1.5}}));
  // 200 x 3 x 2.5 % = 15, and 2 x 1.5 = 3.
  EXPECT_DOUBLE_EQ(calc::PriceVisaFeeByQuantities(tables, "SS", "F1"), 318);
  EXPECT_DOUBLE_EQ(safety.Number("S1", "ZHDJ"), 15);
  EXPECT_DOUBLE_EQ(safety.Number("S1", "ZHHJ"), 15);
  EXPECT_EQ(safety.Text("S1", "Unit"), "2.5%");
  EXPECT_DOUBLE_EQ(safety.Number("S2", "ZHHJ"), 3);
  // The parent row has no rate or quantity of its own and takes the sum of its children, 15 + 3.
  EXPECT_DOUBLE_EQ(safety.Number("S0", "ZHHJ"), 18);
  EXPECT_DOUBLE_EQ(list.Number("I1", "AQWMSGF"), 18);
}

TEST_F(VisaQuantities, StatutoryFeesAndTaxOnTheNewAmount) {
  // HJ as stored is stale: the quantity changed since.
  Item("I1", {{"IsImptPrice", 1}, {"Price", 100}, {"GCL", 3}, {"HJ", 999}, {"AQWMSGF", 15}, {"GFSJMethod", 1}});
  Labour("I1", 200);
  statutory.Add(Of("I1", {{"GUIDA", "G0"}, {"GUIDB", ""}, {"Name", "规费"}, {"SonCount", 2}}));
  statutory.Add(Of("I1", {{"GUIDA", "G1"}, {"GUIDB", "G0"}, {"Name", "社保"}, {"GS", "定额人工费合价*费率"}, {"FL", "10"}, {"SonCount", 0}}));
  statutory.Add(Of("I1", {{"GUIDA", "G2"}, {"GUIDB", "G0"}, {"Name", "工伤"}, {"GS", "500"}, {"SonCount", 0}}));
  statutory.Add(Of("I1", {{"GUIDA", "T"}, {"GUIDB", ""}, {"Name", "税金"}, {"FL", "9"}, {"SonCount", 0}}));
  // Labour base 600 x 10 / 100 = 60; 500 / 100 = 5; tax 9 % of 300 + 15 + 65.
  EXPECT_DOUBLE_EQ(calc::PriceVisaFeeByQuantities(tables, "SS", "F1"), 414.2);
  EXPECT_DOUBLE_EQ(statutory.Number("G1", "Money"), 60);
  EXPECT_EQ(statutory.Text("G1", "FL"), "10");
  EXPECT_DOUBLE_EQ(statutory.Number("G2", "Money"), 5);
  EXPECT_DOUBLE_EQ(statutory.Number("G0", "Money"), 65);
  EXPECT_DOUBLE_EQ(list.Number("I1", "GF"), 65);
  // The stored 999 gives way to 100 x 3. Left in the tax base it would make the tax 97.11 instead
  // of 34.2.
  EXPECT_DOUBLE_EQ(list.Number("I1", "HJ"), 300);
  EXPECT_DOUBLE_EQ(list.Number("I1", "SJ"), 34.2);
  EXPECT_DOUBLE_EQ(statutory.Number("T", "Money"), 34.2);
}

TEST_F(VisaQuantities, QuantityAndPriceKeepTheirOwnFormatsAndSidesStayApart) {
  // A quantity cut to two decimals would give 23.4 or 23.5 instead of 23.45.
  Item("I1", {{"IsImptPrice", 1}, {"Price", 10}, {"GCL", 2.345}});
  Item("I2", {{"IsImptPrice", 1}, {"Price", 10}, {"GCL", 5}}, 2);
  EXPECT_DOUBLE_EQ(calc::PriceVisaFeeByQuantities(tables, "SS", "F1"), 23.45);
  EXPECT_DOUBLE_EQ(list.Number("I1", "GCL"), 2.345);
  // Method 2 belongs to "SD". If the sides mixed, both totals would be 73.45.
  EXPECT_DOUBLE_EQ(calc::PriceVisaFeeByQuantities(tables, "SD", "F1"), 50);
}

}  // namespace
