// The settlement recalculation on a small project made from the template: contract c1 with its
// settlement root r1, the nodes c1k1 .. c1k9 of kinds 1 to 9, unit projects u1 and u2 under the bill
// node and lu1 under the labour node. Quantities round to 3 places, prices, amounts, ratios to 2.
#include "app/calc/uFinishFees.h"
#include "app/calc/uFinishRecalc.h"
#include "app/calc/uGSListValue.h"
#include "platform/db/MemTable.h"
#include "tests/app/calc/ProgreProject.h"

#include <gtest/gtest.h>

namespace {

using calc_test::TColumns;

class FinishRecalc : public calc_test::ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    Insert("ContractHTA", {{"SID", 5}, {"GUIDA", "c1"}, {"Name", "c1"}, {"IsDel", 0}});
    Insert("FinishWork_Tree", {{"GUIDA", "r1"}, {"GUIDE", "c1"}, {"IsType", 0}, {"IsDel", 0}});
    for (int kind = 1; kind <= 9; ++kind)
      Insert("FinishWork_Tree", {{"GUIDA", Node(kind)}, {"GUIDB", "r1"}, {"GUIDE", "c1"}, {"IsType", kind}, {"IsDel", 0}});
    for (const char* unit : {"u1", "u2"})
      Insert("FinishWork_ChildTree", {{"GUIDA", unit}, {"GUIDB", Node(3)}, {"GUIDE", "c1"}, {"IsType", 3}, {"CJZLeve", 3}, {"IsDel", 0}});
    // The labour tree copies the bill tree: the unit project lies below its single project, as the builder
    // writes it (depth in Level, the bill level kind in CJZLeve).
    Insert("FinishWork_ChildTree", {{"GUIDA", "ls1"}, {"GUIDB", Node(4)}, {"GUIDE", "c1"}, {"IsType", 4}, {"Level", 2},
                                    {"CJZLeve", 2}, {"IsDel", 0}});
    Insert("FinishWork_ChildTree", {{"GUIDA", "lu1"}, {"GUIDB", Node(4)}, {"GUIDE", "c1"}, {"IsType", 4}, {"Level", 3},
                                    {"CJZLeve", 3}, {"IsDel", 0}});
  }
  static QString Node(int kind) { return QStringLiteral("c1k%1").arg(kind); }
  static TSelfData NodeContext(int kind) {
    TSelfData context;
    InitSelfData(context);
    context.NavBarTreeGUIDA = Node(kind);
    context.NavBarTreeGUIDB = "r1";
    context.HTGUID = "c1";
    return context;
  }
  static double Line(const char* code) {
    return Number("Select JSMoney From FinishWork_FYMX Where Code = :c", {{"c", QString::fromLatin1(code)}});
  }
  static double Ledger() { return Number("Select JSMoney From ContractHTA Where GUIDA = 'c1'"); }
  static void Row(const QString& table, TColumns columns) {
    QList<std::pair<const char*, QVariant>> all(columns);
    all.append(std::pair<const char*, QVariant>{"GUIDE", "c1"});
    all.append(std::pair<const char*, QVariant>{"IsDel", 0});
    InsertList(table, all);
  }

  // One itemised-works division with a bill item of u1 (contract 100 at 10, settled 120, range 10%,
  // quota labour 2 per unit) and a quota below it; the unit's fee summary prices 110% of the
  // itemised works.
  void AddBill() {
    Row("FinishWork_JSFBFX", {{"GUIDB", "u1"}, {"ProID", 0}, {"DataID", "00000001"}, {"Parent", "0"}, {"Level", 1}, {"JSHJ", 7}});
    Row("FinishWork_JSFBFX", {{"GUIDB", "u1"}, {"GUIDC", "g1"}, {"ProID", 1}, {"DataID", "0000000100000001"},
                              {"Parent", "00000001"}, {"Level", 2}, {"YSGCL", 100}, {"JSGCL", 120}, {"FXXS", "10"},
                              {"YSHTDJ", 10}, {"YSHTHJ", 1000}, {"DERGF", 2}, {"FXWPriceTag", 0}, {"JSDERGFHJ", 240},
                              {"UpdateA", "20240101000000000"}});
    Row("FinishWork_JSFBFX", {{"GUIDB", "u1"}, {"ProID", 2}, {"DataID", "000000010000000100000001"},
                              {"Parent", "0000000100000001"}, {"Level", 3}, {"YSGCL", 50}, {"YSHTDJ", 5}});
    Row("FinishWork_JSHYHZ", {{"GUIDB", "u1"}, {"Code", "A"}, {"Label", "1001"}, {"JSGS", "分部分项清单合计*费率"},
                              {"FL", 110}, {"OrderA", 1}});
    Insert("FYHZ", {{"GUIDA", "u1"}, {"GUIDB", Node(3)}, {"GUIDE", "c1"}, {"IsType", 3}, {"Parent", "0"},
                    {"DataID", "00000001"}, {"Period", 0}, {"SDMoney", 0}, {"IsDel", 0}});
  }
  // Labour adjustment of the item g1: a stage of 60 of its 120 units at coefficients 100% -> 110%.
  void AddLabour() {
    Row("FinishWork_RGFTC", {{"GUIDB", "lu1"}, {"GUIDC", "g1"}, {"IsType", 0}, {"DataID", "00000001"}, {"Parent", "0"}});
    Row("FinishWork_RGFTC", {{"GUIDB", "lu1"}, {"GUIDC", "g1"}, {"IsType", 1}, {"Parent", "00000001"}, {"ZBSL", 60},
                             {"RGFXS_JQ", 100}, {"RGFXS_TZQ", 110}});
    Insert("FinishWork_TCQFB", {{"GUIDB", "lu1"}, {"GUIDF", "c1"}, {"IsType", 4}, {"Code", "1"}, {"Label", "合计"},
                                {"JSJC", "调差合价"}, {"Tax", 100}, {"IsDel", 0}});
    Insert("FYHZ", {{"GUIDA", "lu1"}, {"GUIDB", Node(4)}, {"GUIDE", "c1"}, {"IsType", 4}, {"Parent", "0"},
                    {"DataID", "00000001"}, {"Period", 0}, {"SDMoney", 0}, {"IsDel", 0}});
  }
  void AddVisa() { Insert("FinishWork_QTHZ", {{"GUIDB", Node(6)}, {"IsType", 1}, {"Money", 30.004}, {"IsDel", 0}}); }
};

