// The settlement's adjustments and summaries on a small project made from the template: the frame
// views' labour roll-up and material sync, the material nodes of the recalculation, the resource
// summary, total-price measures in a partial mode, the measure repair formula and the labour
// node's state. Contract c1 with its settlement root r1 and nodes c1k1 .. c1k9 of kinds 1 to 9;
// unit projects u1 under the bill node, lu1 under the labour node, material nodes m1, m2 (and m3)
// under the kind-5 node. Quantities round to 3 places, prices, amounts and ratios to 2.
#include "app/calc/uFinishFees.h"
#include "app/calc/uFinishRecalc.h"
#include "app/calc/uFinishRows.h"
#include "app/calc/uGSListValue.h"
#include "app/tools/uShowMessage.h"
#include "tests/app/calc/MemTables.h"
#include "tests/app/calc/ProgreProject.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

using calc_test::TColumns;

class FinishAdjust : public calc_test::ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    Insert("ContractHTA", {{"SID", 5}, {"GUIDA", "c1"}, {"Name", "c1"}, {"IsDel", 0}});
    Insert("FinishWork_Tree", {{"GUIDA", "r1"}, {"GUIDE", "c1"}, {"IsType", 0}, {"IsDel", 0}});
    for (int kind = 1; kind <= 9; ++kind)
      Insert("FinishWork_Tree", {{"GUIDA", Node(kind)}, {"GUIDB", "r1"}, {"GUIDE", "c1"}, {"IsType", kind}, {"IsDel", 0}});
    Insert("FinishWork_ChildTree", {{"GUIDA", "u1"}, {"GUIDB", Node(3)}, {"GUIDE", "c1"}, {"IsType", 3}, {"CJZLeve", 3}, {"IsDel", 0}});
    Insert("FinishWork_ChildTree", {{"GUIDA", "lu1"}, {"GUIDB", Node(4)}, {"GUIDE", "c1"}, {"IsType", 4}, {"Level", 3}, {"CJZLeve", 3}, {"IsDel", 0}});
    hook_ = SetMessageBoxHook([this](const QString& text, int) {
      messages_ << text;
      return 0;
    });
  }
  void TearDown() override {
    SetMessageBoxHook(hook_);
    ProgreProject::TearDown();
  }
  static QString Node(int kind) { return QStringLiteral("c1k%1").arg(kind); }
  static TSelfData NodeContext(int kind, const QString& tree = QString()) {
    TSelfData context;
    InitSelfData(context);
    context.NavBarTreeGUIDA = Node(kind);
    context.NavBarTreeGUIDB = "r1";
    context.HTGUID = "c1";
    context.TreeGUIDA = tree;
    return context;
  }
  static double Line(const char* code) {
    return Number("Select JSMoney From FinishWork_FYMX Where Code = :c", {{"c", QString::fromLatin1(code)}});
  }
  static double Ledger() { return Number("Select ifNull(JSMoney,0) From ContractHTA Where GUIDA = 'c1'"); }
  static void Row(const QString& table, TColumns columns, int isDel = 0) {
    QList<std::pair<const char*, QVariant>> all(columns);
    all.append(std::pair<const char*, QVariant>{"GUIDE", "c1"});
    all.append(std::pair<const char*, QVariant>{"IsDel", isDel});
    InsertList(table, all);
  }
  double Var(const char* name, int kind, const QString& tree) {
    return vars_->GetVarValue(QString::fromUtf8(name), NodeContext(kind, tree), "SBMoney");
  }
  // An adjustment node's fee table ("合计" = the adjustment at Tax %) and its fee-summary row.
  static void AddFeeTable(const QString& tree, int kind, double tax = 100) {
    Insert("FinishWork_TCQFB", {{"GUIDB", tree}, {"GUIDF", "c1"}, {"IsType", kind}, {"Code", "1"}, {"Label", "合计"},
                                {"JSJC", "调差合价"}, {"Tax", tax}, {"IsDel", 0}});
  }
  static void AddFYHZ(const QString& tree, int kind) {
    const bool material = kind == 6;
    Insert("FYHZ", {{"GUIDA", tree}, {"GUIDB", Node(material ? 5 : 4)}, {"GUIDC", material ? Node(5) : QString()},
                    {"GUIDE", "c1"}, {"IsType", kind}, {"Parent", material ? "00000000" : "0"},
                    {"DataID", material ? "0000000100000001" : "00000001"}, {"Period", 0}, {"SDMoney", 0}, {"IsDel", 0}});
  }
  static void AddMaterialNode(const QString& node, int isDel = 0) {
    Insert("FinishWork_ChildTree", {{"GUIDA", node}, {"GUIDB", Node(5)}, {"GUIDC", Node(5)}, {"GUIDE", "c1"}, {"IsType", 6},
                                    {"IsDel", isDel}});
  }
  static double Stage(const char* guida, const char* column) {
    return Number(QStringLiteral("Select %1 From FinishWork_CLTC Where GUIDA = :g").arg(QLatin1String(column)),
                  {{"g", QString::fromLatin1(guida)}});
  }

  QStringList messages_;
  TMessageBoxHook hook_;
};

