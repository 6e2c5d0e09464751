// The workbook half: cells, formats, sheets, merged areas and print options written through the
// exports, checked in the workbook model and in the file read back by the workbook reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <limits>
#include <list>

#include "platform/rtl/Gbk.h"
#include "platform/xls/Reader.h"
#include "sheetpress/Palette.h"
#include "sheetpress/Sheetpress.h"
#include "sheetpress/XlsBook.h"
#include "tests/support/DailyLogCapture.h"

namespace sheetpress::test {
namespace {

using testsupport::DailyLogCapture;

// Test literals are UTF-8, while the exports take GBK bytes, so names and texts pass through here
// first. The result is a temporary: calling constData() on it inside a call's argument list is
// fine, because it lives to the end of that statement, but the pointer must not be stored.
QByteArray Gbk(const char* utf8) { return rtl::ToGbk(QString::fromUtf8(utf8)); }

// The memset clears each field not set here, so style flags are off and the face name is
// zero-filled. Copying at most 31 UTF-16 units leaves the last unit of the 32-unit name as its
// terminator.
LOGFONTW MakeFont(const char* face, int height, int weight = 400) {
  LOGFONTW font;
  std::memset(&font, 0, sizeof font);
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfCharSet = 134;
  const QString name = QString::fromUtf8(face);
  for (qsizetype i = 0; i < name.size() && i < 31; ++i) font.lfFaceName[i] = name[i].unicode();
  return font;
}

// The payloads of all records of one type in a BIFF8 stream.
QList<QByteArray> Records(const QByteArray& stream, quint16 type) {
  // Walks the stream header by header: two little-endian bytes of type, two of payload length,
  // then the payload. The bytes E0 00 14 00 give type 0x00E0 with 20 bytes of payload, so the next
  // header starts 24 bytes further on. Payloads come back in stream order, without their headers.
  QList<QByteArray> found;
  qsizetype pos = 0;
  while (pos + 4 <= stream.size()) {
    const quint16 t = quint8(stream[pos]) | quint16(quint8(stream[pos + 1]) << 8);
    const quint16 len = quint8(stream[pos + 2]) | quint16(quint8(stream[pos + 3]) << 8);
    if (t == type) found.append(stream.mid(pos + 4, len));
    // A record with no payload still moves the position by 4, so the loop always ends.
    pos += 4 + len;
  }
  return found;
}

// A BIFF8 unicode string with a 16-bit length at the start of a record.
QString BiffString(const QByteArray& data) {
  // Three bytes come before the characters: the 16-bit count and a flags byte whose lowest bit
  // selects 16-bit characters. 02 00 01 8B 5B 53 4F reads as the two characters "宋体"; with flag 0
  // each character would be one byte. The data must hold as many characters as the count says.
  if (data.size() < 3) return {};
  const int count = quint8(data[0]) | (quint8(data[1]) << 8);
  const bool wide = data[2] & 1;
  QString text;
  for (int i = 0; i < count; ++i) {
    if (wide)
      text += QChar(char16_t(quint8(data[3 + 2 * i]) | (quint8(data[4 + 2 * i]) << 8)));
    else
      text += QChar(char16_t(quint8(data[3 + i])));
  }
  return text;
}

// Gives each test its own folder, a workbook at path_ and one sheet named "支付表". Tests change the
// workbook through the exports and look at it either in memory, with Model() and FormatOf(), or in
// the file, with Reread(). The in-memory view has to be used first: Reread() closes the workbook
// and leaves book_ null.
class XlsTest : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body but not TearDown, which then frees whatever book_
  // holds; FreeXls accepts null.
  void SetUp() override {
    path_ = dir_.filePath(QStringLiteral("报表.xls"));
    book_ = CreateXlsFile(rtl::ToGbk(path_).constData());
    ASSERT_NE(book_, nullptr);
    sheet_ = AddXlsSheet(book_, Gbk("支付表").constData());
    ASSERT_NE(sheet_, nullptr);
  }
  void TearDown() override { FreeXls(book_); }

  // Takes the column first, as the cell structure does, while Model().Cell, FormatOf and the
  // reader take the row first. XlsCell keeps only a raw pointer to its text, so the bytes are
  // stored in text_, a list whose elements stay in place as more are added. The zeroed rest means
  // no borders, alignment 0 and black text; BackColor needs kNoColor because 0 would be black.
  XlsCell Cell(int col, int row, const QByteArray& text) {
    text_.push_back(text);
    XlsCell cell;
    std::memset(&cell, 0, sizeof cell);
    cell.Workbook = book_;
    cell.Sheet = sheet_;
    cell.Col = col;
    cell.Row = row;
    cell.Text = text_.back().constData();
    cell.Font = MakeFont("宋体", -12);
    cell.BackColor = kNoColor;
    return cell;
  }
  // Writes the workbook and reads it back.
  xls::BookData Reread() {
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns one. Clearing book_ afterwards keeps TearDown from freeing a workbook
    // that has already been closed.
    EXPECT_EQ(CloseXlsFile(book_), SP_OK);
    book_ = nullptr;
    return xls::ReadWorkbook(path_);
  }
  xls::Sheet& Model() { return *sheet_->sheet; }
  // Follows the cell's format index into the workbook's format table. It dereferences book_, so it
  // can be called only while the workbook is open.
  const xls::CellFormat& FormatOf(int row, int col) {
    return book_->book->FormatAt(Model().Cell(row, col).format);
  }

