// The labour and material adjustments of contract c1: the labour rows that follow a settled item,
// the stage rows through their field rules, the template of a labour row, the material's risk band
// and its settled quantity from the resource summary; the figures against the recalculation's.
#include "app/calc/uGSListValue.h"
#include "app/import/uImportXLS.h"
#include "app/shell/uWinMessages.h"
#include "tests/app/import/SheetFixture.h"
#include "tests/app/settlement/SettleTestProject.h"

#include <QCheckBox>

namespace settle_test {
namespace {

using namespace settlement;

class AdjustTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
    UseImportedTreeRoots();
    Exec("Update CJZDWFBFX Set DERGF = 50 Where GUIDA = 'c1U1i1'");
  }
  // The labour page of unit project 1, with one stage of 50 units at 100% -> 112% under item 1.
  TfmFinishWorkMain& OpenLabour(bool withStage = true) {
    Open(Node("c1", nkLabour));
    if (withStage && Count("Select Count(*) From FinishWork_RGFTC Where IsType = 1") == 0)
      Insert("FinishWork_RGFTC", {{"GUIDA", "c1U1i1-7"}, {"GUIDB", LabourUnit()}, {"GUIDC", "c1U1i1"}, {"GUIDE", "c1"},
                                  {"IsType", 1}, {"Parent", "000000010000000100000001"},
                                  {"DataID", "00000001000000010000000100000007"}, {"ZBSL", 50}, {"RGFXS_JQ", 100},
                                  {"RGFXS_TZQ", 112}, {"IsDel", 0}});
    ChooseLabourRow("c1U1");
    return Window();
  }
  static QString LabourUnit() { return TreeRow("c1", "c1U1", 4); }
  TfmFinishWorkMain& OpenBill() {
    Open(Node("c1", nkBill));
    ChooseBillRow("c1U1");
    return Window();
  }
  static void At(db::DataSet& sheet, const char* field, const QString& key) {
    ASSERT_TRUE(sheet.Locate(field, key)) << key.toStdString();
  }
  static std::vector<QVariantList> LabourRows() {
    return Rows("Select GUIDA, JSGCL, JSDERGFHJ, ZBSL, ZBXS, TZDERGFHJ, JCHJ From FinishWork_RGFTC Where GUIDC = "
                "'c1U1i1' And IsDel >= 0 Order By IsType, SID");
  }
  // A stage template with two stages.
  static void AddTemplate(const QString& key, const QString& name, double second) {
    Insert("FinishWork_RGFTCMB", {{"GUIDA", key}, {"IsType", 1}, {"UseType", 1}, {"Name", name}, {"IsDel", 0}});
    Insert("FinishWork_RGFTCMB", {{"GUIDA", key + "s1"}, {"GUIDB", key}, {"IsType", 3}, {"Name", "第一阶段"},
                                  {"JQXS", 100}, {"TZQXS", 110}, {"IsDel", 0}});
    Insert("FinishWork_RGFTCMB", {{"GUIDA", key + "s2"}, {"GUIDB", key}, {"IsType", 3}, {"Name", "第二阶段"},
                                  {"JQXS", 100}, {"TZQXS", second}, {"IsDel", 0}});
  }
};

// ---- labour rows that follow the bill ------------------------------------------------------------