// ---- labour roll-up of the frame view -------------------------------------------------------------

std::unique_ptr<calc_test::Table> LabourRows() {
  auto table = std::make_unique<calc_test::Table>(QStringList{"IsType", "IsDel", "IsDrf"},
                                                  QStringList{"GUIDA", "DataID", "Parent"}, QStringList{"JCHJ", "ZBSL", "ZBXS"});
  calc_test::Table& rows = *table;
  rows.Add({{"GUIDA", "L1"}, {"IsType", 0}, {"IsDel", 0}, {"DataID", "00000001"}, {"Parent", "0"}});
  rows.Add({{"GUIDA", "s11"}, {"IsType", 1}, {"IsDel", 0}, {"Parent", "00000001"}, {"JCHJ", 6}, {"ZBSL", 60}, {"ZBXS", 50}});
  rows.Add({{"GUIDA", "s12"}, {"IsType", 1}, {"IsDel", 0}, {"Parent", "00000001"}, {"JCHJ", 4.005}, {"ZBSL", 30}, {"ZBXS", 25}});
  rows.Add({{"GUIDA", "s13"}, {"IsType", 1}, {"IsDel", -1}, {"Parent", "00000001"}, {"JCHJ", 100}, {"ZBSL", 1}, {"ZBXS", 1}});
  // A row the window added and has not stored yet.
  rows.Add({{"GUIDA", "L2"}, {"IsType", 0}, {"IsDel", 0}, {"DataID", "00000002"}, {"Parent", "0"}, {"JCHJ", 9}, {"IsDrf", 1}});
  rows.Add({{"GUIDA", "s21"}, {"IsType", 1}, {"IsDel", 0}, {"Parent", "00000002"}, {"JCHJ", 2.5}, {"ZBSL", 10}, {"ZBXS", 100}});
  rows.Add({{"GUIDA", "L3"}, {"IsType", 0}, {"IsDel", 0}, {"DataID", "00000003"}, {"Parent", "0"}, {"JCHJ", 7}});
  return table;
}

TEST_F(FinishAdjust, LabourRollUpSumsLiveStagesIntoTheirRowsTheVariableTheFeeTableAndLineB1) {
  AddFeeTable("lu1", 4);
  AddFYHZ("lu1", 4);
  SetFinishFYMXAmount(NodeContext(3), fylBill, 1000);  // the lines exist, the ledger holds 1000
  Exec("Update ContractHTA Set JSMoney = 1");
  auto rows = LabourRows();
  (**rows).First();
  (**rows).Next();
  (**rows).Next();  // on s12
  TSelfData context = NodeContext(4, "lu1");
  RollUpFinishRGFTC(**rows, context);

  // The deleted stage adds nothing; the sums are stored unrounded; a row without stages keeps its own.
  EXPECT_DOUBLE_EQ(rows->Number("L1", "JCHJ"), 10.005);
  EXPECT_DOUBLE_EQ(rows->Number("L1", "ZBSL"), 90);
  EXPECT_DOUBLE_EQ(rows->Number("L1", "ZBXS"), 75);
  EXPECT_EQ(rows->Value("L1", "IsDrf").toInt(), 2);
  EXPECT_DOUBLE_EQ(rows->Number("L2", "JCHJ"), 2.5);
  EXPECT_EQ(rows->Value("L2", "IsDrf").toInt(), 1);  // still inserted by the next save
  EXPECT_DOUBLE_EQ(rows->Number("L3", "JCHJ"), 7);
  EXPECT_DOUBLE_EQ(context.JSMoney, 12.505);
  EXPECT_DOUBLE_EQ(Var("调差合价", 4, "lu1"), 12.51);
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where GUIDA = 'lu1' and IsType = 4"), 12.51);
  EXPECT_DOUBLE_EQ(Line("B.1"), 12.51);
  EXPECT_DOUBLE_EQ(Line("E"), 1012.51);
  EXPECT_DOUBLE_EQ(Ledger(), 1);  // the frame roll-up leaves the ledger alone
}

