// The first building of a settlement from the contract bill: what each builder writes, that a
// second opening writes nothing, that a kind the bill lacks is built once the bill has it, and
// that a failing build leaves the tables as they were and is reported once.
#include "app/progress/uProgreTables.h"
#include "app/settlement/uFinishWorkBuild.h"
#include "app/tools/uUpgradeScript.h"
#include "tests/app/settlement/SettleTestProject.h"

namespace settle_test {
namespace {

using namespace settlement;

class BuildTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
  }
  // The bill node opened: its tree built and the contract-wide sheets extracted.
  void OpenBill() { Open(Node("c1", nkBill)); }
  QVariantList Row(const QString& sql, const db::Params& params = {}) {
    const auto rows = Rows(sql, params);
    return rows.empty() ? QVariantList() : rows.front();
  }
  // Row counts of the settlement tables of the contract.
  std::vector<int> Counts() {
    std::vector<int> counts;
    for (const char* table : {"FinishWork_ChildTree", "FinishWork_JSFBFX", "FinishWork_JSCSXM", "FinishWork_JSGLJHZ",
                              "FinishWork_JSHYHZ", "FinishWork_JSQTXM", "FinishWork_RGFTC", "FinishWork_TCQFB"})
      counts.push_back(Count(QStringLiteral("Select Count(*) From %1").arg(table)));
    counts.push_back(Count("Select Count(*) From FYHZ"));
    return counts;
  }
};

TEST_F(BuildTest, TheBillTreeCopiesTheContractTreeWithTheContractAmountOfEachLevel) {
  OpenBill();
  const QString node = Node("c1", nkBill);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_ChildTree Where GUIDB = :n And IsType = 3", {{"n", node}}), 4);
  const QVariantList unit = Row("Select GUIDD, GUIDE, Name, Parent, DataID, Level, CJZLeve, IsDel From FinishWork_ChildTree "
                                "Where GUIDC = 'c1U2'");
  EXPECT_EQ(unit, (QVariantList{"c1S", "c1", "单位工程2", "000000000000000100000001",
                                "00000000000000010000000100000002", 3, 3, 0}));
  // Every copied row has its FYHZ twin with the contract amount of its level.
  for (const auto& [tree, amount] : {std::pair{"c1P", 5000.004}, std::pair{"c1S", 4000.0}, std::pair{"c1U1", 3801.0},
                                     std::pair{"c1U2", 3802.0}}) {
    SCOPED_TRACE(tree);
    const QString key = TreeRow("c1", tree, 3);
    const QVariantList twin = Row("Select GUIDB, GUIDE, IsType, Period, HTMoney, SYMoney, LJMoney From FYHZ Where GUIDA = :k",
                                  {{"k", key}});
    ASSERT_EQ(twin.size(), 7);
    EXPECT_EQ(twin[0].toString(), node);
    EXPECT_EQ(twin[2].toInt(), 3);
    EXPECT_EQ(twin[3].toInt(), 0);
    EXPECT_DOUBLE_EQ(twin[4].toDouble(), amount);
    EXPECT_DOUBLE_EQ(twin[5].toDouble(), amount);
    EXPECT_DOUBLE_EQ(twin[6].toDouble(), 0);
  }
  EXPECT_EQ(Scalar("Select GUIDC From FYHZ Where GUIDA = :k", {{"k", TreeRow("c1", "c1U1", 3)}}).toString(), "c1S");
}

