/*
 * Prices a small copied contract bill in memory and checks the amounts written back to its rows
 * and the total returned. Quantities of one side, submitted (SS) or approved (SD), are priced per
 * item and measure, shared out to detail lines and resources, and then gathered by the fee rows
 * through their formulas. The fixture holds eight tables that the pricing reads and writes in
 * place, so a test adds its rows first, calls PriceVisaFeeByContractBill and reads the same tables
 * afterwards. A unit project is found by its key in GUIDE or, where that is empty, by its path in
 * ProType.
 */
#include "MemTables.h"

#include "app/calc/uVisaPricing.h"

#include <gtest/gtest.h>

namespace {

using calc_test::LogCapture;
using calc_test::RowValues;
using calc_test::Table;

// Text columns that most of these tables share. GUIDC holds the fee and GUIDE the unit project;
// ProType holds the unit's path.
const QStringList kKeys = {"GUIDA", "GUIDB", "GUIDC", "GUIDE", "ProType"};

// The copied bill of fee "F1" with one unit project 单项/土建 (tree GUIDA "U1") on each side.
// Side 1 (submitted) holds a small priced bill; the approved side's rows are added by the tests.
class VisaBill : public ::testing::Test {
 protected:
  Table tree{{"AutoID", "PID", "CJZLevel", "Method", "IsSel"}, {"GUIDA", "GUIDC", "NAME"}, {}};
  Table items{{"IsSel", "ProID", "QDID", "Method"}, kKeys, {"YSGCL", "Price", "DERGF", "SSGCL", "SSMoney", "SDGCL", "SDMoney"}};
  // The quantities and amounts of each side are text columns in the detail lines, so tests compare
  // them as strings: "8", or "" for a line never written.
  Table itemLines{{"ProID", "QDID", "Method"},
                  QStringList(kKeys) << "Code" << "Name" << "SSGCL" << "SSZHHJ" << "SSRGHJ" << "SSCLHJ" << "SSJXHJ"
                                     << "SSZHFHJ" << "SDGCL" << "SDZHHJ" << "SDRGHJ" << "SDCLHJ" << "SDJXHJ" << "SDZHFHJ",
                  {"GCL", "ZHDJ", "RGDJ", "CLDJ", "JXDJ", "ZHFDJ"}};
  Table measures{{"IsSel", "ProID", "QDID", "Method", "CSType"},
                 QStringList(kKeys) << "FYLB",
                 {"YSGCL", "Price", "DERGF", "SSGCL", "SSMoney", "SDGCL", "SDMoney"}};
  Table measureLines{{"ProID", "QDID", "Method"},
                     QStringList(kKeys) << "CsType" << "Code" << "Name" << "SSGCL" << "SSZHHJ" << "SSRGHJ" << "SSCLHJ"
                                        << "SSJXHJ" << "SSZHFHJ",
                     {"GCL", "ZHDJ", "RGDJ", "CLDJ", "JXDJ", "ZHFDJ"}};
  Table others{{"SonCount", "Method"}, QStringList(kKeys) << "Name", {"SSGCL", "SSPrice", "SSHJ", "SDGCL", "SDPrice", "SDHJ"}};
  Table resources{{"IsSel", "Method", "IsJGCL"}, QStringList(kKeys) << "Code" << "Name",
                  {"JJ", "TJ", "SSSL", "SSDJC", "SSFJC", "SSHJ", "SDSL", "SDDJC", "SDFJC", "SDHJ"}};
  // The amounts are text here too, which lets a test tell a column that was never written from one
  // that holds 0.
  Table fees{{"Method"}, QStringList(kKeys) << "CODE" << "FYLB" << "JSGS" << "FL" << "SSMoney" << "SDMoney", {}};
  // The struct takes the tables by position, in the reverse of their declaration. It has to stay
  // below them, because members are initialised in declaration order and it refers to the others.
  calc::VisaBillTables tables{*fees, *resources, *others, *measureLines, *measures, *itemLines, *items, *tree};