  QTemporaryDir dir_;
  QString path_;
  XlsWorkbook* book_ = nullptr;
  XlsSheet* sheet_ = nullptr;
  std::list<QByteArray> text_;
};

// One text with its alignment and number flag, and what should be read back. The value counts only
// when isNumber is true; the other cases carry a 0 that is not compared.
struct NumberCase {
  const char* text;
  int horzAlign;
  bool keepNumber;
  bool isNumber;
  double value;
};

TEST_F(XlsTest, RightAlignedNumericTextsBecomeNumbersUnlessCodes) {
  // A text turns into a number only with alignment 2, KeepNumber set and a plain numeric form. A
  // leading zero followed by another digit marks a code: "0123" and "00.5" stay text, while "0"
  // and "0.5" become numbers. Outer blanks do not matter to this test, so " -3.25 " is a number
  // and " 012" is still a code.
  const NumberCase cases[] = {
      {"12.50", 2, true, true, 12.5},  {"0.5", 2, true, true, 0.5},
      {"7", 2, true, true, 7},         {"0", 2, true, true, 0},
      {" -3.25 ", 2, true, true, -3.25}, {"1E3", 2, true, true, 1000},
      {"0123", 2, true, false, 0},     {"00.5", 2, true, false, 0},
      {" 012", 2, true, false, 0},     {"12a", 2, true, false, 0},
      {"1,000", 2, true, false, 0},    {"", 2, true, false, 0},
      {"12.50", 0, true, false, 0},    {"12.50", 1, true, false, 0},
      {"12.50", 2, false, false, 0},
  };
  int row = 0;
  for (const NumberCase& c : cases) {
    XlsCell cell = Cell(0, row++, QByteArray(c.text));
    cell.HorzAlign = c.horzAlign;
    cell.KeepNumber = c.keepNumber;
    ASSERT_EQ(SetCell(cell), SP_OK) << c.text;
  }
  const xls::BookData book = Reread();
  const xls::SheetData& sheet = book.SheetAt(0);
  row = 0;
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" align " << c.horzAlign);
    if (c.isNumber) {
      EXPECT_EQ(sheet.Kind(row, 0), xls::ReadKind::Number);
      EXPECT_DOUBLE_EQ(sheet.Number(row, 0), c.value);
    } else {
      EXPECT_NE(sheet.Kind(row, 0), xls::ReadKind::Number);
      // Whatever stays text must come back unchanged, so " 012" keeps its blank and "0123" its
      // zero.
      EXPECT_EQ(sheet.Text(row, 0), QString::fromUtf8(c.text));
    }
    ++row;
  }
}

TEST_F(XlsTest, EmptyValueMarkerGivesEmptyCellWithRisingDiagonal) {
  // Both cells have the same font, alignment and side borders, so the different format indices
  // checked below can come only from the "@/" marker.
  XlsCell marker = Cell(1, 1, "@/");
  marker.LeftLine = marker.RightLine = 1;
  ASSERT_EQ(SetCell(marker), SP_OK);
  XlsCell plain = Cell(2, 1, "x");
  plain.LeftLine = plain.RightLine = 1;
  ASSERT_EQ(SetCell(plain), SP_OK);

  EXPECT_TRUE(FormatOf(1, 1).diagonalUp);
  EXPECT_FALSE(FormatOf(1, 2).diagonalUp);
  EXPECT_NE(Model().Cell(1, 1).format, Model().Cell(1, 2).format);
  // The rising diagonal reaches the file: bit 31 of the XF border word.
  int diagonalFormats = 0;
  // The loop visits each XF record of the workbook, built-in formats included, so the count of 1
  // also shows that the diagonal did not leak into another format. The bytes are copied out with
  // memcpy because the word at offset 10 need not be aligned in the buffer.
  for (const QByteArray& xf : Records(book_->book->WorkbookStream(), 0x00E0)) {
    quint32 border = 0;
    std::memcpy(&border, xf.constData() + 10, 4);
    if (border & 0x80000000u) ++diagonalFormats;
  }
  EXPECT_EQ(diagonalFormats, 1);

  const xls::BookData book = Reread();
  EXPECT_EQ(book.SheetAt(0).Text(1, 1), QString());
  EXPECT_EQ(book.SheetAt(0).Text(1, 2), QStringLiteral("x"));
}

TEST_F(XlsTest, CellsDifferingOnlyInColoursGetFormatsOfTheirOwn) {
  XlsCell first = Cell(0, 0, Gbk("甲"));
  // Colours are written as 0xBBGGRR, with red in the lowest byte: 0x00FFFF is full green plus full
  // red, and 0x0000FF is red alone.
  first.BackColor = 0x00FFFF;  // yellow
  first.TextColor = 0x0000FF;  // red
  XlsCell second = Cell(1, 0, Gbk("乙"));
  second.BackColor = 0xC6C7C6;  // grey
  second.TextColor = 0x000000;
  // Differs from the second cell only in its text and in a border value whose low byte is 0.
  // Neither belongs to the look of a cell, so both must share one format.
  XlsCell bordered = Cell(2, 0, Gbk("丙"));
  bordered.BackColor = 0xC6C7C6;
  bordered.BottomLine = 0x100;  // only the low byte counts: no border
  XlsCell bold = Cell(3, 0, Gbk("丁"));
  bold.Font.lfWeight = 700;
  XlsCell redAgain = first;  // the same look as the first: its format
  redAgain.Col = 4;
  for (const XlsCell& c : {first, second, bordered, bold, redAgain}) ASSERT_EQ(SetCell(c), SP_OK);

  EXPECT_NE(Model().Cell(0, 0).format, Model().Cell(0, 1).format);
  EXPECT_EQ(Model().Cell(0, 1).format, Model().Cell(0, 2).format);
  EXPECT_NE(Model().Cell(0, 0).format, Model().Cell(0, 3).format);
  EXPECT_EQ(Model().Cell(0, 0).format, Model().Cell(0, 4).format);
  EXPECT_EQ(FormatOf(0, 0).fillColor, 13);  // yellow
  EXPECT_EQ(FormatOf(0, 0).font.color, 10); // red text
  EXPECT_EQ(FormatOf(0, 1).fillColor, 22);  // grey
  EXPECT_EQ(FormatOf(0, 1).font.color, 0);  // black text
  EXPECT_TRUE(FormatOf(0, 0).wrap);
  EXPECT_EQ(FormatOf(0, 0).font.name, QStringLiteral("宋体"));
  // 12 pixels at 96 per inch are 12 * 72 / 96 = 9 points.
  EXPECT_EQ(FormatOf(0, 0).font.size, 9);
  EXPECT_EQ(FormatOf(0, 0).font.charset, 134);
  EXPECT_TRUE(FormatOf(0, 3).font.bold);
}