TEST_F(BuildTest, ItemisedWorksCopyTheBillWithNamesOfMainMaterialsAndExpandedHeadings) {
  OpenBill();
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX Where GUIDE = 'c1'"), 10) << "ProID >= 0 of both units";
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX Where ProID = -1"), 0);
  const QString unit = TreeRow("c1", "c1U1", 3);
  EXPECT_EQ(Row("Select GUIDA, GUIDB, GUIDC, GUIDD, YSGCL, YSHTDJ, YSHTHJ, DERGF, DERGFHJ, ColorID, IsType, IsExpanded, "
                "ProTag, IsDrf From FinishWork_JSFBFX Where GUIDC = 'c1U1i1'"),
            (QVariantList{"c1U1i1", unit, "c1U1i1", "c1U1d", 100.0, 20.0, 2000.0, 5.0, 500.0, 1, 1, 0, 0, 0}));
  EXPECT_EQ(Scalar("Select Name From FinishWork_JSFBFX Where GUIDC = 'c1U1m1'").toString(), "钢筋 HRB400");
  EXPECT_EQ(Scalar("Select Name From FinishWork_JSFBFX Where GUIDC = 'c1U1m2'").toString(), "水泥") << "trimmed";
  EXPECT_EQ(Scalar("Select IsExpanded From FinishWork_JSFBFX Where GUIDC = 'c1U1d'").toInt(), 1);
  EXPECT_EQ(Scalar("Select IsExpanded From FinishWork_JSFBFX Where GUIDC = 'c1U1m1'").toInt(), 0);
}

TEST_F(BuildTest, MeasuresGetTheirSettlementMethodsOnce) {
  OpenBill();
  const auto method = [&](const QString& bill) {
    return Row("Select JSFS, JSPrice, ColorID, MID, IsType From FinishWork_JSCSXM Where GUIDC = :b", {{"b", bill}});
  };
  // Total-price measures.
  EXPECT_EQ(method("c1U1zr"), (QVariantList{"", 0.0, 0, 0, 0})) << "the root heading: colour 0, no method";
  EXPECT_EQ(method("c1U1z1"), (QVariantList{"按实结算", 0.0, 1, 0, 0})) << "by rate";
  EXPECT_EQ(method("c1U1z2"), (QVariantList{"按实结算", 0.0, 1, 0, 0})) << "安全文明施工 without the by-rate mark";
  EXPECT_EQ(method("c1U1z3"), (QVariantList{"可调措施", 120.0, 1, 0, 0}));
  EXPECT_EQ(method("c1U1z4"), (QVariantList{"按实结算", 0.0, 0, 0, 0})) << "a heading of fee kind 200201";
  // Unit-price measures.
  EXPECT_EQ(method("c1U1j1"), (QVariantList{"可调措施", 30.0, 1, 0, 1}));
  EXPECT_EQ(method("c1U1jr"), (QVariantList{"", 0.0, 0, 0, 1}));
  EXPECT_EQ(Row("Select FL, JSJC, AFLJQ, YSHTHJ, FYLB From FinishWork_JSCSXM Where GUIDC = 'c1U1z1'"),
            (QVariantList{2.5, "分部分项合计", 1, 800.0, ""}))
      << "a fee class copied as an empty text, not null";
  EXPECT_EQ(Row("Select FL, JSJC, QFJSMoney From FinishWork_JSCSXM Where GUIDC = 'c1U1j1'"), (QVariantList{0.0, "", 0.0}));
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSCSXM Where Ver = 1"), 1) << "the first measure marks the methods set";
  EXPECT_EQ(Scalar("Select Ver From FinishWork_JSCSXM Where GUIDE = 'c1' Order By SID Limit 1").toInt(), 1);
}

