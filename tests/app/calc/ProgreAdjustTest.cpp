/*
 * Tests price adjustment on contract progress at two levels. The row tests fill an in-memory row,
 * name the field just entered, run the calculation and compare the derived figures. The database
 * tests load one contract with its adjustment sheets and follow the money from rows through node
 * fee tables into the fee summary, and on to the payment sheet and the period's line. Deleted rows
 * with large amounts lie along that path, so a total that counts one is plainly off.
 */
#include "FeeTestProject.h"

#include "app/calc/uCalcRow.h"
#include "app/calc/uProgreAdjust.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using calc::MemRow;
using calc_test::FeeTestProject;
using Values = std::vector<std::pair<QString, QVariant>>;
using Expected = std::vector<std::pair<QString, double>>;

const QStringList kLabourColumns = {"IsType", "IsDrf",  "HTGCL", "DERGFHJ",   "JSGCL", "OriDERGF", "JQRGFXS",
                                    "TZQRGFXS", "JCHJ", "UpTCMoney", "LJTCMoney", "UpTCL", "LJTCL"};
const QStringList kMaterialColumns = {"GS",  "HTDJ",   "JPrice", "CGPrice",   "UpFXXS",    "DownFXXS", "TZFW", "JSDJ",
                                      "PCXS", "JSSL",  "JC",     "JCHJ",      "UpTCMoney", "LJTCMoney", "UpTCL", "LJTCL"};

struct Case {
  const char* name;
  Values input;
  const char* entry;
  Expected expected;
};

MemRow Row(const QStringList& columns, const Values& values) {
  MemRow row(columns);
  // Values are put in list order, so a later entry replaces an earlier one of the same name: a
  // case's HTGCL 0 overrides the shared 100.
  for (const auto& [field, value] : values) row.Put(field, value);
  return row;
}

void Check(const MemRow& row, const Case& c) {
  for (const auto& [field, value] : c.expected)
    EXPECT_DOUBLE_EQ(row.Float(field), value) << c.name << ": " << field.toStdString();
}