  void SetUp() override {
    AddTree(1);
    // Submitted quantity 4 at price 20 gives 80, with 4 x 5 = 20 of labour. I2 is not selected and
    // adds no money, but its contract labour of 10 x 3 = 30 still counts in the base of the
    // measure share.
    items.Add(Row(1, {{"GUIDA", "I1"}, {"IsSel", 1}, {"ProID", 1}, {"QDID", 1}, {"YSGCL", 10}, {"Price", 20}, {"DERGF", 5}, {"SSGCL", 4}}));
    items.Add(Row(1, {{"GUIDA", "I2"}, {"IsSel", 0}, {"ProID", 1}, {"QDID", 2}, {"YSGCL", 10}, {"Price", 30}, {"DERGF", 3}, {"SSGCL", 0}}));
    // Contract quantity 20 for 10 units of the item means 2 per unit, so the submitted 4 units
    // need 8.
    itemLines.Add(Row(1, {{"GUIDA", "L1"}, {"ProID", 3}, {"QDID", 1}, {"Code", "R1"}, {"Name", "人工"}, {"GCL", 20}, {"ZHDJ", 2}, {"RGDJ", 2}}));
    itemLines.Add(Row(1, {{"GUIDA", "L2"}, {"ProID", 3}, {"QDID", 1}, {"Code", "R2"}, {"Name", "砂"}, {"GCL", 0}, {"ZHDJ", 9}}));
    // The 99 is a leftover that pricing must clear; if it only added, the result would be 107.
    resources.Add(Row(1, {{"GUIDA", "R1"}, {"IsSel", 1}, {"Code", "R1"}, {"Name", "人工"}, {"JJ", 2}, {"TJ", 2.5}, {"SSSL", 99}}));
    measures.Add(Row(1, {{"GUIDA", "M1"}, {"IsSel", 1}, {"CSType", 2}, {"ProID", 1}, {"QDID", 10}, {"YSGCL", 1}, {"Price", 100}, {"DERGF", 10}, {"SSGCL", 1}}));
    // A total-price measure (CSType 1): its 200 is not multiplied by a quantity but shared by
    // labour.
    measures.Add(Row(1, {{"GUIDA", "M2"}, {"IsSel", 1}, {"CSType", 1}, {"ProID", 1}, {"Price", 200}, {"FYLB", "2002"}}));
    others.Add(Row(1, {{"GUIDA", "G1"}, {"GUIDB", ""}, {"Name", "计日工"}, {"SonCount", 1}}));
    others.Add(Row(1, {{"GUIDA", "Q1"}, {"GUIDB", "G1"}, {"SonCount", 0}, {"SSGCL", 2}, {"SSPrice", 15}}));
  }