TEST_F(BuildTest, ResourcesAndFeesCopyTheirBillRowsWithTheSubItemsOfStatutoryFees) {
  OpenBill();
  const QString unit = TreeRow("c1", "c1U1", 3);
  EXPECT_EQ(Row("Select GUIDA, GUIDB, Code, Name, GGXH, Unit, YSSL, TJ_HT, IsJGCL, ColorID, IsExpanded From "
                "FinishWork_JSGLJHZ Where GUIDC = 'c1U1g1'"),
            (QVariantList{"c1U1g1", unit, "C001", "钢筋", "HRB400", "t", 4.0, 4000.5, 1, 0, 0}));
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSGLJHZ"), 4);

  const QVariantList total = Row("Select GUIDB, GUIDF, Code, Name, JSGS, FL, YSFL, Label, Money, OrderA = SID "
                                 "From FinishWork_JSHYHZ Where GUIDC = 'c1U1ft'");
  EXPECT_EQ(total, (QVariantList{unit, "c1U1", "F9", "工程造价", "F1", 3.0, 3.0, "1001", 3801.0, 1}));
  // One sub-item: "F5.1" begins with "F5"; "F5" is the row itself, "FA1" another code, and "F_" is
  // no pattern.
  const auto subItems = Rows("Select Code, OrderA From FinishWork_JSHYHZ Where GUIDF = 'c1U1' And GUIDA Like 'c1U1l%'");
  ASSERT_EQ(subItems.size(), 1u);
  EXPECT_EQ(subItems[0][0].toString(), "F5.1");
  EXPECT_EQ(subItems[0][1].toInt(), Scalar("Select SID From FinishWork_JSHYHZ Where GUIDC = 'c1U1f5'").toInt());
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSHYHZ Where GUIDE = 'c1'"), 10);
}

TEST_F(BuildTest, OtherItemsAreBuiltPerUnitByCategory) {
  OpenBill();
  TfmFinishWorkMain& w = Window();
  const QString unit = TreeRow("c1", "c1U2", 3);
  Exec("Delete From FinishWork_JSQTXM Where GUIDB = :u", {{"u", unit}});
  ASSERT_TRUE(w.ExtractJSQTXM(Root("c1"), unit, "c1U2"));
  const auto row = [&](const QString& name) {
    return Row("Select Parent, DataID, Level, IsType, ProID, ColorID, YSHTGCL, YSHTDJ, YSHTHJ From FinishWork_JSQTXM "
               "Where GUIDB = :u And Name = :n",
               {{"u", unit}, {"n", name}});
  };
  // Categories numbered as they are made; "专业工程暂估价" and the others have no rows.
  EXPECT_EQ(row("暂列金额").mid(0, 6), (QVariantList{"", "00000001", 0, 1, 0, 1}));
  EXPECT_EQ(row("计日工").mid(0, 2), (QVariantList{"", "00000002"}));
  EXPECT_EQ(row("其他").mid(0, 2), (QVariantList{"", "00000003"}));
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSQTXM Where GUIDB = :u And ProID = 0 And IsType < 10", {{"u", unit}}), 3);
  // Day work: the row before the first "人工" stands outside the category, the rest under "人工".
  EXPECT_EQ(row("普工").mid(0, 4), (QVariantList{"00000000", "0000000000000001", 1, 31}));
  EXPECT_EQ(row("人工").mid(0, 2), (QVariantList{"00000002", "0000000200000001"}));
  EXPECT_EQ(row("技工"), (QVariantList{"0000000200000001", "000000020000000100000001", 2, 31, QVariant(), 3, 2.0, 300.0,
                                      300.0}));
  // "其他": a row below another becomes its child, and the parent a heading.
  EXPECT_EQ(row("其他费用").mid(0, 5), (QVariantList{"00000003", "0000000300000001", 1, 61, 0}));
  EXPECT_EQ(row("其他费用子项").mid(0, 5), (QVariantList{"0000000300000001", "000000030000000100000001", 2, 61, 1}));
  EXPECT_EQ(row("暂列金额").size(), 9);
  EXPECT_EQ(Row("Select YSHTDJ, YSHTHJ, Unit, GUIDD = (Select GUIDA From FinishWork_JSQTXM Where GUIDB = :u And "
                "Name = '暂列金额' And IsType = 1) From FinishWork_JSQTXM Where GUIDB = :u And GUIDC = 'c1U2q1'",
                {{"u", unit}}),
            (QVariantList{500.0, 500.0, "项", 1}));
  EXPECT_EQ(Scalar("Select GUIDD From FinishWork_JSQTXM Where GUIDC = 'c1U2t2'").toString(), "c1U2t1");
}

