// .xls reading from hand-made workbook streams: shared texts split over many records, sheets
// behind chart sheets, cells outside the declared dimensions, RK numbers, 8-bit texts in a code
// page, Excel 5.0/95 workbooks and damaged files.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "platform/rtl/Gbk.h"
#include "platform/xls/Biff.h"
#include "platform/xls/Reader.h"
#include "platform/xls/Workbook.h"
#include "platform/xls/XlsError.h"
#include "tests/platform/xls/XlsTestUtil.h"

namespace xls {
namespace {

// A workbook stream written record by record; each sheet's entry gets the position of the BOF
// written by BeginSheet in the order the entries were added.
class Builder {
 public:
  // The version changes the layout of the BOF record alone. The other records go out as written,
  // so the layout of texts and XFs for an older version is up to the caller.
  explicit Builder(unsigned version = 0x0600) : version_(version) {}
  bool Biff8() const { return version_ == 0x0600; }

  // Writes the 4-byte header (type, then body length in 16 bits) and the body. Nothing is split
  // here: a body too long for one record has to come in pieces, as in Sst.
  void Rec(unsigned type, const QByteArray& data) {
    out_.U16(type);
    out_.U16(data.size());
    out_.Bytes(data);
  }
  // The body takes 16 bytes in BIFF8 and 8 bytes in older versions, which lack the last two
  // fields. The kind is 0x0005 for globals, 0x0010 for a worksheet and 0x0020 for a chart.
  void Bof(unsigned kind) {
    biff::Stream b;
    b.U16(version_);
    b.U16(kind);
    b.U16(0x0DBB);
    b.U16(0x07CC);
    if (Biff8()) {
      b.U32(0);
      b.U32(0x0600);
    }
    Rec(0x0809, b.Take());
  }
  // Closes the innermost open BOF, so globals, sheets and embedded charts each need an Eof of
  // their own.
  void Eof() { Rec(0x000A, {}); }
  void CodePage(unsigned codePage) {
    biff::Stream b;
    b.U16(codePage);
    Rec(0x0042, b.Take());
  }
  // A sheet entry; `name` is the name field as stored (with its length and, in BIFF8, option byte).
  void SheetEntry(const QByteArray& name, unsigned kind = 0) {
    biff::Stream b;
    // The position of the sheet is not known yet; BeginSheet fills it in.
    b.U32(0);
    b.U8(0);
    b.U8(kind);
    b.Bytes(name);
    // The offset is the first field of the body, 4 bytes behind the record header: an entry
    // written at 30 is patched at 34. The place has to be noted before Rec moves the end of the
    // stream.
    entries_.push_back(out_.Size() + 4);
    Rec(0x0085, b.Take());
  }
  void SheetEntry(const QString& name, unsigned kind = 0) {
    biff::Stream b;
    b.ShortString(name);
    SheetEntry(b.Take(), kind);
  }
  void BeginSheet(unsigned kind = 0x0010) {
    // Size() is the position of the BOF about to be written, so the patch comes first. The n-th
    // call serves the n-th entry, and one call too many throws from at(). An embedded chart has to
    // use Bof instead, or it would take the entry of the next sheet.
    out_.PatchU32(entries_.at(sheets_++), out_.Size());
    Bof(kind);
  }
  // The SST and the CONTINUE records after it, split where the pieces end.
  void Sst(unsigned count, const std::vector<QByteArray>& pieces) {
    biff::Stream head;
    // The total and the distinct count get the same value, and it is not compared with the pieces.
    // A test can therefore declare 3 texts and deliver fewer.
    head.U32(count);
    head.U32(count);
    Rec(0x00FC, head.Take() + pieces.at(0));
    for (size_t i = 1; i < pieces.size(); ++i) Rec(0x003C, pieces[i]);
  }
  // The 6 bytes that open the cell records here. It is public and static because the tests also
  // use it for FORMULA records and for a NUMBER record cut short.
  static QByteArray CellHead(unsigned row, unsigned col, unsigned xf = 0) {
    biff::Stream b;
    b.U16(row);
    b.U16(col);
    b.U16(xf);
    return b.Take();
  }
  void Number(unsigned row, unsigned col, double value, unsigned xf = 0) {
    biff::Stream b;
    b.Bytes(CellHead(row, col, xf));
    b.F64(value);
    Rec(0x0203, b.Take());
  }
  void Rk(unsigned row, unsigned col, std::uint32_t rk, unsigned xf = 0) {
    biff::Stream b;
    b.Bytes(CellHead(row, col, xf));
    b.U32(rk);
    Rec(0x027E, b.Take());
  }
  void MulRk(unsigned row, unsigned first, const std::vector<std::uint32_t>& rks) {
    biff::Stream b;
    b.U16(row);
    b.U16(first);
    for (const std::uint32_t rk : rks) {
      b.U16(0);
      b.U32(rk);
    }
    // The record ends with its last column, so rks must not be empty. Three values from column 254
    // on give 256, one past the last column of a sheet.
    b.U16(first + rks.size() - 1);
    Rec(0x00BD, b.Take());
  }
  void LabelSst(unsigned row, unsigned col, unsigned index) {
    biff::Stream b;
    b.Bytes(CellHead(row, col));
    b.U32(index);
    Rec(0x00FD, b.Take());
  }
  // A LABEL; `text` is the string as stored.
  void Label(unsigned row, unsigned col, const QByteArray& text, unsigned xf = 0) { Rec(0x0204, CellHead(row, col, xf) + text); }
  void Dimensions(unsigned firstRow, unsigned lastRow, unsigned firstCol, unsigned lastCol) {
    biff::Stream b;
    b.U32(firstRow);
    // The ends are stored exclusive: Dimensions(0, 1, 0, 1) writes rows 0 to 2 and columns 0 to 2
    // for the range A1:B2.
    b.U32(lastRow + 1);
    b.U16(firstCol);
    b.U16(lastCol + 1);
    b.U16(0);
    Rec(0x0200, b.Take());
  }
  // Overrides the position set by BeginSheet, so it has to be called after BeginSheet for that
  // sheet, or the right position would be written back.
  void PatchEntry(int index, std::uint32_t offset) { out_.PatchU32(entries_.at(index), offset); }
  int Size() const { return out_.Size(); }
  QByteArray Take() { return out_.Take(); }

