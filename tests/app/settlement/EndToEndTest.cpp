// A settlement priced through the window as a user does it: settled quantities, risk coefficients
// and a beyond-risk price on the itemised works and a unit-price measure, a labour stage share and a
// material stage, each saved by the general save; the fee summary, the fee-summary tree and the fee
// details come out as worked out by hand, and the project-wide recalculation after it moves none.
#include "tests/app/settlement/SettleTestProject.h"

namespace settle_test {
namespace {

using namespace settlement;

class EndToEndTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
    UseImportedTreeRoots();
  }
  static void At(db::DataSet& sheet, const char* field, const QString& key) {
    ASSERT_TRUE(sheet.Locate(field, key)) << key.toStdString();
  }
  static double Line(const char* code) {
    return Number("Select JSMoney From FinishWork_FYMX Where Code = :c", {{"c", QString::fromLatin1(code)}});
  }
  static double Settled(int kind, const QString& row) {
    return Number("Select IfNull(SDMoney, 0) From FYHZ Where IsType = :k And GUIDA = :a And IsDel >= 0",
                  {{"k", kind}, {"a", row}});
  }
  static double UnitTotal() {
    return Number("Select JSMoney From FinishWork_JSHYHZ Where Label = '1001' And GUIDF = 'c1U1' And IsDel = 0");
  }
};

TEST_F(EndToEndTest, FiguresTypedInTheWindowAreTheFiguresOfTheRecalculation) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkBill));
  // The unit's fee summary: itemised works, 3% on them, the unit-price measures, the total.
  Exec("Update FinishWork_JSHYHZ Set JSGS = Case Code When 'F1' Then '分部分项清单合计' When 'F5' Then 'F1*费率' "
       "When 'F_' Then '单价措施费合计' When 'F9' Then 'F1+F5+F_' Else '0' End, FL = Case Code When 'F5' Then 3 "
       "Else 0 End");
  Open(Node("c1", nkLabour));  // the labour rows of the contract
  Insert("FinishWork_RGFTC", {{"GUIDA", "c1U1i1-7"}, {"GUIDB", TreeRow("c1", "c1U1", 4)}, {"GUIDC", "c1U1i1"},
                              {"GUIDE", "c1"}, {"IsType", 1}, {"Parent", "000000010000000100000001"},
                              {"DataID", "00000001000000010000000100000007"}, {"ZBSL", 50}, {"RGFXS_JQ", 100},
                              {"RGFXS_TZQ", 112}, {"IsDel", 0}});

  // The bill: 130 of 100 at 20 with 15% risk, the 15 beyond at 24; 48 of 50 with 10%; the scaffold
  // 12 of 10 at 30 with 10%.
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  db::Query& items = *w.qryJSFBFX;
  At(items, "GUIDC", "c1U1i1");
  Type(items, "FXXS", "15");
  Type(items, "JSGCL", "130");
  Type(items, "FXWZHDJ", "24");
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 115 * 20 + 15 * 24);
  EXPECT_DOUBLE_EQ(F(items, "JSDERGFHJ"), 650);
  At(items, "GUIDC", "c1U1i2");
  Type(items, "FXXS", "10");
  Type(items, "JSGCL", "48");
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 960);
  db::Query& unitPrice = *w.qryJSDJCS;
  At(unitPrice, "GUIDC", "c1U1j1");
  Type(unitPrice, "FXXS", "10");
  Type(unitPrice, "JSGCL", "12");
  EXPECT_DOUBLE_EQ(F(unitPrice, "JSMoney"), 360);
  ASSERT_TRUE(w.SaveDataLists());
  // 3620 of itemised works, 108.6 on them, 360 of unit-price measures.
  EXPECT_DOUBLE_EQ(UnitTotal(), 4088.6);
  for (const QString& row : {TreeRow("c1", "c1U1", 3), TreeRow("c1", "c1S", 3), TreeRow("c1", "c1P", 3)})
    EXPECT_DOUBLE_EQ(Settled(3, row), 4088.6) << row.toStdString();
  EXPECT_DOUBLE_EQ(Line("A"), 4088.6);

  // Labour: 40% of item 1's 130 units and 650 of labour, 12% on it; the fee table adds 9% tax.
  Open(Node("c1", nkLabour));
  ChooseLabourRow("c1U1");
  db::Query& labour = *w.qryRGFTC;
  At(labour, "GUIDA", "c1U1i1-7");
  ASSERT_DOUBLE_EQ(F(labour, "JSDERGFHJ"), 650) << "the labour rows followed the bill";
  Type(labour, "ZBXS", "40");
  At(labour, "GUIDA", "c1U1i1-7");
  EXPECT_DOUBLE_EQ(F(labour, "ZBSL"), 52);
  EXPECT_DOUBLE_EQ(F(labour, "JCHJ"), 31.2);
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_DOUBLE_EQ(Settled(4, TreeRow("c1", "c1U1", 4)), 34.01);
  EXPECT_DOUBLE_EQ(Line("B.1"), 34.01);

  // Material: 2 of the 2.6 t of reinforcement settled, bid 100 on a base of 110 with 5% each way,
  // bought at 120: 104.5 settled, 4.5 more per unit.
  Open(Node("c1", nkMaterial));
  const QString classRow =
      Scalar("Select GUIDA From FinishWork_ChildTree Where GUIDE = 'c1' And IsType = 6 And IsDel = 7").toString();
  Insert("FinishWork_CLTC", {{"GUIDA", "mat"}, {"GUIDB", classRow}, {"GUIDE", "c1"}, {"IsType", 0}, {"Name", "钢筋"},
                             {"GGXH", "HRB400"}, {"Unit", "t"}, {"DataID", "00000001"}, {"Parent", "00000000"},
                             {"JSGS", "按风险系数计算"}, {"IsDel", 0}});
  Insert("FinishWork_CLTC", {{"GUIDA", "st1"}, {"GUIDB", classRow}, {"GUIDD", "mat"}, {"GUIDE", "c1"}, {"IsType", 1},
                             {"DataID", "0000000100000001"}, {"Parent", "00000001"}, {"TBDJ", 100}, {"JPrice", 110},
                             {"UpFXXS", 5}, {"DownFXXS", 5}, {"JSGS", "按风险系数计算"}, {"IsDel", 0}});
  ASSERT_TRUE(w.qryChildTreeC->Locate("GUIDA", classRow));
  w.LoadCLTC();
  w.LoadCLTCQF();
  w.act_GLJHZ_ReSumExecute();  // the material takes its settled quantity from the resource summary
  db::Query& materials = *w.qryCLTC;
  At(materials, "GUIDA", "st1");
  ASSERT_DOUBLE_EQ(F(materials, "JSSL"), 2.6);
  Type(materials, "ZBSL", "2");
  At(materials, "GUIDA", "st1");
  Type(materials, "CGPrice", "120");
  At(materials, "GUIDA", "st1");
  EXPECT_DOUBLE_EQ(F(materials, "JSDJ"), 104.5);
  EXPECT_DOUBLE_EQ(F(materials, "JCHJ"), 9);
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_DOUBLE_EQ(Settled(6, classRow), 9.81);
  EXPECT_DOUBLE_EQ(Line("B.2"), 9.81);
  EXPECT_DOUBLE_EQ(Line("B"), 43.82);
  EXPECT_DOUBLE_EQ(Line("E"), 4132.42);
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From ContractHTA Where GUIDA = 'c1'"), 4132.42)
      << "the window's fee details reach the ledger";

  // The project-wide recalculation finds the same figures.
  const auto figures = [&] {
    return std::vector<double>{UnitTotal(),
                               Settled(3, TreeRow("c1", "c1U1", 3)),
                               Settled(3, TreeRow("c1", "c1P", 3)),
                               Settled(4, TreeRow("c1", "c1U1", 4)),
                               Settled(6, classRow),
                               Line("A"),
                               Line("B.1"),
                               Line("B.2"),
                               Line("B"),
                               Line("E"),
                               Number("Select JSHJ From FinishWork_JSFBFX Where GUIDC = 'c1U1i1'"),
                               Number("Select JCHJ From FinishWork_RGFTC Where GUIDA = 'c1U1i1-7'"),
                               Number("Select JCHJ From FinishWork_CLTC Where GUIDA = 'st1'")};
  };
  const std::vector<double> before = figures();
  RecalculateSettlement("c1");
  const std::vector<double> after = figures();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], before[i], 1e-9) << "figure " << i;
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From ContractHTA Where GUIDA = 'c1'"), 4132.42) << "the ledger by then";
}