TEST_F(BuildTest, LabourRowsAndAdjustmentFeeTables) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkLabour));
  // The labour tree, then the contract's bill items under their unit projects' labour rows.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_ChildTree Where IsType = 4"), 4);
  const QString labourU1 = TreeRow("c1", "c1U1", 4);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTC Where GUIDE = 'c1' And IsDel = 0"), 4);
  EXPECT_EQ(Row("Select GUIDB, GUIDC, GUIDD, GUIDF, IsType, YSHTGCL, GCL, YSHTDJ, YSHTHJ, ColorID, IsExpanded, IsDrf "
                "From FinishWork_RGFTC Where GUIDA = 'c1U1i1'"),
            (QVariantList{labourU1, "c1U1i1", "c1U1d", "", 0, 100.0, 100.0, 20.0, 2000.0, 1, 1, 0}));
  // A unit project's fee table from the fee templates: the node in GUIDE, the contract in GUIDF.
  const QString node = Node("c1", nkLabour);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_TCQFB Where GUIDB = :b", {{"b", labourU1}}), 0);
  ASSERT_TRUE(w.CreateTCQFBRows(4, labourU1, false, node));
  const auto fees = Rows("Select Code, Name, JSJC, Tax, Label, Money, IsType, GUIDE, GUIDF From FinishWork_TCQFB "
                         "Where GUIDB = :b Order By SID",
                         {{"b", labourU1}});
  ASSERT_EQ(fees.size(), 4u);
  EXPECT_EQ(fees[0], (QVariantList{"A", "调差合价", "调差合价", 0.0, "调差合价", 0.0, 4, node, "c1"}));
  EXPECT_EQ(fees[3][0].toString(), "D");
  // Again with the delete-first flag: the same four rows, no more.
  ASSERT_TRUE(w.CreateTCQFBRows(4, labourU1, true, node));
  EXPECT_EQ(Count("Select Count(*) From FinishWork_TCQFB Where GUIDB = :b", {{"b", labourU1}}), 4);

  // A unit project whose labour rows are gone gets its own again, written over their old keys.
  Exec("Update FinishWork_RGFTC Set IsDel = -1 Where GUIDB = :b", {{"b", labourU1}});
  EXPECT_FALSE(w.ExtractRGFTC("c1", true, "c1U1", labourU1)) << "contract only";
  ASSERT_TRUE(w.ExtractRGFTC("c1", false, "c1U1", labourU1));
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTC Where GUIDB = :b And IsDel = 0", {{"b", labourU1}}), 2);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTC"), 4) << "replaced in place";
}

TEST_F(BuildTest, TheMaterialClassRootIsMadeOnce) {
  TfmFinishWorkMain& w = Window();
  const QString node = Node("c1", nkMaterial);
  Open(node);
  const QVariantList root = Row("Select GUIDA, GUIDB, GUIDC, GUIDE, Name, IsDel, Parent, Level From FinishWork_ChildTree "
                                "Where IsType = 6");
  ASSERT_EQ(root.size(), 8);
  EXPECT_EQ(root.mid(1), (QVariantList{"", node, "c1", "材料自分类", 7, "00000000", 1}));
  EXPECT_EQ(Row("Select GUIDB, GUIDC, GUIDE, IsType, Period From FYHZ Where GUIDA = :k", {{"k", root[0]}}),
            (QVariantList{"", node, "c1", 6, 0}));
  EXPECT_EQ(w.qryChildTreeC->RecordCount(), 1) << "the root is read like a live class";
  EXPECT_FALSE(w.LoadCLTCClassTree());
  EXPECT_EQ(Count("Select Count(*) From FinishWork_ChildTree Where IsType = 6"), 1);
}

TEST_F(BuildTest, ASecondOpeningBuildsNothingEvenWithoutSettledQuantities) {
  OpenBill();
  Open(Node("c1", nkLabour));
  Exec("Update FinishWork_JSFBFX Set JSGCL = 0");
  const std::vector<int> built = Counts();
  window.reset();
  OpenBill();
  Open(Node("c1", nkLabour));
  EXPECT_EQ(Counts(), built);
}

