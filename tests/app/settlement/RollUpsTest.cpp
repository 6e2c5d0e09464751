// The roll-ups that follow an edit of unit project 1's sheets: a heading's edit passed down, the
// headings above summed, the main materials carried into the resource summary, the measures' labour
// base, and the sheet totals handed to the fee-formula variables.
#include "app/calc/uGSListValue.h"
#include "tests/app/settlement/SettleTestProject.h"

namespace settle_test {
namespace {

using namespace settlement;

class RollUpsTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
    Insert("CJZDWFBFX", {{"GUIDA", "c1U1d2"}, {"GUIDB", "c1U1d"}, {"GUIDD", "c1"}, {"GUIDE", "c1U1"}, {"ProID", 0},
                         {"DataID", "000000010000000100000003"}, {"Parent", "0000000100000001"}, {"Level", 2},
                         {"Name", "子目"}, {"GCL", 10}, {"IsDel", 0}});
    Insert("CJZDWFBFX", {{"GUIDA", "c1U1i3"}, {"GUIDB", "c1U1d2"}, {"GUIDD", "c1"}, {"GUIDE", "c1U1"}, {"ProID", 1},
                         {"DataID", "00000001000000010000000300000001"}, {"Parent", "000000010000000100000003"},
                         {"Level", 3}, {"Name", "垫层"}, {"Unit", "m3"}, {"GCL", 30}, {"ZHDJ", 10}, {"ZHHJ", 300},
                         {"DERGF", 1}, {"IsDel", 0}});
    // 水泥 has no model: the material row's name has no blank.
    Insert("CJZDWGLJHZ", {{"GUIDA", "c1U1g3"}, {"GUIDD", "c1"}, {"GUIDE", "c1U1"}, {"Code", "C003"}, {"Name", "水泥"},
                          {"GGXH", ""}, {"DW", "t"}, {"SL", 3}, {"CLDJ", 500}, {"IsDel", 0}});
  }
  TfmFinishWorkMain& OpenUnit() {
    Open(Node("c1", nkBill));
    ChooseBillRow("c1U1");
    return Window();
  }
  static void At(db::DataSet& sheet, const QString& guidc) {
    ASSERT_TRUE(sheet.Locate("GUIDC", guidc)) << guidc.toStdString();
  }
  static void Put(db::DataSet& sheet, const char* field, const QVariant& value) {
    sheet.Edit();
    sheet.FieldByName(field).SetValue(value);
    sheet.Post();
  }
};