 private:
  unsigned version_;
  biff::Stream out_;
  std::vector<int> entries_;
  int sheets_ = 0;
};

// An XLUnicodeString with 16-bit length: compressed when every character is below 256.
QByteArray Text16(const QString& text) {
  biff::Stream b;
  b.String(text);
  return b.Take();
}

// 8-bit characters as a BIFF8 string stores them, with the given length field width.
QByteArray Bytes8(const QByteArray& bytes, int lengthBytes, bool optionByte) {
  biff::Stream b;
  // The length counts stored bytes, not decoded characters: two Chinese characters in GBK give 4.
  if (lengthBytes == 1)
    b.U8(bytes.size());
  else
    b.U16(bytes.size());
  if (optionByte) b.U8(0);
  b.Bytes(bytes);
  return b.Take();
}

// Bare 16-bit characters without length or option byte, for pieces that resume in the middle of a
// text.
QByteArray Wide(const QString& text) {
  biff::Stream b;
  b.Chars(text, false);
  return b.Take();
}

class XlsReaderTest : public ::testing::Test {
 protected:
  // Returns the path even when WriteOle fails, since a fatal assertion there leaves only that
  // function; the read that follows then fails too.
  QString Write(const QString& name, const QByteArray& stream, const char* streamName = "Workbook") {
    const QString path = dir_.filePath(name);
    test::WriteOle(path, stream, streamName);
    return path;
  }
  // Globals with the given sheet entries and shared texts, ready for the sheets.
  static void Globals(Builder& b, const QStringList& sheets, const std::function<void()>& more = {}) {
    b.Bof(0x0005);
    b.CodePage(1200);
    for (const QString& name : sheets) b.SheetEntry(name);
    // The shared texts belong to the globals, so the hook has to run before the closing Eof.
    if (more) more();
    b.Eof();
  }
  // GoogleTest makes a new fixture for each test, so file names need to differ only within one
  // test.
  QTemporaryDir dir_;
};

TEST_F(XlsReaderTest, SharedTextOverManyContinueRecordsWithRunsAndPhoneticBlocks) {
  // The second text runs over five CONTINUE records, switching between 8- and 16-bit
  // characters at each; its formatting runs and phonetic block cross two more boundaries. The
  // last text starts a record of its own, without an option byte.
  const QString middle = QStringLiteral("工程量清单abcdef计价规范ghijklmnopqr单位工程ABCDE");
  biff::Stream first;
  // A complete text comes first, so that the long one starts in the middle of the record.
  first.String(QStringLiteral("前"));
  first.U16(middle.size());
  first.U8(0x01 | 0x04 | 0x08);  // 16-bit, phonetic block, runs
  first.U16(3);                  // three runs of 4 bytes
  first.U32(10);                 // phonetic bytes
  first.Bytes(Wide(QStringLiteral("工程量清单")));
  // The long text has 5 + 6 + 4 + 12 + 4 + 5 = 36 characters. A piece that resumes characters
  // opens with a new option byte, 0 for 8-bit and 1 for 16-bit; one that resumes runs or phonetic
  // bytes has none. The 12 run bytes are split 6 + 6 and the 10 phonetic bytes 3 + 7, and the
  // third text follows directly.
  const std::vector<QByteArray> pieces = {
      first.Take(),
      QByteArray(1, '\0') + "abcdef",
      "\x01" + Wide(QStringLiteral("计价规范")),
      QByteArray(1, '\0') + "ghijklmnopqr",
      "\x01" + Wide(QStringLiteral("单位工程")),
      QByteArray(1, '\0') + "ABCDE" + QByteArray(6, '\x01'),  // the runs begin
      QByteArray(6, '\x02') + QByteArray(3, '\x03'),           // the phonetic block begins
      QByteArray(7, '\x04') + Text16(QStringLiteral("后")),
      Text16(QStringLiteral("尾巴")),
  };
  Builder b;
  Globals(b, {QStringLiteral("S")}, [&] { b.Sst(4, pieces); });
  b.BeginSheet();
  // Row i shows text i, so a reader that skips too much or too little after the long text gives
  // itself away in rows 2 and 3.
  for (unsigned i = 0; i < 4; ++i) b.LabelSst(i, 0, i);
  b.Eof();
  const BookData book = ReadXls(Write(QStringLiteral("continue.xls"), b.Take()));
  const SheetData& sheet = book.SheetAt(0);
  EXPECT_EQ(sheet.Text(0, 0), QStringLiteral("前"));
  EXPECT_EQ(sheet.Text(1, 0), middle);
  EXPECT_EQ(sheet.Text(2, 0), QStringLiteral("后"));
  EXPECT_EQ(sheet.Text(3, 0), QStringLiteral("尾巴"));
  EXPECT_EQ(sheet.Kind(1, 0), ReadKind::Text);
}

TEST_F(XlsReaderTest, SheetsBehindAChartSheetAndEmbeddedChartsKeepTheirCells) {
  Builder b;
  b.Bof(0x0005);
  b.CodePage(1200);
  b.SheetEntry(QStringLiteral("甲"));
  b.SheetEntry(QStringLiteral("图"), 0x02);
  b.SheetEntry(QStringLiteral("乙"));
  b.Sst(1, {Text16(QStringLiteral("乙的文字"))});
  b.Eof();
  b.BeginSheet();
  b.Number(0, 0, 1.5);
  // Bof is called directly because an embedded chart has no sheet entry. Its Eof closes the chart
  // alone: a reader that stopped there would lose the 2.5 below, and one that ignored the nesting
  // would replace 1.5 with 999.
  b.Bof(0x0020);  // an embedded chart; its series cache holds cell-like records
  b.Number(0, 0, 999);
  b.Number(7, 7, 999);
  b.Eof();
  b.Number(1, 0, 2.5);
  b.Eof();
  // The chart sheet uses up the second entry, so the third sheet gets its own position. Its one
  // cell must not show up: SheetAt(1) stays in the list, but empty.
  b.BeginSheet(0x0020);
  b.Number(3, 3, 999);
  b.Eof();
  b.BeginSheet();
  b.LabelSst(4, 1, 0);
  b.Rk(5, 2, (42u << 2) | 2);
  b.Eof();

  const BookData book = ReadXls(Write(QStringLiteral("chart.xls"), b.Take()));
  ASSERT_EQ(book.SheetNames(), (QStringList{QStringLiteral("甲"), QStringLiteral("图"), QStringLiteral("乙")}));
  const SheetData& first = book.SheetAt(0);
  EXPECT_EQ(first.CellCount(), 2);
  EXPECT_DOUBLE_EQ(first.Number(0, 0), 1.5);
  EXPECT_DOUBLE_EQ(first.Number(1, 0), 2.5);
  // The chart's cell at (7, 7) must not stretch the used range either.
  EXPECT_EQ(first.LastRow(), 1);
  EXPECT_TRUE(book.SheetAt(1).IsEmpty());
  const SheetData& last = book.SheetAt(2);
  EXPECT_EQ(last.Text(4, 1), QStringLiteral("乙的文字"));
  EXPECT_EQ(last.Text(5, 2), QStringLiteral("42"));
  // The range starts at the first cell present, row 4 and column 1, not at A1.
  EXPECT_EQ(last.FirstRow(), 4);
  EXPECT_EQ(last.FirstCol(), 1);
}

TEST_F(XlsReaderTest, CellsOutsideTheDeclaredDimensionsAreRead) {
  Builder b;
  Globals(b, {QStringLiteral("S")});
  b.BeginSheet();
  b.Dimensions(0, 1, 0, 1);  // A1:B2
  b.Label(0, 0, Text16(QStringLiteral("内")));
  b.Number(100, 20, -3.25);
  // The last cell of a BIFF8 sheet, IV65536, counted from 0.
  b.Label(65535, 255, Text16(QStringLiteral("角")));
  b.Eof();
  const BookData book = ReadXls(Write(QStringLiteral("dims.xls"), b.Take()));
  const SheetData& sheet = book.SheetAt(0);
  EXPECT_EQ(sheet.Text(0, 0), QStringLiteral("内"));
  EXPECT_EQ(sheet.Text(100, 20), QStringLiteral("-3.25"));
  EXPECT_EQ(sheet.Text(65535, 255), QStringLiteral("角"));
  EXPECT_EQ(sheet.LastRow(), 65535);
  EXPECT_EQ(sheet.LastCol(), 255);
}

// Records of a sheet may come in any order and name a cell twice: the last one counts, and the
// cells are given in row-major order.
TEST_F(XlsReaderTest, CellsOutOfOrderOrRepeatedAreReadInRowOrder) {
  Builder b;
  Globals(b, {QStringLiteral("S")});
  b.BeginSheet();
  // Six records name four cells: (5, 0) goes from 1 to 4, and (1, 1) goes from the number 2 to a
  // text, so the kind has to change along with the value.
  b.Number(5, 0, 1);
  b.Number(1, 1, 2);
  b.Label(1, 1, Text16(QStringLiteral("后写的")));
  b.Number(0, 3, 3);
  b.Number(5, 0, 4);
  b.Number(1, 0, 5);
  b.Eof();
  const BookData book = ReadXls(Write(QStringLiteral("order.xls"), b.Take()));
  const SheetData& sheet = book.SheetAt(0);
  std::vector<std::pair<int, int>> places;
  for (const ReadCell& cell : sheet.Cells()) places.emplace_back(cell.Row(), cell.Col());
  EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{0, 3}, {1, 0}, {1, 1}, {5, 0}}));
  EXPECT_EQ(sheet.Text(1, 1), QStringLiteral("后写的"));
  EXPECT_EQ(sheet.Kind(1, 1), ReadKind::Text);
  EXPECT_EQ(sheet.Number(5, 0), 4);
  EXPECT_EQ(sheet.Text(0, 3), QStringLiteral("3"));
  // A gap before the first cell of a used row and a gap behind the last one both give null, not a
  // neighbouring cell.
  EXPECT_EQ(sheet.CellAt(0, 0), nullptr);
  EXPECT_EQ(sheet.CellAt(5, 1), nullptr);
  EXPECT_EQ(sheet.FirstCol(), 0);
  EXPECT_EQ(sheet.LastCol(), 3);
}