TEST_F(AdjustTest, ALabourRowTakesItsItemsFiguresAndTheRecalculationGivesTheSameRows) {
  OpenLabour();
  TfmFinishWorkMain& w = OpenBill();
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i1"));
  Type(*w.qryJSFBFX, "JSGCL", "200");
  ASSERT_DOUBLE_EQ(F(*w.qryJSFBFX, "JSDERGFHJ"), 10000);
  // The stage: 50 of 200 is 25%, a quarter of 10000 is 2500, 12% of it 300; the labour row the sums.
  EXPECT_EQ(LabourRows(), (std::vector<QVariantList>{{"c1U1i1", 200.0, 10000.0, 0.0, 25.0, 0.0, 300.0},
                                                     {"c1U1i1-7", 200.0, 10000.0, 50.0, 25.0, 2500.0, 300.0}}));
  EXPECT_DOUBLE_EQ(Number("Select JSGCL_Label From FinishWork_RGFTC Where GUIDA = 'c1U1i1'"), 200);
  TSelfData unit;
  unit.NavBarTreeGUIDA = Node("c1", nkLabour);
  unit.TreeGUIDA = LabourUnit();
  EXPECT_DOUBLE_EQ(GSListValue()->GetVarValue("调差合价", unit, "SBMoney"), 300);
  EXPECT_TRUE(w.LabourRowsSynced);
  EXPECT_EQ(w.SelfData.RGFTCQF.SaveState, 0);

  // The save carries them into the labour fee table: 300 and 9% tax.
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_FALSE(w.LabourRowsSynced);
  EXPECT_DOUBLE_EQ(Number("Select Money From FinishWork_TCQFB Where Label = '合计' And GUIDB = :b", {{"b", LabourUnit()}}),
                   327);
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where IsType = 4 And GUIDA = :b", {{"b", LabourUnit()}}), 327);
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_FYMX Where Code = 'B.1'"), 327);
  const auto rows = LabourRows();
  RecalculateSettlement("c1");
  EXPECT_EQ(LabourRows(), (std::vector<QVariantList>{{"c1U1i1", 200.0, 10000.0, 50.0, 25.0, 0.0, 300.0},
                                                     {"c1U1i1-7", 200.0, 10000.0, 50.0, 25.0, 2500.0, 300.0}}))
      << "the recalculation adds only the labour row's quantity sum";
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_FYMX Where Code = 'B.1'"), 327);
  EXPECT_EQ(rows[1], LabourRows()[1]);

  // Settled 0: no share, no difference.
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i1"));
  Type(*w.qryJSFBFX, "JSGCL", "0");
  EXPECT_EQ(LabourRows()[1], (QVariantList{"c1U1i1-7", 0.0, 0.0, 50.0, 0.0, 0.0, 0.0}));
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From FinishWork_RGFTC Where GUIDA = 'c1U1i1'"), 0);
}

TEST_F(AdjustTest, AnItemWithoutLabourRowAndTheLabourSheetShownBeside) {
  TfmFinishWorkMain& w = OpenLabour();
  Exec("Delete From FinishWork_RGFTC Where GUIDC = 'c1U1i2'");
  OpenBill();
  // The labour sheet of the unit stays read, with an edit not yet written.
  At(*w.qryRGFTC, "GUIDA", "c1U1i1-7");
  w.qryRGFTC->Edit();
  w.qryRGFTC->FieldByName("Remarks").SetAsString("备注");
  w.qryRGFTC->Post();
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i2"));
  Type(*w.qryJSFBFX, "JSGCL", "40");
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTC Where GUIDC = 'c1U1i2'"), 0);
  EXPECT_FALSE(w.LabourRowsSynced);
  // The labour rows written beside it: its edit goes in first, it shows the new figures after.
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i1"));
  Type(*w.qryJSFBFX, "JSGCL", "200");
  EXPECT_EQ(Scalar("Select Remarks From FinishWork_RGFTC Where GUIDA = 'c1U1i1-7'").toString(), "备注");
  At(*w.qryRGFTC, "GUIDA", "c1U1i1-7");
  EXPECT_DOUBLE_EQ(F(*w.qryRGFTC, "JCHJ"), 300);
  EXPECT_EQ(T(*w.qryRGFTC, "Remarks"), "备注");
}

// ---- labour stage rows ---------------------------------------------------------------------------