// A report column: a silver header, then red, black and yellow-filled amounts, all in the same
// font, alignment and borders. The workbook read back shows each in its own colours.
TEST_F(XlsTest, AmountsInOneColumnReadBackWithTheirOwnColours) {
  // The inputs have red in the lowest byte, the expected QRgb values have it above green and blue.
  // 0 can stand for "no fill" because qRgb sets the alpha byte to 255, so even black is not 0.
  const struct {
    const char* text;
    Color textColor;
    Color backColor;
    QRgb shownText;
    QRgb shownFill;  // 0: no fill
  } rows[] = {
      {"金额", 0x000000, 0xC0C0C0, qRgb(0, 0, 0), qRgb(0xC0, 0xC0, 0xC0)},
      {"-120.50", 0x0000FF, kNoColor, qRgb(255, 0, 0), 0},
      {"380.00", 0x000000, kNoColor, qRgb(0, 0, 0), 0},
      {"99.90", 0x000000, 0x00FFFF, qRgb(0, 0, 0), qRgb(255, 255, 0)},
      {"-7.25", 0x0000FF, kNoColor, qRgb(255, 0, 0), 0},
  };
  int row = 0;
  for (const auto& r : rows) {
    XlsCell cell = Cell(2, row++, Gbk(r.text));
    cell.HorzAlign = 2;
    cell.KeepNumber = 1;
    cell.LeftLine = cell.TopLine = cell.RightLine = cell.BottomLine = 1;
    cell.TextColor = r.textColor;
    cell.BackColor = r.backColor;
    ASSERT_EQ(SetCell(cell), SP_OK) << r.text;
  }
  ASSERT_EQ(CloseXlsFile(book_), SP_OK);
  book_ = nullptr;

  // The file is opened as a full workbook here, rather than through Reread(), because the check
  // needs the formats and the colour table. Comparing resolved colours instead of indices shows
  // what a reader of the file would see.
  const xls::Workbook read(path_, xls::Workbook::OpenMode::ReadExisting);
  const xls::Sheet& sheet = read.SheetAt(0);
  row = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    const xls::CellFormat& format = read.FormatAt(sheet.Cell(row++, 2).format);
    EXPECT_EQ(read.Colors().Color(format.font.color), r.shownText);
    if (r.shownFill)
      EXPECT_EQ(read.Colors().Color(format.fillColor), r.shownFill);
    else
      EXPECT_EQ(format.fillColor, xls::kAutoColor);
  }
  EXPECT_EQ(sheet.Cell(1, 2).kind, xls::CellKind::Number);
}

// Font heights in pixels become whole points; a half goes to the even size (96 ppi without a screen).
TEST_F(XlsTest, FontPointsRoundHalvesToEven) {
  // Points are pixels * 72 / 96. 14 pixels give 10.5 and become 10, 18 give 13.5 and become 14, 22
  // give 16.5 and become 16; 15 give 11.25, which is no half and rounds down to 11. Plain rounding
  // up of halves would fail on 14 and 22.
  const struct { int lfHeight; int points; } cases[] = {{-12, 9}, {-14, 10}, {-18, 14}, {-22, 16}, {-15, 11}};
  int col = 0;
  for (const auto& c : cases) {
    XlsCell cell = Cell(col, 0, Gbk("字"));
    cell.Font.lfHeight = c.lfHeight;
    ASSERT_EQ(SetCell(cell), SP_OK);
    EXPECT_EQ(FormatOf(0, col).font.size, c.points) << c.lfHeight;
    ++col;
  }
}

// Two cells share a format when their keys are equal, so the key has to spell out each property
// that changes the look. In the first key, 012 is the height without its sign, padded to three
// digits, 1 1 0 255 are the style values, 2 1 the alignments and 1 0 1 0 0 the flags, with the
// first flag argument written last. C and F introduce the text and fill colours.
TEST(FormatKeyTest, NamesFontAlignmentBordersMarkerAndColours) {
  LOGFONTW font = MakeFont("宋体", -12, 700);
  font.lfItalic = 1;
  font.lfStrikeOut = 255;
  EXPECT_EQ(FormatKey(font, 2, 1, false, true, false, true, false, 10, -1),
            QStringLiteral("宋体0121102552110100C10F-1"));
  EXPECT_EQ(FormatKey(MakeFont("Tahoma", 1234), 0, 0, true, false, false, false, false, 0, 13),
            QStringLiteral("Tahoma123400000000001C0F13"));
  // The letters keep neighbouring numbers apart. Colours 1 and 23 give C1F23, and 12 and 3 give
  // C12F3; without the letters both would end in 123 and two different looks would share one
  // format.
  EXPECT_NE(FormatKey(font, 0, 0, false, false, false, false, false, 1, 23),
            FormatKey(font, 0, 0, false, false, false, false, false, 12, 3));
}

TEST(PaletteTest, ColorToPaletteIndex) {
  // The lookup is exact. The palette's red is 0x0004FF, so pure red 0x0000FF is not found and
  // gives 64, the same result as for 0x123456 and for 0xFFFFFF.
  const struct {
    Color color;
    int index;
  } cases[] = {{kNoColor, 9}, {0x000000, 0},  {0xFFFFFE, 9},  {0x0004FF, 10},
               {0x840400, 18}, {0x313431, 63}, {0xFFFFFF, 64}, {0x0000FF, 64},
               {0x123456, 64}};
  for (const auto& c : cases)
    EXPECT_EQ(ColorToPaletteIndex(c.color), c.index) << std::hex << c.color;
  EXPECT_EQ(DefaultPalette().size(), 65u);
}

TEST(PaletteTest, ColoursMissingFromThePaletteTakeTheNearestWorkbookColour) {
  // Here a miss in the exact lookup falls back to the nearest colour: pure red differs from the
  // palette's 0x0004FF only by 4 in green and takes its index, 10. White is treated by use: as
  // text it needs a real index, 9, but as a background it gives -1, the same as kNoColor.
  EXPECT_EQ(FontColorIndex(0x0000FF), 10);  // pure red
  EXPECT_EQ(FontColorIndex(0x0004FF), 10);
  EXPECT_EQ(FontColorIndex(0x000000), 0);
  EXPECT_EQ(FontColorIndex(0xFFFFFF), 9);   // white text stays white
  EXPECT_EQ(FillColorIndex(0xC0C0C0), 22);  // silver
  EXPECT_EQ(FillColorIndex(0xFFFFFF), -1);
  EXPECT_EQ(FillColorIndex(kNoColor), -1);
}

