/*
 * Checks how progress-payment reports turn into run entries: the exact SQL of each report kind,
 * the rows it reads, the per-contract query cache, and the choice of tree nodes for single and
 * full runs. The fixture seeds a project database, loads the templates and chooses a contract and
 * period, which fills the unit tree and the material tree. Most tests then either call a builder
 * of TReportModule_Jdzf directly on an entry, or call PrepareJDZFReports and inspect
 * centre->RunList. Expected statements are compared as text and also opened, so a change of
 * wording and a broken query both show. Some results come as tables in OwnData instead of a
 * statement.
 */
#include "app/reports/uReportDataTools.h"
#include "app/reports/uReportDecimal.h"
#include "app/reports/uReportJdzf.h"
#include "app/reports/uReportModuleJdzf.h"
#include "app/reports/uTreePositions.h"
#include "platform/db/MemTable.h"
#include "tests/app/reports/ReportDataFixture.h"

namespace {

using reportstest::ReportDataTest;

// The columns that the bill statements have in common, put in for %1. Order and spelling count,
// because the statements are compared character by character.
const QString kBill = QStringLiteral(
    "A.IsDel,A.GUIDB,A.Period,A.ProID,A.Code,A.Name,A.Unit,A.YSHTGCL,A.YSHTDJ,A.YSHTHJ,A.SBL,A.SBBL,A.SBMoney,A.SDL,"
    "A.SDBL,A.SDHJ,A.LJL,A.LJBL,A.LJMoney,A.SYL,A.SYBL,A.SYMoney,A.SHCELC,A.SHCEHJC,A.Remarks");
// The tree columns at the head of the fee summaries, also compared as text.
const QString kTree = QStringLiteral(
    "ProgreChildTree.GUIDA,ProgreChildTree.GUIDB,ProgreChildTree.GUIDC,ProgreChildTree.GUIDD,ProgreChildTree.GUIDE,"
    "ProgreChildTree.Parent,ProgreChildTree.DataID,ProgreChildTree.Level,ProgreChildTree.SonCount,"
    "ProgreChildTree.SonAll,ProgreChildTree.IsType,ProgreChildTree.CJZLeve,ProgreChildTree.OrderIndex,"
    "ProgreChildTree.OrderA,ProgreChildTree.OrderList,ProgreChildTree.ColorID,ProgreChildTree.UpdateB,"
    "ProgreChildTree.Code,ProgreChildTree.Name");

// Seeds one contract, htA, with period p1 chosen. The unit tree holds one project, prj, with
// single projects sg1 (u1, u2) and sg2 (u3); the material tree has the root m0 with m1 and m2, and
// m2 has the leaves m21 and m22.
class Jdzf : public ReportDataTest {
 protected:
  void SetUp() override {
    ReportDataTest::SetUp();
    // The data and the templates have to exist before the centre is made and the group is loaded.
    // The period is chosen last, as that is what reads the two trees.
    SeedProgress();
    Template(QStringLiteral("进度支付"), QStringLiteral("工程说明"), QStringLiteral("进度支付_工程说明"), 0);
    Template(QStringLiteral("进度支付"), QStringLiteral("分部分项"), QStringLiteral("进度支付_合同内分部分项"), 2);
    Template(QStringLiteral("进度支付"), QStringLiteral("单项汇总"), QStringLiteral("进度支付_合同内单项工程费用汇总"), 2);
    // The last two numbers are the report's kind and program; the others leave the program at its
    // default.
    Template(QStringLiteral("进度支付"), QStringLiteral("单价措施汇总"), QStringLiteral("进度支付_合同内单价措施汇总"), 2, 16);
    Template(QStringLiteral("进度支付"), QStringLiteral("材料分类汇总"), QStringLiteral("进度支付_材料费调差_材料分类汇总"), 5);
    Template(QStringLiteral("进度支付"), QStringLiteral("材料明细"), QStringLiteral("进度支付_材料费调差"), 5);
    MakeCentre();
    InitSelectionPanels();
    centre->LoadReportGroup(1, QString());
    ChooseProgress(1);
  }
  db::Query& Units() { return centre->UnitTree[0]; }
  db::Query& Materials() { return centre->MaterialTree[0]; }
  // Builds a module for the seeded contract and period without going through the panels. Both
  // records are static, so they still exist when the returned module is used.
  TReportModule_Jdzf Module(bool full = true) {
    static const TRptHTInfo contract{QStringLiteral("htA"), QStringLiteral("A-01"), QStringLiteral("土建合同"), QString()};
    static const TJDZFPeriodInfo period{QStringLiteral("p1"), QStringLiteral("ptA"), QStringLiteral("第1期"), 1, QStringLiteral("htA")};
    return TReportModule_Jdzf(contract, period, centre->ReportList(1), Units(), Materials(), full);
  }
  // The report names in run order; a report that runs for several nodes appears once for each of
  // them.
  QStringList Names() const {
    QStringList names;
    for (const auto& e : centre->RunList) names << e->ReportName;
    return names;
  }
};

// A table of builder calls with the full text expected from each. The node key in the statements
// is the period's key, k and the kind less one: kind 2 of period p1 reads GUIDB='p1k1', kind 6
// reads 'p1k5'.
TEST_F(Jdzf, TheStatementOfEachReport) {
  const QString where = QStringLiteral("IsDel=0 And Period=1 And GUIDE='htA'");
  // The condition of one unit project in one period. ProID 0 and 1 are both taken, so heading rows
  // come along with the bill items.
  const QString unit = QStringLiteral("A.IsDel=0 And A.GUIDB='u1' And A.Period=1 And (A.ProID=0 or A.ProID=1)");
  const QString items = QStringLiteral("Select ProID,Code,Name,Unit,YSHTDJ,YSHTGCL,YSHTHJ,LJL,LJMoney,SBL,SBMoney,SDL,SDHJ,'' as remark From ");
  // Declared and actual quantities side by side, with the difference as actual less declared.
  // IFNULL turns the difference into 0.0 when either side is null.
  const QString compare = QStringLiteral(
      "Select Code,Name,Unit,SBL,YSHTDJ as SBJ,SBMoney,SDL,YSHTDJ as SDJ,SDHJ,IFNULL(SDL-SBL,0.0) as sjL,0 as sjPrice,"
      "IFNULL(SDHJ-SBMoney,0.0) as sjMoney,'' as remark From ");
  // Ends in "And " because the cases go on with the join condition. In "%2FYHZ" the marker is %2
  // and FYHZ is literal text. The % of a Like pattern is followed by a quote, so arg() leaves it
  // alone.
  const QString fee = QStringLiteral(" From ProgreChildTree LEFT JOIN FYHZ ON FYHZ.GUIDA=ProgreChildTree.GUIDA And ");
  // One report: the builder call and what it must leave in the entry. Cases that name no cacheKey
  // expect DicNull and an empty filter, meaning that the report does not use the contract's cache.
  struct Case {
    const char* what;
    std::function<void(TReportModule_Jdzf&, TReportInfo&)> build;
    QString statement;
    FReportQueryDicType cacheKey = DicNull;
    // Without the A. prefix of the statement, since it filters the result set of the cached query,
    // where the columns have no table alias.
    QString cacheFilter;
  };
  const Case cases[] = {
      {"kind 0 notes", [](auto& m, auto& e) { m.BuildProjectNotes(Entry(e, "进度支付_工程说明")); },
       QStringLiteral("Select ProgreGCSM.*,ProgreBZSM.Content as BZSM from ProgreGCSM LEFT JOIN (Select * from ProgreBZSM "
                      "Where IsDel>=0)ProgreBZSM ON ProgreBZSM.GUIDB=ProgreGCSM.GUIDB WHERE ProgreGCSM.IsDel>=0 And "
                      "ProgreGCSM.GUIDE='htA'")},
      {"kind 0 another key", [](auto& m, auto& e) { m.BuildProjectNotes(Entry(e, "进度支付_项目", "ProgreGCSM")); },
       QStringLiteral("Select * From \"ProgreGCSM\" Where IsDel>=0 And GUIDE='htA'")},
      {"kind 1", [](auto& m, auto& e) { m.BuildTreeTypeZero(Entry(e, "进度支付_形象进度编辑", "ProgreBZSM")); },
       QStringLiteral("Select * from \"ProgreBZSM\" Where IsDel>=0 And GUIDB='p1k0'")},
      {"kind 2 level 3 bill items", [](auto& m, auto& e) { m.BuildHTNDetail(Entry(e, "进度支付_合同内分部分项", "ProgreHTNFBFX"), "u1"); },
       QStringLiteral("Select A.SID,%1,B.QBGCL,B.XMTZ,A.GCLJSS,A.GCLJSSB From \"ProgreHTNFBFX5\" AS A LEFT JOIN CJZDWFBFX AS "
                      "B ON A.GUIDC=B.GUIDA Where %2 And A.GUIDC=B.GUIDA").arg(kBill, unit),
       DicJDZF_FBFX, QStringLiteral(" GUIDB='u1' And Period=1")},
      {"kind 2 level 3 unit-price measures", [](auto& m, auto& e) { m.BuildHTNDetail(Entry(e, "进度支付_合同内单价措施项目"), "u1"); },
       QStringLiteral("Select A.SID,A.IsType,%1,B.QBGCL,B.XMTZ,A.GCLJSS,A.GCLJSSB From ProgreHTNCSXM AS A LEFT JOIN "
                      "CJZDWDJCSXM AS B ON A.GUIDC=B.GUIDA Where %2 And A.GUIDC=B.GUIDA And A.IsType=1").arg(kBill, unit),
       DicJDZF_DJCS, QStringLiteral(" GUIDB='u1' And Period=1")},
      {"kind 2 level 3 total-price measures", [](auto& m, auto& e) { m.BuildHTNDetail(Entry(e, "进度支付_合同内总价措施项目"), "u1"); },
       QStringLiteral("Select A.SID,A.IsType,%1,A.SB_JSGS,A.SB_FL,A.SB_JSGSType,B.QBGCL,B.XMTZ,A.GCLJSS,A.GCLJSSB From "
                      "ProgreHTNCSXM AS A LEFT JOIN CJZDWZJCSXM AS B ON A.GUIDC=B.GUIDA Where %2 And A.GUIDC=B.GUIDA And "
                      "A.IsType=0").arg(kBill, unit),
       DicJDZF_ZJCS, QStringLiteral(" GUIDB='u1' And Period=1")},
      {"kind 2 level 3 fee summary",
       [](auto& m, auto& e) { m.BuildHTNDetail(Entry(e, "进度支付_合同内单位工程费用汇总", "ProgreHTNFYHZ"), "u1"); },
       QStringLiteral("Select * From \"ProgreHTNFYHZ\" Where IsDel=0 And GUIDB='u1' And Period=1 Order By Code")},
      {"kind 2 level 3 another key", [](auto& m, auto& e) { m.BuildHTNDetail(Entry(e, "进度支付_合同内其他", "ProgreHTNQTXM"), "u1"); },
       QStringLiteral("Select * From \"ProgreHTNQTXM\" Where IsDel=0 And GUIDB='u1' And Period=1")},
      {"kind 2 levels 1 and 2", [](auto& m, auto& e) { m.BuildTreeTypeOne(Entry(e, "进度支付_合同内单项工程费用汇总"), "0000000100000001"); },
       QStringLiteral("Select %1,FYHZ.SDMoney,FYHZ.SBMoney,FYHZ.LJMoney,FYHZ.SYMoney,FYHZ.HTMoney%2FYHZ.IsType=1 And "
                      "FYHZ.GUIDB='p1k1' Where ProgreChildTree.IsDel>=0 And ProgreChildTree.GUIDB='p1' And "
                      "ProgreChildTree.DataID Like '0000000100000001%'").arg(kTree, fee)},
      {"kind 2 program 15", [](auto& m, auto& e) { m.QueryContractItems2(Entry(e, "x")); },
       items + QStringLiteral("\"ProgreHTNFBFX5\" Where %1 And ProID=1").arg(where)},
      {"kind 2 program 16", [](auto& m, auto& e) { m.QueryContractItems(Entry(e, "x")); },
       items + QStringLiteral("ProgreHTNCSXM Where %1 And ProID=1 And IsType=1").arg(where)},
      {"kind 2 program 18", [](auto& m, auto& e) { m.QueryCSXMCompare(Entry(e, "x")); },
       compare + QStringLiteral("\"ProgreHTNFBFX5\" Where %1 And ProID=1 UNION ALL ").arg(where) + compare +
           QStringLiteral("ProgreHTNCSXM Where %1 And ProID=1 And IsType=1").arg(where)},
      {"kind 3 change ledger", [](auto& m, auto& e) { m.BuildChangeLedger(Entry(e, "进度支付_合同外变更台账", "ProgreHTW")); },
       QStringLiteral("Select A.SID,A.GUIDA,A.GUIDC,A.Period,Case When B.ProID=1 Then '' Else A.Code End as CODE,Case When "
                      "B.ProID=1 Then '' Else A.Name End as Name,B.ProID,B.QDCode,B.QDName,B.QDUnit,B.YSHTGCL,B.YSHTDJ,"
                      "B.YSHTHJ,B.Method,B.TotalMoney,B.Remarks From ProgreHTW AS A LEFT JOIN ProgreHTWBGDetail AS B ON "
                      "B.GUIDC=A.GUIDC And B.IsDel>=0 Where A.IsDel=0 And A.Period=1 And A.GUIDE='htA' Order By "
                      "A.SID,B.GUIDC,B.ProID,B.UpdateA")},
      {"kind 3 another key", [](auto& m, auto& e) { m.BuildChangeLedger(Entry(e, "进度支付_合同外其他", "ProgreHTW")); },
       QStringLiteral("Select * from \"ProgreHTW\" Where IsDel>=0 And GUIDE='htA' And Period=1")},
      {"kind 4 levels 1 and 2", [](auto& m, auto& e) { m.BuildTreeTypeThree(Entry(e, "x"), "00000001"); },
       QStringLiteral("Select %1,FYHZ.SDMoney%2FYHZ.IsType=2 And FYHZ.GUIDB='p1k3' Where ProgreChildTree.IsDel>=0 And "
                      "ProgreChildTree.GUIDB='p1' And ProgreChildTree.DataID Like '00000001%'").arg(kTree, fee)},
      {"kind 4 level 3", [](auto& m, auto& e) { m.QueryTreeRows(Entry(e, "进度支付_人工费调差", "ProgreRGFTC"), "u1"); },
       QStringLiteral("Select * from \"ProgreRGFTC\" Where IsDel>=0 And GUIDB='u1' Order by DataID,Parent")},
      {"kind 5 program 4", [](auto& m, auto& e) { m.QueryMaterialAdjust(Entry(e, "x")); },
       QStringLiteral("Select Name,GGXH,Unit,JSSL,FXXSLabel,JPrice,CGPrice,JC,UpTCMoney,JCHJ,LJTCMoney,'' as remark From "
                      "ProgreCLTC Where %1").arg(where)},
      {"kind 6 program 1", [](auto& m, auto& e) { m.QueryPaymentCertificate(Entry(e, "x")); },
       QStringLiteral("Select Code,Name,BQCZ,TaxLabel,BQCZYingFu,LJYiFu,LJCZ,Remarks,Money,JSJC,ProID,ModeType From "
                      "ProgreFYHZ Where IsDel=0 And GUIDB='p1k5'  And ((ProID = 1 And IsType<1000) or (ProID>1)) Order BY "
                      "IsTotal,Code")},
  };
  // Module and entry are new for each case, so no cache key or filter of an earlier case can hide
  // a builder that fails to set its own.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TReportModule_Jdzf module = Module();
    TReportInfo entry;
    c.build(module, entry);
    EXPECT_EQ(entry.Statement, c.statement);
    EXPECT_EQ(entry.CacheKey, c.cacheKey);
    EXPECT_EQ(entry.CacheFilter, c.cacheFilter);
    // The scope names the contract whose cache the entry may use. It is set exactly when there is
    // a cache key.
    EXPECT_EQ(entry.CacheScope, c.cacheKey == DicNull ? QString() : QStringLiteral("htA"));
    db::Query query;
    // Equal text proves only the wording; opening the statement proves that its tables and columns
    // exist in the seeded database.
    EXPECT_TRUE(OpenProjectQuery(&query, entry.Statement));
  }
  // The material summary of the focused class: the classes of the period below the root.
  TReportModule_Jdzf module = Module();
  TReportInfo entry;
  // A leaf two levels below the root is focused on purpose: the summary still has to cover the
  // whole tree, 'Like 00000001%', and must put the focus back afterwards.
  FocusNode(Materials(), QStringLiteral("m21"));
  module.BuildMaterialAdjustSummary(Entry(entry, "进度支付_材料费调差_材料分类汇总"), Materials());
  EXPECT_EQ(entry.Statement,
            QStringLiteral("Select %1,FYHZ.SDMoney From ProgreChildTree LEFT JOIN FYHZ ON FYHZ.GUIDA=ProgreChildTree.GUIDA "
                           "And FYHZ.IsType=5 And FYHZ.GUIDC='p1k4' Where ProgreChildTree.IsDel>=0 And "
                           "ProgreChildTree.GUIDE='htA' And ProgreChildTree.Period=1 And ProgreChildTree.GUIDC='p1k4' And "
                           "ProgreChildTree.DataID Like '00000001%' Order By ProgreChildTree.DataID")
                .arg(kTree));
  // The left join keeps classes without a fee row and shows their amount as empty, so m0, m21 and
  // m22 appear beside m1 and m2.
  EXPECT_EQ(Rows(entry.Statement, {QStringLiteral("GUIDA"), QStringLiteral("SDMoney")}),
            (QStringList{"m0|", "m1|2.5", "m2|7", "m21|", "m22|"}));
  EXPECT_EQ(Focused(Materials()), QStringLiteral("m21")) << "the tree is restored";
  module.BuildMaterialAdjustSummary(Entry(entry, "进度支付_材料费调差", "ProgreCLTC"), Materials());
  // With the other key the same method reads the items of the focused class. That it asks for m21
  // shows again that the focus was restored.
  EXPECT_EQ(entry.Statement, QStringLiteral(" Select * From \"ProgreCLTC\" Where IsDel>=0 And GUIDB='m21'"));
}