TEST_F(AdjustTest, StageFiguresTypedOnTheLabourSheetGiveTheRowsSumsAndTheSheetTotal) {
  Exec("Update FinishWork_JSFBFX Set JSGCL = 200, JSDERGFHJ = 10000 Where GUIDC = 'c1U1i1'");
  OpenBill();
  Exec("Update FinishWork_JSFBFX Set JSGCL = 200, JSDERGFHJ = 10000 Where GUIDC = 'c1U1i1'");
  TfmFinishWorkMain& w = OpenLabour();
  db::Query& labour = *w.qryRGFTC;
  At(labour, "GUIDA", "c1U1i1-7");
  ASSERT_DOUBLE_EQ(F(labour, "JSGCL"), 200);
  struct TCase {
    const char* field;
    const char* text;
    double quantity, share, labourPart, difference;
  } cases[] = {
      {"ZBXS", "25", 50, 25, 2500, 300},            // share typed
      {"RGFXS_TZQ", "112", 50, 25, 2500, 300},      // a coefficient recomputes from the share
      {"ZBSL", "60", 60, 30, 3000, 360},            // quantity typed
      {"TZDERGFHJ", "1000.004", 60, 10, 1000, 120}, // labour part typed: the quantity stays
      {"RGFXS_JQ", "112", 20, 10, 1000, 0},         // equal coefficients; the quantity from the share
  };
  for (const TCase& c : cases) {
    At(labour, "GUIDA", "c1U1i1-7");
    Type(labour, c.field, c.text);
    At(labour, "GUIDA", "c1U1i1-7");
    EXPECT_DOUBLE_EQ(F(labour, "ZBSL"), c.quantity) << c.field;
    EXPECT_DOUBLE_EQ(F(labour, "ZBXS"), c.share) << c.field;
    EXPECT_DOUBLE_EQ(F(labour, "TZDERGFHJ"), c.labourPart) << c.field;
    EXPECT_DOUBLE_EQ(F(labour, "JCHJ"), c.difference) << c.field;
    At(labour, "GUIDA", "c1U1i1");
    EXPECT_DOUBLE_EQ(F(labour, "ZBSL"), c.quantity) << c.field;
    EXPECT_DOUBLE_EQ(F(labour, "JCHJ"), c.difference) << c.field;
    EXPECT_DOUBLE_EQ(w.SelfData.RGFTC.JSMoney, c.difference) << c.field;
    EXPECT_EQ(w.SelfData.RGFTCQF.SaveState, 0);
  }
  // All stages again: by ratio keeps the shares, by quantity keeps the quantities.
  At(labour, "GUIDA", "c1U1i1-7");
  labour.Edit();
  labour.FieldByName("ZBXS").SetAsFloat(40);
  labour.Post();
  w.RecalcAllRGFTCStages(true);
  At(labour, "GUIDA", "c1U1i1-7");
  EXPECT_DOUBLE_EQ(F(labour, "ZBSL"), 80);
  labour.Edit();
  labour.FieldByName("ZBSL").SetAsFloat(20);
  labour.Post();
  w.RecalcAllRGFTCStages(false);
  At(labour, "GUIDA", "c1U1i1-7");
  EXPECT_DOUBLE_EQ(F(labour, "ZBXS"), 10);
  At(labour, "GUIDA", "c1U1i2");
  EXPECT_DOUBLE_EQ(F(labour, "ZBSL"), 0) << "a row without stages";
}

// A labour row hidden by "只显示超量数据" keeps its price difference in the sheet total, which the
// labour fee table takes.
TEST_F(AdjustTest, ALabourRowHiddenByOverQuantityOnlyStillCountsInTheSheetTotal) {
  Exec("Update FinishWork_JSFBFX Set JSGCL = 200, JSDERGFHJ = 10000 Where GUIDC = 'c1U1i1'");
  OpenBill();
  Exec("Update FinishWork_JSFBFX Set JSGCL = 200, JSDERGFHJ = 10000 Where GUIDC = 'c1U1i1'");
  TfmFinishWorkMain& w = OpenLabour();
  // Item 1 has more in its stages than settled: it stays; item 2 does not, with a difference of 300.
  Exec("Update FinishWork_RGFTC Set JSGCL = 10, ZBSL = 12 Where GUIDC = 'c1U1i1' And IsType = 0");
  Exec("Update FinishWork_RGFTC Set JSGCL = 10, ZBSL = 10, JCHJ = 300 Where GUIDC = 'c1U1i2' And IsType = 0");
  w.cbCLCL->setChecked(true);
  db::Query& labour = *w.qryRGFTC;
  ASSERT_FALSE(labour.Locate("GUIDC", "c1U1i2"));
  At(labour, "GUIDA", "c1U1i1-7");
  Type(labour, "ZBXS", "25");
  At(labour, "GUIDA", "c1U1i1");
  EXPECT_DOUBLE_EQ(F(labour, "JCHJ"), 300);
  EXPECT_DOUBLE_EQ(w.SelfData.RGFTC.JSMoney, 300 + 300);
  w.RecalcAllRGFTCStages(false);
  EXPECT_DOUBLE_EQ(w.SelfData.RGFTC.JSMoney, 300 + 300);
}