TEST_F(XlsTest, AddXlsSheetTakesThePlaceholderThenAppendsThenReuses) {
  // SetUp took the placeholder for "支付表".
  ASSERT_EQ(book_->book->SheetCount(), 1);
  EXPECT_EQ(book_->book->SheetAt(0).Name(), QStringLiteral("支付表"));
  ASSERT_EQ(SetCell(Cell(0, 0, "old")), SP_OK);
  // The arguments are first column, last column, first row, last row, so this merges the two cells
  // A1 and B1. Together with the cell above it gives the reused sheet something to lose.
  MergedCell(sheet_, 0, 1, 0, 0);

  XlsSheet* second = AddXlsSheet(book_, Gbk("汇总表").constData());
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, sheet_);
  EXPECT_EQ(book_->book->SheetCount(), 2);

  // Asking for a name that is already present returns the same handle with cells and merged areas
  // cleared, and the sheet keeps its place, as the order of names read back below shows.
  XlsSheet* again = AddXlsSheet(book_, Gbk("支付表").constData());
  EXPECT_EQ(again, sheet_);
  EXPECT_EQ(Model().Cell(0, 0).kind, xls::CellKind::None);
  EXPECT_TRUE(Model().MergedAreas().isEmpty());
  EXPECT_EQ(AddXlsSheet(nullptr, "x"), nullptr);

  const xls::BookData book = Reread();
  EXPECT_EQ(book.SheetNames(), (QStringList{QStringLiteral("支付表"), QStringLiteral("汇总表")}));
}

TEST(XlsWorkbookTest, UnusedFirstSheetKeepsThePlaceholderName) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.xls"));
  XlsWorkbook* book = CreateXlsFile(rtl::ToGbk(path).constData());
  ASSERT_NE(book, nullptr);
  // A new workbook has one sheet from the start, so closing it without adding any still writes a
  // readable file with this name.
  EXPECT_EQ(book->book->SheetAt(0).Name(), QStringLiteral("Sheet Sheet1"));
  ASSERT_EQ(CloseXlsFile(book), SP_OK);
  EXPECT_EQ(xls::ReadWorkbook(path).SheetNames(), QStringList{QStringLiteral("Sheet Sheet1")});
}

TEST(XlsWorkbookTest, AnExistingFileIsReadAndItsSheetsReused) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.xls"));
  {
    XlsWorkbook* book = CreateXlsFile(rtl::ToGbk(path).constData());
    XlsSheet* one = AddXlsSheet(book, "One");
    AddXlsSheet(book, "Two");
    XlsCell cell{};
    cell.Workbook = book;
    cell.Sheet = one;
    cell.Text = "kept?";
    cell.Font = MakeFont("宋体", -12);
    ASSERT_EQ(SetCell(cell), SP_OK);
    ASSERT_EQ(CloseXlsFile(book), SP_OK);
  }
  XlsWorkbook* book = CreateXlsFile(rtl::ToGbk(path).constData());
  ASSERT_NE(book, nullptr);
  // The two sheets come from the file, not from AddXlsSheet. Taking them in reverse order then
  // shows that they are found by name and not by position.
  ASSERT_EQ(book->book->SheetCount(), 2);
  XlsSheet* two = AddXlsSheet(book, "Two");
  EXPECT_EQ(two->sheet, &book->book->SheetAt(1));
  XlsSheet* one = AddXlsSheet(book, "One");
  EXPECT_EQ(one->sheet->Cell(0, 0).kind, xls::CellKind::None);  // taken and cleared
  // Releases the workbook without writing it, so the cleared sheet does not reach the file.
  FreeXls(book);
}

TEST(XlsWorkbookTest, ReExportReusesSheetsWhoseNamesWereWrittenInTheirLegalForm) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.xls"));
  // Names as the reports give them; the file holds "1_2月", "Sheet" and "Total".
  const char* names[] = {"1/2月", "", "Total"};
  // The second round asks for the same sheets, the last in capitals. The lookup has to compare the
  // legal form of a name and ignore case; otherwise "1/2月" would not match the stored "1_2月" and
  // the file would end with more than three sheets. The spelling first written, "Total", stays.
  const char* again[] = {"1/2月", "", "TOTAL"};
  for (const auto* round : {names, again}) {
    XlsWorkbook* book = CreateXlsFile(rtl::ToGbk(path).constData());
    ASSERT_NE(book, nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_NE(AddXlsSheet(book, Gbk(round[i]).constData()), nullptr);
    ASSERT_EQ(CloseXlsFile(book), SP_OK);
  }
  EXPECT_EQ(xls::ReadWorkbook(path).SheetNames(),
            (QStringList{QStringLiteral("1_2月"), QStringLiteral("Sheet"), QStringLiteral("Total")}));
}

TEST_F(XlsTest, MergedCellRefusesAreasWhoseCornerLiesInAnEarlierOne) {
  ASSERT_EQ(MergedCell(sheet_, 0, 2, 0, 2), SP_OK);  // columns 0-2, rows 0-2
  // Top-left corner (1, 1) inside the first area: nothing, and the caller is told.
  ASSERT_EQ(MergedCell(sheet_, 1, 4, 1, 4), SP_REFUSED);
  // Bottom-right corner (1, 1) inside: nothing.
  ASSERT_EQ(MergedCell(sheet_, 0, 1, 1, 1), SP_REFUSED);
  // The corner (2, 2) is on the first area's last row and column: not inside by the corner
  // test, but the areas would overlap, so nothing either.
  ASSERT_EQ(MergedCell(sheet_, 2, 5, 2, 5), SP_REFUSED);
  // Beside it: added.
  ASSERT_EQ(MergedCell(sheet_, 3, 4, 0, 1), SP_OK);
  EXPECT_EQ(MergedCell(sheet_, 0, 300, 0, 0), SP_OUT_OF_RANGE);
  EXPECT_EQ(MergedCell(nullptr, 0, 1, 0, 1), SP_INVALID_HANDLE);

  const xls::BookData book = Reread();
  // CellRange lists first row, first column, last row, last column, unlike the arguments of
  // MergedCell: columns 3-4 and rows 0-1 are read back as {0, 3, 1, 4}. Only the two accepted
  // areas are in the file.
  const QList<xls::CellRange> expected{{0, 0, 2, 2}, {0, 3, 1, 4}};
  EXPECT_EQ(book.SheetAt(0).MergedAreas(), expected);
}