TEST_F(FinishAdjust, LabourRollUpEndsOnLiveRowsAtTheRowItStartedFrom) {
  AddFeeTable("lu1", 4);
  auto rows = LabourRows();
  (**rows).First();
  (**rows).Next();
  (**rows).Next();  // on s12
  TSelfData context = NodeContext(4, "lu1");
  RollUpFinishRGFTC(**rows, context);
  EXPECT_TRUE((**rows).Filtered());
  EXPECT_EQ((**rows).FieldByName("GUIDA").AsString(), "s12");
  int live = 0;
  for ((**rows).First(); !(**rows).Eof(); (**rows).Next()) {
    EXPECT_GE((**rows).FieldByName("IsDel").AsInteger(), 0);
    ++live;
  }
  EXPECT_EQ(live, 6);
}

TEST_F(FinishAdjust, LabourRollUpWithoutATotalFeeRowLeavesTheFeeSummaryAndLineB1) {
  AddFYHZ("lu1", 4);
  Exec("Update FYHZ Set SDMoney = 3 Where GUIDA = 'lu1'");
  SetFinishFYMXAmount(NodeContext(4), fylLabour, 8);
  auto rows = LabourRows();
  (**rows).First();
  TSelfData context = NodeContext(4, "lu1");
  RollUpFinishRGFTC(**rows, context);
  EXPECT_DOUBLE_EQ(Var("调差合价", 4, "lu1"), 12.51);
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where GUIDA = 'lu1' and IsType = 4"), 3);
  EXPECT_DOUBLE_EQ(Line("B.1"), 8);
}

// ---- material sync of the frame view --------------------------------------------------------------

class FinishMaterialSync : public FinishAdjust {
 protected:
  // Node m1 with the rebar (two live stages and a deleted one) and sand without a resource sum;
  // node m2 with cement. The resource summary holds 200 t of rebar under a code of its own.
  void AddMaterials() {
    for (const char* node : {"m1", "m2"}) {
      AddMaterialNode(node);
      AddFeeTable(node, 6);
      AddFYHZ(node, 6);
    }
    Row("FinishWork_CLTC", {{"GUIDA", "rebar"}, {"GUIDB", "m1"}, {"IsType", 0}, {"DataID", "00000001"}, {"Parent", "0"},
                            {"Code", "C1"}, {"Name", "钢筋"}, {"GGXH", "Φ12"}, {"Unit", "t"}, {"JCHJ", 30}});
    Row("FinishWork_CLTC", {{"GUIDA", "st1"}, {"GUIDB", "m1"}, {"IsType", 1}, {"Parent", "00000001"}, {"ZBSL", 40}});
    Row("FinishWork_CLTC", {{"GUIDA", "st2"}, {"GUIDB", "m1"}, {"IsType", 1}, {"Parent", "00000001"}, {"ZBSL", 60}});
    Row("FinishWork_CLTC", {{"GUIDA", "st3"}, {"GUIDB", "m1"}, {"IsType", 1}, {"Parent", "00000001"}, {"ZBSL", 999}}, -1);
    Row("FinishWork_CLTC", {{"GUIDA", "sand"}, {"GUIDB", "m1"}, {"IsType", 0}, {"DataID", "00000002"}, {"Parent", "0"},
                            {"Name", "砂"}, {"GGXH", ""}, {"Unit", "m3"}, {"JCHJ", 20}, {"JSSL", 7}});
    Row("FinishWork_CLTC", {{"GUIDA", "gone"}, {"GUIDB", "m1"}, {"IsType", 0}, {"DataID", "00000003"}, {"Parent", "0"},
                            {"Name", "旧"}, {"Unit", "t"}, {"JCHJ", 1000}}, -1);
    Row("FinishWork_CLTC", {{"GUIDA", "cement"}, {"GUIDB", "m2"}, {"IsType", 0}, {"DataID", "00000001"}, {"Parent", "0"},
                            {"Name", "水泥"}, {"GGXH", ""}, {"Unit", "t"}, {"JCHJ", 5}});
    for (const auto& [unit, sl, isDel] : {std::tuple{"u1", 120.0, 0}, {"u2", 80.0, 0}, {"u1", 1000.0, -1}})
      Row("FinishWork_JSGLJHZ", {{"GUIDB", unit}, {"Code", "R9"}, {"Name", "钢筋"}, {"GGXH", "Φ12"}, {"Unit", "t"}, {"SL", sl}},
          isDel);
  }
};