TEST_F(Jdzf, WhatTheStatementsReadAndTheirFaults) {
  TReportModule_Jdzf module = Module();
  TReportInfo entry;
  // A deleted node is no part of a fee summary.
  module.BuildTreeTypeOne(Entry(entry, "x"), QStringLiteral("00000001"));
  // DataID grows by eight digits a level, so the prefix 00000001 takes the project and all below
  // it. sg2 and u3 have no fee row to join and stay in the list with an empty amount.
  EXPECT_EQ(Rows(entry.Statement, {QStringLiteral("GUIDA"), QStringLiteral("SDMoney")}),
            (QStringList{"prj|300", "sg1|200", "u1|120", "u2|80", "sg2|", "u3|"}));
  // The change ledger: a heading detail keeps the change's code, an item blanks it; deleted details stay out.
  module.QueryChangeLedger(Entry(entry, "进度支付_合同外变更台账"));
  EXPECT_EQ(Rows(entry.Statement, {QStringLiteral("CODE"), QStringLiteral("QDName")}), (QStringList{"BG-01|换填", "|砂石"}));
  // Unknown tables give no statement; a contract without its partition no bill statement, and the
  // entry stays as it was.
  module.BuildTreeTypeZero(Entry(entry, "x", "NoSuchTable; Drop Table ContractHT"));
  // The table name is looked up before it is put into the SQL, so a text that is no known table
  // leaves the statement empty.
  EXPECT_TRUE(entry.Statement.isEmpty());
  const TRptHTInfo other{QStringLiteral("none"), {}, {}, {}};
  const TJDZFPeriodInfo period{QStringLiteral("p1"), {}, {}, 1, {}};
  TReportModule_Jdzf orphan(other, period, centre->ReportList(1), Units(), Materials(), true);
  // BuildHTNDetail reports by its result whether it could build anything. On false the caller has
  // an untouched entry: the mark <before> in Statement and no cache key.
  EXPECT_FALSE(orphan.BuildHTNDetail(Entry(entry, "进度支付_合同内分部分项"), QStringLiteral("u1")));
  EXPECT_EQ(entry.Statement, QStringLiteral("<before>"));
  EXPECT_EQ(entry.CacheKey, DicNull);
  // The certificate's mode: 1 as seeded, 2 without suffix, 0 without rows.
  const auto certificate = [&] {
    module.QueryPaymentCertificate(Entry(entry, "x"));
    return entry.Statement.mid(entry.Statement.indexOf(QStringLiteral("'p1k5'")) + 6);
  };
  EXPECT_EQ(certificate(), QStringLiteral("  And ((ProID = 1 And IsType<1000) or (ProID>1)) Order BY IsTotal,Code"));
  Exec(QStringLiteral("Update ProgreFYHZ Set ModeType=2"));
  EXPECT_EQ(certificate(), QStringLiteral(" "));
  // The rows keep ModeType 2 but none has ProID 1 any more. The mode is then taken as 0, so it is
  // read from the rows with ProID 1 and not from just any row of the node.
  Exec(QStringLiteral("Update ProgreFYHZ Set ProID=3"));
  EXPECT_EQ(certificate(), QStringLiteral("  And (ProID<>1 or IfNull(IsHidden,0)=0) Order BY IsTotal,Code"));
}