TEST_F(XlsTest, FooterNamesFontAndSizeAndCountsPages) {
  XlsPrintOption option{};
  option.Sheet = sheet_;
  option.Font = MakeFont("宋体", -12);  // 9 points on a 96 pixels-per-inch screen
  option.FooterPos = 1;
  ASSERT_EQ(SetPrintOption(option), SP_OK);
  // In footer codes &C centres, the quoted name and the number after it set font and size, &N is
  // the page count and &P the page number.
  const QString footer = QStringLiteral("&C&\"宋体\"&9共&N页第&P页");
  EXPECT_EQ(Model().Print().footer, footer);
  // The stream can be built while the workbook is still open, so the record is checked here
  // without closing the file.
  const QList<QByteArray> records = Records(book_->book->WorkbookStream(), 0x0015);
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(BiffString(records.front()), footer);

  option.FooterPos = 0;
  // The sign of the height does not matter for the size: 16 pixels give 16 * 72 / 96 = 12 points.
  // Position 0 is left, 1 is centre, and 7 below shows that another value falls to the right.
  option.Font = MakeFont("Tahoma", 16);
  SetPrintOption(option);
  EXPECT_EQ(Model().Print().footer, QStringLiteral("&L&\"Tahoma\"&12共&N页第&P页"));
  option.FooterPos = 7;
  SetPrintOption(option);
  EXPECT_TRUE(Model().Print().footer.startsWith(QStringLiteral("&R")));
}

TEST_F(XlsTest, FooterFontOfHeightZeroAddsNoFooter) {
  // The zeroed option has font height 0 and an empty face. Height 0 means no footer and counts as
  // success, which is what lets the other print tests leave Font unset.
  XlsPrintOption option{};
  option.Sheet = sheet_;
  ASSERT_EQ(SetPrintOption(option), SP_OK);
  EXPECT_TRUE(Model().Print().footer.isEmpty());
}

// Head rows are counted from the top of the sheet: the page head comes first and the column head
// directly below it. The expected first and last rows are zero-based and inclusive.
struct RepeatCase {
  int pageHead, colHead;
  bool repeatPageHead, repeatColHead;
  int first, last;  // -1: none
};

TEST_F(XlsTest, RepeatedRows) {
  // With 2 page head rows and 1 column head row, the page head is rows 0-1 and the column head row
  // 2. Repeating only the column head gives 2-2, both give 0-2, only the page head 0-1. A part
  // with no rows adds nothing, so {2, 0} with just the column head repeated gives none. The cases
  // share one sheet, so -1 also shows that an earlier range is removed.
  const RepeatCase cases[] = {
      {2, 1, false, true, 2, 2}, {2, 1, true, true, 0, 2},   {2, 1, true, false, 0, 1},
      {0, 1, false, true, 0, 0}, {0, 0, true, true, -1, -1}, {2, 0, false, true, -1, -1},
      {0, 3, true, false, -1, -1}, {2, 1, false, false, -1, -1},
  };
  for (const RepeatCase& c : cases) {
    XlsPrintOption option{};
    option.Sheet = sheet_;
    option.PageHeadRows = c.pageHead;
    option.ColHeadRows = c.colHead;
    option.RepeatPageHead = c.repeatPageHead;
    option.RepeatColHead = c.repeatColHead;
    ASSERT_EQ(SetPrintOption(option), SP_OK);
    EXPECT_EQ(Model().Print().titleFirstRow, c.first)
        << c.pageHead << " " << c.colHead << " " << c.repeatPageHead << c.repeatColHead;
    EXPECT_EQ(Model().Print().titleLastRow, c.last);
  }
}

// Row counts whose sum does not fit an int, or a sheet, are refused and nothing is applied.
TEST_F(XlsTest, HeadRowsBeyondTheSheetAreRefused) {
  XlsPrintOption option{};
  option.Sheet = sheet_;
  option.Paper = 9;
  option.PageHeadRows = 2;
  option.ColHeadRows = 1;
  option.RepeatPageHead = option.RepeatColHead = 1;
  // Sets a valid state first: paper 9 and title rows 0-2. Each refused call below also asks for
  // paper 1, so an option applied before the row check would show up.
  ASSERT_EQ(SetPrintOption(option), SP_OK);
  const int32_t kMax = std::numeric_limits<int32_t>::max();
  // The pairs with kMax would overflow an int when added, so the counts must be checked without
  // relying on that sum. 65536 + 1 and 0 + 65537 fit an int but exceed the 65536 rows of a sheet,
  // and a negative count is refused even if the sum is positive, as in -1 + 2.
  const int32_t refused[][2] = {{kMax, 1}, {1, kMax}, {kMax, kMax}, {-1, 2}, {2, -1}, {65536, 1}, {0, 65537}};
  for (const auto& rows : refused) {
    XlsPrintOption bad = option;
    bad.Paper = 1;
    bad.PageHeadRows = rows[0];
    bad.ColHeadRows = rows[1];
    EXPECT_EQ(SetPrintOption(bad), SP_OUT_OF_RANGE) << rows[0] << " " << rows[1];
    EXPECT_EQ(Model().Print().paperSize, 9);
    EXPECT_EQ(Model().Print().titleFirstRow, 0);
    EXPECT_EQ(Model().Print().titleLastRow, 2);
  }
  // The largest count accepted: 65535 + 1 = 65536 rows, so the last title row is 65535.
  option.PageHeadRows = 65535;
  ASSERT_EQ(SetPrintOption(option), SP_OK);
  EXPECT_EQ(Model().Print().titleLastRow, 65535);
}

// A lone surrogate in a face name would be written into the FONT or FOOTER record and make the
// workbook unreadable elsewhere: refused as the empty face is, and the workbook stays writable.
TEST_F(XlsTest, FaceNamesThatAreNoValidTextAreRefused) {
  LOGFONTW lone = MakeFont("宋体", -12);
  // Replaces the second character with the first half of a surrogate pair; the zero after it is no
  // second half, so the name is not valid UTF-16.
  lone.lfFaceName[1] = 0xD800;
  LOGFONTW empty = MakeFont("", -12);
  for (const LOGFONTW& font : {lone, empty}) {
    XlsCell cell = Cell(0, 0, "1");
    cell.Font = font;
    EXPECT_EQ(SetCell(cell), SP_FAILED);
  }
  XlsPrintOption option{};
  option.Sheet = sheet_;
  option.Font = MakeFont("宋体", -12);
  ASSERT_EQ(SetPrintOption(option), SP_OK);
  option.Font = lone;
  // The call carries a new paper size along with the broken font. Since the paper stays 0 and the
  // earlier footer remains, the font has to be checked before any option is stored.
  option.Paper = 9;
  EXPECT_EQ(SetPrintOption(option), SP_FAILED);
  EXPECT_EQ(Model().Print().footer, QStringLiteral("&L&\"宋体\"&9共&N页第&P页"));
  EXPECT_EQ(Model().Print().paperSize, 0);

  ASSERT_EQ(SetCell(Cell(0, 0, "ok")), SP_OK);
  for (const QByteArray& record : Records(book_->book->WorkbookStream(), 0x0031)) {
    // The name: its length at 14, a flags byte, then 8- or 16-bit characters.
    ASSERT_GE(record.size(), 16);
    // The FONT record stores the name's length in one byte, while BiffString expects two. Putting
    // a zero byte after the length gives it the 16-bit count; the flags and characters follow
    // unchanged from offset 15.
    const QString name = BiffString(QByteArray(1, record[14]) + QByteArray(1, '\0') + record.mid(15));
    EXPECT_TRUE(name.isValidUtf16()) << name.toStdString();
  }
  EXPECT_EQ(Reread().SheetAt(0).Text(0, 0), QStringLiteral("ok"));
}