TEST_F(FinishRecalc, AContractsSettlementEndsInLineEAndTheLedger) {
  AddBill();
  AddLabour();
  AddVisa();
  RecalcFinishTree(Cond(modAll), "c1");

  // Item: 110 within the range at 10 and 10 beyond it at the contract price -> 1200; quota labour 240.
  EXPECT_DOUBLE_EQ(Number("Select JSHJ From FinishWork_JSFBFX Where ProID = 1"), 1200);
  EXPECT_DOUBLE_EQ(Number("Select FXWGCL From FinishWork_JSFBFX Where ProID = 1"), 10);
  EXPECT_DOUBLE_EQ(Number("Select JSHJ From FinishWork_JSFBFX Where ProID = 0"), 1200);
  // The quota follows its item: 50/100 of 120.
  EXPECT_DOUBLE_EQ(Number("Select JSGCL From FinishWork_JSFBFX Where ProID = 2"), 60);
  // A: 110% of 1200. B.1: half the item's labour 240 adjusted by 10 points = 12. C.1: 30.00.
  EXPECT_DOUBLE_EQ(Line("A"), 1320);
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From FinishWork_RGFTC Where IsType = 0"), 12);
  EXPECT_DOUBLE_EQ(Line("B.1"), 12);
  EXPECT_DOUBLE_EQ(Line("B"), 12);
  EXPECT_DOUBLE_EQ(Line("C.1"), 30);
  EXPECT_DOUBLE_EQ(Line("E"), 1362);
  EXPECT_DOUBLE_EQ(Ledger(), 1362);
}