// The payment certificate shows the rows its window shows: the mode the window set on its rows,
// whatever a deleted row kept, and in mode 0 no class row that the window hides.
TEST_F(Jdzf, TheCertificateReadsTheRowsItsWindowShows) {
  Exec(QStringLiteral("Update ProgreFYHZ Set ModeType=0 Where IsDel=0"));
  // SID 0 puts the deleted row at the front. A lookup of the mode that ignored IsDel would meet
  // this row first and pick up its old mode.
  Exec(QStringLiteral("Update ProgreFYHZ Set SID=0 Where Code='AX'"));  // the deleted row, read first
  // Two rows that differ in IsHidden. With IsType 1001 and ProID 1, mode 1 would drop both through
  // IsType<1000, while mode 0 drops just the hidden one.
  for (const auto& [code, hidden] : {std::pair{"A1.1", 1}, std::pair{"A2.1", 0}})
    Insert("ProgreFYHZ", {{"GUIDB", Node(1, 5)}, {"GUIDE", "htA"}, {"Period", 1}, {"Code", code},
                          {"Name", QStringLiteral("分类%1").arg(QString::fromLatin1(code))}, {"ProID", 1}, {"BQCZ", 100},
                          {"ModeType", 0}, {"IsType", 1001}, {"IsTotal", 0}, {"IsHidden", hidden}, {"IsDel", 0}});
  TReportModule_Jdzf module = Module();
  TReportInfo entry;
  module.QueryPaymentCertificate(Entry(entry, "x"));
  // A2.1 is listed and A1.1 is not, which fits mode 0 alone. The deleted row AX is missing as
  // well.
  EXPECT_EQ(Rows(entry.Statement, {QStringLiteral("Code"), QStringLiteral("ModeType")}),
            (QStringList{"A1|0", "A2|0", "A2.1|0", "B1|0", "C1|0"}));
}

