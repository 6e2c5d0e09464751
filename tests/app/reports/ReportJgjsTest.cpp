/*
 * Checks how settlement reports are turned into SQL, cache keys and run lists, against a seeded
 * database. The fixture seeds the data, registers report templates, loads report group 2 and
 * chooses the first contract; each test then works on the shared `centre`, its trees and its
 * lists. The statement tests call the builders directly, compare the exact text and mostly open it
 * as well. The run tests go the way of the window: tick or focus reports and nodes, check, build
 * the cache, prepare, then read `RunList` or `CurrentReport`. Ticks, focus and the chosen contract
 * carry over from one step to the next inside a test, so the order of its steps matters.
 */
#include "app/reports/uReportDataTools.h"
#include "app/reports/uReportJgjs.h"
#include "tests/app/reports/ReportDataFixture.h"

namespace {

using reportstest::ReportDataTest;

// Builds the column list as the statements must spell it: each name prefixed with its table and
// joined by a bare comma. The expectations compare whole strings, so order and spacing count.
// `withLevel` puts CJZLeve between DataID and Level, which `summary` asks for with kind 3 but not
// with kind 4.
QString TreeColumns(bool withLevel) {
  QStringList columns{"GUIDA", "GUIDB", "GUIDC", "GUIDD", "GUIDE", "Parent", "DataID"};
  if (withLevel) columns << "CJZLeve";
  columns << "Level" << "SonCount" << "SonAll" << "IsType" << "OrderIndex" << "OrderA" << "OrderList" << "ColorID"
          << "UpdateB" << "Code" << "Name";
  for (QString& c : columns) c.prepend(QStringLiteral("FinishWork_ChildTree."));
  return columns.join(u',');
}

class Jgjs : public ReportDataTest {
 protected:
  void SetUp() override {
    ReportDataTest::SetUp();
    SeedProgress();
    SeedSettlement();
    const QString m = QStringLiteral("竣工结算");
    // The last argument is the number that also opens the case names further down: 9 for the bill
    // reports, 10 for labour, 12 for visas. The templates are registered before the report group
    // is loaded, and the tests tick reports by the names given here.
    Template(m, QStringLiteral("分部分项"), QStringLiteral("竣工结算_结算清单分部分项"), 9);
    Template(m, QStringLiteral("单项汇总"), QStringLiteral("竣工结算_结算清单单项工程费用汇总"), 9);
    Template(m, QStringLiteral("人工调差表"), QStringLiteral("竣工结算_人工费调差"), 10);
    Template(m, QStringLiteral("材料调差表"), QStringLiteral("竣工结算_材料费调差"), 11);
    Template(m, QStringLiteral("签证汇总"), QStringLiteral("竣工结算_签证汇总"), 12);
    MakeCentre();
    InitSelectionPanels();
    // The group and module come before the contract: ChooseContract gets the same module number 2
    // and the position 0 in that module's contract box.
    centre->LoadReportGroup(2, QString());
    centre->CurrentModule = 2;
    ChooseContract(2, 0);
  }
  // Arrays held by `centre` count from 0 while module numbers count from 1, so module 2 has slot 1
  // here, in MaterialTree and in ContractCombos. Calls such as Tick or ReportList take the module
  // number itself.
  db::Query& Units() { return centre->UnitTree[1]; }
  db::Query& Materials() { return centre->MaterialTree[1]; }
  // Collects the labels in run order, so a comparison checks the sequence as well as the content.
  // Each entry must already have its DataInfo, which is dereferenced without a test.
  QStringList Labels() const {
    QStringList labels;
    for (const auto& e : centre->RunList) labels << e->DataInfo->Label;
    return labels;
  }
};

TEST_F(Jgjs, TheStatementOfEachFamilyAndKey) {
  // The left join keeps a settled row without a bill row; QBGCL and XMTZ are then null. The unary
  // plus in `+GUIDE` keeps SQLite from using an index for that term, which leaves the lookup by
  // GUIDA as the way into the bill table.
  const QString bill = QStringLiteral(
      "Select CJZDWFBFX.QBGCL AS QBGCL,CJZDWFBFX.XMTZ,FinishWork_JSFBFX.* From FinishWork_JSFBFX LEFT JOIN (Select * From "
      "CJZDWFBFX Where ProID>=0 And GUIDD<>'' And +GUIDE='cu1') CJZDWFBFX ON CJZDWFBFX.GUIDA=FinishWork_JSFBFX.GUIDC Where "
      "FinishWork_JSFBFX.IsDel=0 And FinishWork_JSFBFX.GUIDE='htA' And FinishWork_JSFBFX.GUIDB='j-u1' And "
      "(FinishWork_JSFBFX.ProID=0 or FinishWork_JSFBFX.ProID=1) Order By "
      "FinishWork_JSFBFX.DataID,FinishWork_JSFBFX.Parent,FinishWork_JSFBFX.SID");
  // Expected text for the two kinds of measures; `bill` here is the name of the bill table and
  // fills each %1. Unlike the bill-item statement, this one repeats the join condition in the
  // Where clause. A row without a partner has null there and drops out, so the left join acts as
  // an inner one.
  const auto measure = [](const char* bill, int kind) {
    return QStringLiteral(
               "Select %1.QBGCL AS QBGCL,IFNULL(%1.XMTZ,'') AS XMTZ,FinishWork_JSCSXM.* From FinishWork_JSCSXM LEFT JOIN (Select * "
               "From %1 Where ProID>=0 And GUIDD<>'' And +GUIDE='cu1') %1 ON %1.GUIDA=FinishWork_JSCSXM.GUIDC Where "
               "FinishWork_JSCSXM.IsDel=0 And FinishWork_JSCSXM.GUIDE='htA' And FinishWork_JSCSXM.GUIDB='j-u1' And "
               "(FinishWork_JSCSXM.ProID=0 or FinishWork_JSCSXM.ProID=1) And FinishWork_JSCSXM.IsType=%2 And "
               "%1.GUIDA=FinishWork_JSCSXM.GUIDC Order By FinishWork_JSCSXM.DataID,FinishWork_JSCSXM.Parent,"
               "FinishWork_JSCSXM.SID")
        .arg(QString::fromLatin1(bill))
        .arg(kind);
  };
  // The join to FYHZ carries its conditions in the ON clause, so a tree node without amounts stays
  // in the result with empty money columns. DataID grows by eight digits a level: the prefix
  // 0000000100000001 takes that node and all beneath it. The final % belongs to LIKE and is no
  // placeholder for arg().
  const auto summary = [](int kind, const char* root) {
    return QStringLiteral(
               "Select %1,FYHZ.SDMoney,FYHZ.SBMoney,FYHZ.LJMoney,FYHZ.SYMoney,FYHZ.HTMoney From FinishWork_ChildTree LEFT JOIN FYHZ "
               "ON FYHZ.GUIDA=FinishWork_ChildTree.GUIDA And FYHZ.IsType=%2 And FYHZ.GUIDB='%3' Where "
               "FinishWork_ChildTree.IsDel>=0 And FinishWork_ChildTree.GUIDB='%3' And FinishWork_ChildTree.DataID LIKE "
               "'0000000100000001%'")
        .arg(TreeColumns(kind == 3))
        .arg(kind)
        .arg(QString::fromLatin1(root));
  };
  // The root is found by a subquery on IsType and contract, so the four kinds differ in one
  // number, 6 to 9. The blank after the closing bracket is part of the expected text.
  const auto other = [](int kind) {
    return QStringLiteral("Select * From FinishWork_QTHZ Where IsDel>=0 And GUIDE='htA' And GUIDB= (Select GUIDA From "
                          "FinishWork_Tree Where IsDel>=0 And IsType=%1 And GUIDE='htA') ")
        .arg(kind);
  };
  const QString contract = QStringLiteral("htA");
  // One row of the table: `build` fills a fresh entry through the builder under test. A case that
  // leaves out `cacheKey` gets DicNull, which also asserts that its report is not read through the
  // cache.
  struct Case {
    const char* what;
    std::function<void(TReportInfo&)> build;
    QString statement;
    FReportQueryDicType cacheKey = DicNull;
  };
  // The report key given to Entry decides the form of the statement. Keys the builder knows get a
  // special one, while the "another key" cases fall back to a plain select on the table passed as
  // third argument. The roots ft3 and ft4 are not passed in: the summary builders get just the
  // contract and must look them up.
  const Case cases[] = {
      {"7 notes", [&](auto& e) { JgjsNotesStatement(Entry(e, "竣工结算_编制说明"), contract); },
       QStringLiteral("Select FinishWork_BZSM.Content as BZSM,FinishWork_GCSM.* from FinishWork_GCSM LEFT JOIN (Select * from "
                      "FinishWork_BZSM Where IsDel>=0)FinishWork_BZSM ON FinishWork_BZSM.GUIDB=FinishWork_GCSM.GUIDB WHERE "
                      "FinishWork_GCSM.IsDel>=0 And FinishWork_GCSM.GUIDE='htA'")},
      {"8 contract table", [&](auto& e) { JgjsContractTableStatement(Entry(e, "竣工结算_费用明细", "FinishWork_FYMX"), contract); },
       QStringLiteral("Select * from \"FinishWork_FYMX\" Where IsDel>=0 And GUIDE='htA'")},
      {"9 levels 1 and 2", [&](auto& e) { JgjsBillSummaryStatement(Entry(e, "x"), contract, "0000000100000001"); }, summary(3, "ft3")},
      {"10 levels 1 and 2", [&](auto& e) { JgjsLabourSummaryStatement(Entry(e, "x"), contract, "0000000100000001"); },
       summary(4, "ft4")},
      {"9 bill items", [&](auto& e) { JgjsUnitBillStatement(Entry(e, "竣工结算_结算清单分部分项"), contract, "cu1", "j-u1"); }, bill,
       DicJGJS_FBFX},
      {"9 unit-price measures", [&](auto& e) { JgjsUnitBillStatement(Entry(e, "竣工结算_结算清单_单价措施"), contract, "cu1", "j-u1"); },
       measure("CJZDWDJCSXM", 1), DicJGJS_DJCS},
      {"9 total-price measures", [&](auto& e) { JgjsUnitBillStatement(Entry(e, "竣工结算_结算清单_总价措施"), contract, "cu1", "j-u1"); },
       measure("CJZDWZJCSXM", 0), DicJGJS_ZJCS},
      {"9 unit fee summary",
       [&](auto& e) { JgjsUnitBillStatement(Entry(e, "竣工结算_结算清单单位工程费用汇总", "FinishWork_JSHYHZ"), contract, "cu1", "j-u1"); },
       QStringLiteral("Select * From \"FinishWork_JSHYHZ\" Where IsDel>=0 And GUIDB='j-u1' Order By Code")},
      {"9 another key", [&](auto& e) { JgjsUnitBillStatement(Entry(e, "竣工结算_工料机汇总", "FinishWork_JSGLJHZ"), contract, "cu1", "j-u1"); },
       QStringLiteral("Select * From \"FinishWork_JSGLJHZ\" Where IsDel>=0 And GUIDB='j-u1'")},
      {"10 level 3", [&](auto& e) { JgjsUnitLabourStatement(Entry(e, "竣工结算_人工费调差", "FinishWork_RGFTC"), "cu1", "r-u1"); },
       QStringLiteral("Select * from \"FinishWork_RGFTC\" Where IsDel>=0 And GUIDB='r-u1' And GUIDC In (Select GUIDA From "
                      "CJZDWFBFX Where ProID=1 And GUIDD<>'' And GUIDE='cu1') Order by DataID,Parent")},
      {"10 level 3, another key",
       [&](auto& e) { JgjsUnitLabourStatement(Entry(e, "竣工结算_人工费调差明细", "FinishWork_RGFTC"), "cu1", "r-u1"); },
       QStringLiteral("Select * from \"FinishWork_RGFTC\" Where IsDel>=0 And GUIDB='r-u1' Order by DataID,Parent")},
      {"12 visas", [&](auto& e) { JgjsOtherSummaryStatement(Entry(e, "竣工结算_签证汇总"), contract); }, other(6)},
      {"12 changes", [&](auto& e) { JgjsOtherSummaryStatement(Entry(e, "竣工结算_变更汇总"), contract); }, other(7)},
      {"12 claims", [&](auto& e) { JgjsOtherSummaryStatement(Entry(e, "竣工结算_索赔汇总"), contract); }, other(8)},
      {"12 others", [&](auto& e) { JgjsOtherSummaryStatement(Entry(e, "竣工结算_其他汇总"), contract); }, other(9)},
      {"12 another key: by contract",
       [&](auto& e) { JgjsOtherSummaryStatement(Entry(e, "竣工结算_奖罚汇总", "FinishWork_QTHZ"), contract); },
       QStringLiteral("Select * from \"FinishWork_QTHZ\" Where IsDel>=0 And GUIDE='htA'")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new entry for each case, so a cache key or filter set by one builder can't satisfy the
    // check of the next.
    TReportInfo entry;
    c.build(entry);
    EXPECT_EQ(entry.Statement, c.statement);
    EXPECT_EQ(entry.CacheKey, c.cacheKey);
    if (c.cacheKey != DicNull) {
      // The cached query covers a whole contract, so the unit has to come back in through this
      // filter. The leading blank is part of the compared text.
      EXPECT_EQ(entry.CacheFilter, QStringLiteral(" GUIDB='j-u1' And GUIDE='htA'"));
      EXPECT_EQ(entry.CacheScope, QStringLiteral("htA"));
    }
    db::Query query;
    // Opening the statement proves that the expected text is valid SQL for the seeded tables; a
    // spelling error shared by builder and expectation would pass the comparison above.
    EXPECT_TRUE(OpenProjectQuery(&query, entry.Statement));
  }
  // Material reports of the tree's current class.
  TReportInfo entry;
  // The material builder gets the tree instead of a key and reads the focused class, so the focus
  // must be set first. Here jm1 ends up as GUIDB in the statement.
  FocusNode(Materials(), QStringLiteral("jm1"));
  JgjsMaterialStatement(Entry(entry, "竣工结算_材料费调差", "FinishWork_CLTC"), Materials());
  EXPECT_EQ(entry.Statement, QStringLiteral("Select * From \"FinishWork_CLTC\" Where IsDel>=0 And GUIDB='jm1' Order by DataID"));
  EXPECT_EQ(Rows(entry.Statement, {QStringLiteral("Name")}), QStringList{QStringLiteral("螺纹钢")});
  // The classification summary lists the whole tree whatever class is focused: four rows, of which
  // just jm1 has an amount, 12. Empty text after the bar is a missing amount.
  JgjsMaterialStatement(Entry(entry, "竣工结算_材料费调差_材料分类汇总"), Materials());
  EXPECT_EQ(Rows(entry.Statement, {QStringLiteral("GUIDA"), QStringLiteral("SDMoney")}),
            (QStringList{"jm0|", "jm1|12", "jm2|", "jm21|"}));
  // The focus must still be on jm1 after the builder has run, since the tree is the one the user
  // works in.
  EXPECT_EQ(Focused(Materials()), QStringLiteral("jm1"));
  // Deleted nodes are no part of a summary.
  JgjsBillSummaryStatement(Entry(entry, "x"), contract, QStringLiteral("00000001"));
  EXPECT_EQ(Rows(entry.Statement, {QStringLiteral("GUIDA"), QStringLiteral("SDMoney")}),
            (QStringList{"j-prj|500", "j-sg1|300", "j-u1|200", "j-u2|", "j-sg2|", "j-u3|"}));
}

TEST_F(Jgjs, TheCacheStatementsAndAContractWithAnApostrophe) {
  // The cache serves all units of a contract. It therefore filters the bill by GUIDD, the
  // contract, where the report's own statement uses GUIDE, the unit, and it has no GUIDB
  // condition. The dashed title is an SQL comment, so the line break after it is essential:
  // without it the Select would be part of the comment.
  EXPECT_EQ(JgjsCacheStatement(DicJGJS_FBFX, QStringLiteral("htA")),
            QStringLiteral("---------竣工结算_结算清单分部分项---------\nSelect CJZDWFBFX.QBGCL AS QBGCL,CJZDWFBFX.XMTZ,"
                           "FinishWork_JSFBFX.* From FinishWork_JSFBFX LEFT JOIN (Select * From CJZDWFBFX Where ProID>=0 And "
                           "GUIDD<>'' And +GUIDD='htA') CJZDWFBFX ON CJZDWFBFX.GUIDA=FinishWork_JSFBFX.GUIDC Where "
                           "FinishWork_JSFBFX.IsDel=0 And FinishWork_JSFBFX.GUIDE='htA' And (FinishWork_JSFBFX.ProID=0 or "
                           "FinishWork_JSFBFX.ProID=1) Order By FinishWork_JSFBFX.DataID,FinishWork_JSFBFX.Parent,"
                           "FinishWork_JSFBFX.SID\n-----------------------------------------"));
  // Each settled row looks its bill row up by the key, rather than walking the contract's whole bill.
  db::Query plan;
  ASSERT_TRUE(OpenProjectQuery(&plan, QStringLiteral("Explain Query Plan ") + JgjsCacheStatement(DicJGJS_FBFX, QStringLiteral("htA"))));
  QStringList steps;
  for (plan.First(); !plan.Eof(); plan.Next()) steps << plan.FieldByName(QStringLiteral("detail")).AsString();
  // This is SQLite's own wording of a plan step, compared literally; another release of the
  // library may word the same plan differently.
  EXPECT_TRUE(steps.contains(QStringLiteral("SEARCH CJZDWFBFX USING INDEX IX_CJZDWFBFX_GUIDA (GUIDA=?) LEFT-JOIN")))
      << steps.join(u'\n').toStdString();
  EXPECT_TRUE(JgjsCacheStatement(DicJGJS_DJCS, QStringLiteral("htA")).startsWith(QStringLiteral("---------竣工结算_结算清单措施项目---------\n")));
  EXPECT_TRUE(JgjsCacheStatement(DicJGJS_ZJCS, QStringLiteral("htA")).startsWith(QStringLiteral("---------竣工结算_结算清单总价措施---------\n")));
  // A quote inside a key must be doubled: h'B becomes 'h''B'. Opening each text shows that no
  // other place in it is left with an unbalanced quote.
  for (FReportQueryDicType key : {DicJGJS_FBFX, DicJGJS_DJCS, DicJGJS_ZJCS}) {
    const QString text = JgjsCacheStatement(key, QStringLiteral("h'B"));
    EXPECT_TRUE(text.contains(QStringLiteral("GUIDD='h''B'"))) << text.toStdString();
    db::Query query;
    EXPECT_TRUE(OpenProjectQuery(&query, text));
  }
  TReportInfo entry;
  Entry(entry, "竣工结算_签证汇总");
  EXPECT_TRUE(JgjsOtherSummaryStatement(entry, QStringLiteral("h'B")).contains(QStringLiteral("GUIDE='h''B'")));
}

// A settled row whose contract-bill row is gone is in a report when the settlement window shows it:
// the itemised works read their bill rows alongside, the measure and labour sheets from the bill.
// Read by the report's own statement or through the contract's cache alike.
TEST_F(Jgjs, ARowWhoseBillRowIsGoneIsInTheReportOnlyWhereTheWindowShowsIt) {
  // Its GUIDC, sb-gone, matches no bill row. The measure row below does the same with sd-gone, so
  // both kinds of join meet a missing partner.
  Insert("FinishWork_JSFBFX", {{"GUIDA", "js-gone"}, {"GUIDB", "j-u1"}, {"GUIDC", "sb-gone"}, {"GUIDE", "htA"}, {"ProID", 1},
                               {"Name", "无清单项"}, {"DataID", "00000003"}, {"IsDel", 0}});
  Insert("FinishWork_JSCSXM", {{"GUIDA", "cs-gone"}, {"GUIDB", "j-u1"}, {"GUIDC", "sd-gone"}, {"GUIDE", "htA"}, {"IsType", 1},
                               {"ProID", 1}, {"Name", "模板"}, {"IsDel", 0}});
  // Gives the total-price measures one row that has its bill partner: cs3 points to sz1. Without
  // this pair the expected result for that report would be empty and would prove little.
  Insert("CJZDWZJCSXM", {{"GUIDA", "sz1"}, {"GUIDE", "cu1"}, {"GUIDD", "htA"}, {"ProID", 1}, {"IsDel", 0}});
  Insert("FinishWork_JSCSXM", {{"GUIDA", "cs3"}, {"GUIDB", "j-u1"}, {"GUIDC", "sz1"}, {"GUIDE", "htA"}, {"IsType", 0},
                               {"ProID", 1}, {"Name", "夜间施工"}, {"IsDel", 0}});
  // 综合人工 (rg1) has no bill item.
  Insert("FinishWork_RGFTC", {{"GUIDA", "rg2"}, {"GUIDB", "r-u1"}, {"GUIDC", "sb1-1"}, {"Name", "土方人工"}, {"IsType", 0},
                              {"DataID", "00000002"}, {"IsDel", 0}});
  // A child of rg2: its Parent is the DataID of rg2, and its own DataID extends that by eight
  // digits. It names the same bill item, so parent and child both pass the filter.
  Insert("FinishWork_RGFTC", {{"GUIDA", "rg21"}, {"GUIDB", "r-u1"}, {"GUIDC", "sb1-1"}, {"Name", "土方人工一阶段"},
                              {"IsType", 1}, {"Parent", "00000002"}, {"DataID", "0000000200000001"}, {"IsDel", 0}});
  Insert("FinishWork_RGFTC", {{"GUIDA", "rg-gone"}, {"GUIDB", "r-u1"}, {"GUIDC", "sb-gone"}, {"Name", "无清单人工"}, {"IsType", 0},
                              {"DataID", "00000003"}, {"IsDel", 0}});
  TReportInfo labour;
  JgjsUnitLabourStatement(Entry(labour, "竣工结算_人工费调差", "FinishWork_RGFTC"), QStringLiteral("cu1"), QStringLiteral("r-u1"));
  // The labour statement keeps rows whose GUIDC is among the unit's bill items. That admits rg2
  // and rg21 through sb1-1 and drops both rg1 and rg-gone.
  EXPECT_EQ(Rows(labour.Statement, {QStringLiteral("Name")}), (QStringList{"土方人工", "土方人工一阶段"}));
  struct Case {
    const char* key;
    FReportQueryDicType cacheKey;
    QStringList names;  // what 土建 reads
  };
  const Case cases[] = {
      {"竣工结算_结算清单分部分项", DicJGJS_FBFX, {"结算1-1", "结算1-2", "无清单项"}},
      {"竣工结算_结算清单_单价措施", DicJGJS_DJCS, {"脚手架"}},
      // 安全文明施工 names no bill row at all.
      {"竣工结算_结算清单_总价措施", DicJGJS_ZJCS, {"夜间施工"}},
  };
  // Must run before the loop, which asks for the cached queries of this contract, and after the
  // inserts above, so that the cache can hold the new rows.
  BuildReportQueryCache(QStringLiteral("htA"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TReportInfo entry;
    JgjsUnitBillStatement(Entry(entry, c.key), QStringLiteral("htA"), QStringLiteral("cu1"), QStringLiteral("j-u1"));
    // The same names are expected twice, first from the entry's own statement and then from the
    // cached query narrowed by the entry's filter. A change to one of the two texts alone shows up
    // here.
    EXPECT_EQ(Rows(entry.Statement, {QStringLiteral("Name")}), c.names);
    db::Query* cached = centre->CachedQuery(c.cacheKey, QStringLiteral("htA"));
    ASSERT_NE(cached, nullptr);
    // The cached query spans the contract, so it has to be filtered down to unit j-u1 before its
    // rows can be compared.
    FilterFirst(*cached, entry.CacheFilter);
    EXPECT_EQ(Rows(*cached, {QStringLiteral("Name")}), c.names);
  }
}

TEST_F(Jgjs, TheTreesPairEachNodeWithItsPartners) {
  // HTNGUIDA and RGFGUIDA hold the keys under which a node's bill and labour data are found. Where
  // the labour tree has no partner, as for j-sg2 and j-u3, the node's own key stands in, so
  // neither column is empty.
  EXPECT_EQ(Rows(Units(), {QStringLiteral("GUIDA"), QStringLiteral("HTNGUIDA"), QStringLiteral("RGFGUIDA"), QStringLiteral("IsSel")}),
            (QStringList{"j-prj|j-prj|r-prj|0", "j-sg1|j-sg1|r-sg1|0", "j-u1|j-u1|r-u1|0", "j-u2|j-u2|r-u2|0",
                         "j-sg2|j-sg2|j-sg2|0", "j-u3|j-u3|j-u3|0"}));
  EXPECT_EQ(Rows(Materials(), {QStringLiteral("GUIDA")}), (QStringList{"jm0", "jm1", "jm2", "jm21"}));
  // A settlement without a bill tree shows the labour tree.
  ChooseContract(2, 1);
  EXPECT_EQ(Rows(Units(), {QStringLiteral("GUIDA"), QStringLiteral("HTNGUIDA"), QStringLiteral("RGFGUIDA")}),
            (QStringList{"k-prj|k-prj|k-prj", "k-u1|k-u1|k-u1"}));
  // This single-row material tree is what the refusal in the last test relies on.
  EXPECT_EQ(Rows(Materials(), {QStringLiteral("GUIDA")}), QStringList{QStringLiteral("km0")});
}

TEST_F(Jgjs, AFullRunAddsAnEntryPerReportAndTickedNode) {
  // The ticks are set in another order than the run shows: 签证汇总 is ticked before 材料调差表 but comes
  // after it in `RunList`, which follows the report list.
  Tick(2, QStringLiteral("分部分项"));
  Tick(2, QStringLiteral("单项汇总"));
  Tick(2, QStringLiteral("签证汇总"));
  Tick(2, QStringLiteral("材料调差表"));
  // Ticking a node takes its whole subtree along, so the project brings in all three units and the
  // next call removes the two under j-sg1.
  TickNode(Units(), QStringLiteral("j-prj"));
  TickNode(Units(), QStringLiteral("j-sg1"));  // off again: only 附楼 stays
  TickNode(Materials(), QStringLiteral("jm21"));
  ASSERT_TRUE(CheckJGJSBatch(host));
  // The cache is built for `ScopeKey`, so this stands after the check of the batch and before the
  // entries are prepared.
  BuildReportQueryCache(centre->ScopeKey);
  ASSERT_TRUE(PrepareJGJSBatch(host));
  QStringList names;
  for (const auto& e : centre->RunList) names << e->ReportName;
  EXPECT_EQ(names, (QStringList{"分部分项", "单项汇总", "材料调差表", "签证汇总"}));
  // The level of a report decides its nodes: the bill report gets the ticked unit, the summary the
  // ticked single project, the material report the leaf class. The visa summary belongs to the
  // contract as a whole and has an empty label.
  EXPECT_EQ(Labels(), (QStringList{"一号楼项目\\附楼\\装饰", "一号楼项目\\附楼", "材料自分类\\混凝土\\C30", ""}));
  const TReportInfo& single = *centre->RunList[1];
  EXPECT_EQ(SysField(single, QStringLiteral("单项工程全路径")), QStringLiteral("一号楼项目\\附楼"));
  EXPECT_EQ(SysField(single, QStringLiteral("单项工程")), QStringLiteral("附楼"));
  EXPECT_TRUE(single.Statement.contains(QStringLiteral("LIKE '0000000100000002%'")));

  // Three unit projects: three entries reading the cache through the unit and the contract.
  TickNode(Units(), QStringLiteral("j-prj"));
  // The second toggle leaves the whole project ticked again, with all three units in it.
  TickNode(Units(), QStringLiteral("j-prj"));
  // Clears the ticks of the reports but not those of the nodes, so the one report ticked next runs
  // for three units.
  centre->SetAllChecks(2, 0);
  Tick(2, QStringLiteral("分部分项"));
  ASSERT_TRUE(PrepareJGJSBatch(host));
  // Three and not seven: preparing a batch replaces the entries of the run before.
  ASSERT_EQ(centre->RunList.size(), 3u);
  EXPECT_EQ(Labels(), (QStringList{"一号楼项目\\主楼\\土建", "一号楼项目\\主楼\\安装", "一号楼项目\\附楼\\装饰"}));
  for (const auto& e : centre->RunList) EXPECT_EQ(e->CacheKey, DicJGJS_FBFX);
  EXPECT_EQ(centre->RunList[1]->CacheFilter, QStringLiteral(" GUIDB='j-u2' And GUIDE='htA'"));
  EXPECT_EQ(SysField(*centre->RunList[0], QStringLiteral("单位工程")), QStringLiteral("土建"));
  ASSERT_TRUE(centre->RunList[0]->Organize(false));
  // Cell takes the column first and then the row. The unit's two bill items stand in rows 1 and 2,
  // below row 0.
  EXPECT_EQ(centre->Sheet.RowCount(), 3);
  EXPECT_EQ(centre->Sheet.Cell(2, 1), QStringLiteral("结算1-1"));
  EXPECT_EQ(centre->Sheet.Cell(3, 1), QStringLiteral("特征1")) << "the feature of the contract's bill";
  EXPECT_EQ(centre->Sheet.Cell(6, 2), QStringLiteral("14")) << "its checked quantity";
  // Whatever filter the run puts on the tree to find the ticked nodes must be gone afterwards,
  // because the same dataset is used for the next selection.
  EXPECT_FALSE(Units().Filtered());
}

TEST_F(Jgjs, ASingleRunResolvesItsNodeAndRefusesWhatItLacks) {
  // A project focused, a unit-level report: the first unit project, focused afterwards.
  Focus(2, QStringLiteral("分部分项"));
  // Focusing a row in the list is not enough; this call makes it the current report that
  // PrepareJGJSCurrent works on.
  SelectCurrentReport(centre->ReportList(2));
  FocusNode(Units(), QStringLiteral("j-prj"));
  ASSERT_TRUE(PrepareJGJSCurrent(host));
  EXPECT_TRUE(centre->CurrentReport->Statement.contains(QStringLiteral("FinishWork_JSFBFX.GUIDB='j-u1'")));
  EXPECT_EQ(centre->CurrentReport->CacheKey, DicJGJS_FBFX);
  EXPECT_EQ(Focused(Units()), QStringLiteral("j-u1"));
  EXPECT_EQ(ReportSysFieldValue(QStringLiteral("单位工程全路径")), QStringLiteral("一号楼项目\\主楼\\土建"));
  // A unit project without a labour partner reads its own key.
  Focus(2, QStringLiteral("人工调差表"));
  SelectCurrentReport(centre->ReportList(2));
  FocusNode(Units(), QStringLiteral("j-u3"));
  ASSERT_TRUE(PrepareJGJSCurrent(host));
  EXPECT_TRUE(centre->CurrentReport->Statement.contains(QStringLiteral("GUIDB='j-u3' And GUIDC In")));
  // A class with children: its first leaf.
  Focus(2, QStringLiteral("材料调差表"));
  SelectCurrentReport(centre->ReportList(2));
  FocusNode(Materials(), QStringLiteral("jm2"));
  ASSERT_TRUE(PrepareJGJSCurrent(host));
  EXPECT_TRUE(centre->CurrentReport->Statement.contains(QStringLiteral("GUIDB='jm21'")));
  EXPECT_EQ(Focused(Materials()), QStringLiteral("jm21"));
  // A contract whose material tree has one row: refused.
  ChooseContract(2, 1);
  // The recorded messages are cleared before each refusal, so the comparison also proves that
  // exactly one box was shown.
  boxes.shown.clear();
  EXPECT_FALSE(PrepareJGJSCurrent(host));
  EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("4:要生成【材料费调差】类型的报表，必须选择一项【材料分类】！")});
  // No contract: the box gets the focus.
  centre->ContractCombos[1].Index = -1;
  boxes.shown.clear();
  EXPECT_FALSE(PrepareJGJSCurrent(host));
  EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("4:首先请选择需要打印的项目合同！")});
  EXPECT_EQ(host.focused.last(), QStringLiteral("CbbSelFWHT_JGJS"));
}

}  // namespace