TEST_F(FinishMaterialSync, SettledQuantitiesSharesAndNodeTotalsReachLineB2) {
  AddMaterials();
  SyncFinishCLTCList(NodeContext(5));
  EXPECT_TRUE(messages_.isEmpty());
  // Rebar: 200 t settled whatever its code; the stages take 40/200 and 60/200, the deleted one nothing.
  EXPECT_DOUBLE_EQ(Stage("st1", "JSSL"), 200);
  EXPECT_DOUBLE_EQ(Stage("st1", "ZBXS"), 20);
  EXPECT_DOUBLE_EQ(Stage("st2", "ZBXS"), 30);
  EXPECT_DOUBLE_EQ(Stage("st3", "JSSL"), 0);
  EXPECT_DOUBLE_EQ(Stage("rebar", "JSSL"), 200);
  EXPECT_DOUBLE_EQ(Stage("rebar", "JSSL_Label"), 200);
  EXPECT_DOUBLE_EQ(Stage("rebar", "ZBXS"), 50);
  EXPECT_DOUBLE_EQ(Stage("sand", "JSSL"), 7);  // no resource sum: kept
  // Node m1 holds rebar and sand (the deleted material adds nothing), m2 the cement.
  EXPECT_DOUBLE_EQ(Var("调差合价", 5, "m1"), 50);
  EXPECT_DOUBLE_EQ(Var("调差合价", 5, "m2"), 5);
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where GUIDA = 'm1' and IsType = 6"), 50);
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where GUIDA = 'm2' and IsType = 6"), 5);
  EXPECT_DOUBLE_EQ(Line("B.2"), 55);
  EXPECT_DOUBLE_EQ(Line("E"), 55);
}

TEST_F(FinishMaterialSync, DeletedFeeRowsAndNodesAreNotUsed) {
  AddMaterials();
  // A deleted total row of m2 made before its live one would price the node at 300%.
  Exec("Update FinishWork_TCQFB Set Tax = 300, IsDel = -1 Where GUIDB = 'm2'");
  AddFeeTable("m2", 6);
  SyncFinishCLTCList(NodeContext(5));
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where GUIDA = 'm2' and IsType = 6"), 5);
  EXPECT_DOUBLE_EQ(Line("B.2"), 55);
}