// An existing workbook whose FONT record holds a lone surrogate is still read and written, its
// cells keeping their formats: the reader leaves the broken name out, as it leaves out an empty one.
TEST_F(XlsTest, AnExistingWorkbookWithABrokenFaceNameIsReadWithoutIt) {
  // The left border gives the cell a recognisable format, so the test can tell whether formats
  // survive the damaged font name.
  XlsCell framed = Cell(0, 0, "x");
  framed.LeftLine = 1;
  ASSERT_EQ(SetCell(framed), SP_OK);
  ASSERT_EQ(CloseXlsFile(book_), SP_OK);
  book_ = nullptr;
  QFile file(path_);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray bytes = file.readAll();
  file.close();
  const QByteArray song = QByteArray("\x8b\x5b\x53\x4f", 4);  // "宋体" in UTF-16LE
  ASSERT_TRUE(bytes.contains(song));
  // The replacement has the same length, so record lengths and offsets in the file still hold. The
  // explicit 4 is needed because the first byte is zero and would end a C string. In little-endian
  // order 00 D8 is 0xD800, and the character after it is no second half.
  bytes.replace(song, QByteArray("\x00\xd8\x53\x4f", 4));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
  file.close();

  book_ = CreateXlsFile(rtl::ToGbk(path_).constData());
  ASSERT_NE(book_, nullptr);
  const xls::Sheet& read = book_->book->SheetAt(0);
  EXPECT_TRUE(book_->book->FormatAt(read.Cell(0, 0).format).borderLeft);
  EXPECT_TRUE(book_->book->FormatAt(read.Cell(0, 0).format).font.name.isValidUtf16());
  // The old sheet_ belonged to the closed workbook, so the handle has to be fetched again. This
  // also clears the sheet, which is why the format checks on the cell read from the file come
  // before it.
  sheet_ = AddXlsSheet(book_, Gbk("支付表").constData());
  ASSERT_EQ(SetCell(Cell(1, 0, "y")), SP_OK);
  EXPECT_EQ(Reread().SheetAt(0).Text(0, 1), QStringLiteral("y"));
}

TEST_F(XlsTest, PaperOrientationAndMargins) {
  // Each pair is the paper asked for and the paper stored. 1, 9 and 41 pass unchanged, 3 becomes
  // 52, and 42 and -5, outside the accepted range, become 0 instead of failing.
  const int papers[][2] = {{0, 0}, {1, 1}, {3, 52}, {9, 9}, {41, 41}, {42, 0}, {-5, 0}};
  for (const auto& p : papers) {
    XlsPrintOption option{};
    option.Sheet = sheet_;
    option.Paper = p[0];
    SetPrintOption(option);
    EXPECT_EQ(Model().Print().paperSize, p[1]) << p[0];
    EXPECT_TRUE(Model().Print().portrait);
  }
  XlsPrintOption option{};
  option.Sheet = sheet_;
  option.Landscape = 1;
  // Margins are given in millimetres and stored in inches: 254 / 25.4 = 10 and 127 / 25.4 = 5. A
  // margin of 0 is kept as 0 and not replaced by a default.
  option.LeftMargin = 254;
  option.TopMargin = 127;
  option.RightMargin = 0;
  option.BottomMargin = 20;
  SetPrintOption(option);
  EXPECT_FALSE(Model().Print().portrait);
  EXPECT_DOUBLE_EQ(Model().Print().leftMargin, 10.0);
  EXPECT_DOUBLE_EQ(Model().Print().topMargin, 5.0);
  EXPECT_DOUBLE_EQ(Model().Print().rightMargin, 0.0);
  EXPECT_DOUBLE_EQ(Model().Print().bottomMargin, 20 / 25.4);
}

TEST_F(XlsTest, ColumnWidthsFollowTheMeasuredSongCharacter) {
  // "宋体" at 16 pixels is half as wide as high.
  EXPECT_EQ(CurrentDefaultChar().averageWidth, 8);
  // The width is in pixels and is stored in 1/256 of a character. With characters 8 pixels wide,
  // 80 pixels are 10 characters, or 2560, and 13 pixels are 1.625 characters, or 416. The column
  // span includes both ends.
  SetColumentWidth(book_, sheet_, 0, 2, 80);
  SetColumentWidth(book_, sheet_, 3, 3, 13);
  EXPECT_EQ(Model().ColumnWidth(0), 2560);
  EXPECT_EQ(Model().ColumnWidth(2), 2560);
  EXPECT_EQ(Model().ColumnWidth(3), 416);
  // With a null workbook nothing is set, even though the sheet is valid; -1 is the width of a
  // column that never got one.
  SetColumentWidth(nullptr, sheet_, 4, 4, 80);
  EXPECT_EQ(Model().ColumnWidth(4), -1);
  SetColumentWidth(book_, sheet_, 250, 400, 80);  // refused by the workbook, only logged
}

TEST_F(XlsTest, RowHeightsInTwipsFromScreenPixels) {
  // At 96 pixels per inch a pixel is 1440 / 96 = 15 twips, so 20 pixels are 300. AddRowHeight adds
  // to what the row has: 300 + 300 = 600, and for a row without a height of its own 255 + 150 =
  // 405.
  ASSERT_EQ(SetRowHeight(sheet_, 0, 20), SP_OK);
  EXPECT_EQ(Model().RowHeight(0), 300);
  ASSERT_EQ(AddRowHeight(sheet_, 0, 20), SP_OK);
  EXPECT_EQ(Model().RowHeight(0), 600);
  ASSERT_EQ(AddRowHeight(sheet_, 1, 10), SP_OK);  // from the default 255
  EXPECT_EQ(Model().RowHeight(1), 405);
  EXPECT_EQ(SetRowHeight(nullptr, 0, 20), SP_INVALID_HANDLE);
  EXPECT_EQ(AddRowHeight(nullptr, 0, 20), SP_INVALID_HANDLE);
  EXPECT_EQ(SetRowHeight(sheet_, 65536, 20), SP_OUT_OF_RANGE);
}