TEST_F(XlsReaderTest, RkAndMulRkNumbers) {
  // Bit 0 of an RK asks for division by 100 and bit 1 marks an integer in the upper 30 bits;
  // otherwise those bits are the top of a double. (1234 << 2) | 3 is thus 1234 / 100 = 12.34. For
  // -7 the shift back has to keep the sign, or it would read as 1073741817.
  const struct {
    std::uint32_t rk;
    double number;
    const char* text;
  } cases[] = {
      {(42u << 2) | 2, 42, "42"},
      {static_cast<std::uint32_t>(-7 << 2) | 2, -7, "-7"},
      {(1234u << 2) | 3, 12.34, "12.34"},           // integer, hundredths
      {0x40290000u, 12.5, "12.5"},                 // the high bits of a double
      {0xC0040000u, -2.5, "-2.5"},
      {0x3FF00000u | 1, 0.01, "0.01"},             // double, hundredths
      {(536870911u << 2) | 2, 536870911, "536870911"},  // the largest integer of 30 bits
      {0, 0, "0"},
  };
  Builder b;
  Globals(b, {QStringLiteral("S")});
  b.BeginSheet();
  std::vector<std::uint32_t> row;
  for (unsigned i = 0; i < std::size(cases); ++i) {
    b.Rk(i, 0, cases[i].rk);
    row.push_back(cases[i].rk);
  }
  // The same values once more in one record, in row 20 from column 3 on: the eight cases fill
  // columns 3 to 10.
  b.MulRk(20, 3, row);
  b.Eof();
  const BookData book = ReadXls(Write(QStringLiteral("rk.xls"), b.Take()));
  const SheetData& sheet = book.SheetAt(0);
  for (unsigned i = 0; i < std::size(cases); ++i) {
    EXPECT_DOUBLE_EQ(sheet.Number(i, 0), cases[i].number) << i;
    EXPECT_EQ(sheet.Text(i, 0), QString::fromLatin1(cases[i].text)) << i;
    EXPECT_EQ(sheet.Kind(i, 0), ReadKind::Number) << i;
    EXPECT_DOUBLE_EQ(sheet.Number(20, 3 + i), cases[i].number) << i;
    EXPECT_EQ(sheet.Text(20, 3 + i), QString::fromLatin1(cases[i].text)) << i;
  }
  EXPECT_EQ(sheet.LastCol(), 3 + static_cast<int>(std::size(cases)) - 1);
  // Nothing may spill into the column left of the first one in the MULRK.
  EXPECT_EQ(sheet.Kind(20, 2), ReadKind::Empty);
}