TEST_F(FinishRecalc, FeeSettingModeSkipsTheBillAndTheSummariesButKeepsLabour) {
  AddBill();
  AddLabour();
  AddVisa();
  RecalcFinishTree(Cond(modSetQF), "c1");
  EXPECT_DOUBLE_EQ(Number("Select JSHJ From FinishWork_JSFBFX Where ProID = 1"), 0);
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From FinishWork_RGFTC Where IsType = 0"), 12);
  EXPECT_DOUBLE_EQ(Line("B.1"), 12);
  EXPECT_DOUBLE_EQ(Line("C.1"), 0);
}

// The budget is shared by the contracts and then by 4; a bill node advances six times by a fifth
// of it, a labour node twice, each summary once; a contract without a bill node still gets its share.
TEST_F(FinishRecalc, TheProgressBudgetIsSharedByTheContractsAndTheirSteps) {
  const struct {
    const char* name;
    bool secondContract;
    bool billNode;
    std::vector<int> steps;
  } cases[] = {
      {"one contract", false, true, {4, 4, 4, 4, 4, 4, 20, 20, 20, 20, 20, 20}},
      {"two contracts halve every step", true, true, {2, 2, 2, 2, 2, 2, 10, 10, 10, 10, 10, 10}},
      {"no bill node", false, false, {20, 20, 20, 20, 20, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.secondContract) Insert("FinishWork_Tree", {{"GUIDA", "r2"}, {"GUIDE", "c2"}, {"IsType", 0}, {"IsDel", 0}});
    if (!c.billNode) Exec("Update FinishWork_Tree Set IsDel = -1 Where IsType = 3");
    TCalcCond cond = Cond();
    cond.IsProCalc = true;
    cond.RunCount = 80;
    std::vector<int> steps;
    RecalcFinishTree(cond, QString(), [&steps](int step) { steps.push_back(step); });
    EXPECT_EQ(steps, c.steps);
    Exec("Delete From FinishWork_Tree Where GUIDA = 'r2'");
    Exec("Update FinishWork_Tree Set IsDel = 0");
  }
  // No root at all: the window does not move.
  Exec("Update FinishWork_Tree Set IsDel = -1 Where IsType = 0");
  std::vector<int> none;
  RecalcFinishTree(Cond(), QString(), [&none](int step) { none.push_back(step); });
  EXPECT_TRUE(none.empty());
}

// Bill rows carry their settled quantity down to their quotas and resource lines (a resource line
// through its quota's parent; the first of two bill rows under one key wins; no contract quantity
// gives none), and divisions total their bill rows and sub-divisions, an empty one keeping its own.
TEST_F(FinishRecalc, ItemisedWorksCarryTheirBillRowsDownAndTotalTheDivisions) {
  const QString d1 = "00000001", d2 = d1 + "00000001", d3 = d1 + "00000003";
  const QString b1 = d1 + "00000002", b2 = d2 + "00000001";
  auto bill = [&](const char* unit, const QString& dataID, const QString& parent, double contract, double settled,
                  double price) {
    Row("FinishWork_JSFBFX", {{"GUIDB", unit}, {"ProID", 1}, {"DataID", dataID}, {"Parent", parent}, {"YSGCL", contract},
                              {"JSGCL", settled}, {"FXXS", "1000"}, {"YSHTDJ", price}, {"YSHTHJ", contract * price}});
  };
  auto below = [&](int proID, const QString& dataID, const QString& parent, double contract) {
    Row("FinishWork_JSFBFX", {{"GUIDB", "u1"}, {"ProID", proID}, {"DataID", dataID}, {"Parent", parent},
                              {"YSGCL", contract}, {"JSGCL", 9}, {"YSHTDJ", 1}});
  };
  Row("FinishWork_JSFBFX", {{"GUIDB", "u1"}, {"ProID", 0}, {"DataID", d1}, {"Parent", "0"}, {"Level", 1}});
  Row("FinishWork_JSFBFX", {{"GUIDB", "u1"}, {"ProID", 0}, {"DataID", d2}, {"Parent", d1}, {"Level", 2}});
  Row("FinishWork_JSFBFX", {{"GUIDB", "u1"}, {"ProID", 0}, {"DataID", d3}, {"Parent", d1}, {"Level", 2}, {"JSHJ", 33}});
  bill("u1", b1, d1, 10, 20, 10);
  bill("u1", b1, d1, 10, 50, 10);  // the same key again
  bill("u1", b2, d2, 0, 5, 4);
  bill("u3", "00000009", "0", 1, 1, 50);  // a unit outside the node's map
  below(2, b1 + "00000001", b1, 5);
  below(3, b1 + "0000000100000001", b1 + "00000001", 2);
  below(2, b2 + "00000001", b2, 3);
  below(3, b2 + "0000000100000001", b2 + "00000001", 3);
  TSelfData u1 = NodeContext(3), u3 = NodeContext(3);
  u1.TreeGUIDA = "u1";
  u3.TreeGUIDA = "u3";
  u3.JSMoney = 77;
  vars_->SetFinishFBFXGCF(u3);

  RecalcFinishFBFX(NodeContext(3), TFinishUnits{{"u1", u1}}, Cond());

  auto settled = [](const QString& dataID) {
    return Number("Select JSGCL From FinishWork_JSFBFX Where ProID > 1 and DataID = :d", {{"d", dataID}});
  };
  EXPECT_DOUBLE_EQ(settled(b1 + "00000001"), 10);
  EXPECT_DOUBLE_EQ(settled(b1 + "0000000100000001"), 4);
  EXPECT_DOUBLE_EQ(settled(b2 + "00000001"), 0);
  EXPECT_DOUBLE_EQ(settled(b2 + "0000000100000001"), 0);
  auto division = [](const QString& dataID) {
    return Number("Select JSHJ From FinishWork_JSFBFX Where ProID = 0 and DataID = :d", {{"d", dataID}});
  };
  EXPECT_DOUBLE_EQ(division(d2), 20);
  EXPECT_DOUBLE_EQ(division(d3), 33);
  EXPECT_DOUBLE_EQ(division(d1), 200 + 500 + 20 + 33);
  EXPECT_DOUBLE_EQ(Number("Select JSHJ From FinishWork_JSFBFX Where GUIDB = 'u3'"), 50);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("分部分项清单合计", u1, "SBMoney"), 720);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("分部分项清单合计", u3, "SBMoney"), 77);
}