  // Builds project, single project and unit, linked by PID to AutoID. Both sides use the numbers 1
  // to 3, so only Method keeps the two trees apart, and only the unit level is selected.
  void AddTree(int method) {
    const QString suffix = QString::number(method);
    tree.Add({{"GUIDA", "T1-" + suffix}, {"AutoID", 1}, {"CJZLevel", 1}, {"NAME", "项目"}, {"GUIDC", "F1"}, {"Method", method}});
    tree.Add({{"GUIDA", "T2-" + suffix}, {"AutoID", 2}, {"PID", 1}, {"CJZLevel", 2}, {"NAME", "单项"}, {"GUIDC", "F1"}, {"Method", method}});
    tree.Add({{"GUIDA", method == 1 ? "U1" : "U2"}, {"AutoID", 3}, {"PID", 2}, {"CJZLevel", 3}, {"NAME", "土建"}, {"GUIDC", "F1"},
              {"Method", method}, {"IsSel", 1}});
  }
  // A row of fee F1 in unit U1 on the side.
  static RowValues Row(int method, RowValues values) {
    // The keys are added behind the caller's values, so a test row names only what is special
    // about it.
    values.insert(values.end(), {{"GUIDC", "F1"}, {"GUIDE", method == 1 ? "U1" : "U2"}, {"Method", method}});
    return values;
  }
  // The code doubles as GUIDA, which is why the tests can look a fee row up by its code.
  void Fee(const char* code, const char* formula, const char* rate = "", const char* fylb = "", int method = 1) {
    fees.Add(Row(method, {{"GUIDA", code}, {"CODE", code}, {"JSGS", formula}, {"FL", rate}, {"FYLB", fylb}}));
  }
};

// A gathers 80 + 100 + 66.67 = 246.67 and B the 30 of the day-work group, whose amount is the sum
// of its child. E is 3 % of A, 7.4001 rounded to 7.4. Together they make 284.07, which the row
// with FYLB 1001 receives and the call returns.
TEST_F(VisaBill, PricesTheSelectedBillOfAUnitAndItsFeeSummary) {
  Fee("A", "FBFXGCF+DJCSF+ZJCSF");
  Fee("B", "QTXMHJ");
  Fee("E", "A*费率", "3");
  Fee("ZJ", "", "", "1001");
  // Items 80, measures 100 and 200 x (20 + 10) / (50 + 30 + 10) = 66.67; 计日工 30; E = 3 % of A.
  EXPECT_DOUBLE_EQ(calc::PriceVisaFeeByContractBill("F1", "SS", 1, tables), 284.07);
  EXPECT_DOUBLE_EQ(items.Number("I1", "SSMoney"), 80);
  EXPECT_DOUBLE_EQ(measures.Number("M1", "SSMoney"), 100);
  EXPECT_DOUBLE_EQ(measures.Number("M2", "SSMoney"), 66.67);
  EXPECT_EQ(itemLines.Text("L1", "SSGCL"), "8");
  EXPECT_EQ(itemLines.Text("L1", "SSZHHJ"), "16");
  EXPECT_EQ(itemLines.Text("L2", "SSGCL"), "0");  // no contract quantity, no share
  EXPECT_DOUBLE_EQ(resources.Number("R1", "SSSL"), 8);  // cleared first, then the item's share
  // The price difference per unit is 2.5 - 2 = 0.5, times 8; the total below it uses the full 2.5.
  EXPECT_DOUBLE_EQ(resources.Number("R1", "SSFJC"), 4);
  EXPECT_DOUBLE_EQ(resources.Number("R1", "SSHJ"), 20);
  EXPECT_DOUBLE_EQ(others.Number("Q1", "SSHJ"), 30);
  EXPECT_DOUBLE_EQ(others.Number("G1", "SSHJ"), 30);
  EXPECT_DOUBLE_EQ(fees.Number("A", "SSMoney"), 246.67);
  EXPECT_DOUBLE_EQ(fees.Number("E", "SSMoney"), 7.4);
  EXPECT_DOUBLE_EQ(fees.Number("ZJ", "SSMoney"), 284.07);
}

TEST_F(VisaBill, QuantitiesStayInTheirUnitProject) {
  // A second unit project 单项/安装 whose item shares the item number of 土建's.
  tree.Add({{"GUIDA", "U3"}, {"AutoID", 4}, {"PID", 2}, {"CJZLevel", 3}, {"NAME", "安装"}, {"GUIDC", "F1"}, {"Method", 1}, {"IsSel", 1}});
  auto inU3 = [](RowValues values) {
    values = Row(1, values);
    // Row has already put in U1, so this later entry has to win; it works because the pairs are
    // applied in order.
    values.push_back({"GUIDE", "U3"});
    return values;
  };
  // One unit of I3 needs 2 of R1. Matching by item number alone would mix this with the 8 needed
  // in the other unit.
  items.Add(inU3({{"GUIDA", "I3"}, {"IsSel", 1}, {"ProID", 1}, {"QDID", 1}, {"YSGCL", 10}, {"Price", 20}, {"SSGCL", 1}}));
  itemLines.Add(inU3({{"GUIDA", "L3"}, {"ProID", 3}, {"QDID", 1}, {"Code", "R1"}, {"Name", "人工"}, {"GCL", 20}, {"ZHDJ", 2}}));
  resources.Add(inU3({{"GUIDA", "R3"}, {"IsSel", 1}, {"Code", "R1"}, {"Name", "人工"}, {"JJ", 2}, {"TJ", 2.5}}));
  // The unit-price measure's detail line, and a line of another kind under the same number.
  measureLines.Add(Row(1, {{"GUIDA", "ML1"}, {"ProID", 3}, {"QDID", 10}, {"CsType", "2"}, {"Code", "R1"}, {"Name", "人工"}, {"GCL", 1}}));
  measureLines.Add(Row(1, {{"GUIDA", "ML2"}, {"ProID", 3}, {"QDID", 10}, {"CsType", "1"}, {"Code", "R1"}, {"Name", "人工"}, {"GCL", 1}}));
  calc::PriceVisaFeeByContractBill("F1", "SS", 1, tables);
  EXPECT_EQ(itemLines.Text("L1", "SSGCL"), "8");
  EXPECT_EQ(itemLines.Text("L3", "SSGCL"), "2");
  EXPECT_EQ(measureLines.Text("ML1", "SSGCL"), "1");
  EXPECT_EQ(measureLines.Text("ML2", "SSGCL"), "");
  // 8 from the bill item and 1 from measure line ML1. ML2 has the same number but another CsType
  // and must not add a second 1.
  EXPECT_DOUBLE_EQ(resources.Number("R1", "SSSL"), 8 + 1);
  EXPECT_DOUBLE_EQ(resources.Number("R3", "SSSL"), 2);
}

// With no selected item or unit-price measure the side has no labour, so the total-price measure
// M2 gets a share of 0 although it is still selected itself.
TEST_F(VisaBill, UnselectedItemsLeaveNothingToShareOut) {
  for (const char* key : {"I1", "M1"}) {
    Table& table = QString(key) == "I1" ? items : measures;
    (*table).Locate("GUIDA", key);
    (*table).Edit();
    (*table).FieldByName("IsSel").SetValue(0);
    (*table).Post();
  }
  Fee("A", "FBFXGCF+DERGF+ZJCSF");
  EXPECT_DOUBLE_EQ(calc::PriceVisaFeeByContractBill("F1", "SS", 1, tables), 0);
  EXPECT_DOUBLE_EQ(measures.Number("M2", "SSMoney"), 0);
}

// The rows are added in the order listed, which need not be the order in which they are computed.
struct FormulaCase {
  const char* name;
  std::vector<std::tuple<const char*, const char*, const char*, const char*>> rows;  // code, formula, rate, FYLB
  const char* preset;  // SSMoney of the total row
  double expected;
};

// Deeper codes are computed first, and codes of one depth in their own order, whatever the table
// order. So D.1.1 reads A as 0 and gives 1, C.2 reads B.1 and gives 200, and C adds both to 201.
// In the negative case C comes before A in the table yet sees its 80: 80 - (-50) = 130.
TEST_F(VisaBill, FeeRowsSeeOnlyTheCodesComputedBeforeThem) {
  // Only top-level codes enter the total: with A at 5 and C at 201 it is 206, and D1 and D give 7,
  // not 14. Dots do not matter in a reference, so D11 finds D.1.1 and D.1 finds D1. The rate
  // applies only where the formula asks for it, so 1200 with rate 5 stays 1200. A broken formula
  // counts as 0 and does not stop the others.
  const FormulaCase cases[] = {
      {"rate of A", {{"A", "FBFXGCF", "", ""}, {"E", "A*费率", "3", ""}}, "", 80 + 2.4},
      {"a number is taken as it is", {{"A", "1200", "5", ""}}, "", 1200},
      {"B.1 seen by C.2, A not by D.1.1",
       {{"D.1.1", "A+1", "", ""}, {"B.1", "100", "", ""}, {"C.2", "B.1*2", "", ""}, {"C", "C.2+D11", "", ""}, {"A", "5", "", ""}},
       "", 5 + 201},
      {"a negative operand", {{"B", "-50", "", ""}, {"C", "A-B", "", ""}, {"A", "FBFXGCF", "", ""}}, "", 80 - 50 + 130},
      {"a dotless code", {{"D1", "7", "", ""}, {"D", "D.1", "", ""}}, "", 7},
      {"a formula that does not evaluate", {{"A", "FBFXGCF*(", "", ""}}, "", 0},
  };
  for (const FormulaCase& c : cases) {
    (*fees).EmptyTable();
    for (const auto& [code, formula, rate, fylb] : c.rows) Fee(code, formula, rate, fylb);
    // The rows were emptied for this case, so the total row has to be added again to receive the
    // sum.
    Fee("ZJ", "", "", "1001");
    EXPECT_DOUBLE_EQ(calc::PriceVisaFeeByContractBill("F1", "SS", 1, tables), c.expected) << c.name;
  }
}

TEST_F(VisaBill, OwnerSuppliedMaterialIsTheSideQuantityTimesTheBasePrice) {
  // L2 names the same resource but has contract quantity 0, so all of the 4 comes from this line:
  // 10 for 10 units, times the submitted 4.
  itemLines.Add(Row(1, {{"GUIDA", "L3"}, {"ProID", 3}, {"QDID", 1}, {"Code", "R2"}, {"Name", "砂"}, {"GCL", 10}, {"ZHDJ", 9}}));
  resources.Add(Row(1, {{"GUIDA", "R2"}, {"IsSel", 1}, {"IsJGCL", 1}, {"Code", "R2"}, {"Name", "砂"}, {"JJ", 3}, {"TJ", 3}}));
  resources.Add(Row(1, {{"GUIDA", "R4"}, {"IsSel", 1}, {"IsJGCL", 0}, {"Code", "R4"}, {"Name", "水"}, {"JJ", 50}, {"SSSL", 1}}));
  (*resources).Locate("GUIDA", "R1");
  (*resources).Edit();
  (*resources).FieldByName("IsJGCL").SetValue(1);
  (*resources).Post();
  Fee("A", "JGCLF");
  // 人工 8 x 2 and 砂 4 x 3; the resource that is no owner-supplied material does not count.
  calc::PriceVisaFeeByContractBill("F1", "SS", 1, tables);
  // 16 + 12. The base price JJ counts, not TJ; with 2.5 for R1 the sum would be 32.
  EXPECT_DOUBLE_EQ(fees.Number("A", "SSMoney"), 28);
}

// An amount already in the total row outranks the computed 80, and it is also what the call
// returns. Pricing again therefore does not refresh a total that was filled before.
TEST_F(VisaBill, TheTotalRowKeepsAnAmountAlreadySet) {
  Fee("A", "FBFXGCF");
  fees.Add(Row(1, {{"GUIDA", "ZJ"}, {"CODE", "ZJ"}, {"FYLB", "1001"}, {"SSMoney", "500"}}));
  EXPECT_DOUBLE_EQ(calc::PriceVisaFeeByContractBill("F1", "SS", 1, tables), 500);
  // Without a total row the unit counts the sum of its codes and nothing more is written.
  (*fees).EmptyTable();
  Fee("A", "FBFXGCF");
  EXPECT_DOUBLE_EQ(calc::PriceVisaFeeByContractBill("F1", "SS", 1, tables), 80);
}

// The formula variable must find the safety fee although the money sits on a sub-class row. An
// eight-digit class still leads to it and gives 75, while a ten-digit one gives 0 and a log entry.
TEST_F(VisaBill, SafetyFeeFromTheClassRowOrOneParentStepUp) {
  struct Case {
    const char* subClass;
    double expected;
    bool logged;
  };
  const Case cases[] = {{"20020101", 75, false}, {"2002010101", 0, true}};
  for (const Case& c : cases) {
    (*measures).EmptyTable();
    (*fees).EmptyTable();
    // The sub-item comes first in table order; its parent is the safety class row.
    measures.Add(Row(1, {{"GUIDA", "S1"}, {"GUIDB", "S0"}, {"IsSel", 1}, {"CSType", 1}, {"ProID", 1}, {"Price", 300}, {"FYLB", c.subClass}}));
    measures.Add(Row(1, {{"GUIDA", "S0"}, {"IsSel", 1}, {"CSType", 1}, {"ProID", 0}, {"Price", 0}, {"FYLB", "200201"}}));
    Fee("A", "AQWMSGF");
    // Created inside the loop so that each case counts only its own entries.
    LogCapture log;
    // Labour share 20 / 80 of the items alone: the sub-item gets 75, and so does its parent.
    EXPECT_DOUBLE_EQ(calc::PriceVisaFeeByContractBill("F1", "SS", 1, tables), c.expected) << c.subClass;
    EXPECT_DOUBLE_EQ(measures.Number("S1", "SSMoney"), 75) << c.subClass;
    EXPECT_DOUBLE_EQ(measures.Number("S0", "SSMoney"), 75) << c.subClass;
    // Counting instead of searching also catches an entry that is logged once too often.
    EXPECT_EQ(log.Text().count(QStringLiteral("安全文明施工费费用类别超出8位2002010101")), c.logged ? 1 : 0) << c.subClass;
  }
}

// With flag 1 the approved side is priced from its own rows with Method 2: 1 x 20 = 20 against the
// submitted 80.
TEST_F(VisaBill, TheTwoSidesStayApart) {
  AddTree(2);
  items.Add(Row(2, {{"GUIDA", "I1-2"}, {"IsSel", 1}, {"ProID", 1}, {"QDID", 1}, {"YSGCL", 10}, {"Price", 20}, {"DERGF", 5}, {"SDGCL", 1}}));
  Fee("A", "FBFXGCF", "", "", 1);
  Fee("ZJ", "", "", "1001", 1);
  fees.Add(Row(2, {{"GUIDA", "A-2"}, {"CODE", "A"}, {"JSGS", "FBFXGCF"}}));
  fees.Add(Row(2, {{"GUIDA", "ZJ-2"}, {"CODE", "ZJ"}, {"FYLB", "1001"}}));
  // Rows written before the unit key was stored: both sides share the unit's path.
  for (Table* table : {&items, &fees}) {
    // The first star follows the pointer, the second reaches the data set inside the Table.
    db::MemTable& rows = **table;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      rows.Edit();
      rows.FieldByName("GUIDE").SetValue("");
      // Both sides now carry the same path, so only Method can separate their rows.
      rows.FieldByName("ProType").SetValue("单项土建");
      rows.Post();
    }
  }
  EXPECT_DOUBLE_EQ(calc::PriceVisaFeeByContractBill("F1", "SD", 1, tables), 20);
  // Run after the approved side on the same tables, to show that the first run did not disturb the
  // submitted figures.
  EXPECT_DOUBLE_EQ(calc::PriceVisaFeeByContractBill("F1", "SS", 1, tables), 80);
  EXPECT_DOUBLE_EQ(fees.Number("ZJ-2", "SDMoney"), 20);
  EXPECT_DOUBLE_EQ(fees.Number("ZJ", "SSMoney"), 80);
  EXPECT_EQ(fees.Text("ZJ", "SDMoney"), "");
}