// The drop-down offers the labour templates; a material template of the same name, made first, is
// not the one taken.
TEST_F(AdjustTest, ALabourTemplateIsFoundAmongTheLabourTemplatesOnly) {
  Insert("FinishWork_RGFTCMB", {{"GUIDA", "m1"}, {"IsType", 1}, {"UseType", 2}, {"Name", "模板一"}, {"IsDel", 0}});
  Insert("FinishWork_RGFTCMB", {{"GUIDA", "m1s1"}, {"GUIDB", "m1"}, {"IsType", 3}, {"Name", "材料阶段"}, {"JQXS", 100},
                                {"TZQXS", 150}, {"IsDel", 0}});
  AddTemplate("t1", "模板一", 120);
  TfmFinishWorkMain& w = OpenLabour(false);
  db::Query& labour = *w.qryRGFTC;
  At(labour, "GUIDA", "c1U1i1");
  w.editRepComboBoxIsRGFTCMBPropertiesCloseUp("模板一");
  Type(labour, "Mould", "模板一");
  At(labour, "GUIDA", "c1U1i1");
  EXPECT_EQ(T(labour, "MoBanGUID"), "t1");
  EXPECT_FALSE(labour.Locate("Code", "材料阶段"));
  EXPECT_TRUE(labour.Locate("Code", "第一阶段"));
}

// A template without stages takes the row's stages away, and their differences leave the sheet total.
TEST_F(AdjustTest, ATemplateWithoutStagesLeavesTheRowAndTheSheetTotalWithoutDifference) {
  Insert("FinishWork_RGFTCMB", {{"GUIDA", "t0"}, {"IsType", 1}, {"UseType", 1}, {"Name", "空模板"}, {"IsDel", 0}});
  OpenBill();
  Exec("Update FinishWork_JSFBFX Set JSGCL = 200, JSDERGFHJ = 10000 Where GUIDC = 'c1U1i1'");
  TfmFinishWorkMain& w = OpenLabour();
  db::Query& labour = *w.qryRGFTC;
  At(labour, "GUIDA", "c1U1i1-7");
  Type(labour, "ZBXS", "25");
  ASSERT_DOUBLE_EQ(w.SelfData.RGFTC.JSMoney, 300);
  At(labour, "GUIDA", "c1U1i1");
  w.editRepComboBoxIsRGFTCMBPropertiesCloseUp("空模板");
  At(labour, "GUIDA", "c1U1i1");
  EXPECT_EQ(T(labour, "Mould"), "空模板");
  EXPECT_DOUBLE_EQ(F(labour, "JCHJ"), 0);
  EXPECT_FALSE(labour.Locate("GUIDA", "c1U1i1-7")) << "the former stage is gone";
  EXPECT_DOUBLE_EQ(w.SelfData.RGFTC.JSMoney, 0);
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_DOUBLE_EQ(Number("Select IfNull(Sum(JCHJ), 0) From FinishWork_RGFTC Where IsType = 0 And IsDel >= 0"), 0);
}

