// The workbook model of the spreadsheet quantity import: staging, the guess of key columns, the
// checks of the column choices and the matching of sheet rows to bill items.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/import/uExcelBook.h"
#include "app/import/uSheetTexts.h"
#include "tests/app/import/SheetFixture.h"

namespace {

using import_test::N;
using import_test::T;
using import_test::WriteBook;

// Reads by row index and not from the current record, so checks don't depend on where a table's
// cursor stands.
QString Text(const db::DataSet& t, int row, const char* field) { return db::ValueToText(t.RowValue(row, t.FieldIndex(field))); }

class ExcelBook : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The list is global and is cleared again in TearDown. The part after "=" is the display name,
    // which also forms the quantity field JD_申报量 in the bill table and in the staged rows.
    ImportStageList() = {QStringLiteral("SBL=申报量")};
  }
  void TearDown() override { ImportStageList().clear(); }

  // A bill table of one unit project as the wizard restricts it.
  static void MakeBills(db::MemTable& bills, const std::vector<std::vector<const char*>>& items) {
    for (const char* f : {"Key", "Foreignkey", "Code", "Name", "Unit", "Parent", "Relation", "Child", "GUIDA"})
      bills.AddFieldDef(QLatin1String(f), db::FieldType::Text, 100);
    bills.AddFieldDef("GCL", db::FieldType::Float);
    bills.AddFieldDef("ProID", db::FieldType::Integer);
    bills.AddFieldDef("JD_申报量", db::FieldType::Text, 50);
    bills.CreateDataSet();
    for (const auto& item : items) {
      bills.Append();
      bills.FieldByName("Key").SetAsString(item[0]);
      bills.FieldByName("Code").SetAsString(QString::fromUtf8(item[1]));
      bills.FieldByName("Name").SetAsString(QString::fromUtf8(item[2]));
      bills.FieldByName("Unit").SetAsString(QString::fromUtf8(item[3]));
      bills.FieldByName("Foreignkey").SetAsString("U1");
      bills.FieldByName("GUIDA").SetAsString(QStringLiteral("G-") + item[0]);
      bills.FieldByName("ProID").SetAsInteger(1);
      bills.Post();
    }
    // The items appended above satisfy this filter through ProID 1 and Foreignkey U1. Match rows
    // get ProID 2, so they stay hidden until the filter is switched off.
    bills.SetFilter("ProID=1 AND Foreignkey='U1'");
    bills.SetFiltered(true);
  }

  // Opens a one-sheet workbook on a side and returns its sheet.
  TExcelBook* Open(const std::vector<std::vector<QVariant>>& rows, int firstCol = 0, const QString& sheetName = "清单") {
    // The counter gives each workbook its own name, since a side refuses a file it already has
    // open.
    const QString path = WriteBook(dir_.filePath(QStringLiteral("b%1.xls").arg(++books_)), {{sheetName, rows, 0, firstCol}});
    QString error;
    TExcel* excel = side_.AddExcel(path, error);
    EXPECT_TRUE(excel) << error.toStdString();
    // The new workbook is the last in the list and has to be made current before CurBook can
    // return its sheet.
    side_.CurIndex = int(side_.GetExcels().size()) - 1;
    return side_.CurBook();
  }

  static void Choose(db::DataSet& choices, const char* displayName, int column) {
    // ChooseColumn works on the current record, so Locate has to put the cursor on the wanted row
    // first. Column 0 stands for no choice.
    ASSERT_TRUE(choices.Locate("DisplayName", QString::fromUtf8(displayName)));
    TExcelBook::ChooseColumn(choices, column);
  }

  // Matches of the bill items: (item key, staged code, quantity) of every match row in order.
  static std::vector<std::vector<QString>> Matches(db::MemTable& bills) {
    // The filter is left off afterwards. Row indexes used after this call therefore count items
    // and match rows together, with the items first.
    bills.SetFiltered(false);
    std::vector<std::vector<QString>> rows;
    for (int r = 0; r < bills.RecordCount(); ++r)
      if (Text(bills, r, "ProID") == "2") rows.push_back({Text(bills, r, "Parent"), Text(bills, r, "Name"), Text(bills, r, "JD_申报量")});
    return rows;
  }

  QTemporaryDir dir_;
  int books_ = 0;
  TUnitProject side_{"U1", "土建", "FBFX"};
};