TEST_F(XlsTest, RowHeightsBeyondWhatARowHoldsAreCutNotRefused) {
  // A filler row of a nearly empty page is taller than a row can be; a line of height 0
  // less one pixel is below nothing.
  const struct {
    int row, set, add, twips;
  } cases[] = {
      {0, 900, 0, 8192}, {1, 546, 0, 8190}, {2, -1, 0, 0},
      {3, 500, 100, 8192}, {4, 10, -50, 0},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(SetRowHeight(sheet_, c.row, c.set), SP_OK) << c.row;
    if (c.add) {
      ASSERT_EQ(AddRowHeight(sheet_, c.row, c.add), SP_OK) << c.row;
    }
    EXPECT_EQ(Model().RowHeight(c.row), c.twips) << c.row;
  }
  // Such rows still reach the file.
  ASSERT_EQ(SetCell(Cell(0, 0, "filler")), SP_OK);
  EXPECT_EQ(Reread().SheetAt(0).Text(0, 0), QStringLiteral("filler"));
}

TEST_F(XlsTest, TextsKeepTheirCharacters) {
  // 300 characters are more than a one-byte length can count, so this text checks the longer
  // length form as well.
  const QByteArray longAscii(300, 'a');
  const char* texts[] = {"工程进度款（元）", "Total 合计", "plain", "€"};
  int row = 0;
  for (const char* t : texts) ASSERT_EQ(SetCell(Cell(0, row++, Gbk(t))), SP_OK);
  ASSERT_EQ(SetCell(Cell(0, row, longAscii)), SP_OK);
  const xls::BookData book = Reread();
  row = 0;
  for (const char* t : texts) EXPECT_EQ(book.SheetAt(0).Text(row++, 0), QString::fromUtf8(t));
  EXPECT_EQ(book.SheetAt(0).Text(row, 0), QString::fromLatin1(longAscii));
}

// A cell holds 32767 UTF-16 units: a longer text loses its end, never the cell.
TEST_F(XlsTest, TextsBeyondWhatACellHoldsAreCutToIt) {
  // The limit counts characters, not GBK bytes: 33000 times "汉" is 66000 bytes and is cut to 32767
  // characters. In the last case 32766 + 2 = 32768 is one too many, so only "字" is lost.
  const struct {
    QByteArray text;
    QString kept;
  } cases[] = {
      {QByteArray(32767, 'a'), QString(32767, QLatin1Char('a'))},
      {QByteArray(40000, 'a'), QString(32767, QLatin1Char('a'))},
      {Gbk("汉").repeated(33000), QString(32767, QChar(u'汉'))},
      {QByteArray(32766, 'a') + Gbk("汉字"), QString(32766, QLatin1Char('a')) + QChar(u'汉')},
  };
  int row = 0;
  for (const auto& c : cases) ASSERT_EQ(SetCell(Cell(0, row++, c.text)), SP_OK) << row;
  const xls::BookData book = Reread();
  row = 0;
  for (const auto& c : cases) {
    const QString read = book.SheetAt(0).Text(row, 0);
    EXPECT_EQ(read.size(), c.kept.size()) << row;
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of 32767 characters.
    EXPECT_TRUE(read == c.kept) << row;
    ++row;
  }
}

// GBK texts stay in the Basic Multilingual Plane; a text given in UTF-16 may not, and a
// character beyond it is never cut in half.
TEST(CellTextTest, CutsNeverBetweenTheHalvesOfASurrogatePair) {
  const QString pair = QString::fromUcs4(U"\U00020000");
  ASSERT_EQ(pair.size(), 2);
  // With 32766 letters before it, the pair would end at 32768; a cut at 32767 would split it, so
  // the whole pair goes and 32766 units stay. After 32765 letters the pair ends exactly at 32767
  // and is kept, and only the "b" is lost. After 32767 letters the cut falls before the pair.
  const struct {
    QString text;
    qsizetype kept;
  } cases[] = {
      {QString(32766, QLatin1Char('a')) + pair, 32766},
      {QString(32766, QLatin1Char('a')) + pair + QLatin1Char('b'), 32766},
      {QString(32765, QLatin1Char('a')) + pair + QLatin1Char('b'), 32767},
      {QString(32767, QLatin1Char('a')) + pair, 32767},
      {QString(100, QLatin1Char('a')) + pair, 102},
  };
  for (const auto& c : cases) {
    const QString cut = CellText(c.text);
    EXPECT_EQ(cut.size(), c.kept) << c.text.size();
    EXPECT_TRUE(c.text.startsWith(cut));
    EXPECT_FALSE(cut.back().isHighSurrogate()) << c.text.size();
  }
}

TEST_F(XlsTest, PageBreaksSpanAllColumns) {
  ASSERT_EQ(AddPageBreak(sheet_, 40), SP_OK);
  ASSERT_EQ(Model().PageBreaks().size(), 1);
  // The break holds the row and the first and last column, 0 to 255, the full width of a sheet in
  // this format.
  EXPECT_EQ(Model().PageBreaks().front(), (xls::PageBreak{40, 0, 255}));
  EXPECT_EQ(AddPageBreak(sheet_, -1), SP_OUT_OF_RANGE);
  EXPECT_EQ(AddPageBreak(nullptr, 3), SP_INVALID_HANDLE);
}

TEST_F(XlsTest, CellsOutsideTheSheetAreRefused) {
  // Columns run from 0 to 255 and rows from 0 to 65535, so 256 and 65536 are the first values
  // outside.
  EXPECT_EQ(SetCell(Cell(256, 0, "x")), SP_OUT_OF_RANGE);
  EXPECT_EQ(SetCell(Cell(0, 65536, "x")), SP_OUT_OF_RANGE);
  EXPECT_EQ(SetCell(Cell(0, -1, "x")), SP_OUT_OF_RANGE);
  XlsCell noSheet = Cell(0, 0, "x");
  noSheet.Sheet = nullptr;
  EXPECT_EQ(SetCell(noSheet), SP_INVALID_HANDLE);
  EXPECT_EQ(Model().Cell(0, 0).kind, xls::CellKind::None);
}