TEST_F(AdjustTest, ATemplateFromTheDropDownKeepsOneRowPerStageWithTheStagingKey) {
  AddTemplate("t1", "模板一", 120);
  AddTemplate("t2", "模板二", 130);
  Exec("Update FinishWork_JSFBFX Set JSGCL = 200, JSDERGFHJ = 10000 Where GUIDC = 'c1U1i1'");
  OpenBill();
  Exec("Update FinishWork_JSFBFX Set JSGCL = 200, JSDERGFHJ = 10000 Where GUIDC = 'c1U1i1'");
  TfmFinishWorkMain& w = OpenLabour(false);
  db::Query& labour = *w.qryRGFTC;
  const QString s1 = Scalar("Select SID From FinishWork_RGFTCMB Where GUIDA = 't1s1'").toString();
  const QString s2 = Scalar("Select SID From FinishWork_RGFTCMB Where GUIDA = 't1s2'").toString();
  const auto stages = [&] {
    labour.SetFiltered(false);
    QStringList keys;
    for (labour.First(); !labour.Eof(); labour.Next())
      if (T(labour, "Parent") == "000000010000000100000001")
        keys << T(labour, "GUIDA") + (I(labour, "IsDel") < 0 ? "-" : "+");
    labour.SetFiltered(true);
    return keys;
  };
  // A name no template carries changes nothing; a typed name does not reach the row.
  At(labour, "GUIDA", "c1U1i1");
  w.editRepComboBoxIsRGFTCMBPropertiesCloseUp("无此模板");
  Type(labour, "Mould", "无此模板");
  At(labour, "GUIDA", "c1U1i1");
  w.RGFTCTemplateArmed = false;
  Type(labour, "Mould", "手填");
  At(labour, "GUIDA", "c1U1i1");
  EXPECT_EQ(T(labour, "Mould"), "无此模板") << "only the drop-down's text";
  EXPECT_TRUE(stages().isEmpty());

  At(labour, "GUIDA", "c1U1i1");
  w.editRepComboBoxIsRGFTCMBPropertiesCloseUp("模板一");
  Type(labour, "Mould", "模板一");
  EXPECT_EQ(stages(), (QStringList{"c1U1i1" + s1 + "+", "c1U1i1" + s2 + "+"}));
  At(labour, "GUIDA", "c1U1i1" + s1);
  EXPECT_EQ(T(labour, "DataID"), "000000010000000100000001" + QString("00000000" + s1).right(8));
  EXPECT_EQ(I(labour, "Level"), 3);
  EXPECT_EQ(T(labour, "GUIDE"), "c1");
  EXPECT_DOUBLE_EQ(F(labour, "RGFXS_TZQ"), 110);
  EXPECT_DOUBLE_EQ(F(labour, "ZBXS"), 0) << "a new stage starts without a share";
  At(labour, "GUIDA", "c1U1i1");
  EXPECT_EQ(T(labour, "Mould"), "模板一");
  EXPECT_EQ(T(labour, "MoBanGUID"), "t1");
  // A share typed, saved; the staging command writes the template again under the same keys.
  At(labour, "GUIDA", "c1U1i1" + s1);
  Type(labour, "ZBXS", "25");
  ASSERT_TRUE(w.SaveDataLists());
  Exec("Insert Or Replace Into FinishWork_RGFTC (SID, GUIDA, GUIDB, GUIDC, GUIDE, IsType, IsDel, Parent, DataID, ZBSL, "
       "ZBXS, RGFXS_JQ, RGFXS_TZQ) Select SID, GUIDA, GUIDB, GUIDC, GUIDE, 1, 0, Parent, DataID, ZBSL, ZBXS, 100, 110 "
       "From FinishWork_RGFTC Where GUIDA = :k",
       {{"k", "c1U1i1" + s1}});
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTC Where IsType = 1 And IsDel >= 0 And GUIDC = 'c1U1i1'"), 2);
  EXPECT_DOUBLE_EQ(Number("Select ZBXS From FinishWork_RGFTC Where GUIDA = :k", {{"k", "c1U1i1" + s1}}), 25);

  // The same template again changes nothing; another one replaces the stages; the first once more
  // takes its rows back.
  ChooseLabourRow("c1U1");
  At(labour, "GUIDA", "c1U1i1");
  w.editRepComboBoxIsRGFTCMBPropertiesCloseUp("模板一");
  EXPECT_DOUBLE_EQ(Number("Select ZBXS From FinishWork_RGFTC Where GUIDA = :k", {{"k", "c1U1i1" + s1}}), 25);
  At(labour, "GUIDA", "c1U1i1");
  w.editRepComboBoxIsRGFTCMBPropertiesCloseUp("模板二");
  const QString t2s1 = Scalar("Select SID From FinishWork_RGFTCMB Where GUIDA = 't2s1'").toString();
  const QString t2s2 = Scalar("Select SID From FinishWork_RGFTCMB Where GUIDA = 't2s2'").toString();
  EXPECT_EQ(stages(), (QStringList{"c1U1i1" + s1 + "-", "c1U1i1" + s2 + "-", "c1U1i1" + t2s1 + "+",
                                   "c1U1i1" + t2s2 + "+"}));
  ASSERT_TRUE(w.SaveDataLists());
  ChooseLabourRow("c1U1");
  At(labour, "GUIDA", "c1U1i1");
  w.editRepComboBoxIsRGFTCMBPropertiesCloseUp("模板一");
  ASSERT_TRUE(w.SaveDataLists()) << "no second row under a stored key";
  EXPECT_EQ(Rows("Select GUIDA, IsDel From FinishWork_RGFTC Where IsType = 1 And GUIDC = 'c1U1i1' Order By GUIDA"),
            (std::vector<QVariantList>{{"c1U1i1" + s1, 0}, {"c1U1i1" + s2, 0}, {"c1U1i1" + t2s1, -1},
                                       {"c1U1i1" + t2s2, -1}}));
}