TEST_F(FinishMaterialSync, AMaterialWithoutLiveNodeIsToldAndNothingChanges) {
  AddMaterials();
  // Nothing is written in either case, so the second starts from the same rows.
  const std::pair<const char*, const char*> cases[] = {
      {"node deleted", "Update FinishWork_ChildTree Set IsDel = -1 Where GUIDA = 'm2'"},
      {"no such node", "Update FinishWork_ChildTree Set IsDel = 0 Where GUIDA = 'm2'; "
                       "Update FinishWork_CLTC Set GUIDB = 'nowhere' Where GUIDA = 'cement'"}};
  for (const auto& [name, damage] : cases) {
    SCOPED_TRACE(name);
    for (const QString& statement : QString::fromUtf8(damage).split(QStringLiteral("; "))) Exec(statement);
    messages_.clear();
    SyncFinishCLTCList(NodeContext(5));
    EXPECT_EQ(messages_, QStringList{"联系开发[JDZFSynCLFTCList]"});
    // The rebar comes before the cement, and still nothing of it is written.
    EXPECT_DOUBLE_EQ(Stage("st1", "JSSL"), 0);
    EXPECT_DOUBLE_EQ(Stage("rebar", "JSSL"), 0);
    EXPECT_DOUBLE_EQ(Var("调差合价", 5, "m1"), 0);
    EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where GUIDA = 'm1' and IsType = 6"), 0);
    EXPECT_DOUBLE_EQ(Number("Select Count(*) From FinishWork_FYMX"), 0);
  }
}

// ---- material nodes of the recalculation ----------------------------------------------------------

TEST_F(FinishAdjust, MaterialNodesPriceTheirStagesAndAddUpToLineB2) {
  AddMaterialNode("m1");
  AddMaterialNode("m2");
  AddMaterialNode("m3");
  AddMaterialNode("mx", -1);
  for (const char* node : {"m1", "m2", "m3", "mx"}) {
    AddFeeTable(node, 6);
    AddFYHZ(node, 6);
  }
  // m1: rebar settled 200 t (by code, name, model and unit), a stage of 50 t at 103.5 - 100;
  // sand of 10 m3 whose stage of 4 at 98 - 100. m2: a material whose code differs from the summary
  // keeps its quantity. m3: no rows, its fee table runs on the variable it already holds.
  Row("FinishWork_CLTC", {{"GUIDA", "rebar"}, {"GUIDB", "m1"}, {"IsType", 0}, {"DataID", "00000001"}, {"Parent", "0"},
                          {"Code", "R1"}, {"Name", "钢筋"}, {"GGXH", "Φ12"}, {"Unit", "t"}, {"TBDJ", 100}});
  Row("FinishWork_CLTC", {{"GUIDA", "st1"}, {"GUIDB", "m1"}, {"IsType", 1}, {"Parent", "00000001"}, {"ZBSL", 50},
                          {"TBDJ", 100}, {"JSDJ", 103.5}});
  Row("FinishWork_CLTC", {{"GUIDA", "sand"}, {"GUIDB", "m1"}, {"IsType", 0}, {"DataID", "00000002"}, {"Parent", "0"},
                          {"Code", "R2"}, {"Name", "砂"}, {"GGXH", ""}, {"Unit", "m3"}, {"TBDJ", 100}});
  Row("FinishWork_CLTC", {{"GUIDA", "st2"}, {"GUIDB", "m1"}, {"IsType", 1}, {"Parent", "00000002"}, {"ZBSL", 4},
                          {"TBDJ", 100}, {"JSDJ", 98}});
  Row("FinishWork_CLTC", {{"GUIDA", "odd"}, {"GUIDB", "m2"}, {"IsType", 0}, {"DataID", "00000001"}, {"Parent", "0"},
                          {"Code", "X1"}, {"Name", "钢筋"}, {"GGXH", "Φ12"}, {"Unit", "t"}, {"JSSL", 9}, {"TBDJ", 10}});
  Row("FinishWork_CLTC", {{"GUIDA", "st3"}, {"GUIDB", "m2"}, {"IsType", 1}, {"Parent", "00000001"}, {"ZBSL", 3},
                          {"TBDJ", 10}, {"JSDJ", 11}});
  Row("FinishWork_CLTC", {{"GUIDA", "stx"}, {"GUIDB", "mx"}, {"IsType", 1}, {"Parent", "00000001"}, {"ZBSL", 3},
                          {"TBDJ", 10}, {"JSDJ", 11}});
  Row("FinishWork_JSGLJHZ", {{"GUIDB", "u1"}, {"Code", "R1"}, {"Name", "钢筋"}, {"GGXH", "Φ12"}, {"Unit", "t"}, {"SL", 200}});
  Row("FinishWork_JSGLJHZ", {{"GUIDB", "u1"}, {"Code", "R2"}, {"Name", "砂"}, {"GGXH", ""}, {"Unit", "m3"}, {"SL", 10}});
  TSelfData m3 = NodeContext(5, "m3");
  m3.JSMoney = 7;
  vars_->SetFinishTCHJ(m3);

  RecalcFinishCLTCNode(NodeContext(5), Cond(modAll));
  EXPECT_DOUBLE_EQ(Stage("st1", "JSSL"), 200);
  EXPECT_DOUBLE_EQ(Stage("st1", "ZBXS"), 25);
  EXPECT_DOUBLE_EQ(Stage("st1", "JCHJ"), 175);
  EXPECT_DOUBLE_EQ(Stage("st2", "ZBXS"), 40);
  EXPECT_DOUBLE_EQ(Stage("st2", "JCHJ"), -8);
  EXPECT_DOUBLE_EQ(Stage("rebar", "JCHJ"), 175);
  EXPECT_DOUBLE_EQ(Stage("odd", "JSSL"), 9);
  EXPECT_DOUBLE_EQ(Stage("odd", "ZBXS"), 33.33);
  EXPECT_DOUBLE_EQ(Stage("odd", "JCHJ"), 3);
  EXPECT_DOUBLE_EQ(Stage("stx", "JCHJ"), 0);  // a deleted node is not recalculated
  // Two materials of one node: the node's variable is the sum of both.
  EXPECT_DOUBLE_EQ(Var("调差合价", 5, "m1"), 167);
  EXPECT_DOUBLE_EQ(Var("调差合价", 5, "m2"), 3);
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where GUIDA = 'm3' and IsType = 6"), 7);
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where GUIDA = 'mx' and IsType = 6"), 0);
  EXPECT_DOUBLE_EQ(Line("B.2"), 177);
  EXPECT_DOUBLE_EQ(Line("E"), 177);
  EXPECT_DOUBLE_EQ(Ledger(), 177);
}