TEST_F(RollUpsTest, AHeadingPassesItsEditDownAndTheHeadingsAboveSumAgain) {
  TfmFinishWorkMain& w = OpenUnit();
  db::Query& items = *w.qryJSFBFX;
  // A sub-heading with a contract quantity: its items take their share of its settled quantity.
  At(items, "c1U1d2");
  Put(items, "JSGCL", 12);
  w.SpreadJSFBFXEdit("JSGCL");
  EXPECT_EQ(T(items, "GUIDC"), "c1U1d2");
  At(items, "c1U1i3");
  EXPECT_DOUBLE_EQ(F(items, "JSGCL"), 36);
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 360);

  // A coefficient of the top heading goes to every row below it, each recalculated; the
  // sub-heading gets its deviation and rate but no beyond-risk figures.
  At(items, "c1U1d");
  Put(items, "FXXS", "12");
  w.SpreadJSFBFXEdit("FXXS");
  for (const char* row : {"c1U1i1", "c1U1i2", "c1U1d2", "c1U1i3", "c1U1m1"}) {
    At(items, row);
    EXPECT_EQ(T(items, "FXXS"), "12") << row;
  }
  At(items, "c1U1d2");
  EXPECT_DOUBLE_EQ(F(items, "PC"), 2);
  EXPECT_DOUBLE_EQ(F(items, "PCL"), 20);
  EXPECT_DOUBLE_EQ(F(items, "FXWGCL"), 0);
  At(items, "c1U1i3");
  EXPECT_DOUBLE_EQ(F(items, "JSGCL"), 36);
  EXPECT_EQ(I(items, "IsTZ"), 0) << "the heading's mark";

  // A heading whose contract quantity is 0 gives everything below it 0.
  At(items, "c1U1d");
  Put(items, "JSGCL", 50);
  w.SpreadJSFBFXEdit("JSGCL");
  for (const char* row : {"c1U1i1", "c1U1i2", "c1U1d2", "c1U1i3", "c1U1m1", "c1U1m2"}) {
    At(items, row);
    EXPECT_DOUBLE_EQ(F(items, "JSGCL"), 0) << row;
  }
  // A coefficient that is no number goes down as 0.
  At(items, "c1U1d");
  Put(items, "FXXS", "abc");
  w.SpreadJSFBFXEdit("FXXS");
  At(items, "c1U1i3");
  EXPECT_EQ(T(items, "FXXS"), "0");

  // The heading recalculated on its own: deviation, rate and mark, nothing beyond the risk range.
  At(items, "c1U1d2");
  Put(items, "JSGCL", 13);
  w.RecalcFBFXRow(items, "JSGCL", 0);
  EXPECT_DOUBLE_EQ(F(items, "PC"), 3);
  EXPECT_DOUBLE_EQ(F(items, "PCL"), 30);
  EXPECT_EQ(I(items, "IsTZ"), 1);
  EXPECT_DOUBLE_EQ(F(items, "FXWGCL"), 0);
  EXPECT_DOUBLE_EQ(F(items, "FXWHJ"), 0);
  EXPECT_DOUBLE_EQ(F(items, "FXWZHDJ"), 0);
}

TEST_F(RollUpsTest, AnItemsEditSumsItsHeadingsAndHandsTheSheetTotalsOn) {
  TfmFinishWorkMain& w = OpenUnit();
  db::Query& items = *w.qryJSFBFX;
  At(items, "c1U1i1");
  Type(items, "JSGCL", "110");
  At(items, "c1U1i3");
  Type(items, "JSGCL", "30");
  At(items, "c1U1d2");
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 300);
  EXPECT_DOUBLE_EQ(F(items, "JSDERGFHJ"), 30);
  At(items, "c1U1d");
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 2200 + 300);
  EXPECT_DOUBLE_EQ(F(items, "YSHJ"), 2000 + 300 + 0);
  const TSelfData& context = w.SelfData.JSQDFBFX;
  EXPECT_DOUBLE_EQ(context.JSMoney, 2500);
  EXPECT_DOUBLE_EQ(context.DE_JSMoney, 580);
  EXPECT_DOUBLE_EQ(GSListValue()->GetVarValue("分部分项清单合计", context, "SBMoney"), 2500);
  EXPECT_DOUBLE_EQ(GSListValue()->GetVarValue("定额人工费", context, "SBMoney"), 580);
  EXPECT_EQ(w.SelfData.JSQDFYHZ.SaveState, 0);
  EXPECT_TRUE(w.LabourFeesPending);

  // While the sheet's roll-up runs, a typed figure recalculates its row and nothing more.
  w.FBFXBusy = true;
  At(items, "c1U1i3");
  Type(items, "JSGCL", "40");
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 400);
  At(items, "c1U1d2");
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 300);
  w.FBFXBusy = false;
}