TEST_F(Jdzf, TheCacheStatementsOverTheWholeContract) {
  // Neither unit project nor period is named here: one cached result serves all of them, and the
  // entry's CacheFilter narrows it later.
  const QString where = QStringLiteral("A.IsDel=0 And (A.ProID=0 or A.ProID=1) And A.GUIDE='htA'");
  // The dashed lines around the statement are SQL comments, so the text opens as it stands.
  EXPECT_EQ(JdzfCacheStatement(DicJDZF_FBFX, QStringLiteral("htA")),
            QStringLiteral("---------进度支付_合同内分部分项---------\nSelect A.SID,%1,B.QBGCL,B.XMTZ,A.GCLJSS,A.GCLJSSB From "
                           "\"ProgreHTNFBFX5\" AS A LEFT JOIN CJZDWFBFX AS B ON A.GUIDC=B.GUIDA Where %2 And A.GUIDC=B.GUIDA\n"
                           "-----------------------------------------")
                .arg(kBill, where));
  EXPECT_TRUE(JdzfCacheStatement(DicJDZF_DJCS, QStringLiteral("htA")).startsWith(QStringLiteral("---------进度支付_合同内单价措施---------\n")));
  EXPECT_TRUE(JdzfCacheStatement(DicJDZF_ZJCS, QStringLiteral("htA")).startsWith(QStringLiteral("---------进度支付_合同内总价措施---------\n")));
  // A contract whose key holds an apostrophe: quoted, and the statements open.
  Insert("ContractHTA", {{"SID", 6}, {"GUIDA", "h'B"}, {"Name", "O'Neil"}, {"IsDel", 0}});
  // The apostrophe of the key is doubled inside the literal, h'B becoming 'h''B'. Left single, it
  // would end the literal early and the query would not open.
  for (FReportQueryDicType key : {DicJDZF_FBFX, DicJDZF_DJCS, DicJDZF_ZJCS}) {
    const QString text = JdzfCacheStatement(key, QStringLiteral("h'B"));
    EXPECT_TRUE(text.contains(QStringLiteral("A.GUIDE='h''B'"))) << text.toStdString();
    db::Query query;
    EXPECT_TRUE(OpenProjectQuery(&query, text));
  }
  // Built for the contract of a full run: every live bill item of the contract, read per unit
  // project and period through the filter.
  centre->ScopeKey = QStringLiteral("htA");
  BuildReportQueryCache(QStringLiteral("htA"));
  ASSERT_EQ(centre->QueryCache.size(), 3u);
  EXPECT_EQ(centre->QueryCache[DicJDZF_FBFX].scope, QStringLiteral("htA"));
  // Has to be checked before CachedQuery is called for htA, since that call opens the query.
  for (const auto& [key, entry] : centre->QueryCache) EXPECT_FALSE(entry.query->Active()) << "read at its first use";
  EXPECT_EQ(centre->CachedQuery(DicJDZF_FBFX, QStringLiteral("htB")), nullptr) << "another contract's cache";
  ASSERT_NE(centre->CachedQuery(DicJDZF_FBFX, QStringLiteral("htA")), nullptr);
  db::Query& cached = *centre->CachedQuery(DicJDZF_FBFX, QStringLiteral("htA"));
  EXPECT_EQ(cached.RecordCount(), 6) << "the live rows with their bill rows";
  // The same text that BuildHTNDetail puts into CacheFilter for u1, so this reads the cache as a
  // report would.
  cached.SetFilter(QStringLiteral(" GUIDB='u1' And Period=1"));
  cached.SetFiltered(true);
  EXPECT_EQ(Rows(cached, {QStringLiteral("Name"), QStringLiteral("QBGCL")}),
            (QStringList{"土石方工程|0", "u1项目1|10", "u1项目2|20"}));
}