TEST_F(XlsReaderTest, FormulaTextsAfterSharedFormulaRecords) {
  Builder b;
  Globals(b, {QStringLiteral("S")});
  b.BeginSheet();
  auto formula = [&b](unsigned row) {
    biff::Stream f;
    f.Bytes(Builder::CellHead(row, 0));
    // The 8 result bytes hold a type, five zeros and 0xFFFF. That ending marks a result that is
    // not a number; type 0 says that the text follows in a STRING record.
    f.U8(0);  // a text result
    f.Zeros(5);
    f.U16(0xFFFF);
    f.U16(0x0008);  // shared
    f.U32(0);
    // The expression is 5 bytes long: the token and the row and column of the cell that holds the
    // shared formula, here (0, 0).
    f.U16(5);
    f.U8(0x01);  // tExp
    f.U16(0);
    f.U16(0);
    b.Rec(0x0006, f.Take());
  };
  formula(0);
  b.Rec(0x04BC, QByteArray(16, '\0'));  // SHRFMLA between the formula and its text
  b.Rec(0x0207, Text16(QStringLiteral("共享公式")));
  formula(1);
  // The number ends the wait for a text. The STRING record behind it must go neither to the
  // formula in row 1 nor to the number in row 2.
  b.Number(2, 0, 1);  // no text follows the second formula: it shows nothing
  b.Rec(0x0207, Text16(QStringLiteral("stray")));
  b.Eof();
  const BookData book = ReadXls(Write(QStringLiteral("shared.xls"), b.Take()));
  const SheetData& sheet = book.SheetAt(0);
  EXPECT_EQ(sheet.Text(0, 0), QStringLiteral("共享公式"));
  EXPECT_EQ(sheet.Kind(1, 0), ReadKind::Empty);
  // The cells of rows 0 and 2 count; the formula without its text does not.
  EXPECT_EQ(sheet.CellCount(), 2);
}