// ---- material rows -------------------------------------------------------------------------------

class MaterialTest : public AdjustTest {
 protected:
  QTemporaryDir files_;
  // A material of the contract's class root with one stage under it.
  TfmFinishWorkMain& OpenMaterials(double bid, double base, double adjusted, double settled = 100) {
    Open(Node("c1", nkBill));  // the resource summary is built
    Open(Node("c1", nkMaterial));
    TfmFinishWorkMain& w = Window();
    const QString classRow =
        Scalar("Select GUIDA From FinishWork_ChildTree Where GUIDE = 'c1' And IsType = 6 And IsDel = 7").toString();
    if (Count("Select Count(*) From FinishWork_CLTC") == 0) {
      Insert("FinishWork_CLTC", {{"GUIDA", "mat"}, {"GUIDB", classRow}, {"GUIDE", "c1"}, {"IsType", 0}, {"Name", "钢筋"},
                                 {"GGXH", "HRB400"}, {"Unit", "t"}, {"DataID", "00000001"}, {"Parent", "00000000"},
                                 {"JSSL", settled}, {"JSGS", "按风险系数计算"}, {"IsDel", 0}});
      Insert("FinishWork_CLTC", {{"GUIDA", "st1"}, {"GUIDB", classRow}, {"GUIDD", "mat"}, {"GUIDE", "c1"}, {"IsType", 1},
                                 {"DataID", "0000000100000001"}, {"Parent", "00000001"}, {"JSSL", settled}, {"ZBSL", 10},
                                 {"TBDJ", bid}, {"JPrice", base}, {"CGPrice", adjusted}, {"UpFXXS", 5}, {"DownFXXS", -5},
                                 {"JSGS", "按风险系数计算"}, {"IsDel", 0}});
    }
    EXPECT_TRUE(w.qryChildTreeC->Locate("GUIDA", classRow));
    w.LoadCLTC();
    w.LoadCLTCQF();
    return w;
  }
};