// A progress row whose contract-bill row is gone is no part of a report, read by its own statement
// or through the contract's cache.
TEST_F(Jdzf, ARowWhoseBillRowIsGoneStaysOut) {
  // One bill report, read by both routes. An empty names list means that nothing of u1 is left.
  struct Case {
    const char* key;
    FReportQueryDicType cacheKey;
    const char* removed;  // the bill row taken away
    QStringList names;    // what u1 still reads
  };
  // The statements use a left join, but the condition A.GUIDC=B.GUIDA is repeated after Where.
  // Without a bill row B.GUIDA is null, the comparison is not true and the row drops out, as it
  // would with an inner join.
  const Case cases[] = {
      {"进度支付_合同内分部分项", DicJDZF_FBFX, "Delete From CJZDWFBFX Where GUIDA='u1-b2'", {"土石方工程", "u1项目1"}},
      {"进度支付_合同内单价措施项目", DicJDZF_DJCS, "Delete From CJZDWDJCSXM Where GUIDA='dj1'", {}},
      // 安全文明施工 names a bill row the contract never had.
      {"进度支付_合同内总价措施项目", DicJDZF_ZJCS, nullptr, {"夜间施工"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    if (c.removed) Exec(QString::fromLatin1(c.removed));
    TReportModule_Jdzf module = Module();
    TReportInfo entry;
    ASSERT_TRUE(module.BuildHTNDetail(Entry(entry, c.key), QStringLiteral("u1")));
    // The statement has no order of its own, so one is added to make the list of names comparable.
    EXPECT_EQ(Rows(entry.Statement + QStringLiteral(" Order By A.SID"), {QStringLiteral("Name")}), c.names);
    // The removal above has to be seen by the cached query too, so the cache of the previous case
    // is dropped and built again.
    centre->ClearQueryCache();
    BuildReportQueryCache(QStringLiteral("htA"));
    db::Query* cached = centre->CachedQuery(c.cacheKey, QStringLiteral("htA"));
    ASSERT_NE(cached, nullptr);
    // Applies the entry's own filter, so the second route is narrowed to u1 and the period just as
    // the first one is by its Where.
    FilterFirst(*cached, entry.CacheFilter);
    EXPECT_EQ(Rows(*cached, {QStringLiteral("Name")}), c.names);
  }
}

// The ticks live in the IsSel column of the loaded trees, so reading a tree again loses them.
// Choosing the current period again therefore must not reload anything.
TEST_F(Jdzf, TheTreesOfAPeriodAreReadOnlyWhenThePeriodChanges) {
  EXPECT_EQ(Rows(Units(), {QStringLiteral("GUIDA"), QStringLiteral("Level"), QStringLiteral("IsSel")}),
            (QStringList{"prj|1|0", "sg1|2|0", "u1|3|0", "u2|3|0", "sg2|2|0", "u3|3|0"}));
  EXPECT_EQ(Rows(Materials(), {QStringLiteral("GUIDA"), QStringLiteral("IsSel")}),
            (QStringList{"m0|0", "m1|0", "m2|0", "m21|0", "m22|0"}));
  TickNode(Units(), QStringLiteral("u1"));
  ChoosePeriod(0);
  EXPECT_EQ(Units().RowValue(Units().FindRow(QStringLiteral("GUIDA"), QStringLiteral("u1")), Units().FieldIndex(QStringLiteral("IsSel"))).toInt(), 1)
      << "the same period keeps the ticks";
  ChoosePeriod(1);
  // The second period has a unit tree of its own and no material classes: the material query is
  // open but has no rows, unlike the closed trees after a change of contract below.
  EXPECT_EQ(Rows(Units(), {QStringLiteral("GUIDA")}), QStringList{QStringLiteral("q1")});
  EXPECT_EQ(Materials().RecordCount(), 0);
  ChoosePeriod(0);
  // Back in the first period all six nodes are unticked: the tick on u1 went when the trees were
  // read again.
  EXPECT_EQ(Rows(Units(), {QStringLiteral("IsSel")}).join(QString()), QStringLiteral("000000"));
  // Another contract chosen: no period, both trees closed.
  ChooseContract(1, 0);
  EXPECT_FALSE(Units().Active());
  EXPECT_FALSE(Materials().Active());
}

TEST_F(Jdzf, AFullRunTakesTheReportsByKindAndTheirTickedNodes) {
  // Ticked in another order than they run: the list goes by kind, so the notes (0) come first,
  // then the bill items (2) and the material summary (5).
  Tick(1, QStringLiteral("材料分类汇总"));
  Tick(1, QStringLiteral("工程说明"));
  Tick(1, QStringLiteral("分部分项"));
  // Ticking the project also takes in the unit projects below it, so the bill report gives three
  // entries for u1, u2 and u3.
  TickNode(Units(), QStringLiteral("prj"));  // every unit project
  TickNode(Materials(), QStringLiteral("m1"));
  // A focus and a filter that the run disturbs while it walks the tree. The filter has to come
  // back, and the focus moves to the first unit used.
  FocusNode(Units(), QStringLiteral("sg2"));
  Units().SetFilter(QStringLiteral("SonCount>=0"));
  ASSERT_TRUE(PrepareJDZFReports(host, true));
  EXPECT_EQ(Names(), (QStringList{"工程说明", "分部分项", "分部分项", "分部分项", "材料分类汇总"}));
  // One entry per unit project, each with its own statement and fields.
  const QStringList units{"u1", "u2", "u3"};
  const QStringList names{"土建", "安装", "装饰"};
  const QStringList paths{"一号楼项目\\主楼\\土建", "一号楼项目\\主楼\\安装", "一号楼项目\\附楼\\装饰"};
  for (int i = 0; i < 3; ++i) {
    // Entry 0 is the project notes, so the unit projects start at 1.
    const TReportInfo& e = *centre->RunList[size_t(i + 1)];
    EXPECT_TRUE(e.Statement.contains(QStringLiteral("A.GUIDB='%1'").arg(units[i])));
    EXPECT_EQ(e.CacheFilter, QStringLiteral(" GUIDB='%1' And Period=1").arg(units[i]));
    EXPECT_EQ(SysField(e, QStringLiteral("单位工程")), names[i]);
    // The full path joins the names from the project down to the unit with backslashes, while the
    // plain field holds the last name alone.
    EXPECT_EQ(SysField(e, QStringLiteral("单位工程全路径")), paths[i]);
    EXPECT_EQ(SysField(e, QStringLiteral("合同名称")), QStringLiteral("土建合同"));
  }
  EXPECT_EQ(SysField(*centre->RunList[4], QStringLiteral("材料分类")), QStringLiteral("钢材"));
  EXPECT_EQ(SysField(*centre->RunList[4], QStringLiteral("材料分类全路径")), QStringLiteral("材料自分类\\钢材"));
  // The cache of the contract was built first; the unit tree keeps its filter and focuses the
  // first unit project used; the report list is as it was.
  EXPECT_EQ(centre->QueryCache.count(DicJDZF_FBFX), 1u);
  EXPECT_EQ(Units().Filter(), QStringLiteral("SonCount>=0"));
  EXPECT_EQ(Focused(Units()), QStringLiteral("u1"));
  // The run needs the reports in order of kind. No filter and no sort order may stay behind in the
  // list the user sees.
  EXPECT_FALSE(centre->ReportList(1).Filtered());
  EXPECT_TRUE(centre->ReportList(1).IndexFieldNames().isEmpty());
  // Organised from the cache through the entry's filter.
  ASSERT_TRUE(centre->RunList[2]->Organize(false));
  EXPECT_EQ(centre->Sheet.RowCount(), 4);
}

// With false as the second argument only the focused report runs. If the focused node is at
// another level than the report needs, the run goes down to the first fitting node or up to the
// parent, and moves the tree's focus there.
TEST_F(Jdzf, ASingleRunResolvesTheFocusedNode) {
  // A project focused, a unit-level report: the first unit project of the tree.
  Focus(1, QStringLiteral("分部分项"));
  FocusNode(Units(), QStringLiteral("prj"));
  ASSERT_TRUE(PrepareJDZFReports(host, false));
  // Nothing is ticked in this test, so the single entry shows that ticks are not needed here.
  ASSERT_EQ(centre->RunList.size(), 1u);
  EXPECT_TRUE(centre->RunList[0]->Statement.contains(QStringLiteral("A.GUIDB='u1'")));
  EXPECT_EQ(SysField(*centre->RunList[0], QStringLiteral("单位工程")), QStringLiteral("土建"));
  EXPECT_EQ(Focused(Units()), QStringLiteral("u1")) << "the tree focuses the node used";
  EXPECT_FALSE(Units().Filtered());
  // A unit project focused, a single-project report: its single project.
  Focus(1, QStringLiteral("单项汇总"));
  FocusNode(Units(), QStringLiteral("u3"));
  ASSERT_TRUE(PrepareJDZFReports(host, false));
  // u3 lies below sg2, whose DataID is 0000000100000002. The statement takes that node and what is
  // below it.
  EXPECT_TRUE(centre->RunList[0]->Statement.contains(QStringLiteral("Like '0000000100000002%'")));
  EXPECT_EQ(SysField(*centre->RunList[0], QStringLiteral("单项工程")), QStringLiteral("附楼"));
  EXPECT_EQ(SysField(*centre->RunList[0], QStringLiteral("单项工程全路径")), QStringLiteral("一号楼项目\\附楼"));
  // A class with children: its first leaf, ticked or not.
  Focus(1, QStringLiteral("材料明细"));
  FocusNode(Materials(), QStringLiteral("m2"));
  ASSERT_TRUE(PrepareJDZFReports(host, false));
  EXPECT_EQ(centre->RunList[0]->Statement, QStringLiteral(" Select * From \"ProgreCLTC\" Where IsDel>=0 And GUIDB='m21'"));
  EXPECT_EQ(SysField(*centre->RunList[0], QStringLiteral("材料分类")), QStringLiteral("C30"));
  EXPECT_EQ(Focused(Materials()), QStringLiteral("m21"));
  // A group row: nothing, silently.
  centre->ReportList(1).First();
  boxes.shown.clear();
  EXPECT_FALSE(PrepareJDZFReports(host, false));
  EXPECT_TRUE(boxes.shown.isEmpty());
}

// A report at project level gives one entry for each ticked project. Two projects at the top of
// the tree are needed to tell this from one entry for the whole run.
TEST_F(Jdzf, ProjectLevelReportsTakeEachTickedProject) {
  Insert("ProgreChildTree", {{"GUIDA", "prj2"}, {"GUIDB", "p1"}, {"GUIDE", "htA"}, {"Name", "二号楼项目"}, {"CJZLeve", 1},
                             {"DataID", "00000002"}, {"Parent", "00000000"}, {"IsType", 0}, {"Period", 1}, {"IsDel", 0}});
  // The tree is read only when the period changes, so going to the second period and back is what
  // brings prj2 into it.
  ChoosePeriod(1);
  ChoosePeriod(0);
  Tick(1, QStringLiteral("单价措施汇总"));
  TickNode(Units(), QStringLiteral("prj"));
  TickNode(Units(), QStringLiteral("prj2"));
  ASSERT_TRUE(PrepareJDZFReports(host, true));
  ASSERT_EQ(centre->RunList.size(), 2u);
  // The statement selects by contract and period and names no project, so the two entries differ
  // just in their system fields.
  EXPECT_EQ(centre->RunList[0]->Statement, centre->RunList[1]->Statement);
  EXPECT_EQ(SysField(*centre->RunList[0], QStringLiteral("工程项目")), QStringLiteral("一号楼项目"));
  EXPECT_EQ(SysField(*centre->RunList[1], QStringLiteral("工程项目")), QStringLiteral("二号楼项目"));
}

// Amounts are divided by 10000. The heading adds up the items of the measure class: 3 + 0.5 +
// 1.23451 = 4.73451 in the contract column. The fee row 规费 is not part of that sum.
TEST_F(Jdzf, TheMeasureSummaryInTenThousands) {
  TReportModule_Jdzf module = Module();
  const QStringList columns{"ProID", "Name", "YSHTHJ", "LJMoney", "SBMoney", "SDHJ"};
  std::unique_ptr<db::MemTable> table = module.MeasureSummaryTable();
  EXPECT_EQ(Rows(*table, columns), (QStringList{"0|一、项目措施费|4.73451|1.23455|1.53451|1.58455",
                                                "1|环境保护|3|0.00003|0.3|0.30003", "1|临时设施|0.5|0|0|0.05",
                                                "1|夜间施工|1.23451|1.23452|1.23451|1.23452", "2|规费|0.15|0.013|0.015|0.013"}));
  // Sums of decimal figures carry no binary residue.
  table->Locate(QStringLiteral("Name"), QStringLiteral("环境保护"));
  // Compared exactly and not with a tolerance: adding binary doubles could leave a residue in the
  // last digits, and the figure has to equal the literal 0.00003.
  EXPECT_EQ(table->FieldByName(QStringLiteral("LJMoney")).AsFloat(), 0.00003);
  EXPECT_EQ(table->FieldByName(QStringLiteral("SDHJ")).DisplayText(), QStringLiteral("0.30003000"));
  // Without sub-items of the fee class: the heading, then the items.
  Exec(QStringLiteral("Update ProgreHTNCSXM Set IsDel=-1 Where ProID=2 Or GUIDA='c7'"));
  // 环境保护 and 临时设施 are gone, and 夜间施工 falls from 1.23451 to 1.2345. The heading is now equal to the
  // one item left, and 规费 keeps its figures.
  table = module.MeasureSummaryTable();
  EXPECT_EQ(Rows(*table, columns), (QStringList{"0|一、项目措施费|1.2345|1.2345|1.2345|1.2345",
                                                "1|夜间施工|1.2345|1.2345|1.2345|1.2345", "2|规费|0.15|0.013|0.015|0.013"}));
}

// Both reports hand over a finished table in OwnData instead of a statement. The same entry is
// used twice, so the second builder has to replace the table of the first.
TEST_F(Jdzf, TheLabourAdjustmentAndTheFeeTotals) {
  TReportModule_Jdzf module = Module();
  std::unique_ptr<db::MemTable> labour = module.LabourAdjustTable();
  // A second row with ProID -1 follows each labour row. It has neither Parent nor DataID, so it is
  // no node of the tree.
  EXPECT_EQ(Rows(*labour, {QStringLiteral("Name"), QStringLiteral("ProID"), QStringLiteral("Parent"), QStringLiteral("DataID"),
                           QStringLiteral("UpTCMoney")}),
            (QStringList{"人工一|1||00000001|11", "人工一下|-1|||0", "人工二|1||00000002|22", "人工二下|-1|||0"}));
  TReportInfo entry;
  module.QueryLabourAdjust(entry);
  EXPECT_FALSE(entry.IndentNames);
  ASSERT_TRUE(entry.OwnData);

  module.BuildFeeTotals(entry);
  ASSERT_TRUE(entry.OwnData);
  db::MemTable& totals = *entry.OwnData;
  // sjMoney is sdMoney less sbMoney, 300 - 375 = -75 in the first row. The last row adds up the
  // six above it: 375 + 15365.1 + 150 + 33 + 500 + 0 = 16423.1.
  EXPECT_EQ(Rows(totals, {QStringLiteral("uName"), QStringLiteral("sbMoney"), QStringLiteral("sdMoney"), QStringLiteral("sjMoney")}),
            (QStringList{"一、分部分项工程费用|375|300|-75", "二、措施费用|15365.1|15363.2|-1.9", "三、核定规费|150|130|-20",
                         "四、税金|33|29|-4", "五、变更分部分项工程项目费用|500|450|-50", "六、合同约定调差|0|42.5|42.5",
                         "七、合计工程造价|16423.1|16314.7|-108.4"}));
}

// The cover of the certificate: the contract's amount and the period's output and payable amounts
// of the certificate's total row, before, of and up to the period, with their shares in per cent.
TEST_F(Jdzf, TheCertificateCoverCarriesThePeriodsFigures) {
  Exec(QStringLiteral("Update ContractHT Set HTMoney=10000 Where GUIDA='htA'"));
  // The total row that the cover reads. What lies before the period is not stored here and has to
  // be derived: 1325 - 750 = 575 for the output and 1190 - 675 = 515 for the payable amount.
  Insert("ProgreFYHZ", {{"GUIDB", Node(1, 5)}, {"GUIDE", "htA"}, {"Period", 1}, {"Code", "A5"}, {"Name", "合计"}, {"ProID", 1},
                        {"IsTotal", 1}, {"BQCZ", 750}, {"LJCZ", 1325}, {"BQCZYingFu", 675}, {"LJYiFu", 1190}, {"IsDel", 0}});
  // No total row: the expected payment percentage, 90 in JDKZFBL, comes from the TaxLabel of this
  // row.
  Insert("ProgreFYHZ", {{"GUIDB", Node(1, 5)}, {"GUIDE", "htA"}, {"Period", 1}, {"Code", "A0"}, {"Name", "合同内合价"},
                        {"ProID", 1}, {"IsType", 11}, {"IsTotal", 0}, {"TaxLabel", "90"}, {"IsDel", 0}});
  // Another period's and a deleted total stay out.
  Insert("ProgreFYHZ", {{"GUIDB", Node(2, 5)}, {"GUIDE", "htA"}, {"Period", 2}, {"ProID", 1}, {"IsTotal", 1}, {"BQCZ", 9},
                        {"IsDel", 0}});
  // Same node and period as the real total, so IsDel alone keeps it out.
  Insert("ProgreFYHZ", {{"GUIDB", Node(1, 5)}, {"GUIDE", "htA"}, {"Period", 1}, {"ProID", 1}, {"IsTotal", 1}, {"BQCZ", 8},
                        {"IsDel", -1}});
  TReportModule_Jdzf module = Module();
  db::Query contract;
  ASSERT_TRUE(OpenProjectQuery(&contract, QStringLiteral("Select SID,Code,Name,HTMoney From ContractHT Where GUIDA='htA'")));
  const std::unique_ptr<db::MemTable> cover = module.CertificateCoverTable(contract);
  const QStringList columns{"HTCode", "HTName", "HTMoney", "JDKZFBL", "LJMoney", "LJBL", "UpLJ", "BQWC", "BQLJ", "BQBL",
                            "UpLJYF", "BQYF", "BQLJYF", "BQYFBL", "HTNZLJZYZGJ"};
  // The shares are per cent of the contract amount: 1325 / 10000 gives 13.25 and 1190 / 10000
  // gives 11.9. The last column stays empty.
  EXPECT_EQ(Rows(*cover, columns),
            (QStringList{"A-01|土建合同|10000|90|1190|11.9|575|750|1325|13.25|515|675|1190|11.9|"}));
  // Without a contract amount no share; without the contract's row no figures.
  Exec(QStringLiteral("Update ContractHT Set HTMoney=0"));
  ASSERT_TRUE(OpenProjectQuery(&contract, QStringLiteral("Select SID,Code,Name,HTMoney From ContractHT Where GUIDA='htA'")));
  // An amount of 0 is shown as empty and no share is worked out from it, which also avoids
  // dividing by zero. The figures of the period do not depend on it and stay.
  EXPECT_EQ(Rows(*module.CertificateCoverTable(contract), {"HTMoney", "LJBL", "BQWC"}), (QStringList{"||750"}));
  ASSERT_TRUE(OpenProjectQuery(&contract, QStringLiteral("Select SID,Code,Name,HTMoney From ContractHT Where GUIDA='none'")));
  // The cover is built from the contract's row, so an empty contract query gives a table without
  // rows and not one with blank figures.
  EXPECT_EQ(module.CertificateCoverTable(contract)->RecordCount(), 0);
  // The run builder hands the cover its figures.
  TReportInfo entry;
  module.BuildCertificateCoverData(Entry(entry, "进度支付_支付证书封面"));
  ASSERT_TRUE(entry.OwnData);
  // This builder is given no contract query and finds the contract of its module by itself.
  EXPECT_EQ(Rows(*entry.OwnData, {"HTName", "BQYF"}), (QStringList{"土建合同|675"}));
}

// The decimal type behind the sums above. It is tested without a fixture, as it needs no database.
TEST(ReportDecimal, SumsAndShiftsAsDecimals) {
  TDecimal sum;
  // 1E-5 and -0.00001 cancel out exactly, and the unreadable "x" counts as 0, so 0.1 + 0.2 + 12345
  // gives 12345.3 with no trailing digits.
  for (const char* text : {"0.1", "0.2", "1E-5", "-0.00001", "12345", "x"}) sum += TDecimal::FromText(QString::fromLatin1(text));
  EXPECT_EQ(sum.Text(), QStringLiteral("12345.3"));
  // Shifting moves the decimal point four places to the left, which is the step from the plain
  // unit to ten thousands, and loses no digit.
  EXPECT_EQ(sum.Shifted(4).Text(), QStringLiteral("1.23453"));
  EXPECT_EQ((TDecimal::FromText(QStringLiteral("1")) - TDecimal::FromText(QStringLiteral("2.5"))).Text(), QStringLiteral("-1.5"));
  // Exponents are accepted on input but not written back.
  EXPECT_EQ(TDecimal::FromText(QStringLiteral("1.5E3")).Text(), QStringLiteral("1500"));
  // A value too small for the digits kept becomes a plain 0, neither an error nor a text with an
  // exponent.
  EXPECT_EQ(TDecimal::FromText(QStringLiteral("0.0000000000000000000123")).Text(), QStringLiteral("0"));
  EXPECT_EQ(TDecimal().Text(), QStringLiteral("0"));
}

}  // namespace