TEST_F(BuildTest, AKindWithoutBillRowsIsBuiltOnceTheBillHasThem) {
  Exec("Delete From CJZDWGLJHZ");
  OpenBill();
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSGLJHZ"), 0);
  Insert("CJZDWGLJHZ", {{"GUIDA", "c1U1g9"}, {"GUIDD", "c1"}, {"GUIDE", "c1U1"}, {"Code", "C009"}, {"Name", "水"},
                        {"DW", "t"}, {"SL", 2}, {"IsDel", 0}});
  window.reset();
  OpenBill();
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSGLJHZ Where GUIDC = 'c1U1g9'"), 1);
}

TEST_F(BuildTest, AFailingBuildLeavesEveryTableAsBeforeAndIsShownOnce) {
  Exec("Create Trigger fail_fees Before Insert On FinishWork_JSHYHZ Begin Select Raise(Abort, 'no fees'); End");
  shown_.clear();
  OpenBill();
  for (const char* table : {"FinishWork_JSFBFX", "FinishWork_JSCSXM", "FinishWork_JSGLJHZ", "FinishWork_JSHYHZ"})
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From %1").arg(table)), 0) << table;
  const QStringList failures = shown_.filter("生成结算数据失败");
  ASSERT_EQ(failures.size(), 1) << shown_.join(" | ").toStdString();
  EXPECT_TRUE(failures[0].contains("费用汇总表"));
  EXPECT_EQ(Count("Select Count(*) From FinishWork_ChildTree Where IsType = 3"), 4) << "the tree is built on its own";
  // Once the fault is gone the next opening builds them.
  Exec("Drop Trigger fail_fees");
  window.reset();
  OpenBill();
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSHYHZ"), 10);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX"), 10);
}

// A project made before the resource summary kept its tree columns gets them when it is opened.
TEST_F(BuildTest, AnOlderProjectGetsTheTreeColumnsOfTheResourceSummary) {
  const QStringList columns{"Parent", "DataID", "Level", "SonCount", "SonAll"};
  for (const QString& column : columns) Exec(QStringLiteral("Alter Table FinishWork_JSGLJHZ Drop Column %1").arg(column));
  Exec("Delete From UpgradeList Where OrderA = 1");  // stamped before the columns came
  RunUpgradeScript(QStringLiteral(QV_STAGE_DIR "/Data/CreateTableUpgrade.sql"), 1);
  for (const QString& column : columns)
    EXPECT_TRUE(dmData().ConJS.ColumnNames("FinishWork_JSGLJHZ").contains(column)) << column.toStdString();
  Exec("Update CJZDWGLJHZ Set DataID = '00000007' Where GUIDA = 'c1U1g1'");
  OpenBill();
  EXPECT_EQ(Scalar("Select DataID From FinishWork_JSGLJHZ Where GUIDC = 'c1U1g1'").toString(), "00000007");
}

TEST(MeasureMethodTest, TheRulesOfTheFirstInitialisation) {
  const struct {
    TMeasureMethodRow row;
    const char* method;
    bool price;
    int colour;
  } cases[] = {
      {{1, 1, 0, "脚手架", ""}, "可调措施", true, 1},
      {{1, 0, 0, "单价措施", "200201"}, "", false, 0},
      {{0, 1, 1, "临时设施", ""}, "按实结算", false, 1},
      {{0, 1, 0, "安全文明施工费用", ""}, "按实结算", false, 1},
      {{0, 1, 0, "夜间施工", ""}, "可调措施", true, 1},
      {{0, 0, 0, "规费", "02002010"}, "按实结算", false, 0},
      {{0, -1, 0, "总价措施", ""}, "", false, 0},
      {{0, 2, 0, "定额", ""}, "", false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row.Name.toStdString());
    const TMeasureMethod m = MeasureMethod(c.row);
    EXPECT_EQ(m.JSFS, QString::fromUtf8(c.method));
    EXPECT_EQ(m.PriceFromContract, c.price);
    EXPECT_EQ(m.ColorID, c.colour);
  }
}

}  // namespace
}  // namespace settle_test