// ---- the resource summary -------------------------------------------------------------------------

TEST_F(FinishAdjust, ResourceSummaryAddsTheItemAndMeasureLinesAndPricesTheOwnerSuppliedOnes) {
  // Resource lines name the material with its model; deleted and other units' lines stay out.
  for (const auto& [q, money, isDel] : {std::tuple{2.5, 10.0, 0}, {1.5, 6.0, 0}, {100.0, 100.0, -1}})
    Row("FinishWork_JSFBFX", {{"GUIDB", "u1"}, {"ProID", 3}, {"Code", "R1"}, {"Name", "钢筋 Φ12"}, {"Unit", "t"},
                              {"JSGCL", q}, {"JSHJ", money}},
        isDel);
  Row("FinishWork_JSCSXM", {{"GUIDB", "u1"}, {"ProID", 3}, {"Code", "R1"}, {"Name", "钢筋 Φ12"}, {"Unit", "t"},
                            {"JSGCL", 1}, {"JSMoney", 4}});
  Row("FinishWork_JSFBFX", {{"GUIDB", "u2"}, {"ProID", 3}, {"Code", "R1"}, {"Name", "钢筋 Φ12"}, {"Unit", "t"},
                            {"JSGCL", 50}, {"JSHJ", 50}});
  Row("FinishWork_JSGLJHZ", {{"GUIDA", "g1"}, {"GUIDB", "u1"}, {"Code", "R1"}, {"Name", "钢筋"}, {"GGXH", " Φ12 "},
                             {"Unit", "t"}, {"TJ_HT", 3.5}, {"IsJGCL", 1}});
  Row("FinishWork_JSGLJHZ", {{"GUIDA", "g2"}, {"GUIDB", "u1"}, {"Code", "R2"}, {"Name", "砂"}, {"GGXH", ""}, {"Unit", "m3"},
                             {"TJ_HT", 2}, {"SL_FB", 3}, {"IsJGCL", 1}});
  TFinishUnits units;
  units.insert("u1", NodeContext(3, "u1"));
  RecalcFinishGLJHZ(NodeContext(3), units, Cond(modAll));
  auto value = [](const char* guida, const char* column) {
    return Number(QStringLiteral("Select %1 From FinishWork_JSGLJHZ Where GUIDA = :g").arg(QLatin1String(column)),
                  {{"g", QString::fromLatin1(guida)}});
  };
  EXPECT_DOUBLE_EQ(value("g1", "SL_FB"), 4);
  EXPECT_DOUBLE_EQ(value("g1", "JSMoney_FB"), 16);
  EXPECT_DOUBLE_EQ(value("g1", "SL_CS"), 1);
  EXPECT_DOUBLE_EQ(value("g1", "JSMoney_CS"), 4);
  EXPECT_DOUBLE_EQ(value("g1", "SL"), 5);
  EXPECT_DOUBLE_EQ(value("g1", "JSMoney"), 17.5);
  EXPECT_DOUBLE_EQ(value("g1", "TJ_JS"), 3.5);
  EXPECT_DOUBLE_EQ(value("g1", "FJC_JS"), 0);
  // Sand has no lines: its quantity stays and is priced.
  EXPECT_DOUBLE_EQ(value("g2", "SL"), 3);
  EXPECT_DOUBLE_EQ(value("g2", "JSMoney"), 6);
  EXPECT_DOUBLE_EQ(Var("甲供材料费", 3, "u1"), 23.5);
}