TEST(ProgreAdjustRows, LabourRowsPriceTheCoefficientDifferenceOfThePeriodsLabour) {
  const Values base{{"HTGCL", 100}, {"DERGFHJ", 5000}, {"JQRGFXS", 100}, {"TZQRGFXS", 112}, {"UpTCMoney", 30}, {"UpTCL", 5}};
  auto with = [&](Values more) {
    Values all = base;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // First case: 5000 / 100 * 20 gives a labour cost of 1000, the coefficients differ by 12 %, so
  // JCHJ is 120; the cumulatives add the earlier 30 and 5 to 120 and 20. Entering the cost works
  // backwards: 1234.5678 * 100 / 5000 is stored as 24.691, and the amount as 148.15. A zero
  // divisor gives 0. Entering a coefficient leaves JSGCL at 7, although a cost of 1000 would
  // correspond to 20.
  const Case cases[] = {
      {"item from quantity", with({{"JSGCL", 20}}), "JSGCL",
       {{"OriDERGF", 1000}, {"JCHJ", 120}, {"LJTCMoney", 150}, {"LJTCL", 25}}},
      {"detail row has no cumulative columns", with({{"JSGCL", 20}, {"IsType", 1}}), "JSGCL",
       {{"OriDERGF", 1000}, {"JCHJ", 120}, {"LJTCMoney", 0}, {"LJTCL", 0}}},
      {"quantity from labour cost", with({{"OriDERGF", 1234.5678}}), "OriDERGF",
       {{"JSGCL", 24.691}, {"JCHJ", 148.15}}},
      {"no contract quantity", with({{"JSGCL", 20}, {"HTGCL", 0}}), "JSGCL", {{"OriDERGF", 0}, {"JCHJ", 0}}},
      {"no contract labour", with({{"OriDERGF", 50}, {"DERGFHJ", 0}}), "OriDERGF", {{"JSGCL", 0}, {"JCHJ", 6}}},
      {"coefficients only", with({{"OriDERGF", 1000}, {"JSGCL", 7}}), "TZQRGFXS", {{"JSGCL", 7}, {"JCHJ", 120}}},
  };
  for (const Case& c : cases) {
    MemRow row = Row(kLabourColumns, c.input);
    CalcProgreRGFTCRow(row, c.entry);
    Check(row, c);
  }
  MemRow frame = Row(kLabourColumns, with({{"JSGCL", 20}}));
  // Frame rows get the same pricing but no cumulatives: the earlier 30 and 5 are present, yet both
  // results stay 0.
  CalcProgreRGFTCFrameRow(frame, "JSGCL");
  Check(frame, {"frame row", {}, "", {{"IsDrf", 2}, {"OriDERGF", 1000}, {"JCHJ", 120}, {"LJTCMoney", 0}, {"LJTCL", 0}}});
  // IsDrf 1 marks a row the next save inserts. Turning it into 2 would lose that mark, so the
  // calculation must leave it.
  MemRow added = Row(kLabourColumns, with({{"JSGCL", 20}, {"IsDrf", 1}}));
  CalcProgreRGFTCFrameRow(added, "JSGCL");
  Check(added, {"a row the save inserts stays one", {}, "", {{"IsDrf", 1}, {"OriDERGF", 1000}}});
}

TEST(ProgreAdjustRows, MaterialRowsPayWhatLiesOutsideTheRiskBand) {
  // The band's upper edge is the higher of JPrice and HTDJ plus 5 %, here 110 * 1.05 = 115.5; the
  // lower edge is the lower of the two minus 5 %, here 95. DownFXXS carries its own minus sign.
  const Values band{{"GS", "按风险系数计算"}, {"HTDJ", 100},   {"JPrice", 110},   {"UpFXXS", 5},
                    {"DownFXXS", -5},         {"JSSL", 10},    {"PCXS", 3},       {"UpTCMoney", 12}, {"UpTCL", 4}};
  auto with = [&](Values more) {
    Values all = band;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // At 120 the excess over 115.5 is 4.5, so JSDJ is 104.5 and ten units give 45. With a base of 90
  // the lower edge falls to 85.5, so a price of 80 yields -5.5. A price exactly on an edge counts
  // as inside: nothing is adjusted and PCXS is cleared. Entering JSSL, or the direct-entry value
  // of GS, keeps the given JSDJ and derives JC as JSDJ - HTDJ.
  const Case cases[] = {
      {"above the band", with({{"CGPrice", 120}}), "CGPrice",
       {{"JSDJ", 104.5}, {"JC", 4.5}, {"JCHJ", 45}, {"PCXS", 3}, {"LJTCMoney", 57}, {"LJTCL", 14}}},
      {"below the band", with({{"CGPrice", 90}}), "CGPrice", {{"JSDJ", 95}, {"JC", -5}, {"JCHJ", -50}}},
      {"on the upper bound", with({{"CGPrice", 115.5}}), "TZFW", {{"JSDJ", 100}, {"JC", 0}, {"PCXS", 0}}},
      {"on the lower bound", with({{"CGPrice", 95}}), "JPrice", {{"JSDJ", 100}, {"PCXS", 0}}},
      {"base below contract", with({{"JPrice", 90}, {"CGPrice", 80}}), "CGPrice", {{"JSDJ", 94.5}, {"JC", -5.5}}},
      {"quantity entry keeps the price", with({{"CGPrice", 120}, {"JSDJ", 101}}), "JSSL",
       {{"JSDJ", 101}, {"JC", 1}, {"JCHJ", 10}}},
      {"entered directly", with({{"GS", "直接录入"}, {"CGPrice", 120}, {"JSDJ", 103}}), "CGPrice",
       {{"JSDJ", 103}, {"JC", 3}, {"JCHJ", 30}, {"PCXS", 3}}},
  };
  for (const Case& c : cases) {
    MemRow row = Row(kMaterialColumns, c.input);
    CalcProgreCLTCRow(row, c.entry);
    Check(row, c);
  }
}

// Contract HT1, period 1 with its payment node, a labour adjustment sheet ADJL and a material
// adjustment sheet ADJM with nodes M1, M2, their fee tables and fee-summary rows.
class AdjustRollUp : public FeeTestProject {
 protected:
  void SetUp() override {
    FeeTestProject::SetUp();
    // ADJM's GUIDG holds the periods its quantities cover, here 1 and 2, although the sheet itself
    // belongs to period 1.
    Exec("Insert Into ProgreTree (GUIDA, GUIDB, GUIDE, ProType, IsType, Period, IsDel, GUIDG) Values "
         "('ROOT', '0', 'HT1', 1, 1, 0, 0, ''), ('PAY1', 'PER1', 'HT1', 2, 5, 1, 0, ''), "
         "('ADJM', 'PER1', 'HT1', 2, 4, 1, 0, '1,2')");
    Exec("Insert Into ProgreJDFYHZ (GUIDA, GUIDB, GUIDE, Period, Money, IsDel) Values ('JD1', 'ROOT', 'HT1', 1, 1000, 0)");
    Exec("Insert Into ProgreChildTree (GUIDA, GUIDB, GUIDC, GUIDE, IsType, Period, IsDel) Values "
         "('M1', 'B1', 'C1', 'HT1', 5, 1, 0), ('M2', 'B2', 'C2', 'HT1', 5, 1, 0), ('M9', 'B9', 'C9', 'HT1', 5, 2, 0)");
    // The fee table of a node has one line based on the adjustment total with Tax 0, and the tests
    // expect that total to pass through unchanged.
    for (const char* node : {"M1", "M2", "L1"})
      Exec("Insert Into ProgreTCQFB (GUIDA, GUIDB, Code, Label, JSJC, Tax, IsDel) Values (:a, :b, 'A', '合计', "
           "'调差合价', 0, 0)",
           {{"a", QString("FEE_") + node}, {"b", node}});
    // Fee summary: a material group under ADJM with the nodes below it, a labour group under ADJL.
    Exec("Insert Into FYHZ (GUIDA, GUIDB, GUIDC, GUIDE, IsType, Period, Parent, DataID, SDMoney, IsDel) Values "
         "('TOP5', 'ADJM', 'ADJM', 'HT1', 5, 1, '00000000', '00000001', 0, 0), "
         "('M1', 'ADJM', 'ADJM', 'HT1', 5, 1, '00000001', '0000000100000001', 0, 0), "
         "('M2', 'ADJM', 'ADJM', 'HT1', 5, 1, '00000001', '0000000100000002', 0, 0), "
         "('GONE5', 'ADJM', 'ADJM', 'HT1', 5, 1, '00000001', '0000000100000003', 500, -1), "
         "('TOP2', 'ADJL', 'ADJL', 'HT1', 2, 1, '0', '00000001', 0, 0), "
         "('L1', 'ADJL', 'ADJL', 'HT1', 2, 1, '00000001', '0000000100000001', 0, 0), "
         "('GONE2', 'ADJL', 'ADJL', 'HT1', 2, 1, '00000001', '0000000100000002', 999, -1)");
    // Approved resource quantities: periods 1 and 2 are covered, 3 is not.
    Exec("Insert Into ProgreHTNGLJHZ (GUIDA, GUIDE, Period, Name, GGXH, Unit, SDL, IsDel) Values "
         "('G1', 'HT1', 1, '钢筋', 'HRB400', 't', 3, 0), ('G2', 'HT1', 2, '钢筋', 'HRB400', 't', 2, 0), "
         "('G3', 'HT1', 3, '钢筋', 'HRB400', 't', 100, 0), ('G4', 'HT1', 1, '钢筋', 'HRB400', 't', 50, -1), "
         "('G5', 'HT1', 1, '钢筋', NULL, 't', 40, 0), ('G6', 'HT1', 1, '水泥', NULL, 't', 10, 0)");
    // Material rows: R1 changes, R2 already equals its sum, R3 has no resource, R4 is deleted.
    Exec("Insert Into ProgreCLTC (GUIDA, GUIDB, GUIDE, Period, Name, GGXH, Unit, JSSL, JC, JCHJ, IsDel) Values "
         "('R1', 'M1', 'HT1', 1, '钢筋', 'HRB400', 't', 1, 10, 10, 0), "
         "('R2', 'M1', 'HT1', 1, '水泥', '', 't', 10, 2, 20, 0), "
         "('R3', 'M2', 'HT1', 1, '砂', '', 'm3', 3, 2.5, 7, 0), "
         "('R4', 'M1', 'HT1', 1, '钢筋', 'HRB400', 't', 1, 10, 1000, -1)");
  }
  // Stands on the material sheet in period 1; the labour test moves it to ADJL before use.
  static TSelfData Context() {
    TSelfData rec;
    rec.NavBarTreeGUIDA = "ADJM";
    rec.NavBarTreeGUIDB = "PER1";
    rec.HTGUID = "HT1";
    rec.Period = 1;
    return rec;
  }
  static double Col(const QString& table, const QString& key, const QString& column) {
    return Scalar(QString("Select %1 From %2 Where GUIDA = :k").arg(column, table), {{"k", key}}).toDouble();
  }
  static double PayItem(const QString& code, const QString& column) {
    return Scalar(QString("Select %1 From ProgreFYHZ Where GUIDB = 'PAY1' And Code = :c").arg(column), {{"c", code}})
        .toDouble();
  }
};

TEST_F(AdjustRollUp, MaterialQuantitiesComeFromTheCoveredPeriodsAndEveryRowCountsToItsNode) {
  TSelfData context = Context();
  // R1 takes 3 from period 1 and 2 from period 2, so 5, and its amount becomes 5 * 10 = 50. Period
  // 3, the deleted G4 and G5 with its NULL GGXH stay out.
  JDZFSynCLFTCList(context);
  EXPECT_TRUE(shown_.isEmpty());
  EXPECT_DOUBLE_EQ(Col("ProgreCLTC", "R1", "JSSL"), 5);
  EXPECT_DOUBLE_EQ(Col("ProgreCLTC", "R1", "JCHJ"), 50);
  // The empty GGXH of this row matches the NULL one of resource G6, which gives 10 again.
  EXPECT_DOUBLE_EQ(Col("ProgreCLTC", "R2", "JSSL"), 10);
  // No resource matches R3, so its quantity is kept; its amount also stays 7 and is not worked out
  // as 3 * 2.5.
  EXPECT_DOUBLE_EQ(Col("ProgreCLTC", "R3", "JSSL"), 3);
  // Node totals through the fee tables into the fee summary, rolled up over live rows only.
  EXPECT_DOUBLE_EQ(Col("FYHZ", "M1", "SDMoney"), 70);
  EXPECT_DOUBLE_EQ(Col("FYHZ", "M2", "SDMoney"), 7);
  // The group row is the sum of its live children, 70 + 7; the deleted GONE5 with 500 is left out.
  EXPECT_DOUBLE_EQ(Col("FYHZ", "TOP5", "SDMoney"), 77);
  EXPECT_DOUBLE_EQ(Col("ProgreTCQFB", "FEE_M1", "Money"), 70);
  // The payment sheet's material item follows.
  EXPECT_DOUBLE_EQ(PayItem("A.4", "BQCZ"), 77);
  EXPECT_DOUBLE_EQ(Scalar("Select NowChanZMoney From ProgreJDFYHZ Where GUIDA = 'JD1'").toDouble(), 77);
}

TEST_F(AdjustRollUp, ARowOfANodeThePeriodLacksIsToldAndNothingChanges) {
  Exec("Insert Into ProgreCLTC (GUIDA, GUIDB, GUIDE, Period, Name, GGXH, Unit, JSSL, JC, JCHJ, IsDel) Values "
       "('R5', 'NOPE', 'HT1', 1, '砂', '', 'm3', 1, 1, 1, 0)");
  TSelfData context = Context();
  // NOPE is no node of period 1. The routine reports this and leaves no write behind: quantity,
  // node total and payment sheet are as SetUp left them.
  JDZFSynCLFTCList(context);
  EXPECT_EQ(shown_, QStringList{"联系开发[JDZFSynCLFTCList]"});
  EXPECT_DOUBLE_EQ(Col("ProgreCLTC", "R1", "JSSL"), 1);
  EXPECT_DOUBLE_EQ(Col("FYHZ", "M1", "SDMoney"), 0);
  EXPECT_EQ(Scalar("Select count(*) From ProgreFYHZ").toInt(), 0);
}

TEST_F(AdjustRollUp, ACraftedPeriodListIsNoPeriodAndChangesNoQuantity) {
  Exec("Update ProgreTree Set GUIDG = '1) or (1=1' Where GUIDA = 'ADJM'");
  TSelfData context = Context();
  // The text is no list of period numbers and counts as covering no period. R1 keeps quantity 1,
  // while the roll-up still runs and gives M1 the stored 10 + 20 = 30.
  JDZFSynCLFTCList(context);
  EXPECT_DOUBLE_EQ(Col("ProgreCLTC", "R1", "JSSL"), 1);
  EXPECT_DOUBLE_EQ(Col("FYHZ", "M1", "SDMoney"), 30);
}

TEST_F(AdjustRollUp, WithoutNodeRecordsEachNodeTakesItsLiveRowsTotal) {
  TSelfData context = Context();
  // Called directly, the roll-up takes the stored amounts without refreshing quantities: 10 + 20
  // for M1, 7 for M2. The deleted R4 with 1000 is ignored.
  RollUpProgreCLTC(context);
  EXPECT_DOUBLE_EQ(Col("FYHZ", "M1", "SDMoney"), 30);
  EXPECT_DOUBLE_EQ(Col("FYHZ", "M2", "SDMoney"), 7);
  EXPECT_DOUBLE_EQ(Col("FYHZ", "TOP5", "SDMoney"), 37);
  EXPECT_DOUBLE_EQ(PayItem("A.4", "BQCZ"), 37);
  EXPECT_EQ(context.NavBarTreeGUIDA, "ADJM");  // the caller's context stays where it was
}

TEST_F(AdjustRollUp, LabourItemsTakeTheirDetailSumsAndTheTotalReachesThePaymentSheet) {
  db::MemTable labour;
  for (const char* field : {"Parent", "DataID"}) labour.AddFieldDef(field, db::FieldType::Text, 40);
  for (const char* field : {"IsType", "IsDel", "IsDrf"}) labour.AddFieldDef(field, db::FieldType::Integer);
  for (const char* field : {"JCHJ", "JSGCL", "UpTCMoney", "UpTCL", "LJTCMoney", "LJTCL"})
    labour.AddFieldDef(field, db::FieldType::Float);
  labour.CreateDataSet();
  struct LabourRow {
    const char* parent;
    const char* dataId;
    int isType, isDel;
    double money, quantity;
  };
  for (const LabourRow& r : {LabourRow{"00000000", "D1", 0, 0, 0, 0}, LabourRow{"D1", "D1A", 1, 0, 60, 2},
                             LabourRow{"D1", "D1B", 1, 0, 40.5, 3}, LabourRow{"D1", "D1C", 1, -1, 1000, 9},
                             LabourRow{"00000000", "D2", 0, 0, 8, 1}}) {
    labour.Append();
    labour.FieldByName("Parent").SetAsString(r.parent);
    labour.FieldByName("DataID").SetAsString(r.dataId);
    labour.FieldByName("IsType").SetAsInteger(r.isType);
    labour.FieldByName("IsDel").SetAsInteger(r.isDel);
    labour.FieldByName("JCHJ").SetAsFloat(r.money);
    labour.FieldByName("JSGCL").SetAsFloat(r.quantity);
    labour.Post();
  }
  // An item the window added and has not stored yet, with a detail that adds nothing.
  for (const LabourRow& r : {LabourRow{"00000000", "D3", 0, 0, 0, 0}, LabourRow{"D3", "D3A", 1, 0, 0, 0}}) {
    labour.Append();
    labour.FieldByName("Parent").SetAsString(r.parent);
    labour.FieldByName("DataID").SetAsString(r.dataId);
    labour.FieldByName("IsType").SetAsInteger(r.isType);
    labour.FieldByName("IsDel").SetAsInteger(r.isDel);
    labour.FieldByName("IsDrf").SetAsInteger(1);
    labour.Post();
  }
  // The item's figures up to the last period, which its cumulative carries.
  ASSERT_TRUE(labour.Locate("DataID", "D1"));
  labour.Edit();
  labour.FieldByName("UpTCMoney").SetAsFloat(20);
  labour.FieldByName("UpTCL").SetAsFloat(1);
  labour.Post();
  // The cursor is parked on a detail row on purpose: the roll-up must bring the caller back here
  // after working through the table.
  labour.Locate("DataID", "D1B");
  TSelfData context = Context();
  context.NavBarTreeGUIDA = "ADJL";
  // L1 is the fee-summary node that receives the sheet's total.
  context.TreeGUIDA = "L1";
  RollUpProgreRGFTC(labour, context);

  EXPECT_EQ(labour.FieldByName("DataID").AsString(), "D1B");
  EXPECT_EQ(labour.Filter(), " IsDel >=0");
  ASSERT_TRUE(labour.Locate("DataID", "D1"));
  // The live details give 60 + 40.5 and 2 + 3; D1C's 1000 and 9 stay out. The cumulatives below
  // add the earlier 20 and 1.
  EXPECT_DOUBLE_EQ(labour.FieldByName("JCHJ").AsFloat(), 100.5);
  EXPECT_DOUBLE_EQ(labour.FieldByName("JSGCL").AsFloat(), 5);
  EXPECT_EQ(labour.FieldByName("IsDrf").AsInteger(), 2);
  EXPECT_DOUBLE_EQ(labour.FieldByName("LJTCMoney").AsFloat(), 120.5);
  EXPECT_DOUBLE_EQ(labour.FieldByName("LJTCL").AsFloat(), 6);
  ASSERT_TRUE(labour.Locate("DataID", "D2"));
  EXPECT_DOUBLE_EQ(labour.FieldByName("JCHJ").AsFloat(), 8);  // no detail rows: left alone
  ASSERT_TRUE(labour.Locate("DataID", "D3"));
  EXPECT_EQ(labour.FieldByName("IsDrf").AsInteger(), 1);  // still inserted by the next save

  // The total is built from the detail rows, 60 + 40.5, so D2's own 8 is not in it.
  EXPECT_DOUBLE_EQ(Col("FYHZ", "L1", "SDMoney"), 100.5);
  // The deleted GONE2 with 999 does not enter the group row, and the payment sheet's labour item
  // shows the same amount as that row.
  EXPECT_DOUBLE_EQ(Col("FYHZ", "TOP2", "SDMoney"), 100.5);
  EXPECT_DOUBLE_EQ(PayItem("A.3", "BQCZ"), 100.5);
}

}  // namespace