// Items settled below their band that only the recalculation prices, as the settlement builds them
// (beyond-risk price 0): the default price and a row without a tag take the contract price, a price
// set by hand stays, a composed price keeps its split.
TEST_F(FinishRecalc, AnItemBelowItsBandIsPricedAtItsDefaultPriceOrTheOneSetByHand) {
  const struct {
    const char* key;
    QVariant tag;
    double storedPrice;
    double inside, beyond, price, settled, difference;
  } cases[] = {
      {"never priced", QVariant(), 0, 0, 10, 12.5, 125, -37.5},
      {"default price", 0, 0, 0, 10, 12.5, 125, -37.5},
      {"by hand", 1, 15.004, 0, 10, 15, 150, -12.5},
      {"composed", 2, 20, 13, 0, 20, 162.5, 0},
  };
  int n = 0;
  for (const auto& c : cases) {
    // 13 at 12.5 settled 10 with a band of 10 %: 23 % below the contract quantity.
    Row("FinishWork_JSFBFX", {{"GUIDA", c.key}, {"GUIDB", "u1"}, {"ProID", 1}, {"DataID", QString("0000000%1").arg(++n)},
                              {"Parent", "0"}, {"YSGCL", 13}, {"JSGCL", 10}, {"FXXS", "10"}, {"YSHTDJ", 12.5},
                              {"YSHTHJ", 162.5}, {"YSHJ", 0}, {"FXWZHDJ", c.storedPrice}, {"FXWPriceTag", c.tag},
                              {"FXNGCL", 13}});
  }
  RecalcFinishTree(Cond(modAll), "c1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const auto at = [&](const char* column) {
      return Number(QString("Select %1 From FinishWork_JSFBFX Where GUIDA = :k").arg(column), {{"k", c.key}});
    };
    EXPECT_DOUBLE_EQ(at("IsTZ"), 1);
    EXPECT_DOUBLE_EQ(at("FXNGCL"), c.inside);
    EXPECT_DOUBLE_EQ(at("FXWGCL"), c.beyond);
    EXPECT_DOUBLE_EQ(at("FXWZHDJ"), c.price);
    EXPECT_DOUBLE_EQ(at("JSHJ"), c.settled);
    EXPECT_DOUBLE_EQ(at("ZJHJ"), c.difference);
  }
}