TEST_F(RollUpsTest, MainMaterialsCarryTheirQuantitiesIntoTheResourceSummary) {
  TfmFinishWorkMain& w = OpenUnit();
  db::Query& items = *w.qryJSFBFX;
  At(items, "c1U1i1");
  Type(items, "JSGCL", "120");
  At(items, "c1U1m2");
  EXPECT_DOUBLE_EQ(F(items, "JSGCL"), 3.6);
  // The material's entry in the main-material list follows it.
  ASSERT_TRUE(w.qryJSQDFBFXCL->Locate("GUIDC", "c1U1m2"));
  EXPECT_DOUBLE_EQ(F(*w.qryJSQDFBFXCL, "YSGCL"), 3.6);
  db::Query& resources = *w.qryJSGLJHZ;
  struct TCase {
    const char* code;
    double quantity, money, price, difference;
  } cases[] = {{"C001", 2.4, 9601.2, 4000.5, 0},  // "钢筋 HRB400": name and model split at the blank
               {"C003", 3.6, 1800, 500, 0},       // "水泥": the whole name, no model
               {"C002", 0, 0, 0, -80}};           // nothing settled: no price, the unit difference below 0
  for (const TCase& c : cases) {
    ASSERT_TRUE(resources.Locate("Code", c.code)) << c.code;
    EXPECT_DOUBLE_EQ(F(resources, "SL_FB"), c.quantity) << c.code;
    EXPECT_DOUBLE_EQ(F(resources, "SL"), c.quantity) << c.code;
    EXPECT_DOUBLE_EQ(F(resources, "JSMoney"), c.money) << c.code;
    EXPECT_DOUBLE_EQ(F(resources, "TJ_JS"), c.price) << c.code;
    EXPECT_DOUBLE_EQ(F(resources, "DJC_JS"), c.difference) << c.code;
    EXPECT_DOUBLE_EQ(F(resources, "FJC_JS"), 0) << c.code;
  }
  // The owner-supplied material's amount.
  EXPECT_DOUBLE_EQ(w.SelfData.JSQDGLJHZ.JSMoney, 9601.2);
}

TEST_F(RollUpsTest, TheFeeBaseFollowsItemisedAndUnitPriceEditsButNotTotalPriceOnes) {
  TfmFinishWorkMain& w = OpenUnit();
  db::Query& items = *w.qryJSFBFX;
  db::Query& measures = *w.qryJSCSXM;
  At(items, "c1U1i1");
  Type(items, "JSGCL", "110");
  const auto base = [&](const char* row) {
    At(measures, row);
    return F(measures, "QFJSAMoney");
  };
  EXPECT_DOUBLE_EQ(base("c1U1z1"), 550) << "a bill item";
  EXPECT_DOUBLE_EQ(base("c1U1z4"), 550) << "a safe-construction fee row";
  EXPECT_DOUBLE_EQ(base("c1U1zr"), 0) << "a heading";
  At(measures, "c1U1z1");
  EXPECT_DOUBLE_EQ(F(measures, "JSMoney"), 13.75) << "2.5% of the base, by actual cost";

  // A total-price edit leaves the base as it was even when the labour changed meanwhile.
  At(items, "c1U1i1");
  Put(items, "JSDERGFHJ", 1000);
  At(measures, "c1U1z3");
  Type(measures, "JSGCL", "2");
  EXPECT_DOUBLE_EQ(base("c1U1z1"), 550);
  // A unit-price edit refreshes it.
  ASSERT_TRUE(w.qryJSDJCS->Locate("GUIDC", "c1U1j1"));
  Type(*w.qryJSDJCS, "JSGCL", "10");
  EXPECT_DOUBLE_EQ(base("c1U1z1"), 1000 + 40);
  // The total-price totals: the bill items, and the last safe-construction one.
  double total = 0, safety = 0;
  for (measures.First(); !measures.Eof(); measures.Next())
    if (I(measures, "ProID") == 1) {
      total += F(measures, "JSMoney");
      if (T(measures, "Name").contains("安全文明施工")) safety = F(measures, "JSMoney");
    }
  EXPECT_DOUBLE_EQ(w.SelfData.JSQDZJCSXM.JSMoney, total);
  EXPECT_DOUBLE_EQ(w.SelfData.JSQDZJCSXM_AQWMSG.JSMoney, safety);
  At(measures, "c1U1z2");
  EXPECT_DOUBLE_EQ(safety, F(measures, "JSMoney")) << "安全文明施工 comes after 安全文明施工费";
}

}  // namespace
}  // namespace settle_test
