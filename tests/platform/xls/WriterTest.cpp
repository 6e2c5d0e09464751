/*
 * Checks that workbooks built in memory through Workbook and Sheet come out as a correct binary
 * .xls file. A test fills a book, then either parses the record stream from WorkbookStream()
 * without touching the disk, or calls Save() and reads the file back through ReadXls, ReadWorkbook
 * or freexl itself. Record checks pin exact byte offsets and bit fields, while read-back checks
 * show that a reader gets the same cells. Other tests cover input refused with XlsError, failed or
 * interrupted saves, and the palette. Fixture tests work inside a temporary directory, so a file
 * must be saved before it is read back by path.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>
#include <QImage>
#include <QTemporaryDir>

#include "platform/xls/Reader.h"
#include "platform/xls/Workbook.h"
#include "platform/xls/XlsError.h"
#include "tests/platform/xls/XlsTestUtil.h"
#include "tests/support/FileSizeLimit.h"
#include "platform/sys/SafeFile.h"
#include <csignal>
#include <sys/wait.h>

namespace xls {
namespace {

using test::FreexlBook;
using test::RecordsOfType;

// GoogleTest builds a new fixture for each test, so the directory is new each time and names such
// as a.xls can be reused. QTemporaryDir deletes the directory with its contents when the fixture
// is destroyed.
class WriterTest : public ::testing::Test {
 protected:
  // Only composes a path and creates nothing. Tests that stop at WorkbookStream() therefore leave
  // no file behind.
  QString PathOf(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

TEST_F(WriterTest, ValuesSheetNamesAndMergedAreasReadBackThroughFreexl) {
  const QString path = PathOf(QStringLiteral("round.xls"));
  {
    Workbook book(path);
    Sheet& first = book.SheetAt(0);
    first.Rename(QStringLiteral("分部分项"));
    CellFormat bordered;
    bordered.font.name = QStringLiteral("宋体");
    bordered.font.size = 9;
    bordered.borderLeft = bordered.borderTop = bordered.borderRight = bordered.borderBottom = true;
    const int format = book.AddFormat(bordered);
    first.SetText(0, 0, QStringLiteral("项目编码"), format);
    first.SetText(0, 1, QStringLiteral("Café"), format);
    // The numbers are picked so that each takes a different route through the encoder. 0.01
    // becomes the integer 1 when scaled by 100, but 1234567.891 becomes 123456789.1, which is
    // still no integer, so it needs the full eight-byte double.
    first.SetNumber(1, 0, 42, format);          // RK integer
    first.SetNumber(1, 1, 12.5, format);        // RK with the low bits clear
    first.SetNumber(1, 2, 0.01, format);        // RK scaled by 100
    first.SetNumber(1, 3, 1234567.891, format); // NUMBER
    first.SetNumber(1, 4, -3e-7, format);
    first.SetBlank(2, 0, format);
    first.SetBlank(2, 1, format);
    // A range is first row, first column, last row, last column: this one covers rows 3 to 4 and
    // columns 0 to 2.
    first.MergeCells({3, 0, 4, 2});
    first.MergeCells({5, 3, 5, 5});
    Sheet& second = book.AddSheet(QStringLiteral("Second"));
    second.SetText(7, 3, QStringLiteral("far"));
    book.AddSheet(QStringLiteral("空"));
    book.Save();
  }

  // Asking freexl directly shows what the file itself holds, apart from what ReadWorkbook makes of
  // it further down.
  FreexlBook direct(path);
  ASSERT_EQ(direct.rc, FREEXL_OK);
  ASSERT_EQ(direct.SheetCount(), 3u);
  EXPECT_EQ(direct.SheetName(0), QStringLiteral("分部分项"));
  EXPECT_EQ(direct.SheetName(1), QStringLiteral("Second"));
  EXPECT_EQ(direct.SheetName(2), QStringLiteral("空"));
  direct.Select(0);
  EXPECT_EQ(QString::fromUtf8(direct.Cell(0, 0).value.text_value), QStringLiteral("项目编码"));
  EXPECT_EQ(QString::fromUtf8(direct.Cell(0, 1).value.text_value), QStringLiteral("Café"));
  EXPECT_EQ(direct.Number(1, 0), 42);
  EXPECT_EQ(direct.Number(1, 1), 12.5);
  EXPECT_EQ(direct.Number(1, 2), 0.01);
  EXPECT_EQ(direct.Number(1, 3), 1234567.891);
  EXPECT_EQ(direct.Number(1, 4), -3e-7);
  // A cell that has only a format carries no value, so freexl reports it as null, not as an empty
  // text.
  EXPECT_EQ(direct.Cell(2, 0).type, FREEXL_CELL_NULL);

  const BookData read = ReadWorkbook(path);
  ASSERT_EQ(read.SheetNames(), (QStringList{QStringLiteral("分部分项"), QStringLiteral("Second"), QStringLiteral("空")}));
  const SheetData& sheet = read.SheetAt(0);
  EXPECT_EQ(sheet.Text(1, 3), QStringLiteral("1234567.891"));
  EXPECT_EQ(sheet.Kind(1, 0), ReadKind::Number);
  EXPECT_EQ(sheet.Text(1, 2), QStringLiteral("0.01"));
  EXPECT_EQ(sheet.MergedAreas(), (QList<CellRange>{{3, 0, 4, 2}, {5, 3, 5, 5}}));
  // The only cell of this sheet is at row 7, column 3. The bounds must close in on that cell and
  // not start from 0, and a sheet without cells reports -1.
  const SheetData& far = read.SheetAt(1);
  EXPECT_EQ(far.FirstRow(), 7);
  EXPECT_EQ(far.FirstCol(), 3);
  EXPECT_EQ(far.LastRow(), 7);
  EXPECT_EQ(far.LastCol(), 3);
  EXPECT_TRUE(read.SheetAt(2).IsEmpty());
  EXPECT_EQ(read.SheetAt(2).FirstRow(), -1);
}

TEST_F(WriterTest, LongSharedTextTableIsSplitIntoContinueRecords) {
  const QString path = PathOf(QStringLiteral("sst.xls"));
  QStringList texts;
  for (int i = 0; i < 3000; ++i)
    texts << (i % 2 ? QStringLiteral("第%1行工程量清单项目").arg(i) : QStringLiteral("row %1 latin text").arg(i));
  // The list ends with three special cases: a long two-byte text, a long Latin text whose last
  // character does not fit in one byte, and a null string. That makes 3003 entries, of which 3002
  // are real texts.
  texts << QString(3000, QChar(u'量')) << QString(4000, QLatin1Char('x')) + QStringLiteral("终") << QString();
  {
    Workbook book(path);
    for (int i = 0; i < texts.size(); ++i) book.SheetAt(0).SetText(i, 0, texts[i]);
    const QByteArray stream = book.WorkbookStream();
    EXPECT_GT(RecordsOfType(stream, 0x003C).size(), 5u);
    // Equality of the lists also fixes the order: the table follows the order in which the cells
    // were filled.
    EXPECT_EQ(test::SharedTexts(stream), texts.mid(0, texts.size() - 1));  // an empty text is a blank cell
    book.SheetAt(0).SetText(1, 1, texts[5]);  // a repeated text is stored once
    EXPECT_EQ(test::SharedTexts(book.WorkbookStream()).size(), texts.size() - 1);
    book.Save();
  }
  FreexlBook direct(path);
  ASSERT_EQ(direct.rc, FREEXL_OK);
  unsigned strings = 0;
  freexl_get_info(direct.handle, FREEXL_BIFF_STRING_COUNT, &strings);
  // The info call counts the strings in the table, not the cells using them, so the repeat in cell
  // (1, 1) does not raise it above 3002.
  EXPECT_EQ(strings, static_cast<unsigned>(texts.size() - 1));
  const BookData read = ReadXls(path);
  // The last entry is the null string. It matches the blank cell because QString treats null and
  // empty as equal when comparing.
  for (int i = 0; i < texts.size(); ++i) ASSERT_EQ(read.SheetAt(0).Text(i, 0), texts[i]) << i;
  EXPECT_EQ(read.SheetAt(0).Text(1, 1), texts[5]);
}

TEST_F(WriterTest, TextsSpanningManyContinueRecordsAreLaidOutWhole) {
  const QString path = PathOf(QStringLiteral("long.xls"));
  Workbook book(path);
  // 20000 two-byte characters take 40000 bytes, which at 8224 bytes a record need at least five
  // records. The last text has exactly the greatest length SetText accepts.
  const QStringList texts = {QStringLiteral("a"), QString(20000, QChar(u'量')),
                             QString(17000, QLatin1Char('x')) + QStringLiteral("终"), QString(kMaxTextLength, QLatin1Char('y'))};
  for (int i = 0; i < texts.size(); ++i) book.SheetAt(0).SetText(i, 0, texts[i]);
  const QByteArray stream = book.WorkbookStream();
  // 8224 bytes is the limit for the data of one BIFF8 record; a longer one would make the file
  // unreadable to other programs.
  for (const test::Record& record : test::Records(stream)) ASSERT_LE(record.data.size(), 8224);
  EXPECT_EQ(test::SharedTexts(stream), texts);
  book.Save();
  const BookData read = ReadXls(path);
  for (int i = 0; i < texts.size(); ++i) EXPECT_EQ(read.SheetAt(0).Text(i, 0), texts[i]) << i;
}

TEST_F(WriterTest, LongTextsThatFitTwoRecordsReadBackWhereverTheyFall) {
  // libfreexl joins a split text only with the record right after it
  const QString path = PathOf(QStringLiteral("fits.xls"));
  QStringList texts;
  for (int i = 0; i < 700; ++i) texts << QStringLiteral("第%1行").arg(i);
  // 8221 and 16444 are the largest lengths that fit two records. The first record loses 3 bytes to
  // the text header and the second loses 1 to the repeated width flag. One-byte text: 8221 + 8223
  // = 16444. Two-byte text: 4110 + 4111 = 8221 characters. They fit only when the text starts at
  // the beginning of a record, so the writer has to open a new record early for them; the short
  // texts around them shift where they would otherwise fall.
  texts << QString(5000, QChar(u'量')) << QStringLiteral("中") << QString(8221, QChar(u'价'))
        << QString(16000, QLatin1Char('x')) << QString(16444, QLatin1Char('y')) << QStringLiteral("末");
  {
    Workbook book(path);
    for (int i = 0; i < texts.size(); ++i) book.SheetAt(0).SetText(i, 0, texts[i]);
    const QByteArray stream = book.WorkbookStream();
    EXPECT_EQ(test::SharedTexts(stream), texts);
    book.Save();
  }
  const BookData read = ReadXls(path);
  for (int i = 0; i < texts.size(); ++i) ASSERT_EQ(read.SheetAt(0).Text(i, 0), texts[i]) << i;
}

// A workbook needs at least one sheet, so removing the last one puts an empty default sheet in its
// place.
TEST_F(WriterTest, RemovingAllSheetsLeavesOneDefaultSheet) {
  Workbook book(PathOf(QStringLiteral("a.xls")));
  book.AddSheet(QStringLiteral("B"));
  // Marks the original sheet, so that the UsedRange check below can tell a new Sheet1 from the old
  // one with its contents.
  book.SheetAt(0).SetNumber(0, 0, 1);
  book.RemoveSheet(0);
  book.RemoveSheet(0);
  ASSERT_EQ(book.SheetCount(), 1);
  EXPECT_EQ(book.SheetAt(0).Name(), QStringLiteral("Sheet1"));
  // UsedRange returns false for a sheet without cells, and a null pointer is accepted when only
  // that answer is wanted.
  EXPECT_FALSE(book.SheetAt(0).UsedRange(nullptr));
  book.AddSheet(QStringLiteral("C"));
  book.RemoveAllSheets();
  EXPECT_EQ(book.SheetCount(), 1);
}

TEST_F(WriterTest, DuplicateSheetNamesAreRefused) {
  Workbook book(PathOf(QStringLiteral("a.xls")));
  book.AddSheet(QStringLiteral("B"));
  EXPECT_THROW(book.AddSheet(QStringLiteral("B")), XlsError);
  EXPECT_THROW(book.SheetAt(0).Rename(QStringLiteral("B")), XlsError);
  // Giving a sheet the name it already has is no duplicate, so the check must leave out the sheet
  // being renamed.
  EXPECT_NO_THROW(book.SheetAt(1).Rename(QStringLiteral("B")));
  EXPECT_EQ(book.FindSheet(QStringLiteral("B")), &book.SheetAt(1));
}

TEST_F(WriterTest, IllegalSheetNamesAreWrittenInALegalForm) {
  const QString path = PathOf(QStringLiteral("names.xls"));
  {
    Workbook book(path);
    // The name is kept as given in memory and made legal only on writing, which is why adding
    // a_b_c next is no duplicate. In the file both would be a_b_c, so the later one gets the
    // suffix (2). The 40-character name is cut to 31, the longest Excel allows.
    book.SheetAt(0).Rename(QStringLiteral("a/b:c"));
    book.AddSheet(QStringLiteral("a_b_c"));
    book.AddSheet(QString(40, QLatin1Char('n')));
    book.Save();
  }
  EXPECT_EQ(ReadXls(path).SheetNames(),
            (QStringList{QStringLiteral("a_b_c"), QStringLiteral("a_b_c(2)"), QString(31, QLatin1Char('n'))}));
}

TEST_F(WriterTest, CellsOutsideTheSheetAndOverlongTextsAreRefused) {
  Workbook book(PathOf(QStringLiteral("a.xls")));
  Sheet& sheet = book.SheetAt(0);
  // The limits are counts, so kMaxRows and kMaxColumns are the first invalid indexes. The last
  // line of the test fills the outermost valid cell with the longest valid text.
  EXPECT_THROW(sheet.SetNumber(kMaxRows, 0, 1), XlsError);
  EXPECT_THROW(sheet.SetNumber(0, kMaxColumns, 1), XlsError);
  EXPECT_THROW(sheet.SetNumber(-1, 0, 1), XlsError);
  EXPECT_THROW(sheet.SetText(0, 0, QString(kMaxTextLength + 1, QLatin1Char('x'))), XlsError);
  // 99 was never returned by AddFormat, so a format index is checked when the cell is set, not
  // when the file is written.
  EXPECT_THROW(sheet.SetNumber(0, 0, 1, 99), XlsError);
  // The cell encodings have no form for infinity, so it is refused on entry.
  EXPECT_THROW(sheet.SetNumber(0, 0, std::numeric_limits<double>::infinity()), XlsError);
  EXPECT_NO_THROW(sheet.SetText(kMaxRows - 1, kMaxColumns - 1, QString(kMaxTextLength, QLatin1Char('x'))));
}

TEST_F(WriterTest, FormatsAndFontsAreSharedByValueAndByKey) {
  Workbook book(PathOf(QStringLiteral("a.xls")));
  CellFormat a;
  a.font.name = QStringLiteral("宋体");
  a.font.size = 9;
  a.font.charset = 134;
  a.hAlign = HAlign::Center;
  CellFormat b = a;
  // b differs from a only in its fill, so it needs a format of its own but shares the font. That
  // gives two fonts and, with the default format, three formats.
  b.fillColor = 13;
  const int ia = book.AddFormat(a);
  EXPECT_EQ(book.AddFormat(a), ia);
  const int ib = book.AddFormat(b);
  EXPECT_NE(ib, ia);
  EXPECT_EQ(book.FontCount(), 2);  // the default font and 宋体 9
  EXPECT_EQ(book.FormatCount(), 3);
  EXPECT_EQ(book.NamedFormat(QStringLiteral("k")), -1);
  // The value is already known, so the key is simply bound to the existing index and no format is
  // added.
  EXPECT_EQ(book.AddFormat(QStringLiteral("k"), a), ia);
  // Once a key is bound, the format passed with it is ignored. Callers that change a format must
  // use a new key.
  EXPECT_EQ(book.AddFormat(QStringLiteral("k"), b), ia);  // the key keeps its first format
  EXPECT_EQ(book.NamedFormat(QStringLiteral("k")), ia);
  // kAutoColor is the highest colour index accepted here; one more is refused.
  a.fillColor = kAutoColor + 1;
  EXPECT_THROW(book.AddFormat(a), XlsError);
}

TEST_F(WriterTest, FontAndFormatRecordsCarryTheirSettings) {
  Workbook book(PathOf(QStringLiteral("a.xls")));
  CellFormat format;
  format.font.name = QStringLiteral("黑体");
  format.font.size = 12;
  format.font.color = 10;
  format.font.charset = 134;
  format.font.bold = format.font.italic = format.font.strikeOut = format.font.underline = true;
  format.hAlign = HAlign::Right;
  format.vAlign = VAlign::Center;
  format.wrap = true;
  format.borderLeft = format.borderBottom = true;
  format.diagonalUp = true;
  format.fillColor = 22;
  format.numberFormat = QStringLiteral("0.000");
  const int index = book.AddFormat(format);
  book.SheetAt(0).SetNumber(0, 0, 1, index);
  const QByteArray stream = book.WorkbookStream();

  const auto fonts = RecordsOfType(stream, 0x0031);
  ASSERT_EQ(fonts.size(), 5u);  // four default fonts, then 黑体
  const QByteArray font = fonts.back().data;
  // Font heights are stored in twentieths of a point: 12 * 20 = 240.
  EXPECT_EQ(test::U16(font, 0), 240u);
  // Italic is 0x02 and strike-out 0x08, together 0x0A. Bold is not a flag here but the weight 700
  // at offset 6, and underline has its own byte at offset 10.
  EXPECT_EQ(test::U16(font, 2), 0x0Au);  // italic, strike-out
  EXPECT_EQ(test::U16(font, 4), 10u);
  EXPECT_EQ(test::U16(font, 6), 700u);
  EXPECT_EQ(static_cast<unsigned char>(font[10]), 1);    // single underline
  EXPECT_EQ(static_cast<unsigned char>(font[12]), 134);  // GB2312

  const auto formats = RecordsOfType(stream, 0x041E);
  ASSERT_EQ(formats.size(), 1u);
  // Numbers below 164 are left to the built-in number formats, so the first custom one gets 164.
  // The cell format has to refer to the same number at offset 2.
  EXPECT_EQ(test::U16(formats[0].data, 0), 164u);

  const auto xfs = RecordsOfType(stream, 0x00E0);
  ASSERT_EQ(xfs.size(), 17u);  // 15 styles, the default cell format and ours
  const QByteArray xf = xfs.back().data;
  // BIFF leaves out font number 4, so the fifth FONT record is number 5. Using its plain position
  // would point the format at the wrong font.
  EXPECT_EQ(test::U16(xf, 0), 5u);    // the first font after the four defaults is number 5
  EXPECT_EQ(test::U16(xf, 2), 164u);
  // Bits 0 to 2 hold the horizontal alignment, bit 3 the wrapping and bits 4 to 6 the vertical
  // alignment, so the byte is 0x1B.
  EXPECT_EQ(static_cast<unsigned char>(xf[6]), 0x3 | 0x8 | 0x10);  // right, wrap, centre
  // Line styles take four bits each in the order left, right, top, bottom, and the two highest
  // bits give the direction of the diagonal.
  const unsigned border = test::U32(xf, 10);
  EXPECT_EQ(border & 0xF, 1u);           // thin left
  EXPECT_EQ((border >> 12) & 0xF, 1u);   // thin bottom
  EXPECT_EQ((border >> 4) & 0xF, 0u);    // no right
  EXPECT_EQ(border >> 30, 2u);           // rising diagonal
  const unsigned more = test::U32(xf, 14);
  EXPECT_EQ((more >> 21) & 0xF, 1u);     // the diagonal is thin
  EXPECT_EQ(more >> 26, 1u);             // solid fill
  // The fill colour is the low seven bits; the bits above belong to the background colour and are
  // masked off.
  EXPECT_EQ(test::U16(xf, 18) & 0x7F, 22u);
}

TEST_F(WriterTest, ClearRemovesEverythingOfTheSheet) {
  Workbook book(PathOf(QStringLiteral("a.xls")));
  Sheet& sheet = book.SheetAt(0);
  sheet.SetText(0, 0, QStringLiteral("x"));
  sheet.SetColumnWidth(0, 2, 3000);
  sheet.SetRowHeight(3, 400);
  sheet.MergeCells({0, 0, 1, 1});
  sheet.AddPageBreak(10);
  // Print() gives access to the sheet's own settings, so this assignment changes the sheet
  // directly.
  sheet.Print().paperSize = 9;
  sheet.SetPrintTitleRows(0, 1);
  sheet.Clear();
  EXPECT_FALSE(sheet.UsedRange(nullptr));
  // -1 means that no width was set, whereas a row without a height of its own reports the default
  // height.
  EXPECT_EQ(sheet.ColumnWidth(0), -1);
  EXPECT_EQ(sheet.RowHeight(3), kDefaultRowHeight);
  EXPECT_TRUE(sheet.MergedAreas().isEmpty());
  EXPECT_TRUE(sheet.PageBreaks().isEmpty());
  EXPECT_EQ(sheet.Print().paperSize, 0);
  EXPECT_EQ(sheet.Print().titleFirstRow, -1);
}

TEST_F(WriterTest, OverlappingMergedAreasAreRefused) {
  Workbook book(PathOf(QStringLiteral("a.xls")));
  Sheet& sheet = book.SheetAt(0);
  sheet.MergeCells({0, 0, 2, 2});
  // The two areas share only the corner cell (2, 2), which is already enough for a refusal. The
  // next range is refused because its last row lies before its first.
  EXPECT_THROW(sheet.MergeCells({2, 2, 3, 3}), XlsError);
  EXPECT_THROW(sheet.MergeCells({1, 0, 0, 0}), XlsError);
  sheet.MergeCells({3, 0, 3, 0});  // one cell merges nothing
  sheet.MergeCells({3, 3, 4, 4});
  // Only the first and the last area were kept; the single cell was accepted without error but not
  // stored.
  EXPECT_EQ(sheet.MergedAreas().size(), 2);
}

TEST_F(WriterTest, ManyMergedAreasAreSplitAcrossRecords) {
  const QString path = PathOf(QStringLiteral("merge.xls"));
  {
    Workbook book(path);
    for (int i = 0; i < 2100; ++i) book.SheetAt(0).MergeCells({i, 0, i, 1});
    const auto records = RecordsOfType(book.WorkbookStream(), 0x00E5);
    // A record takes at most 1026 areas, so 2100 are split as 1026 + 1026 + 48. Each record starts
    // with its own count.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(test::U16(records[0].data, 0), 1026u);
    EXPECT_EQ(test::U16(records[2].data, 0), 2100u - 2052u);
    book.Save();
  }
  const auto merged = ReadXls(path).SheetAt(0).MergedAreas();
  ASSERT_EQ(merged.size(), 2100);
  EXPECT_EQ(merged.last(), (CellRange{2099, 0, 2099, 1}));
}

TEST_F(WriterTest, ColumnsAndRowsAreWrittenInTheirUnits) {
  Workbook book(PathOf(QStringLiteral("a.xls")));
  Sheet& sheet = book.SheetAt(0);
  sheet.SetColumnWidth(1, 3, 4000);
  sheet.SetColumnWidth(5, 5, 1000);
  CellFormat red;
  red.font.color = 10;
  // Column 5 now has a width and a format, column 6 only a format. They differ, so they cannot
  // share a record, while columns 1 to 3 are alike and become one. Column 4 has no settings and
  // gets none.
  sheet.SetColumnFormat(5, 6, book.AddFormat(red));
  sheet.SetRowHeight(2, 600);
  sheet.SetText(2, 0, QStringLiteral("x"));
  EXPECT_EQ(sheet.ColumnWidth(2), 4000);
  EXPECT_EQ(sheet.ColumnWidth(4), -1);
  EXPECT_EQ(sheet.RowHeight(2), 600);
  EXPECT_EQ(sheet.RowHeight(1), kDefaultRowHeight);
  const QByteArray stream = book.WorkbookStream();
  const auto columns = RecordsOfType(stream, 0x007D);
  ASSERT_EQ(columns.size(), 3u);  // 1-3, 5, 6
  EXPECT_EQ(test::U16(columns[0].data, 0), 1u);
  EXPECT_EQ(test::U16(columns[0].data, 2), 3u);
  EXPECT_EQ(test::U16(columns[0].data, 4), 4000u);
  // Cell formats follow the 15 style formats in the file: the default is number 15 and the first
  // added one 16.
  EXPECT_EQ(test::U16(columns[1].data, 6), 16u);  // the red format is the second cell format
  const auto rows = RecordsOfType(stream, 0x0208);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(test::U16(rows[0].data, 6), 600u);
  // Without this flag Excel treats the height as automatic and may recompute it.
  EXPECT_TRUE(test::U16(rows[0].data, 12) & 0x40);  // custom height
}

TEST_F(WriterTest, FittingARowFollowsFontSizeAndWrappedLines) {
  Workbook book(PathOf(QStringLiteral("a.xls")));
  Sheet& sheet = book.SheetAt(0);
  // Widths are in 1/256 of a character, so this column is ten characters wide, a little less being
  // usable for text.
  sheet.SetColumnWidth(0, 0, 10 * 256);
  CellFormat wrapping;
  wrapping.wrap = true;
  const int wrap = book.AddFormat(wrapping);
  CellFormat large;
  large.font.size = 20;
  const int big = book.AddFormat(large);

  sheet.SetText(0, 0, QStringLiteral("short"));
  sheet.FitRowHeight(0);
  EXPECT_EQ(sheet.RowHeight(0), kDefaultRowHeight);

  sheet.SetText(1, 0, QStringLiteral("第一行\n第二行\n第三行"), wrap);
  sheet.FitRowHeight(1);
  // Each line break in a wrapped cell starts a line, and none of the three lines is too long for
  // the column.
  EXPECT_EQ(sheet.RowHeight(1), 3 * kDefaultRowHeight);

  // A Chinese character counts as two units: 40 * 2 = 80, and 80 / 9.5 is about 8.4, rounded up to
  // 9 lines.
  sheet.SetText(2, 0, QString(40, QChar(u'字')), wrap);  // 80 units in a column of about 9.5
  sheet.FitRowHeight(2);
  EXPECT_EQ(sheet.RowHeight(2), 9 * kDefaultRowHeight);

  sheet.SetText(3, 0, QString(40, QChar(u'字')));  // no wrapping: one line
  sheet.FitRowHeight(3);
  EXPECT_EQ(sheet.RowHeight(3), kDefaultRowHeight);

  sheet.SetNumber(4, 0, 1, big);
  sheet.FitRowHeight(4);
  // Heights are in twentieths of a point, so 510 is 25.5 points for a 20-point font. The fitted
  // height is then stored like one set by hand, as HasRowHeight shows.
  EXPECT_EQ(sheet.RowHeight(4), 510);
  EXPECT_TRUE(sheet.HasRowHeight(4));
}

TEST_F(WriterTest, PrintSettingsBecomeTheirRecords) {
  Workbook book(PathOf(QStringLiteral("p.xls")));
  book.AddSheet(QStringLiteral("Second"));
  Sheet& sheet = book.SheetAt(1);
  sheet.SetText(0, 0, QStringLiteral("x"));
  sheet.Print().paperSize = 9;
  sheet.Print().portrait = false;
  // Margins are kept in inches; this is 20 mm.
  sheet.Print().leftMargin = 20 / 25.4;
  sheet.Print().footer = QStringLiteral("&C&\"宋体\"&9共&N页第&P页");
  sheet.SetPrintTitleRows(2, 2);
  // Added in descending order on purpose, as the record must list the breaks by ascending row.
  sheet.AddPageBreak(40);
  sheet.AddPageBreak(20);
  const QByteArray stream = book.WorkbookStream();

  const auto setups = RecordsOfType(stream, 0x00A1);
  // Every sheet writes a setup record, even with untouched settings, so index 0 is the first sheet
  // and index 1 the landscape one. The footers below follow the same pattern, with an empty record
  // for the first sheet.
  ASSERT_EQ(setups.size(), 2u);
  EXPECT_EQ(test::U16(setups[1].data, 0), 9u);
  EXPECT_EQ(test::U16(setups[1].data, 10) & 0x2, 0u);  // landscape
  EXPECT_EQ(test::U16(setups[0].data, 10) & 0x6, 0x2u);  // portrait, settings valid
  const auto left = RecordsOfType(stream, 0x0026);
  double inches = 0;
  std::memcpy(&inches, left[1].data.constData(), 8);
  EXPECT_DOUBLE_EQ(inches, 20 / 25.4);

  const auto footers = RecordsOfType(stream, 0x0015);
  ASSERT_EQ(footers.size(), 2u);
  EXPECT_TRUE(footers[0].data.isEmpty());
  const QByteArray footer = footers[1].data;
  // The length counts characters, not bytes. A flag byte follows it, and the text starts at offset
  // 3.
  const int chars = test::U16(footer, 0);
  ASSERT_EQ(footer[2], 1);  // UTF-16
  EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(footer.constData() + 3), chars),
            QStringLiteral("&C&\"宋体\"&9共&N页第&P页"));

  const auto breaks = RecordsOfType(stream, 0x001B);
  ASSERT_EQ(breaks.size(), 1u);
  // After the count, each break takes six bytes: row, first column, last column. The second one
  // thus starts at offset 8, and offset 12 holds its last column, 255.
  EXPECT_EQ(test::U16(breaks[0].data, 0), 2u);
  EXPECT_EQ(test::U16(breaks[0].data, 2), 20u);  // in row order
  EXPECT_EQ(test::U16(breaks[0].data, 8), 40u);
  EXPECT_EQ(test::U16(breaks[0].data, 12), 255u);

  const auto names = RecordsOfType(stream, 0x0018);
  ASSERT_EQ(names.size(), 1u);
  const QByteArray name = names[0].data;
  EXPECT_EQ(test::U16(name, 0), 0x20u);   // built-in
  // The sheet is counted from 1 here but from 0 in the external sheet table checked below, so 2
  // and 1 mean the same sheet.
  EXPECT_EQ(test::U16(name, 8), 2u);      // the second sheet
  EXPECT_EQ(static_cast<unsigned char>(name[15]), 0x07);  // Print_Titles
  EXPECT_EQ(static_cast<unsigned char>(name[16]), 0x3B);
  // Offsets 19 and 21 are the first and last title row, counted from 0 just as they were passed
  // in.
  EXPECT_EQ(test::U16(name, 19), 2u);
  EXPECT_EQ(test::U16(name, 21), 2u);
  const auto externs = RecordsOfType(stream, 0x0017);
  ASSERT_EQ(externs.size(), 1u);
  EXPECT_EQ(test::U16(externs[0].data, 4), 1u);  // sheet index 1
}

// Encodes a plain one-colour image in memory. QBuffer writes straight into the byte array, so the
// data is complete on return.
QByteArray ImageBytes(const char* format, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

TEST_F(WriterTest, PicturesAreStoredOnceAndAnchoredOverTheirCells) {
  const QString path = PathOf(QStringLiteral("pic.xls"));
  Workbook book(path);
  const QByteArray png = ImageBytes("PNG", 30, 20);
  const QByteArray jpeg = ImageBytes("JPEG", 70, 50);
  book.SheetAt(0).SetText(0, 0, QStringLiteral("图"));
  book.SheetAt(0).AddPicture(png, {1, 1, 3, 4});
  book.SheetAt(0).AddPicture(jpeg, {10, 2, 11, 12});
  Sheet& second = book.AddSheet(QStringLiteral("B"));
  second.AddPicture(png, {0, 0, 0, 0});
  // BMP data is converted to PNG when added, while the pixel size stays the same.
  second.AddPicture(ImageBytes("BMP", 8, 8), {5, 5, 6, 6});
  EXPECT_EQ(second.Pictures().last().type, PictureType::Png);
  EXPECT_EQ(second.Pictures().last().width, 8);
  EXPECT_EQ(book.SheetAt(0).Pictures().at(1).width, 70);
  // The data is decoded when the picture is added, so bad bytes fail here and not on saving. The
  // refused picture leaves no trace: four objects are counted below.
  EXPECT_THROW(second.AddPicture(QByteArray("not an image"), {0, 0, 0, 0}), XlsError);

  const QByteArray stream = book.WorkbookStream();
  const auto groups = RecordsOfType(stream, 0x00EB);
  // The pictures of all sheets share one store, and the sheets only refer to it. That is how the
  // PNG used on two sheets can appear once.
  ASSERT_EQ(groups.size(), 1u);
  const QByteArray group = groups[0].data;
  EXPECT_EQ(test::U16(group, 2), 0xF000u);
  EXPECT_TRUE(group.contains(png));  // stored once though used twice
  EXPECT_EQ(group.count(png), 1);
  EXPECT_TRUE(group.contains(jpeg));
  EXPECT_EQ(RecordsOfType(stream, 0x00EC).size(), 4u);
  const auto objects = RecordsOfType(stream, 0x005D);
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(test::U16(objects[0].data, 4), 8u);  // picture
  const QByteArray firstShape = RecordsOfType(stream, 0x00EC)[0].data;
  // Finds the anchor by its eight-byte header: type 0xF010 in little-endian order and a length of
  // 18. After the header and two bytes of flags come column, offset, row, offset for the start
  // corner and then the same for the end corner.
  const int anchor = firstShape.indexOf(QByteArray::fromHex("0000 10F0 1200 0000"));
  ASSERT_GE(anchor, 0);
  EXPECT_EQ(test::U16(firstShape, anchor + 10), 1u);  // first column
  EXPECT_EQ(test::U16(firstShape, anchor + 14), 1u);  // first row
  // The end corner lies at the start of the next cell, so the last column 4 is written as 5 and
  // the last row 3 as 4.
  EXPECT_EQ(test::U16(firstShape, anchor + 18), 5u);  // ends with column 4
  EXPECT_EQ(test::U16(firstShape, anchor + 22), 4u);  // ends with row 3

  book.Save();
  const BookData read = ReadXls(path);
  EXPECT_EQ(read.SheetAt(0).Text(0, 0), QStringLiteral("图"));
  EXPECT_EQ(read.SheetCount(), 2);
}

TEST_F(WriterTest, LargePictureStoreContinuesInContinueRecords) {
  Workbook book(PathOf(QStringLiteral("big.xls")));
  QImage noise(200, 200, QImage::Format_RGB32);
  // A varied pattern compresses badly, which keeps the PNG large. The size check below makes sure
  // that it really needs several records.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) noise.setPixel(x, y, qRgb((x * 37 + y * 91) % 256, (x * y) % 256, (x ^ y) % 256));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  noise.save(&buffer, "PNG");
  ASSERT_GT(png.size(), 3 * 8224);
  book.SheetAt(0).AddPicture(png, {0, 0, 5, 5});
  const auto records = test::Records(book.WorkbookStream());
  size_t group = 0;
  while (group < records.size() && records[group].type != 0x00EB) ++group;
  ASSERT_LT(group, records.size());
  QByteArray joined = records[group].data;
  // Only the unbroken run right after the store belongs to it; later CONTINUE records, such as
  // those of the text table, extend other records.
  for (size_t i = group + 1; i < records.size() && records[i].type == 0x003C; ++i) joined += records[i].data;
  // The stored length leaves out the eight-byte header itself and must cover the data of all
  // joined records, not just the first.
  EXPECT_EQ(static_cast<int>(test::U32(joined, 4)) + 8, joined.size());
  EXPECT_TRUE(joined.contains(png));
}

TEST_F(WriterTest, AFailedWriteIsReportedAndLeavesTheOldFile) {
  const QString missingFolder = PathOf(QStringLiteral("no/such/folder/a.xls"));
  // Building a Workbook on an unusable path does not fail; the path matters only once Save() runs.
  Workbook book(missingFolder);
  EXPECT_THROW(book.Save(), XlsError);
  EXPECT_FALSE(QFile::exists(missingFolder));

  const QString folderPath = PathOf(QStringLiteral("folder.xls"));
  ASSERT_TRUE(QDir().mkdir(folderPath));
  Workbook onFolder(folderPath);
  EXPECT_THROW(onFolder.Save(), XlsError);
  EXPECT_TRUE(QFileInfo(folderPath).isDir());

  if (geteuid() == 0) return;  // permissions do not stop the superuser
  const QString path = PathOf(QStringLiteral("old.xls"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  // The old file itself stays writable; only its directory is locked. Save() therefore fails
  // because it needs to create or replace an entry there, which is also what keeps the old
  // contents whole.
  QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  Workbook other(path);
  other.SheetAt(0).SetNumber(0, 0, 1);
  EXPECT_THROW(other.Save(), XlsError);
  // Write access has to come back, or the temporary directory could not be emptied at the end of
  // the test.
  QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("old"));
}

TEST_F(WriterTest, AFullDiskKeepsTheOldFileAndAKilledSaveLeavesNothingBehind) {
  const QString path = PathOf(QStringLiteral("报表.xls"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  // Lists everything in the directory except the workbook, hidden files included, so that a
  // temporary file is found whatever its name.
  const auto leftovers = [&] {
    QStringList names = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral("报表.xls"));
    return names;
  };
  Workbook book(path);
  for (int r = 0; r < 2000; ++r) book.SheetAt(0).SetText(r, 0, QStringLiteral("第%1行").arg(r));
  {
    // Caps file size at 4096 bytes to act as a full disk; the 2000 rows need far more. The block
    // ends the limit before the later Save(), which has to succeed.
    testsupport::FileSizeLimit disk(4096);
    EXPECT_THROW(book.Save(), XlsError);
  }
  QFile kept(path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("old"));
  // A save that fails while its process lives on removes its own temporary file.
  EXPECT_EQ(leftovers(), QStringList());

  // A save whose process is killed half-way leaves its temporary file; the next save clears it away.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sys::SafeFileWriter writer(path);
    // SIGKILL cannot be caught, so no destructor runs and the half-written file stays. If opening
    // or writing fails, _exit ends the child without running the fixture's cleanup, which would
    // delete the directory the parent still uses.
    if (writer.Open() && writer.Write("half a workbook", 15)) raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Waiting first guarantees that the child is gone. Exactly one leftover proves that it got as
  // far as writing.
  ASSERT_EQ(leftovers().size(), 1);
  // The same book object is saved again after its earlier failure, so a failed Save() must leave
  // its contents usable.
  book.Save();
  EXPECT_EQ(leftovers(), QStringList());
  EXPECT_EQ(ReadWorkbook(path).SheetAt(0).Text(1999, 0), QStringLiteral("第1999行"));
}

TEST_F(WriterTest, AnExistingWorkbookIsReadFirstWhenAsked) {
  const QString path = PathOf(QStringLiteral("exist.xls"));
  {
    Workbook book(path);
    book.SheetAt(0).Rename(QStringLiteral("甲"));
    book.SheetAt(0).SetText(0, 0, QStringLiteral("保留"));
    book.SheetAt(0).SetNumber(1, 1, 2.25);
    book.SheetAt(0).MergeCells({2, 0, 2, 3});
    CellFormat date;
    date.numberFormat = QStringLiteral("yyyy-mm-dd");
    // 45356 is the day number of 2024-03-05. The date text expected at the end shows that the
    // number format survived both reading and rewriting.
    book.SheetAt(0).SetNumber(3, 0, 45356, book.AddFormat(date));
    book.Save();
  }
  {
    // Without ReadExisting the file on disk is ignored and the book starts with one empty default
    // sheet; saving it would replace the old contents.
    Workbook fresh(path);
    EXPECT_EQ(fresh.SheetCount(), 1);
    EXPECT_EQ(fresh.SheetAt(0).Name(), QStringLiteral("Sheet1"));
  }
  {
    Workbook book(path, Workbook::OpenMode::ReadExisting);
    ASSERT_EQ(book.SheetCount(), 1);
    EXPECT_EQ(book.SheetAt(0).Cell(0, 0).text, QStringLiteral("保留"));
    book.AddSheet(QStringLiteral("乙")).SetText(0, 0, QStringLiteral("新"));
    // Saves over the very file the book was read from, so everything to be kept must already be in
    // memory.
    book.Save();
  }
  const BookData read = ReadXls(path);
  ASSERT_EQ(read.SheetNames(), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
  EXPECT_EQ(read.SheetAt(0).Text(0, 0), QStringLiteral("保留"));
  EXPECT_DOUBLE_EQ(read.SheetAt(0).Number(1, 1), 2.25);
  EXPECT_EQ(read.SheetAt(0).Text(3, 0), QStringLiteral("2024-03-05"));
  EXPECT_EQ(read.SheetAt(0).MergedAreas(), (QList<CellRange>{{2, 0, 2, 3}}));
  EXPECT_EQ(read.SheetAt(1).Text(0, 0), QStringLiteral("新"));

  QFile damaged(PathOf(QStringLiteral("bad.xls")));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("garbage");
  // Closing flushes the buffered bytes, so the constructor below meets the garbage and not an
  // empty file.
  damaged.close();
  EXPECT_THROW(Workbook(damaged.fileName(), Workbook::OpenMode::ReadExisting), XlsError);
}

TEST(PaletteTest, DefaultColoursAndMatching) {
  Palette palette;
  EXPECT_EQ(palette.Color(8), qRgb(0, 0, 0));
  EXPECT_EQ(palette.Color(9), qRgb(255, 255, 255));
  EXPECT_EQ(palette.Color(10), qRgb(255, 0, 0));
  EXPECT_EQ(palette.Color(63), qRgb(0x33, 0x33, 0x33));
  // Indexes below 8 are fixed colours that repeat the first changeable ones: 2 is the same red as
  // 10. Matching answers with 10, so it looks only at the changeable range.
  EXPECT_EQ(palette.Color(2), qRgb(255, 0, 0));
  EXPECT_EQ(palette.ExactIndex(qRgb(0, 0, 255)), 12);  // the first of the two blues
  EXPECT_EQ(palette.ExactIndex(qRgb(1, 2, 3)), -1);
  EXPECT_EQ(palette.NearestIndex(qRgb(250, 5, 5)), 10);
  EXPECT_EQ(palette.NearestIndex(qRgb(0xC0, 0xC0, 0xC1)), 22);
  EXPECT_TRUE(palette.IsDefault());
  palette.SetColor(40, qRgb(1, 2, 3));
  EXPECT_EQ(palette.ExactIndex(qRgb(1, 2, 3)), 40);
  EXPECT_FALSE(palette.IsDefault());
  // Only 8 to 63 can be changed; 7 and 64 are the nearest indexes outside.
  EXPECT_THROW(palette.SetColor(7, 0), XlsError);
  EXPECT_THROW(palette.SetColor(64, 0), XlsError);
}

TEST_F(WriterTest, ARedefinedPaletteIsWritten) {
  Workbook book(PathOf(QStringLiteral("a.xls")));
  book.Colors().SetColor(8, qRgb(0x12, 0x34, 0x56));
  const auto palettes = RecordsOfType(book.WorkbookStream(), 0x0092);
  ASSERT_EQ(palettes.size(), 1u);
  // Colours 8 to 63 make 56 entries, written in full even though only one was changed.
  EXPECT_EQ(test::U16(palettes[0].data, 0), 56u);
  // Each entry is red, green, blue and a zero byte. Colour 8 comes right after the two-byte count,
  // and colour 9, still white, follows at offset 6.
  EXPECT_EQ(palettes[0].data.mid(2, 4), QByteArray::fromHex("12345600"));
  EXPECT_EQ(palettes[0].data.mid(6, 4), QByteArray::fromHex("FFFFFF00"));
}

}  // namespace
}  // namespace xls