TEST_F(FinishRecalc, PartialModeWithoutStampedBillRowsWritesNoItemisedWorks) {
  AddBill();
  // A stamp that would end the statement if it were spliced in is only a value.
  RecalcFinishTree(Cond(modJGGCLEnd, "2099' or '1'='1"), "c1");
  EXPECT_DOUBLE_EQ(Number("Select JSHJ From FinishWork_JSFBFX Where ProID = 1"), 0);
  EXPECT_DOUBLE_EQ(Number("Select JSHJ From FinishWork_JSFBFX Where ProID = 0"), 7);
  RecalcFinishTree(Cond(modJGGCLEnd, "20240101000000000"), "c1");
  EXPECT_DOUBLE_EQ(Number("Select JSHJ From FinishWork_JSFBFX Where ProID = 1"), 1200);
  EXPECT_DOUBLE_EQ(Number("Select JSHJ From FinishWork_JSFBFX Where ProID = 0"), 1200);
}

TEST_F(FinishRecalc, DeletedUnitProjectsAndRootsAreNotRecalculated) {
  AddBill();
  Row("FinishWork_JSFBFX", {{"GUIDB", "u2"}, {"ProID", 1}, {"DataID", "00000009"}, {"Parent", "0"}, {"YSGCL", 1},
                            {"JSGCL", 1}, {"YSHTDJ", 50}});
  Exec("Update FinishWork_ChildTree Set IsDel = -1 Where GUIDA = 'u2'");
  RecalcFinishTree(Cond(modAll), "c1");
  TSelfData u1 = NodeContext(3), u2 = NodeContext(3);
  u1.TreeGUIDA = "u1";
  u2.TreeGUIDA = "u2";
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("分部分项清单合计", u1, "SBMoney"), 1200);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("分部分项清单合计", u2, "SBMoney"), 0);

  Exec("Update FinishWork_Tree Set IsDel = -1 Where GUIDA = 'r1'");
  Exec("Update FinishWork_JSFBFX Set JSHJ = 0");
  RecalcFinishTree(Cond(modAll), "c1");
  EXPECT_DOUBLE_EQ(Number("Select JSHJ From FinishWork_JSFBFX Where GUIDB = 'u1' and ProID = 1"), 0);
}