// The measures the window priced at its first opening, saved, are those of the recalculation: a
// safe-construction measure without sub-items keeps the amount of its own rate.
TEST_F(EndToEndTest, TheRecalculationKeepsTheMeasuresTheWindowPriced) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  db::Query& items = *w.qryJSFBFX;
  At(items, "GUIDC", "c1U1i1");
  Type(items, "JSGCL", "130");
  db::Query& measures = *w.qryJSCSXM;
  At(measures, "GUIDC", "c1U1z1");
  ASSERT_DOUBLE_EQ(F(measures, "JSMoney"), 16.25) << "2.5% of 650";
  ASSERT_TRUE(w.SaveDataLists());
  const QString sql = QStringLiteral(
      "Select group_concat(GUIDC || '=' || IfNull(JSGCL, '') || '/' || IfNull(JSPrice, '') || '/' || "
      "IfNull(JSMoney, '') || '/' || IfNull(JSDERGFHJ, ''), ';') From (Select * From FinishWork_JSCSXM Where GUIDE = "
      "'c1' And GUIDB = :u And IsDel >= 0 Order By GUIDC)");
  const QString unit = TreeRow("c1", "c1U1", 3);
  const QString before = Scalar(sql, {{"u", unit}}).toString();
  EXPECT_TRUE(before.contains("c1U1z1=0.0/16.25/16.25/")) << before.toStdString();
  const TSelfData context = w.SelfData.JSQDZJCSXM_AQWMSG;
  const double variable = GSListValue()->GetVarValue("安全文明施工费", context, "SBMoney");
  EXPECT_DOUBLE_EQ(variable, w.SelfData.JSQDZJCSXM_AQWMSG.JSMoney);
  RecalculateSettlement("c1");
  EXPECT_EQ(Scalar(sql, {{"u", unit}}).toString(), before);
  EXPECT_DOUBLE_EQ(GSListValue()->GetVarValue("安全文明施工费", context, "SBMoney"), variable);
}

}  // namespace
}  // namespace settle_test
