#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>
#include <zip.h>

#include "platform/xls/Reader.h"
#include "platform/xls/Workbook.h"
#include "platform/xls/XlsError.h"

namespace xls {
namespace {

TEST(GeneralNumberTextTest, ShowsNumbersAsTheGeneralFormat) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},           {-0.0, "0"},          {0.1 + 0.2, "0.3"},        {1, "1"},
      {-12.5, "-12.5"},   {1.0 / 3, "0.33333333333"},                      {12345678901.0, "12345678901"},
      {123456789012.0, "1.23457E+11"},           {1234567890123.0, "1.23457E+12"},
      {1e15, "1E+15"},    {0.000123, "0.000123"}, {1.5e-10, "1.5E-10"},     {-2.5e20, "-2.5E+20"},
      {99999999999.6, "1E+11"},                  {1234.56789012345, "1234.5678901"},
  };
  for (const auto& c : cases) EXPECT_EQ(GeneralNumberText(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(SerialDateTextTest, ShowsSerialDaysAsDates) {
  EXPECT_EQ(SerialDateText(45356, DateStyle::Date), QStringLiteral("2024-03-05"));
  EXPECT_EQ(SerialDateText(45356.5, DateStyle::DateTime), QStringLiteral("2024-03-05 12:00:00"));
  EXPECT_EQ(SerialDateText(0.75, DateStyle::Time), QStringLiteral("18:00:00"));
  EXPECT_EQ(SerialDateText(1, DateStyle::Date), QStringLiteral("1900-01-01"));
  EXPECT_EQ(SerialDateText(59, DateStyle::Date), QStringLiteral("1900-02-28"));
  EXPECT_EQ(SerialDateText(60, DateStyle::Date), QStringLiteral("1900-02-29"));
  EXPECT_EQ(SerialDateText(61, DateStyle::Date), QStringLiteral("1900-03-01"));
  EXPECT_EQ(SerialDateText(45356.99999999, DateStyle::DateTime), QStringLiteral("2024-03-06 00:00:00"));
}

class ReaderTest : public ::testing::Test {
 protected:
  QString PathOf(const QString& name) const { return dir_.filePath(name); }
  void WriteFile(const QString& path, const QByteArray& bytes) const {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // A zip package of the given parts.
  void WriteZip(const QString& path, const QList<QPair<const char*, QByteArray>>& parts) const {
    int error = 0;
    zip_t* zip = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : parts) {
      void* copy = malloc(data.size());
      memcpy(copy, data.constData(), data.size());
      zip_source_t* source = zip_source_buffer(zip, copy, data.size(), 1);
      ASSERT_GE(zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
  }
  QTemporaryDir dir_;
};

TEST_F(ReaderTest, XlsxWrittenByAnotherWriterGivesCellsAndUsedRanges) {
  const QString path = PathOf(QStringLiteral("fixture.xlsx"));
  lxw_workbook* workbook = workbook_new(path.toUtf8().constData());
  lxw_worksheet* first = workbook_add_worksheet(workbook, "清单");
  lxw_format* date = workbook_add_format(workbook);
  format_set_num_format(date, "yyyy-mm-dd");
  lxw_format* stamp = workbook_add_format(workbook);
  format_set_num_format(stamp, "yyyy/m/d h:mm");
  lxw_format* twoPlaces = workbook_add_format(workbook);
  format_set_num_format(twoPlaces, "0.00");
  worksheet_write_string(first, 0, 0, "项目编码", nullptr);
  worksheet_write_string(first, 0, 1, "名称", nullptr);
  worksheet_write_number(first, 1, 0, 0.1 + 0.2, nullptr);
  worksheet_write_number(first, 1, 1, 1234567890123.0, nullptr);
  worksheet_write_number(first, 1, 2, 12.5, twoPlaces);
  lxw_datetime when = {2024, 3, 5, 0, 0, 0};
  worksheet_write_datetime(first, 2, 0, &when, date);
  lxw_datetime later = {2024, 3, 5, 14, 30, 0};
  worksheet_write_datetime(first, 2, 1, &later, stamp);
  worksheet_write_boolean(first, 2, 2, 1, nullptr);
  worksheet_merge_range(first, 3, 0, 4, 2, "合并", nullptr);
  workbook_add_worksheet(workbook, "空");
  lxw_worksheet* offset = workbook_add_worksheet(workbook, "Offset");
  worksheet_write_string(offset, 2, 2, "C3", nullptr);
  worksheet_write_number(offset, 6, 4, -7, nullptr);
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

  const BookData book = ReadWorkbook(path);
  ASSERT_EQ(book.SheetNames(), (QStringList{QStringLiteral("清单"), QStringLiteral("空"), QStringLiteral("Offset")}));
  const SheetData& sheet = book.SheetAt(0);
  EXPECT_EQ(sheet.Text(0, 0), QStringLiteral("项目编码"));
  EXPECT_EQ(sheet.Kind(0, 0), ReadKind::Text);
  EXPECT_EQ(sheet.Text(1, 0), QStringLiteral("0.3"));
  EXPECT_DOUBLE_EQ(sheet.Number(1, 0), 0.1 + 0.2);
  EXPECT_EQ(sheet.Text(1, 1), QStringLiteral("1.23457E+12"));
  EXPECT_EQ(sheet.Text(1, 2), QStringLiteral("12.5"));
  EXPECT_EQ(sheet.Kind(2, 0), ReadKind::Date);
  EXPECT_EQ(sheet.Text(2, 0), QStringLiteral("2024-03-05"));
  EXPECT_DOUBLE_EQ(sheet.Number(2, 0), 45356);
  EXPECT_EQ(sheet.Text(2, 1), QStringLiteral("2024-03-05 14:30:00"));
  EXPECT_EQ(sheet.Kind(2, 2), ReadKind::Boolean);
  EXPECT_EQ(sheet.Text(3, 0), QStringLiteral("合并"));
  EXPECT_EQ(sheet.MergedAreas(), (QList<CellRange>{{3, 0, 4, 2}}));
  EXPECT_EQ(sheet.FirstRow(), 0);
  EXPECT_EQ(sheet.LastRow(), 3);  // the merged area's other cells are empty
  EXPECT_EQ(sheet.LastCol(), 2);
  EXPECT_EQ(sheet.Text(10, 10), QString());
  EXPECT_TRUE(book.SheetAt(1).IsEmpty());
  const SheetData& moved = book.SheetAt(2);
  EXPECT_EQ(moved.FirstRow(), 2);
  EXPECT_EQ(moved.FirstCol(), 2);
  EXPECT_EQ(moved.LastRow(), 6);
  EXPECT_EQ(moved.LastCol(), 4);
  EXPECT_EQ(moved.Text(6, 4), QStringLiteral("-7"));
}

const char* kContentTypes = R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
const char* kRootRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
const char* kWorkbookRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/second.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/../worksheets/first.xml"/>)"
    R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>)"
    R"(<Relationship Id="rId10" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";

QList<QPair<const char*, QByteArray>> HandMadePackage(const QByteArray& firstSheet) {
  return {
      {"[Content_Types].xml", kContentTypes},
      {"_rels/.rels", kRootRels},
      {"xl/_rels/workbook.xml.rels", kWorkbookRels},
      {"xl/workbook.xml",
       R"(<?xml version="1.0"?><x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
       R"(<x:workbookPr date1904="1"/><x:sheets><x:sheet name="甲" sheetId="1" r:id="rId3"/><x:sheet name="乙" sheetId="2" r:id="rId7"/></x:sheets></x:workbook>)"},
      {"xl/strings.xml",
       R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">)"
       R"(<si><t>plain_x000D_</t></si><si><r><rPr><b/></rPr><t>富</t></r><r><t xml:space="preserve"> 文本</t></r><rPh><t>ふ</t></rPh></si></sst>)"},
      {"xl/styles.xml",
       R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
       R"(<numFmts count="1"><numFmt numFmtId="170" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/></numFmts>)"
       R"(<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="170"/><xf numFmtId="14"/></cellXfs></styleSheet>)"},
      {"xl/worksheets/first.xml", firstSheet},
      {"xl/worksheets/second.xml",
       R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)"},
  };
}

TEST_F(ReaderTest, HandMadeXlsxWithSharedRichAndInlineTexts) {
  const QString path = PathOf(QStringLiteral("hand.xlsm"));
  WriteZip(path, HandMadePackage(
                     R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
                     R"(<row r="2"><c r="B2" t="s"><v>0</v></c><c r="C2" t="s"><v>1</v></c><c r="D2" t="inlineStr"><is><t>内联</t></is></c></row>)"
                     R"(<row r="4"><c r="B4" s="1"><v>0</v></c><c r="C4" s="2"><v>43894</v></c><c t="str"><v>formula text</v></c>)"
                     R"(<c r="F4" t="e"><v>#DIV/0!</v></c><c r="G4" s="1"/></row></sheetData>)"
                     R"(<mergeCells count="1"><mergeCell ref="B6:D7"/></mergeCells></worksheet>)"));
  const BookData book = ReadWorkbook(path);
  ASSERT_EQ(book.SheetNames(), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
  const SheetData& sheet = book.SheetAt(0);
  EXPECT_EQ(sheet.Text(1, 1), QStringLiteral("plain_x000D_"));  // callers remove the escapes they know
  EXPECT_EQ(sheet.Text(1, 2), QStringLiteral("富 文本"));
  EXPECT_EQ(sheet.Text(1, 3), QStringLiteral("内联"));
  EXPECT_EQ(sheet.Text(3, 1), QStringLiteral("1904-01-01"));  // the 1904 date system
  EXPECT_EQ(sheet.Text(3, 2), QStringLiteral("2024-03-05"));
  EXPECT_EQ(sheet.Text(3, 3), QStringLiteral("formula text"));  // the cell after C4
  EXPECT_EQ(sheet.Kind(3, 4), ReadKind::Empty);
  EXPECT_EQ(sheet.Text(3, 5), QStringLiteral("#DIV/0!"));
  EXPECT_EQ(sheet.Kind(3, 6), ReadKind::Empty);  // a styled cell without a value
  EXPECT_EQ(sheet.FirstRow(), 1);
  EXPECT_EQ(sheet.FirstCol(), 1);
  EXPECT_EQ(sheet.LastRow(), 3);
  EXPECT_EQ(sheet.LastCol(), 5);
  EXPECT_EQ(sheet.MergedAreas(), (QList<CellRange>{{5, 1, 6, 3}}));
  EXPECT_TRUE(book.SheetAt(1).IsEmpty());
}

void ExpectRefused(const QString& path, const QString& expectedPart, const ReadLimits& limits = ReadLimits()) {
  try {
    ReadWorkbook(path, limits);
    ADD_FAILURE() << "read " << path.toStdString();
  } catch (const XlsError& error) {
    EXPECT_EQ(error.FileName(), path);
    EXPECT_TRUE(QString::fromUtf8(error.what()).contains(path));
    EXPECT_TRUE(error.Message().contains(expectedPart)) << error.Message().toStdString();
  }
}

TEST_F(ReaderTest, DamagedFilesGiveClearErrors) {
  const QString valid = PathOf(QStringLiteral("valid.xls"));
  {
    Workbook book(valid);
    for (int r = 0; r < 200; ++r) book.SheetAt(0).SetText(r, 0, QStringLiteral("行%1").arg(r));
    book.Save();
  }
  QFile file(valid);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();

  const QString truncated = PathOf(QStringLiteral("truncated.xls"));
  WriteFile(truncated, bytes.left(bytes.size() / 2));
  ExpectRefused(truncated, QString());

  const QString random = PathOf(QStringLiteral("random.xls"));
  QByteArray noise(5000, '\0');
  for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
  WriteFile(random, noise);
  ExpectRefused(random, QStringLiteral("not an Excel 97-2003 workbook"));

  const QString header = PathOf(QStringLiteral("header.xls"));
  WriteFile(header, bytes.left(512) + noise);
  ExpectRefused(header, QString());

  const QString empty = PathOf(QStringLiteral("empty.xlsx"));
  WriteFile(empty, QByteArray());
  ExpectRefused(empty, QStringLiteral("zip"));

  const QString noiseZip = PathOf(QStringLiteral("noise.xlsx"));
  WriteFile(noiseZip, noise);
  ExpectRefused(noiseZip, QStringLiteral("zip"));

  const QString noWorkbook = PathOf(QStringLiteral("noworkbook.xlsx"));
  WriteZip(noWorkbook, {{"docProps/app.xml", "<x/>"}});
  ExpectRefused(noWorkbook, QStringLiteral("no workbook"));

  const QString badXml = PathOf(QStringLiteral("badxml.xlsx"));
  WriteZip(badXml, HandMadePackage("<worksheet><sheetData><row>"));
  ExpectRefused(badXml, QStringLiteral("not well-formed"));

  const QString badRef = PathOf(QStringLiteral("badref.xlsx"));
  WriteZip(badRef, HandMadePackage(R"(<worksheet><sheetData><row><c r="XFE1"><v>1</v></c></row></sheetData></worksheet>)"));
  ExpectRefused(badRef, QStringLiteral("outside the sheet"));

  const QString badIndex = PathOf(QStringLiteral("badindex.xlsx"));
  WriteZip(badIndex, HandMadePackage(R"(<worksheet><sheetData><row><c r="A1" t="s"><v>99</v></c></row></sheetData></worksheet>)"));
  ExpectRefused(badIndex, QStringLiteral("shared text"));

  ExpectRefused(PathOf(QStringLiteral("missing.xls")), QStringLiteral("does not exist"));
}

// Every number an .xlsx gives for a place (rows, cell references, shared texts, styles, merged
// areas) is taken only when it is plain digits within the sheet; nothing overflows.
TEST_F(ReaderTest, XlsxPlacesOutsideTheSheetOrNotNumbersAreRefused) {
  auto sheetOf = [](const QByteArray& rows, const QByteArray& merged = {}) {
    return R"(<worksheet><sheetData>)" + rows + "</sheetData>" +
           (merged.isEmpty() ? QByteArray() : "<mergeCells>" + merged + "</mergeCells>") + "</worksheet>";
  };
  const struct {
    const char* rows;
    const char* refusal;
  } refused[] = {
      {R"(<row r="-2147483648"><c><v>1</v></c></row>)", "row"},
      {R"(<row r="-1"><c><v>1</v></c></row>)", "row"},
      {R"(<row r="0"><c><v>1</v></c></row>)", "row"},
      {R"(<row r="2147483648"><c><v>1</v></c></row>)", "row"},
      {R"(<row r="4294967297"><c><v>1</v></c></row>)", "row"},
      {R"(<row r="1048577"><c><v>1</v></c></row>)", "row"},
      {R"(<row r="0x10"><c><v>1</v></c></row>)", "row"},
      {R"(<row r="2x"><c><v>1</v></c></row>)", "row"},
      {R"(<row r="1048576"/><row><c><v>1</v></c></row>)", "row 1048577"},
      {R"(<row><c r="XFD1048577"><v>1</v></c></row>)", "outside the sheet"},
      {R"(<row><c r="XFE1"><v>1</v></c></row>)", "outside the sheet"},
      {R"(<row><c r="A99999999"><v>1</v></c></row>)", "invalid cell reference"},
      {R"(<row><c r="XFD1"><v>1</v></c><c><v>2</v></c></row>)", "outside the sheet"},
      {R"(<row><c r="A1" t="s"><v>-1</v></c></row>)", "shared text"},
      {R"(<row><c r="A1" t="s"><v>1x</v></c></row>)", "shared text"},
      {R"(<row><c r="A1" t="s"><v>4294967296</v></c></row>)", "shared text"},
      {R"(<row><c r="A1" t="s"><v>18446744073709551617</v></c></row>)", "shared text"},
      {R"(<row><c r="A1"><v>1e999</v></c></row>)", "invalid number"},
  };
  for (const auto& c : refused) {
    const QString path = PathOf(QStringLiteral("refused.xlsx"));
    QFile::remove(path);
    WriteZip(path, HandMadePackage(sheetOf(c.rows)));
    ExpectRefused(path, QString::fromLatin1(c.refusal));
  }

  const QString path = PathOf(QStringLiteral("edges.xlsx"));
  WriteZip(path, HandMadePackage(sheetOf(
                     R"(<row r="1"><c r="A1" s="-1"><v>5</v></c><c s="4294967296"><v>6</v></c><c s="2"><v>1e300</v></c>)"
                     R"(<c s="3"><v>7</v></c><c s="2"><v> 43894 </v></c></row>)"
                     R"(<row r="1048576"><c r="XFD1048576" t="s"><v>1</v></c></row>)",
                     R"(<mergeCell ref="A1:XFD1048577"/><mergeCell ref="A1:XFE1"/><mergeCell ref="C3:A2"/><mergeCell ref="B5:B5:B6"/>)")));
  const BookData book = ReadWorkbook(path);
  const SheetData& sheet = book.SheetAt(0);
  EXPECT_EQ(sheet.Text(0, 0), QStringLiteral("5"));  // a style the file does not have shows as General
  EXPECT_EQ(sheet.Text(0, 1), QStringLiteral("6"));
  EXPECT_EQ(sheet.Kind(0, 2), ReadKind::Number);     // date-formatted, but no date
  EXPECT_EQ(sheet.ShownText(0, 2), QStringLiteral("#######"));
  EXPECT_EQ(sheet.ShownText(0, 3), QStringLiteral("7"));
  EXPECT_EQ(sheet.Text(0, 4), QStringLiteral("2024-03-05"));  // the package counts days from 1904
  EXPECT_EQ(sheet.Text(1048575, 16383), QStringLiteral("富 文本"));
  EXPECT_EQ(sheet.LastRow(), 1048575);
  EXPECT_EQ(sheet.LastCol(), 16383);
  // areas reaching outside the sheet are dropped; corners in any order make the same area
  EXPECT_EQ(sheet.MergedAreas(), (QList<CellRange>{{1, 0, 2, 2}}));
}

TEST_F(ReaderTest, WorkbookBombsAreRefused) {
  // an .xls whose dimensions cover the whole sheet holds two cells: the limits count cells
  const QString corners = PathOf(QStringLiteral("corners.xls"));
  {
    Workbook book(corners);
    book.SheetAt(0).SetNumber(0, 0, 1);
    book.SheetAt(0).SetNumber(kMaxRows - 1, kMaxColumns - 1, 2);
    book.AddSheet(QStringLiteral("B")).SetNumber(0, 0, 3);
    book.Save();
  }
  const BookData cornersBook = ReadWorkbook(corners);
  EXPECT_EQ(cornersBook.SheetAt(0).CellCount(), 2);
  EXPECT_EQ(cornersBook.SheetAt(0).Text(kMaxRows - 1, kMaxColumns - 1), QStringLiteral("2"));
  ReadLimits limits;
  limits.maxSheetCells = 1;
  ExpectRefused(corners, QStringLiteral("too many cells"), limits);
  limits = ReadLimits();
  limits.maxCells = 2;  // two in the first sheet, one in the second
  ExpectRefused(corners, QStringLiteral("too many cells"), limits);

  // a part that inflates beyond the limit
  const QString big = PathOf(QStringLiteral("big.xlsx"));
  QByteArray sheet = R"(<worksheet><sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData>)";
  sheet += QByteArray(3 << 20, ' ') + "</worksheet>";
  WriteZip(big, HandMadePackage(sheet));
  limits = ReadLimits();
  limits.maxEntryBytes = 1 << 20;
  ExpectRefused(big, QStringLiteral("larger than"), limits);
  EXPECT_NO_THROW(ReadWorkbook(big));

  // too many shared texts, and too many cells
  QByteArray strings = R"(<sst>)";
  for (int i = 0; i < 50; ++i) strings += "<si><t>x</t></si>";
  strings += "</sst>";
  auto parts = HandMadePackage(R"(<worksheet><sheetData><row><c><v>1</v></c><c><v>2</v></c><c><v>3</v></c></row></sheetData></worksheet>)");
  for (auto& part : parts)
    if (QByteArray(part.first) == "xl/strings.xml") part.second = strings;
  const QString many = PathOf(QStringLiteral("many.xlsx"));
  WriteZip(many, parts);
  limits = ReadLimits();
  limits.maxSharedStrings = 10;
  ExpectRefused(many, QStringLiteral("shared texts"), limits);
  limits = ReadLimits();
  limits.maxCells = 2;
  ExpectRefused(many, QStringLiteral("cells"), limits);
  EXPECT_EQ(ReadWorkbook(many).SheetAt(0).LastCol(), 2);
}

}  // namespace
}  // namespace xls
