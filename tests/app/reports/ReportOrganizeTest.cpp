/*
 * Runs report entries through Organize against a small ledger in the project database and checks
 * the cells that end up in the centre's one shared sheet. PoolStatement prepares an entry's
 * statement, Organize reads the rows through it, through a cached query or from a data set of the
 * entry's own, and the tests read the result back by column. A successful run leaves its own rows
 * in the sheet, so it has to be checked before the next run. Failures are seen in the return
 * value, the last message box and the centre's PreviewStop flag.
 */
#include "app/reports/uReportRun.h"
#include "platform/sys/IniFile.h"
#include "tests/app/reports/ReportsFixture.h"

namespace {

using reportstest::ReportCentreTest;

// Appended to the figures of summary rows, so a cell of 1200.5 there equals "1200.5" plus this
// character and not the bare number.
const QChar kMark = QChar(0x0001);

// Ledger rows: two contracts with a sub-item, a money and a correspondence ledger, and a deleted
// contract.
void AddLedgers(db::Connection& db) {
  // DataID holds the tree: eight characters for each level, a child starting with its parent's, as
  // '0000000100000001' lies under '00000001'. TaiType is NULL for a sub-item, so it is reached
  // through its parent and not by type. IsDel -1 marks a deleted row.
  db.Execute(QStringLiteral(
      "Insert Into ContractHT (GUIDA, DataID, Parent, Level, Code, Name, TaiType, TaiTypeLabel, HTMoney, TaiMoney, IsDel) Values "
      "('a', '00000001', '00000000', 1, 'HT-01', '土建合同', 1, '合同类', 1200.5, 0, 0),"
      "('a1', '0000000100000001', '00000001', 2, 'HT-01-1', '土方子项', NULL, '子项', 300, 0, 0),"
      "('b', '00000002', '00000000', 1, 'JE-01', '预付款', 2, '金额类', 0, 50.25, 0),"
      "('c', '00000003', '00000000', 1, 'HJ-01', '工作联系函', 3, '函件类', 0, 0, 0),"
      "('d', '00000004', '00000000', 1, 'HT-09', '已删除合同', 1, '合同类', 99, 0, -1)"));
}

class Organise : public ReportCentreTest {
 protected:
  void SetUp() override {
    ReportCentreTest::SetUp();
    AddLedgers(Db());
    MakeCentre();
  }
  // The type counts from 0, one below TaiType, and 3 takes all types. The table name has to be set
  // before PoolStatement, which builds on it; its returned text is not needed here because the
  // entry carries the statement to Organize.
  std::unique_ptr<TReportInfo> Ledger(int type = 0, bool son = true) {
    auto entry = std::make_unique<TReportInfo>();
    entry->ReportName = QStringLiteral("合同台账");
    entry->ReportIniKeyNode = QStringLiteral("综合_合同台账");
    entry->ReportTable = QStringLiteral("ContractHT");
    entry->Level = kKindLedger;
    PoolStatement(*entry, type, son);
    return entry;
  }
  // A column of the sheet from row 1.
  QStringList SheetColumn(int col) const {
    QStringList texts;
    // Cell takes the column before the row. A sheet with no rows and one with only row 0 both give
    // an empty list, so tests that must tell them apart check RowCount.
    for (int r = 1; r < centre->Sheet.RowCount(); ++r) texts << centre->Sheet.Cell(col, r);
    return texts;
  }
};

TEST_F(Organise, LedgerStatementsByType) {
  struct Case {
    int type;
    bool son;
    QStringList codes;
  };
  // The son flag matters for type 0: with false the sub-item goes. Type 3 lists it even with
  // false. HT-09 is deleted and appears in no case.
  const Case cases[] = {
      {0, true, {QStringLiteral("HT-01"), QStringLiteral("HT-01-1")}},
      {0, false, {QStringLiteral("HT-01")}},
      {1, false, {QStringLiteral("JE-01")}},
      {2, false, {QStringLiteral("HJ-01")}},
      {3, false, {QStringLiteral("HT-01"), QStringLiteral("HT-01-1"), QStringLiteral("JE-01"), QStringLiteral("HJ-01")}},
  };
  for (const Case& c : cases) {
    auto entry = Ledger(c.type, c.son);
    ASSERT_TRUE(entry->Organize(false)) << c.type;
    EXPECT_EQ(SheetColumn(1), c.codes) << c.type << c.son;
  }
  // A table the project lacks is never spliced in.
  auto entry = Ledger();
  // The whole text is looked up as a table name, so the part after the semicolon makes it unknown
  // and the statement comes back empty.
  entry->ReportTable = QStringLiteral("ContractHT; Drop Table ContractHT");
  EXPECT_TRUE(PoolStatement(*entry, 3, false).isEmpty());
  // Letter case does not matter for the lookup; the name goes into the statement in quotes,
  // spelled as the entry has it.
  entry->ReportTable = QStringLiteral("contracthta");
  EXPECT_TRUE(PoolStatement(*entry, 3, false).contains(QStringLiteral("\"contracthta\"")));
}

// Sub-items shown: each contract ledger is followed by its own sub-items, whichever contract the
// ledger rows list first; a deleted sub-item and one of a deleted contract stay out.
TEST_F(Organise, LedgerSubItemsOfEveryContract) {
  // Row d1 is not deleted itself (IsDel 0); only its parent 00000004 is, so it tests the parent's
  // state. Row e2 tests the sub-item's own flag.
  Db().Execute(QStringLiteral(
      "Insert Into ContractHT (GUIDA, DataID, Parent, Level, Code, Name, TaiType, TaiTypeLabel, IsDel) Values "
      "('e', '00000005', '00000000', 1, 'HT-02', '安装合同', 1, '合同类', 0),"
      "('e1', '0000000500000001', '00000005', 2, 'HT-02-1', '电气子项', NULL, '子项', 0),"
      "('e2', '0000000500000002', '00000005', 2, 'HT-02-2', '已删除子项', NULL, '子项', -1),"
      "('d1', '0000000400000001', '00000004', 2, 'HT-09-1', '删除合同的子项', NULL, '子项', 0)"));
  auto entry = Ledger(0, true);
  ASSERT_TRUE(entry->Organize(false));
  EXPECT_EQ(SheetColumn(1), (QStringList{"HT-01", "HT-01-1", "HT-02", "HT-02-1"}));
  auto plain = Ledger(0, false);
  ASSERT_TRUE(plain->Organize(false));
  EXPECT_EQ(SheetColumn(1), (QStringList{"HT-01", "HT-02"}));
}

TEST_F(Organise, FiguresZerosMarksAndIndents) {
  auto entry = Ledger(0, true);
  ASSERT_TRUE(entry->Organize(false));
  // Columns of the section in file order: 序号, 合同编号, 合同名称, 台账类型, 合同金额, ..., 台账金额 (7).
  EXPECT_EQ(centre->Sheet.ColCount(), 12);
  // Top rows (DataID of 8 characters) are summary rows: their figures carry the mark, zeros too.
  EXPECT_EQ(SheetColumn(4), (QStringList{QStringLiteral("1200.5") + kMark, QStringLiteral("300")}));
  // Both rows hold 0 here. The summary row keeps the mark alone, while the sub-item's cell is
  // empty.
  EXPECT_EQ(SheetColumn(7), (QStringList{QString(kMark), QString()}));
  // The indent is two spaces for each level below the top: a DataID of 16 characters is one level
  // down.
  EXPECT_EQ(SheetColumn(2), (QStringList{QStringLiteral("土建合同"), QStringLiteral("  土方子项")}));
  // No indent when a builder clears it.
  entry = Ledger(0, true);
  // Has to be cleared before Organize, which writes the spaces into the cell text itself.
  entry->IndentNames = false;
  ASSERT_TRUE(entry->Organize(false));
  EXPECT_EQ(SheetColumn(2).last(), QStringLiteral("土方子项"));
}

// A figure as the column holds it: a number, or a text that the column's type did not take.
TEST_F(Organise, FiguresRoundedToEightPlaces) {
  // In binary floating point 0.1+0.2 is 0.30000000000000004, which rounds to 0.3. -0.000000001
  // rounds to zero and shows as empty, without a minus sign, while 0.000000005 rounds up to
  // 0.00000001 and is written without an exponent. Text that is no number shows as empty.
  const std::pair<const char*, const char*> cases[] = {
      {"0.1+0.2", "0.3"},        {"1.123456789", "1.12345679"}, {"-0.000000001", ""}, {"-2.5", "-2.5"},
      {"7", "7"},                {"'12.50'", "12.5"},           {"'abc'", ""},        {"' 3.25 '", "3.25"},
      {"0.000000005", "0.00000001"}, {"NULL", ""},
  };
  for (const auto& [value, shown] : cases) {
    // The value goes in as an SQL expression, so the inner quotes of a case decide between a text
    // and a number. Row a1 is a sub-item, so its figure carries no mark.
    Exec(QStringLiteral("Update ContractHT Set HTMoney=%1 Where GUIDA='a1'").arg(QString::fromLatin1(value)));
    auto entry = Ledger(0, true);
    ASSERT_TRUE(entry->Organize(false));
    EXPECT_EQ(SheetColumn(4).value(1), QString::fromLatin1(shown)) << value;
  }
}

TEST_F(Organise, OwnDataAndTheDefaultLayoutRules) {
  Exec(QStringLiteral("Insert Into RptFieldIni (TableName, ChineseField, KeyField) Values "
                      "('测试表', '名称', 'Name'), ('测试表', '数量', 'Qty'), ('测试表', '文字', 'Txt'), ('测试表', '整数', 'N')"));
  // The centre's field list was opened before these rows were inserted and must be read again.
  centre->ReopenRptFieldIni();
  db::MemTable data;
  data.AddFieldDef(QStringLiteral("DataID"), db::FieldType::Text, 100);
  data.AddFieldDef(QStringLiteral("Parent"), db::FieldType::Text, 100);
  data.AddFieldDef(QStringLiteral("Name"), db::FieldType::Text, 100);
  data.AddFieldDef(QStringLiteral("Qty"), db::FieldType::Float);
  data.AddFieldDef(QStringLiteral("Txt"), db::FieldType::Text, 10);
  data.AddFieldDef(QStringLiteral("N"), db::FieldType::Integer);
  data.AddFieldDef(QStringLiteral("ProID"), db::FieldType::Integer);
  data.CreateDataSet();
  const auto row = [&data](const char* id, const char* name, QVariant qty, const char* txt, QVariant n, int proId) {
    data.Append();
    data.FieldByName(QStringLiteral("DataID")).SetValue(QString::fromLatin1(id));
    data.FieldByName(QStringLiteral("Parent")).SetValue(QString());
    data.FieldByName(QStringLiteral("Name")).SetValue(QString::fromUtf8(name));
    data.FieldByName(QStringLiteral("Qty")).SetValue(qty);
    data.FieldByName(QStringLiteral("Txt")).SetValue(QString::fromUtf8(txt));
    data.FieldByName(QStringLiteral("N")).SetValue(n);
    data.FieldByName(QStringLiteral("ProID")).SetValue(proId);
    data.Post();
  };
  // The first row is a top row: DataID of 8 characters, ProID 1. The second has 24 characters, so
  // (24 - 8) / 8 = 2 levels of indent, and ProID 0. The rule checks below use the same two rows.
  row("00000001", "总", 0.0, "0", 0, 1);
  row("000000010000000100000001", "孙", 1.123456789, "00", QVariant(), 0);
  // The order of the captions is the order of the sheet columns: 名称 is column 0 and 无, which has
  // no row in RptFieldIni, is column 4.
  QStringList keys{QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("文字"), QStringLiteral("整数"), QStringLiteral("无")};
  TReportInfo entry;
  entry.ReportTable = QStringLiteral("测试表");
  entry.Level = 7;
  entry.OrganizeDefault(data, keys, centre->Sheet);
  const TReportSheet& s = centre->Sheet;
  ASSERT_EQ(s.RowCount(), 3);
  EXPECT_EQ(s.Cell(0, 1), QStringLiteral("总"));
  EXPECT_EQ(s.Cell(1, 1), QString(kMark)) << "a zero figure of a summary row is the mark alone";
  EXPECT_EQ(s.Cell(2, 1), QString()) << "\"0\" of a text column is empty";
  EXPECT_EQ(s.Cell(3, 1), QString(kMark));
  EXPECT_EQ(s.Cell(0, 2), QStringLiteral("    孙")) << "two levels below the base";
  EXPECT_EQ(s.Cell(1, 2), QStringLiteral("1.12345679")) << "eight decimals at most";
  // Only the exact text "0" is blanked; "00" is kept as text.
  EXPECT_EQ(s.Cell(2, 2), QStringLiteral("00"));
  EXPECT_EQ(s.Cell(3, 2), QString());
  EXPECT_EQ(s.Cell(4, 2), QString()) << "a caption without a field";

  // The summary rule by kind.
  struct Rule {
    int level;
    int program;
    const char* table;
    bool top;     // ProID 1, DataID of 8
    bool leaf;    // ProID 0, DataID of 24
  };
  // Kind, program and table together pick the rule. Kind 5 marks only the lower row, but both with
  // program 4; kind 9 marks neither until the table is FinishWork_JSGLJHZ. The lower-case table
  // name shows that case is ignored.
  const Rule rules[] = {{2, 0, "", true, false},  {2, 16, "", true, true},      {2, 0, "progrehtngljhz", true, true},
                        {3, 0, "", true, true},   {12, 0, "", true, true},       {4, 4, "", true, false},
                        {5, 0, "", false, true},  {5, 4, "", true, true},        {9, 0, "", false, false},
                        {9, 0, "FinishWork_JSGLJHZ", true, true}, {11, 0, "", false, true}, {14, 0, "", true, false}};
  for (const Rule& r : rules) {
    TReportInfo e;
    e.Level = r.level;
    e.ProgramIndex = r.program;
    e.ReportTable = QString::fromLatin1(r.table);
    // The rule judges the row the data set stands on, so First and Next choose which of the two
    // rows is tested.
    data.First();
    EXPECT_EQ(IsReportSummaryRow(e, data), r.top) << r.level << " " << r.program << r.table;
    data.Next();
    EXPECT_EQ(IsReportSummaryRow(e, data), r.leaf) << r.level << " " << r.program << r.table;
  }

  // Each test of the rule; the data have no CJZLeve column, so a test on it is false.
  const TSummaryRule rule(entry, data);
  // The rule object is built once and follows the cursor of data: the answers change after Next
  // without a new object.
  data.First();
  EXPECT_TRUE(rule.IsSummaryRow(TSummaryTest::ProID, 1));
  EXPECT_FALSE(rule.IsSummaryRow(TSummaryTest::ProID, 0));
  EXPECT_TRUE(rule.IsSummaryRow(TSummaryTest::DataIDLength, 8));
  EXPECT_FALSE(rule.IsSummaryRow(TSummaryTest::CJZLeve, 0));
  data.Next();
  EXPECT_TRUE(rule.IsSummaryRow(TSummaryTest::DataIDLength, 24));
  EXPECT_TRUE(rule.IsSummaryRow(TSummaryTest::ProID, 0));
  db::MemTable bare;
  bare.AddFieldDef(QStringLiteral("Name"), db::FieldType::Text, 10);
  bare.CreateDataSet();
  bare.Append();
  bare.Post();
  const TSummaryRule none(entry, bare);
  // The value asked for is 0 on purpose: a missing column read as zero would match it.
  for (TSummaryTest test : {TSummaryTest::ProID, TSummaryTest::CJZLeve, TSummaryTest::DataIDLength})
    EXPECT_FALSE(none.IsSummaryRow(test, 0)) << "no such column";

  // Own data: a copy, consumed by the next organisation; a second SetDataSet replaces the first.
  entry.ReportIniKeyNode = QStringLiteral("测试");
  // The section is the entry's ReportIniKeyNode and the key a caption mapped above, which is how
  // Organize comes to the column 名称.
  centre->PrintDataSource->WriteString(QStringLiteral("测试"), QStringLiteral("名称"), QStringLiteral("001000"));
  entry.SetDataSet(&data);
  // Emptying the table keeps its fields, so row can fill it again. The sheet then has two rows,
  // row 0 and 替换, which shows that neither 总 nor 孙 was left over from the first copy.
  data.EmptyTable();
  row("00000005", "替换", 1, "", 1, 1);
  entry.SetDataSet(&data);
  ASSERT_TRUE(entry.Organize(false));
  EXPECT_EQ(centre->Sheet.Cell(0, 1), QStringLiteral("替换"));
  EXPECT_EQ(centre->Sheet.RowCount(), 2);
  EXPECT_FALSE(entry.OwnData);
}

TEST_F(Organise, NoRowsEmptyFieldListAndFailingStatements) {
  auto entry = Ledger();
  // No rows is a success, not a failure, and leaves the sheet without even its row 0.
  entry->Statement = QStringLiteral("Select * From ContractHT Where 1=0");
  EXPECT_TRUE(entry->Organize(false));
  EXPECT_EQ(centre->Sheet.RowCount(), 0);

  // Reset before each failing run, so that a true flag afterwards comes from that run.
  centre->PreviewStop = false;
  entry->Statement = QStringLiteral("Select * From NoSuchTable");
  EXPECT_FALSE(entry->Organize(false));
  EXPECT_EQ(boxes.Last(), QStringLiteral("3:报表生成失败，请联系管理员！"));
  EXPECT_TRUE(centre->PreviewStop);

  Exec(QStringLiteral("Delete From RptFieldIni"));
  // Without reopening, the centre would go on with the field list it read before the delete. An
  // empty list has its own message, different from that of a failing statement.
  centre->ReopenRptFieldIni();
  centre->PreviewStop = false;
  entry = Ledger();
  EXPECT_FALSE(entry->Organize(false));
  EXPECT_EQ(boxes.Last(), QStringLiteral("3:系统组件不匹配，请重新修复安装系统文件！"));
  EXPECT_TRUE(centre->PreviewStop);
}

TEST_F(Organise, ACacheEntryOfAnotherScopeIsPassedBy) {
  // The cache holds the whole ledger for scope "first".
  auto cached = std::make_unique<db::Query>();
  ASSERT_TRUE(OpenProjectQuery(cached.get(), QStringLiteral("Select * From ContractHT Where IsDel>=0 Order By DataID")));
  // The centre takes ownership of the query, and the scope text is kept with it for comparison
  // with an entry's CacheScope.
  centre->StoreCachedQuery(DicJGJS_FBFX, std::move(cached), QStringLiteral("first"));
  auto entry = Ledger();
  entry->CacheKey = DicJGJS_FBFX;
  // The entry's own statement would give HT-01 and HT-01-1, so JE-01 alone can only come from the
  // cached rows under this filter.
  entry->CacheFilter = QStringLiteral("TaiType=2");
  entry->CacheScope = QStringLiteral("first");
  ASSERT_TRUE(entry->Organize(false));
  EXPECT_EQ(SheetColumn(1), QStringList{QStringLiteral("JE-01")}) << "read through the cache under its filter";
  EXPECT_TRUE(centre->QueryCache.at(DicJGJS_FBFX).query->Active()) << "the cache keeps its query";
  entry->CacheScope = QStringLiteral("second");
  // Key and filter stay as they were, so cached rows would give JE-01 again; HJ-01 proves that the
  // statement was run.
  entry->Statement = QStringLiteral("Select * From ContractHT Where TaiType=3");
  ASSERT_TRUE(entry->Organize(false));
  EXPECT_EQ(SheetColumn(1), QStringList{QStringLiteral("HJ-01")}) << "another scope: the entry's own statement";
  // Storing under a key frees the query it replaces.
  centre->StoreCachedQuery(DicJGJS_FBFX, std::make_unique<db::Query>(), QStringLiteral("third"));
  EXPECT_EQ(centre->QueryCache.size(), 1u);
}

}  // namespace