TEST_F(XlsReaderTest, EightBitTextsInCodePage936) {
  // Some programs write BIFF8 with GBK bytes in the 8-bit texts and say so by the code page;
  // a shared text is split in the middle of a double-byte character.
  const QByteArray shared = rtl::ToGbk(QStringLiteral("土方开挖"));
  Builder b;
  b.Bof(0x0005);
  b.CodePage(936);
  b.SheetEntry(Bytes8(rtl::ToGbk(QStringLiteral("清单")), 1, true));
  biff::Stream format;
  // The XF below names the format by this number, 164, and the cell in row 2 names the XF by its
  // position, 0.
  format.U16(164);
  format.Bytes(Bytes8(rtl::ToGbk(QStringLiteral("0.00\"元\"")), 2, true));
  b.Rec(0x041E, format.Take());
  biff::Stream xf;
  xf.U16(0);
  xf.U16(164);
  xf.Zeros(16);
  b.Rec(0x00E0, xf.Take());
  biff::Stream head;
  // The length is 8, the bytes of four characters. The first piece ends after 3 bytes, one and a
  // half characters, so the reader has to join the pieces, leaving out the option byte between
  // them, before it decodes.
  head.U16(shared.size());
  head.U8(0);
  head.Bytes(shared.left(3));
  b.Sst(1, {head.Take(), QByteArray(1, '\0') + shared.mid(3)});
  b.Eof();
  b.BeginSheet();
  b.LabelSst(0, 0, 0);
  b.Label(1, 0, Bytes8(rtl::ToGbk(QStringLiteral("工程量")), 2, true));
  b.Number(2, 0, 12.5, 0);
  // A 16-bit text in the same book must not go through the code page.
  b.Label(3, 0, Text16(QStringLiteral("宽字符")));
  b.Eof();
  const BookData book = ReadXls(Write(QStringLiteral("gbk.xls"), b.Take()));
  ASSERT_EQ(book.SheetNames(), QStringList{QStringLiteral("清单")});
  const SheetData& sheet = book.SheetAt(0);
  EXPECT_EQ(sheet.Text(0, 0), QStringLiteral("土方开挖"));
  EXPECT_EQ(sheet.Text(1, 0), QStringLiteral("工程量"));
  EXPECT_EQ(sheet.ShownText(2, 0), QStringLiteral("12.50元"));
  EXPECT_EQ(sheet.Text(3, 0), QStringLiteral("宽字符"));
}

// An Excel 5.0/95 workbook: a "Book" stream, texts in the code page without option bytes.
QByteArray Biff5Book(unsigned codePage, const QByteArray& sheetName, const QByteArray& text, const QByteArray& format) {
  Builder b(0x0500);
  b.Bof(0x0005);
  b.CodePage(codePage);
  biff::Stream formatRecord;
  formatRecord.U16(170);
  formatRecord.U8(format.size());
  formatRecord.Bytes(format);
  b.Rec(0x041E, formatRecord.Take());
  // Cells refer to XFs by position: 0 is the general format, 1 the format written above and 2 the
  // built-in date format 14, which needs no FORMAT record. These XFs take 16 bytes against 20 in
  // BIFF8.
  for (unsigned id : {0u, 170u, 14u}) {
    biff::Stream xf;
    xf.U16(0);
    xf.U16(id);
    xf.Zeros(12);
    b.Rec(0x00E0, xf.Take());
  }
  biff::Stream name;
  name.U8(sheetName.size());
  name.Bytes(sheetName);
  b.SheetEntry(name.Take());
  b.Eof();
  b.BeginSheet();
  biff::Stream label;
  // Cell texts have a 16-bit length, while the sheet name and the format above have an 8-bit one.
  label.U16(text.size());
  label.Bytes(text);
  b.Label(0, 0, label.Take());
  b.Number(1, 0, 12.5, 1);
  // 45356 is the day number of 2024-03-05. XF 2 is what makes it a date rather than a number.
  b.Rk(2, 0, (45356u << 2) | 2, 2);
  // A formula with a text result and an empty expression. The STRING record after it carries the
  // same bytes as the label, so both ways to a text are checked against the code page.
  biff::Stream f;
  f.Bytes(Builder::CellHead(3, 0));
  f.U8(0);
  f.Zeros(5);
  f.U16(0xFFFF);
  f.Zeros(6);
  f.U16(0);
  b.Rec(0x0006, f.Take());
  biff::Stream result;
  result.U16(text.size());
  result.Bytes(text);
  b.Rec(0x0207, result.Take());
  b.Eof();
  return b.Take();
}