// ---- total-price measures in a partial mode -------------------------------------------------------

TEST_F(FinishAdjust, PartialModeRecalculatesTotalPriceMeasuresAndSeedsDivisionsFromAllLiveRows) {
  // The itemised works' stored quota labour is the base: 240, of which 10% by actual cost.
  Row("FinishWork_JSFBFX", {{"GUIDB", "u1"}, {"ProID", 1}, {"DataID", "00000001"}, {"Parent", "0"}, {"JSDERGFHJ", 240},
                            {"JSHJ", 1000}, {"UpdateA", "20200101000000000"}});
  Row("FinishWork_JSCSXM", {{"GUIDB", "u1"}, {"ProID", 0}, {"IsType", 0}, {"Level", 1}, {"DataID", "00000001"}, {"Parent", "0"}});
  Row("FinishWork_JSCSXM", {{"GUIDB", "u1"}, {"ProID", 1}, {"IsType", 0}, {"Level", 2}, {"DataID", "0000000100000001"},
                            {"Parent", "00000001"}, {"Name", "夜间施工"}, {"JSFS", "按实结算"}, {"FL", 10}, {"YSHTDJ", 30},
                            {"UpdateA", "20200101000000000"}});
  Row("FinishWork_JSCSXM", {{"GUIDB", "u1"}, {"ProID", 0}, {"IsType", 1}, {"Level", 1}, {"DataID", "00000002"}, {"Parent", "0"}});
  Row("FinishWork_JSCSXM", {{"GUIDB", "u1"}, {"ProID", 1}, {"IsType", 1}, {"Level", 2}, {"DataID", "0000000200000001"},
                            {"Parent", "00000002"}, {"HTGCL", 10}, {"JSGCL", 20}, {"YSHTDJ", 5}, {"JSMoney", 50},
                            {"UpdateA", "20200101000000000"}});
  for (GModType mode : {modDERGJP, modJGGCLEnd}) {
    SCOPED_TRACE(int(mode));
    Exec("Update FinishWork_JSCSXM Set JSMoney = 0 Where IsType = 0");
    RecalcFinishTree(Cond(mode, "20240101000000000"), "c1");
    auto measure = [](const char* dataID, int kind) {
      return Number("Select JSMoney From FinishWork_JSCSXM Where DataID = :d and IsType = :k",
                    {{"d", QString::fromLatin1(dataID)}, {"k", kind}});
    };
    EXPECT_DOUBLE_EQ(measure("0000000100000001", 0), 24);
    EXPECT_DOUBLE_EQ(measure("00000001", 0), 24);
    // The unit-price measure is older than the stamp: untouched, yet its division counts it.
    EXPECT_DOUBLE_EQ(measure("0000000200000001", 1), 50);
    EXPECT_DOUBLE_EQ(measure("00000002", 1), 50);
    EXPECT_DOUBLE_EQ(Number("Select JSHJ From FinishWork_JSFBFX Where ProID = 1"), 1000);
    EXPECT_DOUBLE_EQ(Var("总价措施费合计", 3, "u1"), 24);
  }
}