TEST_F(FinishRecalc, EverySafetyMeasureSumsTheSubItemsOnce) {
  AddBill();  // quota labour base of u1: 240
  for (const char* data : {"00000001", "00000002"})
    Row("FinishWork_JSCSXM", {{"GUIDB", "u1"}, {"ProID", 1}, {"IsType", 0}, {"DataID", data}, {"Parent", "0"},
                              {"Name", "安全文明施工费"}, {"JSFS", "按实结算"}, {"FL", 0}});
  Row("FinishWork_JSCSXM", {{"GUIDB", "u1"}, {"ProID", 2}, {"IsType", 0}, {"DataID", "0000000100000001"},
                            {"Parent", "00000001"}, {"FYLB", "20020101"}, {"JSFS", "按实结算"}, {"FL", 10}});
  RecalcFinishTree(Cond(modAll), "c1");
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_JSCSXM Where ProID = 2"), 24);  // 10% of 240
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_JSCSXM Where DataID = '00000001'"), 24);
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_JSCSXM Where DataID = '00000002'"), 24);
}

TEST_F(FinishRecalc, ASafetyMeasureWithoutSubItemsKeepsTheAmountOfItsRate) {
  AddBill();  // quota labour base of u1: 240
  Row("FinishWork_JSCSXM", {{"GUIDB", "u1"}, {"ProID", 1}, {"IsType", 0}, {"DataID", "00000001"}, {"Parent", "0"},
                            {"Name", "安全文明施工费"}, {"JSFS", "按实结算"}, {"FL", 2.5}, {"YSHTDJ", 800}});
  RecalcFinishTree(Cond(modAll), "c1");
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_JSCSXM Where DataID = '00000001'"), 6);  // 2.5% of 240
  TSelfData u1 = NodeContext(3);
  u1.TreeGUIDA = "u1";
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("安全文明施工费", u1, "SBMoney"), 6);
}

TEST_F(FinishRecalc, OtherItemHeadingsAreSummedDeepestFirst) {
  // The sub-heading was created before its heading.
  Row("FinishWork_JSQTXM", {{"GUIDB", "u1"}, {"ProID", 0}, {"IsType", 1}, {"DataID", "0000000100000001"}, {"Parent", "00000001"}});
  Row("FinishWork_JSQTXM", {{"GUIDB", "u1"}, {"ProID", 0}, {"IsType", 1}, {"DataID", "00000001"}, {"Parent", "0"}});
  Row("FinishWork_JSQTXM", {{"GUIDB", "u1"}, {"ProID", 1}, {"IsType", 11}, {"DataID", "000000010000000100000001"},
                            {"Parent", "0000000100000001"}, {"YSHTGCL", 1}, {"YSHTDJ", 100}, {"JSGCL", 1}});
  RecalcFinishTree(Cond(modAll), "c1");
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_JSQTXM Where DataID = '0000000100000001'"), 100);
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_JSQTXM Where DataID = '00000001'"), 100);
}

class FinishFeeLines : public FinishRecalc {};

TEST_F(FinishFeeLines, TheFirstAmountCreatesTheElevenLinesWithTheContractTotal) {
  Insert("CJZGCZJHZ", {{"GUIDD", "c1"}, {"Fymc", "工程费合计"}, {"Money", 5000}, {"IsDel", 0}});
  SetFinishFYMXAmount(NodeContext(4), fylLabour, 100.004);
  auto lines = OpenQuery("Select * From FinishWork_FYMX Order By SID");
  QStringList codes, names;
  for (lines->First(); !lines->Eof(); lines->Next()) {
    codes << lines->FieldByName("Code").AsString();
    names << lines->FieldByName("Name").AsString();
    EXPECT_EQ(lines->FieldByName("GUIDB").AsString(), Node(2));
  }
  EXPECT_EQ(codes, QStringList({"A", "B", "B.1", "B.2", "C", "C.1", "C.2", "C.3", "C.4", "D", "E"}));
  EXPECT_EQ(names[2], "  人工调差费");
  EXPECT_DOUBLE_EQ(Number("Select HTNMoney From FinishWork_FYMX Where Code = 'A'"), 5000);
  EXPECT_DOUBLE_EQ(Number("Select HTNMoney From FinishWork_FYMX Where Code = 'E'"), 5000);
  EXPECT_DOUBLE_EQ(Line("B.1"), 100);
}