TEST_F(XlsReaderTest, Excel95WorkbooksInTheirCodePage) {
  // The second case has bytes that tell code page 1252 from Latin-1: 0x80 is the euro sign there.
  const struct {
    unsigned codePage;
    QByteArray sheetName;
    QByteArray text;
    QByteArray format;
    const char* expectedName;
    const char* expectedText;
    const char* expectedShown;
  } cases[] = {
      {936, rtl::ToGbk(QStringLiteral("预算")), rtl::ToGbk(QStringLiteral("混凝土")), rtl::ToGbk(QStringLiteral("0.0\"吨\"")),
       "预算", "混凝土", "12.5吨"},
      {1252, "Caf\xe9", "\x80 5", "0.00", "Café", "€ 5", "12.50"},
  };
  for (const auto& c : cases) {
    const QString path = Write(QStringLiteral("old%1.xls").arg(c.codePage), Biff5Book(c.codePage, c.sheetName, c.text, c.format), "Book");
    const BookData book = ReadXls(path);
    ASSERT_EQ(book.SheetNames(), QStringList{QString::fromUtf8(c.expectedName)}) << c.codePage;
    const SheetData& sheet = book.SheetAt(0);
    EXPECT_EQ(sheet.Text(0, 0), QString::fromUtf8(c.expectedText)) << c.codePage;
    EXPECT_EQ(sheet.ShownText(1, 0), QString::fromUtf8(c.expectedShown)) << c.codePage;
    EXPECT_EQ(sheet.Kind(2, 0), ReadKind::Date) << c.codePage;
    EXPECT_EQ(sheet.Text(2, 0), QStringLiteral("2024-03-05")) << c.codePage;
    EXPECT_EQ(sheet.Text(3, 0), QString::fromUtf8(c.expectedText)) << c.codePage;
  }
}