TEST_F(MaterialTest, AStagePriceInsideTheRiskBandStaysWithTheBidder) {
  struct TCase {
    double bid, base;
    const char* adjusted;
    double price, difference;
  } cases[] = {{100, 110, "120", 104.5, 4.5},  // above the band 95..115.5
               {100, 110, "112", 100, 0},      // inside
               {100, 110, "115.5", 100, 0},    // on the limit
               {120, 100, "90", 115, -5}};     // below the band 95..126
  for (const TCase& c : cases) {
    Exec("Delete From FinishWork_CLTC");
    window.reset();
    TfmFinishWorkMain& w = OpenMaterials(c.bid, c.base, 0);
    db::Query& rows = *w.qryCLTC;
    At(rows, "GUIDA", "st1");
    Type(rows, "CGPrice", c.adjusted);
    At(rows, "GUIDA", "st1");
    EXPECT_DOUBLE_EQ(F(rows, "JSDJ"), c.price) << c.adjusted;
    EXPECT_DOUBLE_EQ(F(rows, "JC"), c.difference) << c.adjusted;
    EXPECT_DOUBLE_EQ(F(rows, "JCHJ"), 10 * c.difference) << c.adjusted;
    // The material: the sums of its stage, no prices of its own.
    At(rows, "GUIDA", "mat");
    EXPECT_DOUBLE_EQ(F(rows, "ZBSL"), 10) << c.adjusted;
    EXPECT_DOUBLE_EQ(F(rows, "JCHJ"), 10 * c.difference) << c.adjusted;
    EXPECT_DOUBLE_EQ(F(rows, "TBDJ"), 0) << c.adjusted;
    EXPECT_DOUBLE_EQ(w.SelfData.CLFTC.JSMoney, 10 * c.difference) << c.adjusted;
    EXPECT_EQ(w.SelfData.CLFTCQF.SaveState, 0);
  }
}

// A material hidden by "只显示超量数据" keeps its stages' differences in the sheet total, which the
// material fee table takes.
TEST_F(MaterialTest, AMaterialHiddenByOverQuantityOnlyStillCountsInTheSheetTotal) {
  TfmFinishWorkMain& w = OpenMaterials(100, 110, 0);
  const QString classRow = T(*w.qryChildTreeC, "GUIDA");
  Exec("Update FinishWork_CLTC Set ZBSL = 200 Where GUIDA = 'mat'");
  Insert("FinishWork_CLTC", {{"GUIDA", "m2"}, {"GUIDB", classRow}, {"GUIDE", "c1"}, {"IsType", 0}, {"Name", "砂"},
                             {"Unit", "m3"}, {"DataID", "00000002"}, {"Parent", "00000000"}, {"JSSL", 100},
                             {"ZBSL", 10}, {"JCHJ", 40}, {"IsDel", 0}});
  Insert("FinishWork_CLTC", {{"GUIDA", "m2s"}, {"GUIDB", classRow}, {"GUIDD", "m2"}, {"GUIDE", "c1"}, {"IsType", 1},
                             {"DataID", "0000000200000001"}, {"Parent", "00000002"}, {"JSSL", 100}, {"ZBSL", 10},
                             {"JCHJ", 40}, {"IsDel", 0}});
  w.cbCLCL->setChecked(true);
  db::Query& rows = *w.qryCLTC;
  ASSERT_FALSE(rows.Locate("GUIDA", "m2"));
  At(rows, "GUIDA", "st1");
  Type(rows, "CGPrice", "120");
  At(rows, "GUIDA", "st1");
  EXPECT_DOUBLE_EQ(F(rows, "JCHJ"), 45);
  EXPECT_DOUBLE_EQ(w.SelfData.CLFTC.JSMoney, 45 + 40);
  w.RecalcAllCLTCStages();
  EXPECT_DOUBLE_EQ(w.SelfData.CLFTC.JSMoney, 45 + 40);
}

// "导入采购单价" of the main window hands each material's price to its stages as one typed: by the
// price format, and the settlement price and difference follow it.
TEST_F(MaterialTest, AnImportedStagePriceIsTakenAsTyped) {
  TfmFinishWorkMain& w = OpenMaterials(100, 110, 0);
  Exec("Update FinishWork_CLTC Set Code = 'C01' Where GUIDA = 'mat'");
  w.LoadCLTC();
  const QString book = import_test::WriteBook(
      files_.filePath("prices.xls"),
      {{"材料",
        {{import_test::T("材料编码"), import_test::T("材料名称"), import_test::T("调整期单价")},
         {import_test::T("C01"), import_test::T("钢筋"), import_test::N(120.004)}},
        0,
        0}});
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({book}));
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
    auto& dialog = dynamic_cast<TfmImportXLS&>(d);
    EXPECT_TRUE(dialog.kmtField.Locate("Name", "CGPrice"));
    dialog.kmtFieldSSColSetText("第3列");
    dialog.cxButton2Click();
    dialog.actDelExecute();
    dialog.btnOK->click();
    return dialog.result();
  }));
  SendMsg(w.Handle(), WM_CMD_JGJSInCGDJ);
  EXPECT_EQ(hook.PendingAnswers(), 0);
  db::Query& rows = *w.qryCLTC;
  At(rows, "GUIDA", "st1");
  EXPECT_DOUBLE_EQ(F(rows, "CGPrice"), 120);
  EXPECT_DOUBLE_EQ(F(rows, "JSDJ"), 104.5);
  EXPECT_DOUBLE_EQ(F(rows, "JCHJ"), 45);
}

