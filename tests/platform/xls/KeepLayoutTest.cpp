// An existing .xls read first keeps the look of its sheets when it is written back with sheets
// added: cell formats, column widths and formats, row heights, merged areas, print settings.
#include <gtest/gtest.h>

#include <QHash>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/xls/Biff.h"
#include "platform/xls/Reader.h"
#include "platform/xls/Workbook.h"
#include "platform/xls/XlsError.h"
#include "tests/platform/xls/XlsTestUtil.h"

namespace xls {

// gtest finds this printer by argument-dependent lookup, which is why it sits in the namespace of
// CellFormat and not in the unnamed one below. The borders print as four digits in the order left,
// top, right, bottom, so 0100 means a top border alone.
void PrintTo(const CellFormat& f, std::ostream* os) {
  *os << "{font " << f.font.name.toStdString() << ' ' << f.font.size << " colour " << f.font.color << " charset "
      << int(f.font.charset) << (f.font.bold ? " bold" : "") << (f.font.italic ? " italic" : "")
      << (f.font.strikeOut ? " strike" : "") << (f.font.underline ? " underline" : "") << "; number \""
      << f.numberFormat.toStdString() << "\"; align " << int(f.hAlign) << '/' << int(f.vAlign)
      << (f.wrap ? " wrap" : "") << "; borders " << f.borderLeft << f.borderTop << f.borderRight << f.borderBottom
      << " diagonal " << f.diagonalUp << "; fill " << f.fillColor << '}';
}

namespace {

using test::Record;
using test::U16;
using test::U32;

// How the cells, columns, rows and print settings of one sheet of a stream look, down to the
// bytes of the FONT and XF records and the number format text behind each, so that two streams
// whose fonts and formats are numbered otherwise compare equal when they show the same.
struct Looks {
  // Keyed by row and column, both from zero. The value is the hex text built by the look lambda in
  // LooksOf.
  std::map<std::pair<int, int>, std::string> cells;
  std::map<int, std::string> columns;
  std::map<int, std::string> rows;
  // Bodies of one type are joined in stream order, so a change in their number or order shows as a
  // difference too. Merged areas and the default column width are kept here as well.
  std::map<unsigned, std::string> print;  // by record type
};

// Works in two passes. The workbook globals, up to their EOF record (0x000A), give the font, XF
// and number format tables and the position of each sheet; then the records of the chosen sheet
// are read and their XF numbers resolved through those tables. The globals must come first, since
// cells, columns and formats refer to each other by index alone.
Looks LooksOf(const QByteArray& stream, int sheetIndex) {
  const std::vector<Record> records = test::Records(stream);
  std::vector<QByteArray> fonts;
  std::vector<QByteArray> xfs;
  QHash<unsigned, QByteArray> numberFormats;
  std::vector<unsigned> sheetOffsets;
  Looks looks;
  size_t i = 1;
  for (; i < records.size() && records[i].type != 0x000A; ++i) {
    const QByteArray& d = records[i].data;
    switch (records[i].type) {
      case 0x0031: fonts.push_back(d); break;
      case 0x00E0: xfs.push_back(d); break;
      case 0x041E: numberFormats.insert(U16(d, 0), d.mid(2)); break;
      case 0x0085: sheetOffsets.push_back(U32(d, 0)); break;
      case 0x0018:  // names: the print titles of this sheet
        // The word at byte 8 is the sheet number counted from one, with zero for a name of the
        // whole workbook, hence the + 1.
        if (U16(d, 8) == unsigned(sheetIndex + 1)) looks.print[0x0018] += d.toHex().toStdString();
        break;
      default: break;
    }
  }
  // Turns an XF number into a text free of numbering. A font index becomes the bytes of its FONT
  // record, a custom number format (164 and up) becomes its text, and a built-in one stays a
  // number since its meaning is fixed. The bounds-checked at() makes a dangling font or XF index
  // throw and fail the test.
  auto look = [&](unsigned xf) {
    const QByteArray& x = xfs.at(xf);
    const unsigned font = U16(x, 0);
    const unsigned number = U16(x, 2);
    const QByteArray pattern = number >= 164 ? numberFormats.value(number) : QByteArray::number(number);
    // BIFF leaves out font index 4, so indexes above it are one ahead of the position in the
    // table: font 3 is fonts[3], font 5 is fonts[4]. The rest of the XF, from byte 4 on, is
    // compared as raw bytes.
    return (fonts.at(font < 4 ? font : font - 1) + "|" + pattern + "|" + x.mid(4)).toHex().toStdString();
  };
  while (i < records.size() && records[i].offset != int(sheetOffsets.at(sheetIndex))) ++i;
  // The first ++i steps over the BOF record of the sheet. Had no record matched the offset, i
  // would be at the end and just the print titles would be filled in.
  for (++i; i < records.size() && records[i].type != 0x000A; ++i) {
    const QByteArray& d = records[i].data;
    const unsigned type = records[i].type;
    switch (type) {
      case 0x0203: case 0x027E: case 0x00FD: case 0x0201:
        // NUMBER, RK, LABELSST and BLANK records all begin with row, column and XF, so one line
        // serves the four.
        looks.cells[{int(U16(d, 0)), int(U16(d, 2))}] = look(U16(d, 4));
        break;
      case 0x00BE:
        // A MULBLANK holds row, first column, one XF word for each cell and the last column. The
        // bound leaves out that last word: three blanks take 12 bytes, so k runs over offsets 4, 6
        // and 8.
        for (int k = 0; 4 + 2 * k < d.size() - 2; ++k) looks.cells[{int(U16(d, 0)), int(U16(d, 2)) + k}] = look(U16(d, 4 + 2 * k));
        break;
      case 0x007D:
        // The range is spread over its single columns, so that two streams which split the same
        // columns into different COLINFO runs compare equal.
        for (unsigned c = U16(d, 0); c <= U16(d, 2); ++c)
          looks.columns[int(c)] = (d.mid(4, 2) + d.mid(8, 2)).toHex().toStdString() + "|" + look(U16(d, 6));
        break;
      case 0x0208:
        // Bit 0x40 marks a height set for the row itself, as against one that follows the
        // contents. Both parts are compared, since losing the flag would let the row be resized
        // later.
        looks.rows[int(U16(d, 0))] = std::to_string(U16(d, 6)) + (U16(d, 12) & 0x40 ? " own" : "");
        break;
      case 0x0014: case 0x0015: case 0x0026: case 0x0027: case 0x0028: case 0x0029:
      case 0x00A1: case 0x001B: case 0x00E5: case 0x0055:
        looks.print[type] += d.toHex().toStdString();
        break;
      default: break;
    }
  }
  return looks;
}

// Formats with each attribute the writer knows, one at a time beside a common base.
std::vector<CellFormat> EveryFormat() {
  // The base differs from a default CellFormat in its font, so a format that falls back to the
  // default on reading can't pass for the base.
  CellFormat base;
  base.font.name = QStringLiteral("宋体");
  base.font.size = 9;
  base.font.charset = 134;
  std::vector<CellFormat> formats{CellFormat(), base};
  // One attribute changes for each entry, so the index in a failure message names it: entries 2 to
  // 6 are these alignments, 7 to 9 the vertical ones, 10 to 15 the cell flags, and format 12 is
  // the top border.
  for (HAlign h : {HAlign::Left, HAlign::Center, HAlign::Right, HAlign::Fill, HAlign::Justify}) {
    formats.push_back(base);
    formats.back().hAlign = h;
  }
  for (VAlign v : {VAlign::Top, VAlign::Center, VAlign::Justify}) {
    formats.push_back(base);
    formats.back().vAlign = v;
  }
  for (bool CellFormat::*flag : {&CellFormat::wrap, &CellFormat::borderLeft, &CellFormat::borderTop,
                                 &CellFormat::borderRight, &CellFormat::borderBottom, &CellFormat::diagonalUp}) {
    formats.push_back(base);
    formats.back().*flag = true;
  }
  for (bool Font::*flag : {&Font::bold, &Font::italic, &Font::strikeOut, &Font::underline}) {
    formats.push_back(base);
    formats.back().font.*flag = true;
  }
  for (const char* pattern : {"0.00", "yyyy-mm-dd", "#,##0.00\"元\"", "@"}) {
    formats.push_back(base);
    formats.back().numberFormat = QString::fromUtf8(pattern);
  }
  CellFormat all = base;
  // The four flags are bold, italic, strikeOut and underline. The size of 14.5 points checks that
  // half points survive, being 290 twentieths of a point in the FONT record.
  all.font = Font{QStringLiteral("黑体"), 14.5, 12, 134, true, true, false, true};
  all.hAlign = HAlign::Center;
  all.vAlign = VAlign::Center;
  all.wrap = all.borderLeft = all.borderTop = all.borderRight = all.borderBottom = all.diagonalUp = true;
  all.fillColor = 40;  // a redefined palette colour
  all.numberFormat = QStringLiteral("0.000");
  formats.push_back(all);
  formats.push_back(base);
  formats.back().fillColor = 13;
  return formats;
}

// gtest builds a new fixture for each test, so every test has a directory of its own, removed with
// the fixture, and equal file names in two tests don't meet.
class KeepLayoutTest : public ::testing::Test {
 protected:
  QString PathOf(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

// The book is written and its stream kept in before, then read back and checked through the model,
// then saved again with a third sheet. The last part compares the two streams, which also catches
// losses that the model can't show.
TEST_F(KeepLayoutTest, SheetsWrittenBackWithASheetAddedLookAsBefore) {
  const QString path = PathOf(QStringLiteral("报表.xls"));
  const std::vector<CellFormat> formats = EveryFormat();
  QByteArray before;
  {
    Workbook book(path);
    book.Colors().SetColor(40, qRgb(0x12, 0x34, 0x56));
    Sheet& sheet = book.SheetAt(0);
    sheet.Rename(QStringLiteral("清单"));
    for (int i = 0; i < int(formats.size()); ++i) {
      const int format = book.AddFormat(formats[i]);
      // 45356.25 + i has an exact binary form, so the value can be compared for equality after the
      // round trip.
      sheet.SetNumber(i, 0, 45356.25 + i, format);
      sheet.SetText(i, 1, QStringLiteral("文字%1").arg(i), format);
      sheet.SetBlank(i, 2, format);
      sheet.SetBlank(i, 3, format);  // a run of blanks
      // An empty text with a format is expected back as a blank cell that keeps the format.
      sheet.SetText(i, 4, QString(), format);
    }
    sheet.SetColumnWidth(0, 0, 3000);
    sheet.SetColumnWidth(1, 1, 5000);
    sheet.SetColumnWidth(2, 4, 1200);
    // Columns 5 and 6 share a format but only 6 gets a width, and that is zero. This tells apart a
    // format without a width, a format on a hidden column and, at column 7, neither.
    sheet.SetColumnFormat(5, 6, book.AddFormat(formats.back()));
    sheet.SetColumnWidth(6, 6, 0);
    sheet.SetRowHeight(0, 600);
    // A height of zero hides the row and must stay distinct from no height at all, which is what
    // HasRowHeight is asked below.
    sheet.SetRowHeight(2, 0);
    sheet.SetRowHeight(50, 450);  // a row with no cells
    // The order is first row, first column, last row, last column. The 26 formats fill rows 0 to
    // 25, so the merged areas lie clear of those cells.
    sheet.MergeCells({40, 0, 41, 2});
    sheet.MergeCells({42, 3, 42, 6});
    PrintSettings& print = sheet.Print();
    print.paperSize = 9;
    print.portrait = false;
    print.leftMargin = 0.5;
    print.rightMargin = 0.6;
    print.topMargin = 0.7;
    print.bottomMargin = 0.8;
    print.headerMargin = 0.3;
    print.footerMargin = 0.35;
    print.header = QStringLiteral("&L左&C第&P页 共&N页&R右");
    print.footer = QStringLiteral("&C&\"宋体\"&9页脚");
    sheet.SetPrintTitleRows(0, 1);
    sheet.AddPageBreak(20);
    // This break spans columns 0 to 10, while the one above takes the full width and reads back as
    // 0 to 255.
    sheet.AddPageBreak(25, 0, 10);

    Sheet& second = book.AddSheet(QStringLiteral("附表"));
    second.SetText(3, 2, QStringLiteral("附"), book.AddFormat(formats[3]));
    second.SetColumnWidth(2, 2, 4321);
    // Print titles are stored as names in the workbook globals, not in the sheet, so a second
    // sheet with other rows checks that each name goes back to its own sheet.
    second.SetPrintTitleRows(3, 4);
    book.Save();
    before = book.WorkbookStream();
  }

  {
    Workbook book(path, Workbook::OpenMode::ReadExisting);
    ASSERT_EQ(book.SheetCount(), 2);
    const Sheet& sheet = book.SheetAt(0);
    for (int i = 0; i < int(formats.size()); ++i) {
      for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(testing::Message() << "format " << i << ", column " << c);
        // Formats are compared by value through FormatAt, since an index in the book that was read
        // need not equal the one AddFormat gave when writing.
        EXPECT_EQ(book.FormatAt(sheet.Cell(i, c).format), formats[i]);
      }
      EXPECT_EQ(sheet.Cell(i, 4).kind, CellKind::Blank);
    }
    EXPECT_EQ(sheet.Cell(0, 0).number, 45356.25);
    EXPECT_EQ(sheet.ColumnWidth(0), 3000);
    EXPECT_EQ(sheet.ColumnWidth(3), 1200);
    // -1 stands for no width set, 0 for a hidden column.
    EXPECT_EQ(sheet.ColumnWidth(5), -1);
    EXPECT_EQ(sheet.ColumnWidth(6), 0);
    EXPECT_EQ(sheet.ColumnWidth(7), -1);
    ASSERT_GE(sheet.ColumnFormat(5), 0);
    EXPECT_EQ(book.FormatAt(sheet.ColumnFormat(5)), formats.back());
    EXPECT_EQ(sheet.ColumnFormat(4), -1);
    EXPECT_EQ(sheet.RowHeight(0), 600);
    EXPECT_TRUE(sheet.HasRowHeight(2));
    EXPECT_EQ(sheet.RowHeight(2), 0);
    EXPECT_EQ(sheet.RowHeight(50), 450);
    EXPECT_FALSE(sheet.HasRowHeight(1));
    EXPECT_EQ(sheet.MergedAreas(), (QList<CellRange>{{40, 0, 41, 2}, {42, 3, 42, 6}}));
    const PrintSettings& print = sheet.Print();
    EXPECT_EQ(print.paperSize, 9);
    EXPECT_FALSE(print.portrait);
    // Margins are stored as 8-byte floating point numbers, so even 0.6, which has no exact binary
    // form, must come back bit for bit.
    EXPECT_EQ(print.leftMargin, 0.5);
    EXPECT_EQ(print.rightMargin, 0.6);
    EXPECT_EQ(print.topMargin, 0.7);
    EXPECT_EQ(print.bottomMargin, 0.8);
    EXPECT_EQ(print.headerMargin, 0.3);
    EXPECT_EQ(print.footerMargin, 0.35);
    EXPECT_EQ(print.header, QStringLiteral("&L左&C第&P页 共&N页&R右"));
    EXPECT_EQ(print.footer, QStringLiteral("&C&\"宋体\"&9页脚"));
    EXPECT_EQ(print.titleFirstRow, 0);
    EXPECT_EQ(print.titleLastRow, 1);
    EXPECT_EQ(sheet.PageBreaks(), (QList<PageBreak>{{20, 0, 255}, {25, 0, 10}}));
    EXPECT_EQ(book.Colors().Color(40), qRgb(0x12, 0x34, 0x56));
    EXPECT_EQ(book.SheetAt(1).Print().titleFirstRow, 3);
    EXPECT_EQ(book.SheetAt(1).ColumnWidth(2), 4321);

    // The new sheet uses a format the old sheets have already, so adding it must neither disturb
    // nor renumber wrongly what their cells refer to.
    book.AddSheet(QStringLiteral("新增")).SetText(0, 0, QStringLiteral("新"), book.AddFormat(formats[5]));
    book.Save();
  }

  const QByteArray after = test::ReadOle(path);
  ASSERT_FALSE(after.isEmpty());
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(testing::Message() << "sheet " << s);
    const Looks was = LooksOf(before, s);
    const Looks is = LooksOf(after, s);
    // Checked apart from the contents so that a lost or extra cell shows as a plain count before
    // the long dump of the maps.
    EXPECT_EQ(is.cells.size(), was.cells.size());
    EXPECT_EQ(is.cells, was.cells);
    EXPECT_EQ(is.columns, was.columns);
    EXPECT_EQ(is.rows, was.rows);
    EXPECT_EQ(is.print, was.print);
  }
  // Looks holds colours as palette indexes, so a lost redefinition of colour 40 would go unnoticed
  // there. The palette records are therefore compared byte for byte.
  const auto palettes = test::RecordsOfType(after, 0x0092);
  ASSERT_EQ(palettes.size(), 1u);
  EXPECT_EQ(palettes[0].data, test::RecordsOfType(before, 0x0092).at(0).data);
  const BookData read = ReadXls(path);
  EXPECT_EQ(read.SheetNames(), (QStringList{QStringLiteral("清单"), QStringLiteral("附表"), QStringLiteral("新增")}));
  EXPECT_EQ(read.SheetAt(0).Text(1, 1), QStringLiteral("文字1"));
}

// Records built by hand where the writer's model has no exact place for what they say.
QByteArray FontRecord(unsigned twips, unsigned flags, unsigned color, unsigned weight, unsigned underline,
                      unsigned charset, const QByteArray& name) {
  // The height is in twentieths of a point, so 280 means 14 points. The name arrives as finished
  // bytes, length included, which lets a caller pass one that is cut off.
  biff::Stream b;
  b.U16(twips);
  b.U16(flags);
  b.U16(color);
  b.U16(weight);
  b.U16(1);  // superscript
  b.U8(underline);
  b.U8(2);   // family
  b.U8(charset);
  b.U8(0);
  b.Bytes(name);
  return b.Take();
}

QByteArray ShortName(const QString& name) {
  biff::Stream b;
  b.ShortString(name);
  return b.Take();
}

// The fields follow the byte order of a BIFF8 XF record, and XfRecord writes them without checks
// so that odd values can be expressed.
struct XfCase {
  unsigned font;
  unsigned number;
  unsigned align;      // alignment byte: horizontal, wrap, vertical
  unsigned rotation;
  unsigned indent;     // indent and shrink-to-fit
  // Four bits each for the left, right, top and bottom line style from the lowest up, then the
  // left and right colours at bits 16 and 23, the falling diagonal at bit 30 and the rising one at
  // 31.
  std::uint32_t border;
  // The diagonal's line style starts at bit 21 and the fill pattern at bit 26, so 1u << 26 is a
  // solid fill.
  std::uint32_t more;  // top, bottom and diagonal colours, diagonal style, pattern
  unsigned colors;     // pattern colours
  // A full record has 20 bytes; a smaller value cuts the end off.
  int length = 20;
};

QByteArray XfRecord(const XfCase& x) {
  biff::Stream b;
  b.U16(x.font);
  b.U16(x.number);
  b.U16(0x0001);
  b.U8(x.align);
  b.U8(x.rotation);
  b.U8(x.indent);
  b.U8(0xFC);
  b.U32(x.border);
  b.U32(x.more);
  b.U16(x.colors);
  return b.Take().left(x.length);
}

// The stream of an ordinary workbook is taken apart, hand-made records are put in, and the result
// is read as a file. Whatever the model can't hold must come out as the nearest thing it can, and
// values out of range as defaults.
TEST_F(KeepLayoutTest, AForeignWorkbookIsApproximatedSafely) {
  Workbook model(PathOf(QStringLiteral("unused.xls")));
  // Row 60 lies below all the hand-made cells and rows, so this cell shows that untouched content
  // still reads as usual.
  model.SheetAt(0).SetText(60, 0, QStringLiteral("底"));
  std::vector<Record> records = test::Records(model.WorkbookStream());

  // Fonts after the writer's: its four copies of the default font and none other.
  const std::vector<QByteArray> fonts = {
      FontRecord(280, 0x30, 0x51, 600, 0x22, 134, ShortName(QStringLiteral("楷体_GB2312"))),
      FontRecord(0, 0x02, 12, 550, 0, 0, ShortName(QString())),
      FontRecord(180, 0x08, 10, 400, 1, 0, QByteArray::fromHex("32004142")),  // name cut off
      QByteArray::fromHex("c800000008"),                                        // record cut off
  };
  // The first added font stands at position 4 of the table but carries number 5, because number 4
  // is skipped.
  const unsigned fa = 5, fb = 6, fc = 7, fd = 8;  // their indexes; index 4 does not exist
  // Each entry is read as the entry of expected at the same position. In the first, the alignment
  // byte 0x4E splits into horizontal 6 (centre across the selection), wrap, and vertical 4
  // (distributed); the border styles 2, 3 and 6 are left, right and top, and the bottom has none.
  const std::vector<XfCase> xfs = {
      // centred across the selection, distributed, wrap, rotated and indented; medium, dashed
      // and double borders in colour; both diagonals; solid red
      {fa, 0, 0x46 | 0x08, 90, 0x13, 0x2 | 0x3 << 4 | 0x6 << 8 | 10 << 16 | 12 << 23 | 3u << 30,
       5 << 21 | 1u << 26, 10},
      // distributed horizontally, an unknown vertical; the falling diagonal alone; 75 % black on white
      {fb, 2, 0x57, 0, 0, 1u << 30, 64 << 14 | 2 << 21 | 3u << 26, 0 | 1 << 7},
      // half red on white
      {fc, 0, 0x20, 0, 0, 0x1000, 2u << 26, 10 | 9 << 7},
      // solid in the system's window text colour; font index 4
      {4, 0, 0x20, 0, 0, 0, 1u << 26, 64 | 65 << 7},
      // an unknown pattern; a font that is not there; a number format that is not there
      {999, 200, 0x20, 0, 0, 0x10, 40u << 26, 10},
      // a short XF: its font and number format only
      {fa, 2, 0x21, 0, 0, 0xFFFF, 0xFFFFFFFF, 0xFFFF, 6},
      {fd, 0, 0x20, 0, 0, 0, 0, 0},
  };
  // Weight 600 counts as bold while the 550 of the next font does not. Colour 0x51 is no palette
  // entry and becomes automatic, the double underline becomes a plain one, and distributed becomes
  // justified.
  CellFormat ea;
  ea.font = Font{QStringLiteral("楷体_GB2312"), 14, kAutoColor, 134, true, false, false, true};
  ea.hAlign = HAlign::Center;
  ea.vAlign = VAlign::Justify;
  ea.wrap = ea.borderLeft = ea.borderRight = ea.borderTop = ea.diagonalUp = true;
  ea.fillColor = 10;
  CellFormat eb;
  // The height of zero and the empty name fall back to Arial at 10 points, yet italic and colour
  // 12 are kept. The falling diagonal has no counterpart, so diagonalUp stays false.
  eb.font = Font{QStringLiteral("Arial"), 10, 12, 0, false, true, false, false};
  eb.numberFormat = QStringLiteral("0.00");
  eb.hAlign = HAlign::Justify;
  eb.fillColor = 63;  // 75 % black on white is (64, 64, 64): nearest 0x333333
  CellFormat ec;
  // Only the name is lost with the cut: size 9 (180 / 20), colour, strikeout and underline stand
  // before it in the record and are kept.
  ec.font = Font{QStringLiteral("Arial"), 9, 10, 0, false, false, true, true};
  ec.borderBottom = true;
  ec.fillColor = 29;  // (255, 128, 128) is in the palette
  CellFormat ed;
  ed.fillColor = 8;   // black
  // The unknown pattern gives no fill, and the missing font and number format give the defaults,
  // but the right border (0x10) is still read.
  CellFormat ee;
  ee.borderRight = true;
  // Six bytes hold the font, the number format and the options. The alignment 0x21 and the
  // all-ones border and fill words are cut away, so none of them may show here.
  CellFormat ef;
  ef.font = ea.font;
  ef.numberFormat = QStringLiteral("0.00");
  CellFormat eg;  // a cut-off font is the default font
  const std::vector<CellFormat> expected = {ea, eb, ec, ed, ee, ef, eg};

  // Counts the model's own XF records. The added ones follow the last of them and aren't counted,
  // so added case k has XF number firstXf + k.
  unsigned firstXf = 0;
  std::vector<Record> edited;
  bool inSheet = false;
  for (size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    // Marks the end of a run of equal types. Adding after the run leaves the numbers of the
    // existing fonts and XFs as they were, so the model's own cells keep their look.
    const bool lastOfType = i + 1 < records.size() && records[i + 1].type != r.type;
    if (inSheet && (r.type == 0x00A1 || r.type == 0x0014 || r.type == 0x0026 || r.type == 0x0027 || r.type == 0x0028))
      continue;  // replaced below
    edited.push_back(r);
    if (r.type == 0x00E0) ++firstXf;
    if (r.type == 0x0031 && lastOfType)
      for (const QByteArray& font : fonts) edited.push_back(test::MakeRecord(0x0031, font));
    if (r.type == 0x00E0 && lastOfType)
      for (const XfCase& xf : xfs) edited.push_back(test::MakeRecord(0x00E0, XfRecord(xf)));
    if (r.type == 0x0092) {  // a palette that says it has more colours than it holds
      biff::Stream b;
      b.U16(200);
      // Colours 8 to 40 make 33 entries against the 200 announced. Colour 40 is redefined and must
      // be read; 41 is not held and must keep its default.
      for (int k = 8; k <= 40; ++k) {
        const QRgb color = k == 40 ? qRgb(0x12, 0x34, 0x56) : Palette::DefaultColors()[k - 8];
        b.U8(qRed(color));
        b.U8(qGreen(color));
        b.U8(qBlue(color));
        b.U8(0);
      }
      edited.back().data = b.Take();
    }
    if (r.type == 0x0085) {
      // print titles of columns A:B and rows 3 and 4 of the first sheet
      biff::Stream b;
      // Marks a built-in name, whose single character is a code: 0x07 for the print titles.
      b.U16(0x0020);
      b.U8(0);
      b.U8(1);
      // Length of the formula: 3 bytes for the 0x29 token with its size word, then the 23 bytes it
      // covers, which are two areas of 11 bytes and the union operator 0x10.
      b.U16(26);
      b.U16(0);
      b.U16(1);
      b.U32(0);
      b.U8(0);
      b.U8(0x07);
      b.U8(0x29);
      b.U16(23);
      // The first area takes whole columns 0 and 1, the second whole rows 2 and 3. The titles
      // expected below are rows 2 and 3, so the column area must not be mistaken for a range of
      // rows.
      for (auto [r1, r2, c1, c2] : {std::array<unsigned, 4>{0, 0xFFFF, 0, 1}, std::array<unsigned, 4>{2, 3, 0, 0xFF}}) {
        b.U8(0x3B);
        b.U16(0);
        b.U16(r1);
        b.U16(r2);
        b.U16(c1);
        b.U16(c2);
      }
      b.U8(0x10);
      edited.push_back(test::MakeRecord(0x0018, b.Take()));
    }
    // The BOF at index 0 opens the globals; the next one opens the model's single sheet.
    if (r.type == 0x0809 && i > 0) inSheet = true;
    if (inSheet && r.type == 0x0200) {  // after DIMENSIONS: cells, columns, rows, print settings
      const unsigned first = firstXf;
      // Every case is used by a number in column 0 and a blank in column 1, since the two kinds of
      // record must both lead to the same format.
      for (unsigned k = 0; k < xfs.size(); ++k) {
        biff::Stream b;
        b.U16(k);
        b.U16(0);
        b.U16(first + k);
        b.F64(k + 0.5);
        edited.push_back(test::MakeRecord(0x0203, b.Take()));
        biff::Stream blank;
        blank.U16(k);
        blank.U16(1);
        blank.U16(first + k);
        edited.push_back(test::MakeRecord(0x0201, blank.Take()));
      }
      biff::Stream mul;  // blanks in XFs that exist and one that does not
      mul.U16(10);
      mul.U16(0);
      for (unsigned xf : {first, first + 2, 5000u}) mul.U16(xf);
      mul.U16(2);
      edited.push_back(test::MakeRecord(0x00BE, mul.Take()));
      auto rec = [&](unsigned type, std::initializer_list<unsigned> words) {
        biff::Stream b;
        for (unsigned w : words) b.U16(w);
        edited.push_back(test::MakeRecord(type, b.Take()));
      };
      rec(0x0099, {3000});                            // STANDARDWIDTH
      // The words are first column, last column, width, XF and options; option bit 0x0001 hides
      // the column, so the width of 3000 must read as 0.
      rec(0x007D, {3, 3, 3000, 15, 0x0001, 0});       // hidden
      rec(0x007D, {4, 300, 1000, 15, 0, 0});          // past the last column
      // The width is 2208 and the column is still expected at the sheet's 3000, with the format of
      // the first case.
      rec(0x007D, {2, 2, 8 * 256 + 160, first, 0, 0});  // a format, no width of its own
      rec(0x0208, {20, 0, 0, 300, 0, 0, 0x0120, 15});   // hidden
      rec(0x0208, {21, 0, 0, 400, 0, 0, 0x0100, 15});   // grown with its contents
      // Height 255 without bit 0x40 counts as no height of its own, whereas 400 in row 21 is kept
      // even without the bit, and the same 255 with the bit in row 23 is a set height.
      rec(0x0208, {22, 0, 0, 255, 0, 0, 0x0100, 15});
      rec(0x0208, {23, 0, 0, 255, 0, 0, 0x0140, 15});   // its own default height
      // After the count come row, first and last column. The break at row 0 is dropped, the
      // reversed columns 5 to 2 become the full width, and 300 is brought back to 255.
      rec(0x001B, {5, 0, 0, 255, 10, 5, 2, 12, 0, 300}); // five said, three there
      rec(0x001A, {1, 4, 0, 65535});                  // vertical breaks are dropped
      biff::Stream setup;  // paper and orientation never set
      setup.U16(9);
      setup.U16(100);
      setup.U16(1);
      setup.U16(1);
      setup.U16(1);
      // Option 0x0004 says that paper and orientation are not set. Paper 9 and the missing
      // portrait bit must then be ignored, giving paper 0 and portrait.
      setup.U16(0x0004);
      setup.U16(600);
      setup.U16(600);
      // The header margin that is not a number must give the default 0.5, while the valid 0.3
      // beside it is kept.
      setup.F64(std::numeric_limits<double>::quiet_NaN());
      setup.F64(0.3);
      setup.U16(1);
      edited.push_back(test::MakeRecord(0x00A1, setup.Take()));
      // The negative left margin and the huge top one fall back to 0.75 and 1.0; the right margin
      // of 0.2 is in range and stays.
      for (auto [type, inches] : {std::pair<unsigned, double>{0x0026, -1}, {0x0027, 0.2}, {0x0028, 1e300}}) {
        biff::Stream b;
        b.F64(inches);
        edited.push_back(test::MakeRecord(type, b.Take()));
      }
      edited.push_back(test::MakeRecord(0x0014, QByteArray::fromHex("6400004142434445")));  // cut off
    }
  }
  const QString path = PathOf(QStringLiteral("foreign.xls"));
  test::WriteOle(path, test::JoinRecords(edited));

  {
    Workbook book(path, Workbook::OpenMode::ReadExisting);
    const Sheet& sheet = book.SheetAt(0);
    for (unsigned k = 0; k < expected.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "XF case " << k);
      EXPECT_EQ(book.FormatAt(sheet.Cell(int(k), 0).format), expected[k]);
      EXPECT_EQ(sheet.Cell(int(k), 0).number, k + 0.5);
      EXPECT_EQ(book.FormatAt(sheet.Cell(int(k), 1).format), expected[k]);
      EXPECT_EQ(sheet.Cell(int(k), 1).kind, CellKind::Blank);
    }
    EXPECT_EQ(book.FormatAt(sheet.Cell(10, 0).format), ea);
    EXPECT_EQ(book.FormatAt(sheet.Cell(10, 1).format), ec);
    EXPECT_EQ(sheet.Cell(10, 2).kind, CellKind::Blank);  // in the default format: its XF is not there
    EXPECT_EQ(sheet.Cell(10, 2).format, kDefaultFormat);
    EXPECT_EQ(sheet.Cell(60, 0).text, QStringLiteral("底"));
    EXPECT_EQ(book.Colors().Color(40), qRgb(0x12, 0x34, 0x56));
    EXPECT_EQ(book.Colors().Color(41), Palette::DefaultColors()[41 - 8]);

    EXPECT_EQ(sheet.ColumnWidth(0), 3000);  // the sheet's default width
    EXPECT_EQ(sheet.ColumnWidth(2), 3000);
    ASSERT_GE(sheet.ColumnFormat(2), 0);
    EXPECT_EQ(book.FormatAt(sheet.ColumnFormat(2)), ea);
    EXPECT_EQ(sheet.ColumnWidth(3), 0);
    EXPECT_EQ(sheet.ColumnWidth(4), 1000);
    EXPECT_EQ(sheet.ColumnWidth(255), 1000);
    EXPECT_EQ(sheet.ColumnFormat(4), -1);
    EXPECT_EQ(sheet.RowHeight(20), 0);
    EXPECT_EQ(sheet.RowHeight(21), 400);
    EXPECT_FALSE(sheet.HasRowHeight(22));
    EXPECT_TRUE(sheet.HasRowHeight(23));
    EXPECT_EQ(sheet.RowHeight(23), 255);
    EXPECT_EQ(sheet.PageBreaks(), (QList<PageBreak>{{10, 0, 255}, {12, 0, 255}}));
    const PrintSettings& print = sheet.Print();
    EXPECT_EQ(print.paperSize, 0);
    EXPECT_TRUE(print.portrait);
    EXPECT_EQ(print.headerMargin, 0.5);
    EXPECT_EQ(print.footerMargin, 0.3);
    EXPECT_EQ(print.leftMargin, 0.75);
    EXPECT_EQ(print.rightMargin, 0.2);
    EXPECT_EQ(print.topMargin, 1.0);
    EXPECT_EQ(print.header, QString());
    EXPECT_EQ(print.titleFirstRow, 2);
    EXPECT_EQ(print.titleLastRow, 3);

    book.AddSheet(QStringLiteral("新增")).SetNumber(0, 0, 1);
    book.Save();
  }
  // What was approximated is written in the writer's own terms: a second round keeps it as it is.
  const QByteArray once = test::ReadOle(path);
  {
    Workbook book(path, Workbook::OpenMode::ReadExisting);
    book.Save();
  }
  const QByteArray twice = test::ReadOle(path);
  const Looks was = LooksOf(once, 0);
  const Looks is = LooksOf(twice, 0);
  EXPECT_EQ(is.cells, was.cells);
  EXPECT_EQ(is.columns, was.columns);
  EXPECT_EQ(is.rows, was.rows);
  EXPECT_EQ(is.print, was.print);
  // FreeXL opens the file as a reader independent of this library. Row 1, column 0 holds case 1,
  // hence 1 + 0.5.
  test::FreexlBook direct(path);
  ASSERT_EQ(direct.rc, FREEXL_OK);
  EXPECT_EQ(direct.SheetCount(), 2u);
  direct.Select(0);
  EXPECT_EQ(direct.Number(1, 0), 1.5);
}

// Every layout record cut short at every length: the workbook opens, or is refused with an error.
TEST_F(KeepLayoutTest, CutLayoutRecordsAreReadOrRefusedButNeverCrash) {
  Workbook model(PathOf(QStringLiteral("unused.xls")));
  CellFormat format;
  format.font.name = QStringLiteral("宋体");
  format.borderTop = true;
  format.fillColor = 12;
  format.numberFormat = QStringLiteral("0.000");
  Sheet& sheet = model.SheetAt(0);
  // The cells are chosen so that each record type listed below occurs: a small whole number gives
  // an RK, the two neighbouring blanks a MULBLANK and the lone one at row 2 a BLANK.
  sheet.SetNumber(0, 0, 1, model.AddFormat(format));
  sheet.SetBlank(0, 1, model.AddFormat(format));
  sheet.SetBlank(0, 2, model.AddFormat(format));
  sheet.SetBlank(2, 5, model.AddFormat(format));
  sheet.SetColumnWidth(0, 1, 3000);
  sheet.SetRowHeight(0, 500);
  sheet.Print().header = QStringLiteral("&C页眉");
  sheet.SetPrintTitleRows(0, 0);
  sheet.AddPageBreak(5);
  const std::vector<Record> records = test::Records(model.WorkbookStream());
  const unsigned types[] = {0x0031, 0x00E0, 0x0092, 0x0018, 0x007D, 0x0208, 0x00A1, 0x0014,
                            0x0026, 0x001B, 0x0201, 0x00BE, 0x027E, 0x041E};
  int opened = 0;
  for (unsigned type : types) {
    size_t index = 0;
    while (index < records.size() && records[index].type != type) ++index;
    // Stops the test if the model doesn't produce a listed type, which would otherwise leave that
    // type untried.
    ASSERT_LT(index, records.size()) << std::hex << type;
    // The first record of the type is cut to each length from 0 to one byte short of whole. The
    // copy below is made anew each time, so one record alone is damaged.
    for (int length = 0; length < records[index].data.size(); ++length) {
      SCOPED_TRACE(testing::Message() << "record 0x" << std::hex << type << std::dec << " cut to " << length);
      std::vector<Record> cut = records;
      cut[index].data.truncate(length);
      const QString path = PathOf(QStringLiteral("cut.xls"));
      test::WriteOle(path, test::JoinRecords(cut));
      try {
        // An XlsError is an accepted outcome; any other exception leaves the test and fails it. If
        // the book opens, the sheet count and the number in the first cell must be right.
        Workbook book(path, Workbook::OpenMode::ReadExisting);
        ASSERT_EQ(book.SheetCount(), 1);
        EXPECT_EQ(book.SheetAt(0).Cell(0, 0).number, 1);
        ++opened;
      } catch (const XlsError&) {
      }
    }
  }
  // Without this, a reader that refused every file would pass.
  EXPECT_GT(opened, 0);
}

// A workbook read before sheets are added is read by the cells it stores, not by every place of
// its used range: each of these sheets spans the whole sheet with three cells.
TEST_F(KeepLayoutTest, ASparseWorkbookIsReadByItsStoredCells) {
  const QString path = PathOf(QStringLiteral("sparse.xls"));
  constexpr int kSheets = 3;
  {
    Workbook book(path);
    CellFormat filled;
    filled.fillColor = 13;
    const int format = book.AddFormat(filled);
    for (int s = 0; s < kSheets; ++s) {
      Sheet& sheet = s == 0 ? book.SheetAt(0) : book.AddSheet(QStringLiteral("表%1").arg(s));
      sheet.SetNumber(0, 0, s + 0.5);
      // The last possible cell stretches the used range over the whole sheet, so a reader that
      // walked the range would make a vast number of lookups.
      sheet.SetText(kMaxRows - 1, kMaxColumns - 1, QStringLiteral("角%1").arg(s));
      sheet.SetBlank(300, 7, format);
    }
    book.Save();
  }
  // Taken after the writing, so that its lookups don't count, and compared before the Cell calls
  // below can add theirs. The limit is 9, three cells on each of three sheets.
  const qint64 before = SheetData::PlaceLookups();
  Workbook book(path, Workbook::OpenMode::ReadExisting);
  // each cell record is looked up once, to tell blank cells from cells with values
  EXPECT_LE(SheetData::PlaceLookups() - before, 3 * kSheets);
  ASSERT_EQ(book.SheetCount(), kSheets);
  for (int s = 0; s < kSheets; ++s) {
    const Sheet& sheet = book.SheetAt(s);
    EXPECT_EQ(sheet.Cell(0, 0).number, s + 0.5) << s;
    EXPECT_EQ(sheet.Cell(kMaxRows - 1, kMaxColumns - 1).text, QStringLiteral("角%1").arg(s)) << s;
    EXPECT_EQ(sheet.Cell(300, 7).kind, CellKind::Blank) << s;
    EXPECT_EQ(book.FormatAt(sheet.Cell(300, 7).format).fillColor, 13) << s;
    CellRange used;
    ASSERT_TRUE(sheet.UsedRange(&used));
    EXPECT_EQ(used, (CellRange{0, 0, kMaxRows - 1, kMaxColumns - 1})) << s;
  }
}

}  // namespace
}  // namespace xls