// ---- the measure repair formula -------------------------------------------------------------------

TEST(FinishMeasureRepair, OverrunOfAComposedPriceMovesTheBeyondQuantityOnlyWithDetails) {
  const TRadixFormat saved = RadixFormat;
  RadixFormat = TRadixFormat{};
  struct TCase {
    const char* name;
    int tag;
    bool withDetails;
    double settled, inside, beyond, beyondPrice, money;
  };
  // Contract 100 at 10, range 10%, old beyond quantity 4 at 12.
  const TCase cases[] = {
      {"composed, with details", 2, true, 120, 110, 10, 12, 1220},
      {"composed, without details", 2, false, 120, 110, 4, 12, 1148},
      {"contract price", 0, false, 120, 110, 10, 10, 1200},
      {"within the range", 2, true, 105, 105, 0, 12, 1050},
      {"underrun beyond the range", 0, true, 80, 0, 80, 10, 800},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    calc::MemRow row({"ProID", "HTGCL", "JSGCL", "PC", "PCL", "FXXS", "IsTZ", "YSHTDJ", "YSHTHJ", "FXNGCL", "FXNZHDJ",
                      "FXNHJ", "FXWGCL", "FXWZHDJ", "FXWHJ", "FXWPriceTag", "DERGF", "FXWDERGFDJ", "FXNDERGFHJ",
                      "FXWDERGFHJ", "JSDERGFHJ", "JSMoney", "YSHJ", "ZJHJ"});
    row.Put("ProID", 1);
    row.Put("HTGCL", 100);
    row.Put("JSGCL", c.settled);
    row.Put("FXXS", "10");
    row.Put("YSHTDJ", 10);
    row.Put("YSHTHJ", 1000);
    row.Put("FXWGCL", 4);
    row.Put("FXWZHDJ", 12);
    row.Put("FXWPriceTag", c.tag);
    RepairFinishDJCSRow(row, c.withDetails, "JSGCL");
    EXPECT_TRUE(row.Editing());
    EXPECT_DOUBLE_EQ(row.Float("FXNGCL"), c.inside);
    EXPECT_DOUBLE_EQ(row.Float("FXWGCL"), c.beyond);
    EXPECT_DOUBLE_EQ(row.Float("FXWZHDJ"), c.beyondPrice);
    EXPECT_DOUBLE_EQ(row.Float("JSMoney"), c.money);
    EXPECT_DOUBLE_EQ(row.Float("ZJHJ"), c.money - 1000);
  }
  RadixFormat = saved;
}

// ---- the labour node's state ----------------------------------------------------------------------

TEST_F(FinishAdjust, LabourNodeTellsWhetherItRecalculatedAnything) {
  Row("FinishWork_RGFTC", {{"GUIDB", "lu1"}, {"GUIDC", "g1"}, {"IsType", 0}, {"DataID", "00000001"}, {"Parent", "0"}});
  Row("FinishWork_RGFTC", {{"GUIDB", "lu1"}, {"GUIDC", "g1"}, {"IsType", 1}, {"Parent", "00000001"}, {"ZBSL", 60},
                           {"JSGCL", 120}, {"JSDERGFHJ", 240}, {"RGFXS_JQ", 100}, {"RGFXS_TZQ", 110}});
  int state = -1;
  RecalcFinishSubTree(NodeContext(4), Cond(modJGRGFTC), state);
  EXPECT_EQ(state, 1);
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From FinishWork_RGFTC Where IsType = 0"), 12);

  Exec("Update FinishWork_ChildTree Set IsDel = -1 Where GUIDA = 'lu1'");
  Exec("Update FinishWork_RGFTC Set JCHJ = 0");
  state = -1;
  RecalcFinishSubTree(NodeContext(4), Cond(modJGRGFTC), state);
  EXPECT_EQ(state, 0);
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From FinishWork_RGFTC Where IsType = 0"), 0);
}

}  // namespace