TEST_F(FinishFeeLines, LinesAddUpToTheSettledAmount) {
  SetFinishFYMXAmount(NodeContext(3), fylBill, 1000);
  SetFinishFYMXAmount(NodeContext(4), fylLabour, 100);
  SetFinishFYMXAmount(NodeContext(5), fylMaterial, 50);
  Exec("Update FinishWork_FYMX Set JSMoney = 7 Where Code = 'D'");
  SetFinishFYMXAmount(NodeContext(6), fylVisa, 20);
  EXPECT_DOUBLE_EQ(Line("B"), 150);
  EXPECT_DOUBLE_EQ(Line("C"), 20);
  EXPECT_DOUBLE_EQ(Line("E"), 1177);
  EXPECT_DOUBLE_EQ(Ledger(), 1177);

  for (int kind : {fylAdjust, fylExtra, fylOtherCosts, fylTotal}) {
    SCOPED_TRACE(kind);
    SetFinishFYMXAmount(NodeContext(3), kind, 99999);
    EXPECT_DOUBLE_EQ(Line("B"), 150);
    EXPECT_DOUBLE_EQ(Line("C"), 20);
    EXPECT_DOUBLE_EQ(Line("D"), 7);
    EXPECT_DOUBLE_EQ(Line("E"), 1177);
  }
}

TEST_F(FinishFeeLines, SummaryRowsAreStoredUnroundedOnlyTheTotalRounded) {
  SetFinishFYMXAmount(NodeContext(3), fylBill, 1000);
  db::MemTable summary;
  summary.AddFieldDef("Money", db::FieldType::Float);
  summary.AddFieldDef("IsDel", db::FieldType::Integer);
  summary.CreateDataSet();
  for (const auto& [money, isDel] : {std::pair{10.004, 0}, {20.003, 0}, {500.0, -1}}) {
    summary.Append();
    summary.FieldByName("Money").SetAsFloat(money);
    summary.FieldByName("IsDel").SetAsInteger(isDel);
    summary.Post();
  }
  summary.First();
  summary.Next();
  Exec("Update ContractHTA Set JSMoney = 1");
  CalcFinishFYHZ(fylChange, summary, NodeContext(7));
  EXPECT_EQ(summary.RecNo(), 2);
  EXPECT_DOUBLE_EQ(Line("C.2"), 30.007);
  EXPECT_DOUBLE_EQ(Line("C"), 30.007);
  EXPECT_DOUBLE_EQ(Line("E"), 1030.01);
  EXPECT_DOUBLE_EQ(Ledger(), 1);  // the ledger is left alone

  // A summary without a deletion mark counts every row.
  db::MemTable unmarked;
  unmarked.AddFieldDef("Money", db::FieldType::Float);
  unmarked.CreateDataSet();
  for (const double money : {10.0, 500.0}) {
    unmarked.Append();
    unmarked.FieldByName("Money").SetAsFloat(money);
    unmarked.Post();
  }
  CalcFinishFYHZ(fylChange, unmarked, NodeContext(7));
  EXPECT_DOUBLE_EQ(Line("C.2"), 510);
}

TEST_F(FinishFeeLines, WithoutAFeeDetailNodeNothingIsReadOrWritten) {
  Exec("Update FinishWork_Tree Set GUIDB = 'elsewhere' Where IsType = 2");
  Exec("Update ContractHTA Set JSMoney = 5");
  SetFinishFYMXAmount(NodeContext(4), fylLabour, 100);
  EXPECT_DOUBLE_EQ(Number("Select Count(*) From FinishWork_FYMX"), 0);
  EXPECT_DOUBLE_EQ(Ledger(), 5);
}

}  // namespace