TEST(XlsWorkbookTest, AWorkbookThatCannotBeWrittenIsReportedAndStaysForFreeXls) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("missing/folder/a.xls"));
  XlsWorkbook* book = CreateXlsFile(rtl::ToGbk(path).constData());
  ASSERT_NE(book, nullptr);  // nothing is written before CloseXlsFile
  EXPECT_EQ(CloseXlsFile(book), SP_WRITE_FAILED);
  EXPECT_FALSE(QFile::exists(path));
  // A failed close leaves the workbook with the caller, who must still release it. After a
  // successful close the handle must not be used again, which is why the fixture sets book_ to
  // null.
  FreeXls(book);
}

TEST(XlsWorkbookTest, NullHandlesAreRefusedWithTheirCode) {
  InitXls();
  EXPECT_EQ(ClearSheet(nullptr, nullptr), SP_INVALID_HANDLE);
  EXPECT_EQ(CloseXlsFile(nullptr), SP_INVALID_HANDLE);
  // This call and the next give no status to check; the test only requires that they return.
  // TearDown relies on it, since book_ is null after Reread().
  FreeXls(nullptr);
  SetColumentWidth(nullptr, nullptr, 0, 0, 80);
  // The zeroed option has a null Sheet, which is the handle refused here.
  XlsPrintOption option{};
  EXPECT_EQ(SetPrintOption(option), SP_INVALID_HANDLE);
  EXPECT_EQ(AddBmp(nullptr), SP_INVALID_HANDLE);
  EXPECT_EQ(AddPricedure(nullptr, nullptr, nullptr, 0, 0), SP_INVALID_HANDLE);
}

// An existing file that is no workbook gives no workbook: the reason and the file go to the
// daily log, and every later call on the null workbook says so instead of writing nothing
// silently. The file stays as it was.
TEST(XlsWorkbookTest, AnExistingFileThatIsNoWorkbookIsLoggedAndItsNullHandleRefused) {
  // An empty file counts as an existing file that is no workbook, not as a new one to be filled.
  const struct {
    const char* name;
    QByteArray content;
  } files[] = {{"空.xls", ""}, {"notes.xls", "Total,12.50\r\nnot a workbook\r\n"}};
  QTemporaryDir dir;
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const QString path = dir.filePath(QString::fromUtf8(f.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(f.content);
    // Closing flushes the content to disk before CreateXlsFile reads it.
    file.close();

    // Created before the call it observes and anew for each file, so exactly one entry is expected
    // in each round.
    DailyLogCapture log;
    XlsWorkbook* book = CreateXlsFile(rtl::ToGbk(path).constData());
    EXPECT_EQ(book, nullptr);
    const QList<DailyLogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].first, QStringLiteral("Sheetpress.CreateXlsFile"));
    EXPECT_TRUE(entries[0].second.startsWith(path + QStringLiteral(": ")))
        << entries[0].second.toStdString();
    // The 2 stands for the ": " after the path, so there must be at least one character of reason
    // behind it.
    EXPECT_GT(entries[0].second.size(), path.size() + 2);

    XlsSheet* sheet = AddXlsSheet(book, "One");
    EXPECT_EQ(sheet, nullptr);
    XlsCell cell{};
    cell.Workbook = book;
    cell.Sheet = sheet;
    cell.Text = "12.50";
    EXPECT_EQ(SetCell(cell), SP_INVALID_HANDLE);
    EXPECT_EQ(MergedCell(sheet, 0, 1, 0, 0), SP_INVALID_HANDLE);
    EXPECT_EQ(SetRowHeight(sheet, 0, 20), SP_INVALID_HANDLE);
    EXPECT_EQ(CloseXlsFile(book), SP_INVALID_HANDLE);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), f.content);
    file.close();
  }
}

}  // namespace
}  // namespace sheetpress::test

namespace sheetpress::test {
namespace {

// Pictures go through a file in the current folder; the test runs in a folder of its own.
class XlsPictureTest : public XlsTest {
 protected:
  void SetUp() override {
    XlsTest::SetUp();
    previous_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
  }
  void TearDown() override {
    // The old folder is restored before the fixture is destroyed, because dir_ then deletes its
    // folder, and some platforms refuse to remove the current one. It also keeps later tests from
    // running in a deleted folder.
    QDir::setCurrent(previous_);
    XlsTest::TearDown();
  }
  QString previous_;
};

TEST_F(XlsPictureTest, AddPricedureSavesThePictureAndAnchorsItOverTenColumns) {
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // Column 3 and row 7 make up both the file name, "3R7.jpg", and the anchor. The range lists rows
  // before columns, so it runs from row 7, column 3 to row 8, column 3 + 10 = 13.
  ASSERT_EQ(AddPricedure(book_, sheet_, &picture, 3, 7), SP_OK);
  EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("3R7.jpg"))));
  ASSERT_EQ(Model().Pictures().size(), 1);
  EXPECT_EQ(Model().Pictures().front().anchor, (xls::CellRange{7, 3, 8, 13}));
  EXPECT_EQ(Model().Pictures().front().width, 40);
  // A null picture is accepted and adds nothing: the count stays at 1.
  EXPECT_EQ(AddPricedure(book_, sheet_, nullptr, 3, 7), SP_OK);
  EXPECT_EQ(Model().Pictures().size(), 1);
}

TEST_F(XlsPictureTest, AddBmpPlacesTheFixedPictureOnTheClearedFirstSheet) {
  EXPECT_EQ(AddBmp(book_), SP_FAILED);  // no "0R01.jpg" yet
  QImage picture(70, 50, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  // AddBmp takes no picture argument; it looks for this fixed name in the current folder, which
  // the fixture has set to dir_. The size differs from the other test only by choice of the test
  // data.
  ASSERT_TRUE(picture.save(dir_.filePath(QStringLiteral("0R01.jpg")), "JPG"));
  // Gives the sheet a cell to lose, so the check for kind None below shows that AddBmp clears the
  // sheet before placing the picture.
  ASSERT_EQ(SetCell(Cell(0, 0, "gone")), SP_OK);
  ASSERT_EQ(AddBmp(book_), SP_OK);
  EXPECT_EQ(Model().Cell(0, 0).kind, xls::CellKind::None);
  ASSERT_EQ(Model().Pictures().size(), 1);
  EXPECT_EQ(Model().Pictures().front().anchor.firstRow, 10);
  EXPECT_EQ(Model().Pictures().front().anchor.firstCol, 2);
}

}  // namespace
}  // namespace sheetpress::test