TEST_F(MaterialTest, SharesMethodsAndTheFiguresOfTheRecalculation) {
  TfmFinishWorkMain& w = OpenMaterials(100, 110, 120);
  db::Query& rows = *w.qryCLTC;
  At(rows, "GUIDA", "st1");
  Type(rows, "ZBXS", "25");
  At(rows, "GUIDA", "st1");
  EXPECT_DOUBLE_EQ(F(rows, "ZBSL"), 25);
  // Entered by hand: the typed price stands.
  Type(rows, "JSGS", "直接录入");
  At(rows, "GUIDA", "st1");
  Type(rows, "JSDJ", "108");
  At(rows, "GUIDA", "st1");
  EXPECT_DOUBLE_EQ(F(rows, "JC"), 8);
  EXPECT_DOUBLE_EQ(F(rows, "JCHJ"), 200);
  // The material's method goes to its stages, which are priced by the band again.
  At(rows, "GUIDA", "mat");
  Type(rows, "JSGS", "按风险系数计算");
  EXPECT_EQ(T(rows, "GUIDA"), "mat");
  At(rows, "GUIDA", "st1");
  EXPECT_EQ(T(rows, "JSGS"), "按风险系数计算");
  EXPECT_DOUBLE_EQ(F(rows, "JSDJ"), 104.5);
  EXPECT_DOUBLE_EQ(F(rows, "JCHJ"), 112.5);
  ASSERT_TRUE(w.SaveDataLists());
  RecalculateSettlement("c1");
  ExpectStoredAsShown(rows, "FinishWork_CLTC", {"ZBSL", "ZBXS", "JSDJ", "JC", "JCHJ"}, "stage");
  At(rows, "GUIDA", "mat");
  ExpectStoredAsShown(rows, "FinishWork_CLTC", {"ZBSL", "ZBXS", "JCHJ"}, "material");

  // Without a settled quantity a stage quantity cannot stand.
  Exec("Update FinishWork_CLTC Set JSSL = 0");
  w.LoadCLTC();
  At(rows, "GUIDA", "st1");
  Type(rows, "ZBSL", "7");
  At(rows, "GUIDA", "st1");
  EXPECT_DOUBLE_EQ(F(rows, "ZBSL"), 0);
}

TEST_F(MaterialTest, TheMaterialsFollowTheResourceSummaryUnlessNoneNamesThem) {
  TfmFinishWorkMain& w = OpenMaterials(100, 110, 120, 100);
  Insert("FinishWork_CLTC", {{"GUIDA", "other"}, {"GUIDB", T(*w.qryChildTreeC, "GUIDA")}, {"GUIDE", "c1"},
                             {"IsType", 0}, {"Name", "无此材料"}, {"Unit", "t"}, {"JSSL", 9}, {"ZBXS", 3}, {"IsDel", 0}});
  Exec("Update FinishWork_JSGLJHZ Set SL = 20 Where Name = '钢筋'");
  w.LoadCLTC();
  w.SyncCLTCFromGLJHZ();
  EXPECT_EQ(Rows("Select GUIDA, JSSL, ZBXS From FinishWork_CLTC Order By SID"),
            (std::vector<QVariantList>{{"mat", 40.0, 25.0}, {"st1", 40.0, 25.0}, {"other", 9.0, 3.0}}));
  // The sheet shown reads the new figures.
  At(*w.qryCLTC, "GUIDA", "st1");
  EXPECT_DOUBLE_EQ(F(*w.qryCLTC, "JSSL"), 40);
}

}  // namespace
}  // namespace settle_test