// Columns are numbered from 1 at the sheet's own column A, not from the first filled one. Data
// starting at C gives 3 to 6, and field names such as Col3 and the displayed 第3列 follow the same
// count. Escaped line breaks like _x000D_ are dropped from cell texts and from the sheet name.
TEST_F(ExcelBook, ASheetStartingAtColumnCStagesAndGuessesBySheetColumn) {
  TExcelBook* book = Open({{T("项目编码"), T("项目名称"), T("计量单位"), T("工程量")},
                           {T("010101001001"), T("挖土_x000D_方"), T("m3"), N(12.5)}},
                          2, QStringLiteral("分部_x000a_分项"));
  ASSERT_TRUE(book);
  EXPECT_EQ(book->StagedColumns(), (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(book->SheetName, "分部分项");
  EXPECT_TRUE(book->TBSheet.FindField("Col3"));
  EXPECT_EQ(Text(book->TBSheet, 1, "Col4"), "挖土方");
  const std::pair<const char*, const char*> guessed[] = {{"Code", "Col3"}, {"Name", "Col4"}, {"Unit", "Col5"}};
  for (const auto& [name, column] : guessed) {
    const int row = book->TBMatch.FindRow("MatchName", QLatin1String(name));
    EXPECT_EQ(Text(book->TBMatch, row, "MatchCol"), QLatin1String(column)) << name;
  }
  EXPECT_EQ(Text(book->TBMatch, 0, "DisplayCol"), "第3列");
  EXPECT_EQ(Text(book->TBImportJD, 0, "MatchCol"), "") << "import columns are never guessed";
  // Choosing 第6列 reads column F, the quantities.
  book->TBImportJD.First();
  TExcelBook::ChooseColumn(book->TBImportJD, 6);
  book->BuildExcelRows();
  EXPECT_EQ(Text(book->TBExcelRows, 1, "JD_申报量"), "12.5");
}

// Two sheet rows share a key that three bill items have. Each row is used once and in sheet order:
// k1 gets 1, k2 gets 2 and k3 nothing. The text "abc" is no number, yet without MarkInvalidRows
// the row is staged and matches with the quantity 0.
TEST_F(ExcelBook, EqualKeysServeBillItemsInSheetOrder) {
  TExcelBook* book = Open({{T("项目编码"), T("名称"), T("单位"), T("量")},
                           {T("A1"), T("挖土"), T("m3"), N(1)},
                           {T("A1"), T("挖土"), T("m3"), N(2)},
                           {T("B2"), T("回填"), T("m3"), T("abc")}});
  Choose(book->TBImportJD, "申报量", 4);
  book->MatchRule = kRuleCodeNameUnit;
  db::MemTable bills;
  MakeBills(bills, {{"k1", "A1", "挖土", "m3"}, {"k2", "A1", "挖土", "m3"}, {"k3", "A1", "挖土", "m3"}, {"k4", "B2", "回填", "m3"}});
  book->MatchBills(bills);
  // Counts the matched bill items k1, k2 and k4, not the staged sheet rows, of which there are
  // more.
  EXPECT_EQ(book->MatchCount, 3);
  // The title row is staged as well; it matches nothing here.
  EXPECT_EQ(Matches(bills), (std::vector<std::vector<QString>>{{"k1", "挖土", "1"}, {"k2", "挖土", "2"}, {"k4", "回填", "0"}}));
  EXPECT_EQ(Text(bills, 2, "JD_申报量"), "") << "the third item of the key finds none";
  EXPECT_EQ(Text(bills, 4, "GUIDA"), "G-k1") << "a match row carries its item's GUIDA";
}

// The codes differ on both sides and play no part under this rule. Rows Y and Z drop out through
// the trailing blank and the capital M, so k1 gets 1 from row X and k2 gets 4 from row W.
TEST_F(ExcelBook, NameAndUnitRuleIgnoresCodesAndKeysAreExact) {
  TExcelBook* book = Open({{T("项目编码"), T("名称"), T("单位"), T("量")},
                           {T("X"), T("挖土"), T("m3"), N(1)},
                           {T("Y"), T("挖土 "), T("m3"), N(2)},
                           {T("Z"), T("挖土"), T("M3"), N(3)},
                           {T("W"), T("挖土"), T("m3"), N(4)}});
  Choose(book->TBImportJD, "申报量", 4);
  book->MatchRule = kRuleNameUnit;
  db::MemTable bills;
  MakeBills(bills, {{"k1", "A1", "挖土", "m3"}, {"k2", "B2", "挖土", "m3"}, {"k3", "C3", "挖土", "m3"}});
  book->MatchBills(bills);
  // A trailing blank or another letter case is another key.
  EXPECT_EQ(Matches(bills), (std::vector<std::vector<QString>>{{"k1", "挖土", "1"}, {"k2", "挖土", "4"}}));
}

TEST_F(ExcelBook, InvalidRowsAreNotStagedAndCannotMatch) {
  TExcelBook* book = Open({{T("项目编码"), T("名称"), T("单位"), T("量")}, {T("A1"), T("挖土"), T("m3"), T("-")},
                           {T("A1"), T("挖土"), T("m3"), N(7)}});
  Choose(book->TBImportJD, "申报量", 4);
  // An empty result means the check could run. A row is flagged when its import column holds no
  // number, and MatchBills then leaves it out, so marking has to come before matching.
  EXPECT_EQ(book->MarkInvalidRows(), "");
  EXPECT_TRUE(book->TBSheet.RowValue(0, book->TBSheet.FieldIndex("invalid")).toBool()) << "the title row has no number";
  EXPECT_TRUE(book->TBSheet.RowValue(1, book->TBSheet.FieldIndex("invalid")).toBool());
  EXPECT_FALSE(book->TBSheet.RowValue(2, book->TBSheet.FieldIndex("invalid")).toBool());
  db::MemTable bills;
  MakeBills(bills, {{"k1", "A1", "挖土", "m3"}});
  book->MatchBills(bills);
  EXPECT_EQ(book->TBExcelRows.RecordCount(), 1);
  EXPECT_EQ(Matches(bills), (std::vector<std::vector<QString>>{{"k1", "挖土", "7"}}));

  book->MatchRule = kRuleNameUnit;
  // Taking the unit column away while the rule needs it makes the check return a message instead
  // of marking rows.
  Choose(book->TBMatch, "单位", 0);
  EXPECT_EQ(book->MarkInvalidRows(), "请选择【单位】的匹配列");
}

// CheckColumns reports through an exception and stops at the first fault. The cases cover a
// missing key column, a column used for two keys, a column imported twice and no import column at
// all. Keys the rule doesn't use may stay without a column. The last case passes although column 2
// is both key and import column and the second import column has no choice.
TEST_F(ExcelBook, CheckColumnsNamesTheFirstFaultOfTheRule) {
  struct Case {
    int rule;
    std::vector<std::pair<const char*, int>> keys;     // display name, column (0 none)
    std::vector<int> imports;                          // import columns
    const char* message;
  };
  ImportStageList() = {QStringLiteral("A=甲"), QStringLiteral("B=乙")};
  const Case cases[] = {
      {kRuleCode, {{"项目编码", 0}}, {4}, "请选择 【项目编码】 的匹配列"},
      {kRuleNameUnit, {{"项目编码", 0}, {"名称", 2}, {"单位", 0}}, {4}, "请选择 【单位】 的匹配列"},
      {kRuleCodeNameUnit, {{"项目编码", 1}, {"名称", 1}, {"单位", 3}}, {4}, "【第1列】 被重复匹配"},
      {kRuleCode, {{"项目编码", 1}}, {4, 4}, "导入列 【第4列】 被重复导入"},
      {kRuleCode, {{"项目编码", 1}}, {0, 0}, "阶段 未匹配任何导入列"},
      {kRuleNameUnit, {{"项目编码", 0}, {"名称", 2}, {"单位", 3}}, {2, 0}, ""},
  };
  for (const Case& c : cases) {
    TExcelBook* book = Open({{T("a"), T("b"), T("c"), T("d")}});
    book->MatchRule = c.rule;
    for (const auto& [name, column] : c.keys) Choose(book->TBMatch, name, column);
    // The cursor starts at the first import column and moves on by one for each entry, so the
    // order of imports is the order of the list 甲, 乙.
    book->TBImportJD.First();
    for (const int column : c.imports) {
      TExcelBook::ChooseColumn(book->TBImportJD, column);
      book->TBImportJD.Next();
    }
    // Stays empty when nothing is thrown, which is what the last case expects.
    QString message;
    try {
      book->CheckColumns();
    } catch (const TImportError& e) {
      message = e.Message();
    }
    EXPECT_EQ(message, QString::fromUtf8(c.message));
  }
}

// The three refusals are the same file in another letter case, a file that is no workbook and a
// workbook whose sheet is empty. After them the side must still hold just the first workbook.
TEST_F(ExcelBook, TheSameFileTwiceOrAnUnreadableOneLeavesTheSideAsItWas) {
  const QString path = WriteBook(dir_.filePath("同一.xls"), {{"清单", {{T("项目编码")}}}});
  QString error;
  ASSERT_TRUE(side_.AddExcel(path, error));
  // Upper-casing the path and then restoring the folder changes only the file name, so the test
  // also works where folder names are case-sensitive. The error quotes the path as it was given,
  // not the one already open.
  EXPECT_FALSE(side_.AddExcel(path.toUpper().replace(dir_.path().toUpper(), dir_.path()), error));
  EXPECT_EQ(error, "已经打开Excel文件 " + path.toUpper().replace(dir_.path().toUpper(), dir_.path()));
  const QString broken = dir_.filePath("坏.xls");
  {
    // The inner block closes the file, so its bytes are on disk before AddExcel reads it.
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a workbook");
  }
  EXPECT_FALSE(side_.AddExcel(broken, error));
  EXPECT_TRUE(error.contains(broken)) << error.toStdString();
  const QString empty = WriteBook(dir_.filePath("空.xls"), {{"空表", {}}});
  EXPECT_FALSE(side_.AddExcel(empty, error));
  EXPECT_TRUE(error.contains(empty)) << error.toStdString();
  EXPECT_EQ(side_.GetExcels().size(), 1u);
}

// An empty key is refused by the constructor itself, so no unit without a key can exist. The sides
// get their kinds there too, with CSXM at index 1 of Sides.
TEST(SelUnitPro, AKeyIsRequired) {
  EXPECT_THROW(TSelUnitPro(QString(), "名称"), TImportError);
  TSelUnitPro unit("U", "土建");
  EXPECT_EQ(unit.FBFX.Kind, "FBFX");
  EXPECT_EQ(unit.Sides()[1]->Kind, "CSXM");
}

}  // namespace