// Read before sheets are added, an Excel 5.0/95 workbook keeps its columns, rows and print
// settings; its XFs are laid out otherwise, so its cells take the default format.
TEST_F(XlsReaderTest, Excel95WorkbookReadFirstKeepsItsLayout) {
  Builder b(0x0500);
  b.Bof(0x0005);
  b.CodePage(936);
  for (int i = 0; i < 2; ++i) {
    biff::Stream xf;
    xf.U16(0);
    xf.U16(0);
    xf.U16(0x0001);
    xf.U8(0x0A);  // would be centred and wrapped
    xf.Zeros(11);
    b.Rec(0x00E0, xf.Take());
  }
  biff::Stream name;
  name.U8(2);
  name.Bytes("95");
  b.SheetEntry(name.Take());
  b.Eof();
  b.BeginSheet();
  // Writes a record made of 16-bit fields alone, which fits the layout records below.
  auto words = [&b](unsigned type, std::initializer_list<unsigned> values) {
    biff::Stream r;
    for (unsigned v : values) r.U16(v);
    b.Rec(type, r.Take());
  };
  // Columns 1 to 2 are 4000 wide, with the last column included; column 3 therefore reports -1, no
  // width of its own.
  words(0x007D, {1, 2, 4000, 15, 0x0002, 0});
  // Row 0 with a height of 500; bit 0x0040 of the options marks the height as set by hand.
  words(0x0208, {0, 0, 1, 500, 0, 0, 0x0140, 15});
  words(0x001B, {2, 7, 0});  // rows only; the break above row 0 breaks nothing
  // Paper 9 and options 0: bit 0x0002, which would mean portrait, is clear, so the sheet is
  // landscape. The eight zeros after the two 600s are the header and footer margins, two doubles
  // of four words each.
  words(0x00A1, {9, 100, 1, 1, 1, 0x0000, 600, 600, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  const QByteArray header = rtl::ToGbk(QStringLiteral("&C页眉"));
  biff::Stream headerRecord;
  headerRecord.U8(header.size());
  headerRecord.Bytes(header);
  b.Rec(0x0014, headerRecord.Take());
  // Uses XF 1, which has the alignment bytes above, yet the cell must come out with
  // kDefaultFormat.
  b.Number(0, 0, 12.5, 1);
  b.Eof();
  const QString path = Write(QStringLiteral("old.xls"), b.Take(), "Book");

  Workbook book(path, Workbook::OpenMode::ReadExisting);
  ASSERT_EQ(book.SheetCount(), 1);
  const Sheet& sheet = book.SheetAt(0);
  EXPECT_EQ(sheet.Name(), QStringLiteral("95"));
  EXPECT_EQ(sheet.Cell(0, 0).number, 12.5);
  EXPECT_EQ(sheet.Cell(0, 0).format, kDefaultFormat);
  EXPECT_EQ(sheet.ColumnWidth(1), 4000);
  EXPECT_EQ(sheet.ColumnWidth(2), 4000);
  EXPECT_EQ(sheet.ColumnWidth(3), -1);
  EXPECT_EQ(sheet.RowHeight(0), 500);
  // The break has no columns of its own in this version, so it spans the full width, 0 to 255.
  EXPECT_EQ(sheet.PageBreaks(), (QList<PageBreak>{{7, 0, 255}}));
  EXPECT_EQ(sheet.Print().paperSize, 9);
  EXPECT_FALSE(sheet.Print().portrait);
  EXPECT_EQ(sheet.Print().header, QStringLiteral("&C页眉"));
  EXPECT_EQ(sheet.Print().headerMargin, 0);
}

// A workbook with one sheet and two shared texts; the hooks add to the globals and the sheet.
QByteArray SmallBook(const std::function<void(Builder&)>& globals = {}, const std::function<void(Builder&)>& cells = {},
                     unsigned version = 0x0600) {
  Builder b(version);
  b.Bof(0x0005);
  // Runs right behind the BOF, before the sheet entry, where records that concern the whole book,
  // such as the password or the code page, are expected.
  if (globals) globals(b);
  b.SheetEntry(QStringLiteral("表一"));
  b.Sst(2, {Text16(QStringLiteral("a")) + Text16(QStringLiteral("b"))});
  b.Eof();
  b.BeginSheet();
  // Shows the second text, "b"; a sound read of this book is recognised by it.
  b.LabelSst(0, 0, 1);
  if (cells) cells(b);
  b.Eof();
  return b.Take();
}

// Passes when the read throws an XlsError that carries the path and contains expectedPart. A read
// that succeeds is a failure, and another exception type escapes and fails the test.
void ExpectRefused(const QString& path, const QString& expectedPart, const ReadLimits& limits = ReadLimits()) {
  try {
    ReadXls(path, limits);
    ADD_FAILURE() << "read " << expectedPart.toStdString();
  } catch (const XlsError& error) {
    EXPECT_EQ(error.FileName(), path);
    EXPECT_TRUE(error.Message().contains(expectedPart)) << expectedPart.toStdString() << ": " << error.Message().toStdString();
  }
}

TEST_F(XlsReaderTest, DamagedStreamsAreRefusedNamingTheFault) {
  const QByteArray valid = SmallBook();
  // The undamaged book has to be readable, or the refusals below would prove nothing about the
  // damage.
  ASSERT_EQ(ReadXls(Write(QStringLiteral("valid.xls"), valid)).SheetAt(0).Text(0, 0), QStringLiteral("b"));
  ReadLimits oneText;
  oneText.maxSharedStrings = 1;
  // The stream ends with a bare 4-byte EOF: cutting 3 bytes leaves a piece of a header, cutting 4
  // ends neatly between records but without the sheet's end. Chopping 6 bytes after a NUMBER also
  // takes 2 bytes of its value. Messages count rows and columns from 1, so column 300 is reported
  // as 301.
  const struct {
    const char* name;
    QByteArray stream;
    const char* message;
    ReadLimits limits;
  } cases[] = {
      {"cut in a header", valid.left(valid.size() - 3), "ends in the middle of a record", {}},
      {"cut in a body", SmallBook({}, [](Builder& b) { b.Number(1, 0, 1); }).chopped(6), "runs past the end", {}},
      {"no sheet end", valid.left(valid.size() - 4), "ends before its end record", {}},
      {"no globals end", valid.left(test::RecordsOfType(valid, 0x000A).at(0).offset), "before the end of its globals", {}},
      {"truncated shared texts",
       [] {
         Builder b;
         b.Bof(0x0005);
         b.SheetEntry(QStringLiteral("S"));
         biff::Stream cut;
         cut.U16(10);
         cut.U8(0);
         cut.Bytes("abcd");  // six characters short
         b.Sst(3, {Text16(QStringLiteral("a")) + cut.Take()});
         b.Eof();
         b.BeginSheet();
         b.Eof();
         return b.Take();
       }(),
       "shared text table is cut off in text 2 of 3", {}},
      {"shared text out of range", SmallBook({}, [](Builder& b) { b.LabelSst(1, 0, 5); }), "shared text 5, but the table holds 2", {}},
      {"too many shared texts", valid, "too many shared texts", oneText},
      {"column beyond IV", SmallBook({}, [](Builder& b) { b.Number(0, 300, 1); }), "row 1, column 301 lies outside", {}},
      {"MULRK beyond IV", SmallBook({}, [](Builder& b) { b.MulRk(4, 254, {2, 2, 2}); }), "row 5, column 257 lies outside", {}},
      {"short cell", SmallBook({}, [](Builder& b) { b.Rec(0x0203, Builder::CellHead(0, 1)); }), "too short", {}},
      {"password", SmallBook([](Builder& b) { b.Rec(0x002F, QByteArray(6, '\0')); }), "protected by a password", {}},
      {"version", SmallBook({}, {}, 0x0400), "unknown workbook version (0x0400)", {}},
      {"no BOF", QByteArray::fromHex("3d000200aaaa") + valid, "does not start with a beginning-of-file record", {}},
      {"code page", SmallBook([](Builder& b) { b.CodePage(12345); }, {}, 0x0500), "code page 12345", {}},
      {"sheet beyond the stream", SmallBook({}, [](Builder& b) { b.PatchEntry(0, 1'000'000); }), "lies beyond the end", {}},
      {"sheet not at a BOF",
       SmallBook({}, [](Builder& b) {
         // Points at the NUMBER written next: a proper record start, but no BOF. The case after
         // this one points at offset 0, which is a BOF, but that of the globals.
         b.PatchEntry(0, b.Size());
         b.Number(1, 1, 1);
       }),
       "does not start where the workbook says", {}},
      {"sheet at the globals", SmallBook({}, [](Builder& b) { b.PatchEntry(0, 0); }), "does not start where the workbook says", {}},
  };
  for (const auto& c : cases)
    ExpectRefused(Write(QStringLiteral("%1.xls").arg(QString::fromLatin1(c.name)), c.stream), QString::fromUtf8(c.message), c.limits);
}

TEST_F(XlsReaderTest, FilesWithoutAReadableWorkbookStream) {
  const QString other = Write(QStringLiteral("other.xls"), SmallBook(), "Other");
  ExpectRefused(other, QStringLiteral("the file holds no workbook"));

  const QString old = dir_.filePath(QStringLiteral("excel4.xls"));
  {
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A bare record of type 0x0409 with 6 bytes of data, not a compound file. The zeros only add
    // length, and the block closes the file before it is read.
    file.write(QByteArray::fromHex("0904060000001000") + QByteArray(600, '\0'));
  }
  ExpectRefused(old, QStringLiteral("an Excel 2.x-4.0 workbook"));

  const QString big = Write(QStringLiteral("big.xls"), SmallBook({}, [](Builder& b) {
                              for (unsigned r = 0; r < 2000; ++r) b.Number(r, 1, r);
                            }));
  ReadLimits limits;
  // 2000 NUMBER records of 18 bytes make 36000 bytes, well over the limit. The default limits
  // accept the same file, with the shared text as cell 2001.
  limits.maxEntryBytes = 10000;
  ExpectRefused(big, QStringLiteral("larger than 10000 bytes"), limits);
  EXPECT_EQ(ReadXls(big).SheetAt(0).CellCount(), 2001);
}

TEST_F(XlsReaderTest, MangledStreamsAreReadOrRefusedButNeverCrash) {
  QByteArray stream;
  {
    Workbook book(dir_.filePath(QStringLiteral("unused.xls")));
    CellFormat date;
    date.numberFormat = QStringLiteral("yyyy-mm-dd");
    const int dateFormat = book.AddFormat(date);
    for (int r = 0; r < 300; ++r) {
      // The text grows by 20 characters per row, up to 5980 in the last one. At 16 bits each that
      // is more than one record may hold, so damage can also hit CONTINUE boundaries.
      book.SheetAt(0).SetText(r, 0, QStringLiteral("第%1行").arg(r) + QString(r * 20, QChar(u'量')));
      book.SheetAt(0).SetNumber(r, 1, r * 1.25, r % 3 ? 0 : dateFormat);
      book.SheetAt(0).SetNumber(r, 2, r);
    }
    book.SheetAt(0).MergeCells({0, 3, 1, 4});
    book.AddSheet(QStringLiteral("乙")).SetText(2, 2, QStringLiteral("x"));
    stream = book.WorkbookStream();
  }
  const QString path = dir_.filePath(QStringLiteral("mangled.xls"));
  // A fixed seed gives the same damage on each run, so a failing round can be repeated.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  int read = 0;
  int refused = 0;
  for (int round = 0; round < 200; ++round) {
    QByteArray mangled = stream;
    // Overwrites one to four bytes, depending on the round. The new value comes from the top bits
    // of the generator, as its low bits repeat after short periods.
    for (int i = 0; i < 1 + round % 4; ++i) mangled[next() % mangled.size()] = static_cast<char>(next() >> 24);
    if (round % 5 == 0) mangled.truncate(next() % mangled.size());
    test::WriteOle(path, mangled);
    // Both outcomes are fine for a round; an exception of another type would escape and fail the
    // test.
    try {
      ReadXls(path);
      ++read;
    } catch (const XlsError& error) {
      EXPECT_EQ(error.FileName(), path);
      ++refused;
    }
  }
  // Both counts have to be above zero: otherwise the damage was too harmless or too heavy to
  // exercise both paths.
  EXPECT_GT(read, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace xls