// Here the approved quantity 2 sits on a submitted row, so 2 x 20 = 40 is written to the SD
// columns of that row and its fee rows, and the SS amount stays unwritten.
TEST_F(VisaBill, ApprovedSideEditedFromTheSubmittedTree) {
  // Flag 0: the approved columns of the submitted side's rows.
  (*items).First();
  (*items).Edit();
  (*items).FieldByName("SDGCL").SetValue(2);
  (*items).Post();
  Fee("A", "FBFXGCF");
  Fee("ZJ", "", "", "1001");
  EXPECT_DOUBLE_EQ(calc::PriceVisaFeeByContractBill("F1", "SD", 0, tables), 40);
  EXPECT_DOUBLE_EQ(items.Number("I1", "SDMoney"), 40);
  EXPECT_EQ(fees.Text("ZJ", "SDMoney"), "40");
  EXPECT_EQ(fees.Text("ZJ", "SSMoney"), "");
}

// The path is the names of single project and unit run together, 单项 + 土建. Only the item loses its
// key; the fee rows keep theirs, so both ways of matching work in one run.
TEST_F(VisaBill, RowsWithoutUnitKeyAreFoundByTheUnitPath) {
  (*items).First();
  (*items).Edit();
  (*items).FieldByName("GUIDE").SetValue("");
  (*items).FieldByName("ProType").SetValue("单项土建");
  (*items).Post();
  Fee("A", "FBFXGCF");
  Fee("ZJ", "", "", "1001");
  EXPECT_DOUBLE_EQ(calc::PriceVisaFeeByContractBill("F1", "SS", 1, tables), 80);
}

}  // namespace
