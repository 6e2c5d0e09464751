// Cells as read by the importers: the value text they parse and the text the cell shows through
// its number format; formula results, booleans and errors; chart and empty sheets of .xls files.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <limits>
#include <string>
#include <xlsxwriter.h>

#include "platform/xls/Biff.h"
#include "platform/xls/NumberFormat.h"
#include "platform/xls/Reader.h"
#include "platform/xls/Workbook.h"
#include "platform/xls/XlsError.h"
#include "tests/platform/xls/XlsTestUtil.h"

namespace xls {
namespace {

TEST(FormatNumberTest, NumbersShowThroughTheirFormatCodes) {
  const struct {
    double value;
    const char* code;
    const char* shown;
  } cases[] = {
      {12.5, "0.00", "12.50"},
      {2.675, "0.00", "2.68"},  // halves round away from zero on the 15 digits kept
      {-2.675, "0.00", "-2.68"},
      {-0.001, "0.00", "0.00"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {999.999, "#,##0.00", "1,000.00"},
      {0.5, "#,##0", "1"},
      {0.125, "0%", "13%"},
      {0.1234, "0.00%", "12.34%"},
      {12345, "0.00E+00", "1.23E+04"},
      {0.00012, "0.00E+00", "1.20E-04"},
      {10101001001.0, "000000000000", "010101001001"},
      {0.5, "#.00", ".50"},
      {1.5, "0.0#", "1.5"},
      {1.25, "0.0#", "1.25"},
      {1234567, "#,##0,", "1,235"},
      {-1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
      {-1234.5, "#,##0.00;[Red]-#,##0.00", "-1,234.50"},
      {0, "0.00;-0.00;\"-\"", "-"},
      {1234.5, "[$¥-804]#,##0.00", "¥1,234.50"},
      {1234.5, "\"¥\"#,##0.00;\"¥\"-#,##0.00", "¥1,234.50"},
      {-1234.5, "\"¥\"#,##0.00;\"¥\"-#,##0.00", "¥-1,234.50"},
      {12.5, "0.00\"元\"", "12.50元"},
      {12.5, "0.00_);(0.00)", "12.50 "},
      {12.5, "General", "12.5"},
      {12.5, "@", "12.5"},
      {0.75, "# ?/?", "0.75"},  // fractions are not rendered
      {45356, "yyyy\"年\"m\"月\"d\"日\"", "2024年3月5日"},
      {45356, "yyyy年m月d日", "2024年3月5日"},
      {45356, "yyyy-mm-dd", "2024-03-05"},
      {45356, "yyyy/m/d", "2024/3/5"},
      {45356, "d-mmm-yy", "5-Mar-24"},
      {45356, "dddd", "Tuesday"},
      {45356, "aaaa", "星期二"},
      {45356.6041666667, "yyyy-mm-dd hh:mm", "2024-03-05 14:30"},
      {45356.6041666667, "h:mm AM/PM", "2:30 PM"},
      {45356.6041666667, "上午/下午h\"时\"mm\"分\"", "下午2时30分"},
      {61.0 / 86400, "mm:ss", "01:01"},
      {1.5, "[h]:mm:ss", "36:00:00"},
      {60, "yyyy-mm-dd", "1900-02-29"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatNumber(c.value, QString::fromUtf8(c.code)), QString::fromUtf8(c.shown)) << c.code << " " << c.value;
}

TEST(FormatNumberTest, DateCodesAreToldFromNumberCodes) {
  const struct {
    const char* code;
    int style;
  } cases[] = {
      {"0.00", -1},
      {"#,##0.00;[Red]-#,##0.00", -1},
      {"0.00E+00", -1},
      {"[$¥-804]#,##0.00", -1},
      {"\"年\"0", -1},
      {"yyyy\"年\"m\"月\"d\"日\"", static_cast<int>(DateStyle::Date)},
      {"[$-804]yyyy年m月", static_cast<int>(DateStyle::Date)},
      {"m/d", static_cast<int>(DateStyle::Date)},
      {"yyyy/m/d h:mm", static_cast<int>(DateStyle::DateTime)},
      {"h:mm", static_cast<int>(DateStyle::Time)},
      {"[h]:mm:ss", static_cast<int>(DateStyle::Time)},
      {"上午/下午h\"时\"mm\"分\"", static_cast<int>(DateStyle::Time)},
  };
  for (const auto& c : cases) EXPECT_EQ(DateStyleOfFormat(QString::fromUtf8(c.code)), c.style) << c.code;
  EXPECT_EQ(BuiltInFormatCode(31), QStringLiteral("yyyy\"年\"m\"月\"d\"日\""));
  EXPECT_EQ(BuiltInFormatCode(0), QString());
}

// A date format shows a number that is no date of a sheet (negative, past 9999-12-31, huge, not
// a number at all) as hashes, as spreadsheets do, whatever the format asks for.
TEST(FormatNumberTest, NumbersThatAreNoDatesShowHashesThroughDateCodes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const std::string scaleBeyondDoubles = std::string(200, '%') + "0E+0";
  const struct {
    double value;
    std::string code;
    const char* shown;
  } cases[] = {
      {1e20, "yyyy-mm-dd", "#######"},
      {1e300, "dddd", "#######"},
      {1e20, "ddd aaaa", "#######"},
      {9.3e18, "yyyy", "#######"},  // beyond a 64-bit day count
      {1e20, "[h]:mm:ss", "#######"},
      {-1e300, "ddd", "#######"},
      {-1, "yyyy-mm-dd", "#######"},
      {-1e-9, "h:mm", "#######"},
      {2958466, "yyyy-mm-dd", "#######"},           // 10000-01-01
      {2958465.999995, "yyyy-mm-dd", "#######"},    // rounds to 10000-01-01 00:00:00
      {2958465.99999, "yyyy-mm-dd hh:mm:ss", "9999-12-31 23:59:59"},
      {2958465, "dddd aaaa", "Friday 星期五"},
      {nan, "yyyy-mm-dd", "#NUM!"},
      {infinity, "dddd", "#NUM!"},
      {1, scaleBeyondDoubles, "#######"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatNumber(c.value, QString::fromStdString(c.code)), QString::fromUtf8(c.shown)) << c.code << " " << c.value;
  for (const double serial : {1e20, 1e300, -1.0, 2958466.0, nan, infinity})
    EXPECT_EQ(SerialDateText(serial, DateStyle::DateTime), QStringLiteral("#######")) << serial;
  EXPECT_EQ(SerialDateText(2958465.5, DateStyle::DateTime), QStringLiteral("9999-12-31 12:00:00"));
}

class ShownTextTest : public ::testing::Test {
 protected:
  QString PathOf(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

using test::JoinRecords;
using test::MakeRecord;
using test::WriteOle;

// A FORMULA record with a cached result (8 bytes) and the formula "=1".
QByteArray Formula(int row, int col, unsigned xf, const QByteArray& result) {
  biff::Stream r;
  r.U16(row);
  r.U16(col);
  r.U16(xf);
  r.Bytes(result);
  r.U16(0);
  r.U32(0);
  r.U16(3);
  r.U8(0x1E);  // tInt 1
  r.U16(1);
  return r.Take();
}

QByteArray SpecialResult(unsigned kind, unsigned value) {
  biff::Stream r;
  r.U8(kind);
  r.U8(0);
  r.U8(value);
  r.U8(0);
  r.U16(0);
  r.U16(0xFFFF);
  return r.Take();
}

TEST_F(ShownTextTest, XlsxCellsGiveTheirValueAndTheirFormattedText) {
  const QString path = PathOf(QStringLiteral("formats.xlsx"));
  lxw_workbook* workbook = workbook_new(path.toUtf8().constData());
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "清单");
  auto format = [workbook](const char* code) {
    lxw_format* f = workbook_add_format(workbook);
    format_set_num_format(f, code);
    return f;
  };
  worksheet_write_number(sheet, 0, 0, 12.5, format("0.00"));
  worksheet_write_number(sheet, 0, 1, 0.125, format("0.0%"));
  worksheet_write_number(sheet, 0, 2, 1234567.891, format("#,##0.00"));
  worksheet_write_number(sheet, 0, 3, 10101001001.0, format("000000000000"));
  lxw_datetime when = {2024, 3, 5, 0, 0, 0};
  worksheet_write_datetime(sheet, 0, 4, &when, format("yyyy\"年\"m\"月\"d\"日\""));
  lxw_format* builtIn = workbook_add_format(workbook);
  format_set_num_format_index(builtIn, 10);  // 0.00%
  worksheet_write_number(sheet, 0, 5, 0.5, builtIn);
  // formulas keep the result they were last calculated with
  worksheet_write_formula_num(sheet, 1, 0, "=A1*2", format("0.00"), 25);
  worksheet_write_formula_str(sheet, 1, 1, "=\"合\"&\"计\"", nullptr, "合计");
  worksheet_write_formula_num(sheet, 1, 2, "=A1+B1", nullptr, 12.625);
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

  const BookData book = ReadWorkbook(path);
  const SheetData& read = book.SheetAt(0);
  const struct {
    int row, col;
    ReadKind kind;
    const char* text;
    const char* shown;
  } cases[] = {
      {0, 0, ReadKind::Number, "12.5", "12.50"},
      {0, 1, ReadKind::Number, "0.125", "12.5%"},
      {0, 2, ReadKind::Number, "1234567.891", "1,234,567.89"},
      {0, 3, ReadKind::Number, "10101001001", "010101001001"},
      {0, 4, ReadKind::Date, "2024-03-05", "2024年3月5日"},
      {0, 5, ReadKind::Number, "0.5", "50.00%"},
      {1, 0, ReadKind::Number, "25", "25.00"},
      {1, 1, ReadKind::Text, "合计", "合计"},
      {1, 2, ReadKind::Number, "12.625", "12.625"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read.Kind(c.row, c.col), c.kind) << c.row << "," << c.col;
    EXPECT_EQ(read.Text(c.row, c.col), QString::fromUtf8(c.text)) << c.row << "," << c.col;
    EXPECT_EQ(read.ShownText(c.row, c.col), QString::fromUtf8(c.shown)) << c.row << "," << c.col;
  }
  EXPECT_DOUBLE_EQ(read.Number(1, 0), 25);
}

TEST_F(ShownTextTest, XlsCellsGiveTheirValueAndTheirFormattedText) {
  const QString path = PathOf(QStringLiteral("formats.xls"));
  {
    Workbook book(path);
    auto format = [&book](const QString& code) {
      CellFormat f;
      f.numberFormat = code;
      return book.AddFormat(f);
    };
    Sheet& sheet = book.SheetAt(0);
    sheet.SetNumber(0, 0, 12.5, format(QStringLiteral("0.00")));
    sheet.SetNumber(0, 1, 0.1234, format(QStringLiteral("0.00%")));
    sheet.SetNumber(0, 2, 1234567.891, format(QStringLiteral("#,##0.00")));
    sheet.SetNumber(0, 3, 45356, format(QStringLiteral("yyyy\"年\"m\"月\"d\"日\"")));
    sheet.SetNumber(0, 4, 45356.6041666667, format(QStringLiteral("m/d h:mm")));
    sheet.SetNumber(0, 5, 7, format(QStringLiteral("000")));
    sheet.SetNumber(0, 6, 3.5);
    sheet.SetText(0, 7, QStringLiteral("0.00"), format(QStringLiteral("0.00")));
    book.Save();
  }
  const BookData book = ReadWorkbook(path);
  const SheetData& read = book.SheetAt(0);
  const struct {
    int col;
    ReadKind kind;
    const char* text;
    const char* shown;
  } cases[] = {
      {0, ReadKind::Number, "12.5", "12.50"},
      {1, ReadKind::Number, "0.1234", "12.34%"},
      {2, ReadKind::Number, "1234567.891", "1,234,567.89"},
      {3, ReadKind::Date, "2024-03-05", "2024年3月5日"},
      {4, ReadKind::Date, "2024-03-05 14:30:00", "3/5 14:30"},
      {5, ReadKind::Number, "7", "007"},
      {6, ReadKind::Number, "3.5", "3.5"},
      {7, ReadKind::Text, "0.00", "0.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read.Kind(0, c.col), c.kind) << c.col;
    EXPECT_EQ(read.Text(0, c.col), QString::fromUtf8(c.text)) << c.col;
    EXPECT_EQ(read.ShownText(0, c.col), QString::fromUtf8(c.shown)) << c.col;
  }
  EXPECT_DOUBLE_EQ(read.Number(0, 3), 45356);
}

// A date-formatted cell whose number is no date reads as that number, and shows hashes.
TEST_F(ShownTextTest, DateFormattedNumbersThatAreNoDatesReadAsNumbers) {
  const double values[] = {1e20, 1e300, -1, 2958466, 2958465.5, 45356};
  const struct {
    ReadKind kind;
    const char* text;
    const char* shown;
  } expected[] = {
      {ReadKind::Number, "1E+20", "#######"},
      {ReadKind::Number, "1E+300", "#######"},
      {ReadKind::Number, "-1", "#######"},
      {ReadKind::Number, "2958466", "#######"},
      {ReadKind::Date, "9999-12-31 12:00:00", "Fri 9999-12-31 12:00"},
      {ReadKind::Date, "2024-03-05 00:00:00", "Tue 2024-03-05 00:00"},
  };
  const char* code = "ddd yyyy-mm-dd hh:mm";
  const QString xls = PathOf(QStringLiteral("dates.xls"));
  {
    Workbook book(xls);
    CellFormat date;
    date.numberFormat = QString::fromLatin1(code);
    const int format = book.AddFormat(date);
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i) book.SheetAt(0).SetNumber(0, i, values[i], format);
    book.Save();
  }
  const QString xlsx = PathOf(QStringLiteral("dates.xlsx"));
  {
    lxw_workbook* workbook = workbook_new(xlsx.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, code);
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i) worksheet_write_number(sheet, 0, i, values[i], date);
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
  }
  for (const QString& path : {xls, xlsx}) {
    const BookData book = ReadWorkbook(path);
    const SheetData& read = book.SheetAt(0);
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i) {
      EXPECT_EQ(read.Kind(0, i), expected[i].kind) << path.toStdString() << " " << values[i];
      EXPECT_EQ(read.Text(0, i), QString::fromUtf8(expected[i].text)) << path.toStdString() << " " << values[i];
      EXPECT_EQ(read.ShownText(0, i), QString::fromUtf8(expected[i].shown)) << path.toStdString() << " " << values[i];
      EXPECT_EQ(read.Number(0, i), values[i]) << path.toStdString();
    }
  }
}

TEST_F(ShownTextTest, XlsFormulaResultsBooleansErrorsAndChartSheetsAreRead) {
  QByteArray stream;
  {
    Workbook book(PathOf(QStringLiteral("unused.xls")));
    CellFormat twoPlaces;
    twoPlaces.numberFormat = QStringLiteral("0.00");
    book.SheetAt(0).Rename(QStringLiteral("数据"));
    book.SheetAt(0).SetNumber(0, 0, 12.5, book.AddFormat(twoPlaces));
    book.SheetAt(0).SetText(2, 6, QStringLiteral("角"));  // the dimensions cover the formulas
    book.AddSheet(QStringLiteral("空"));
    book.AddSheet(QStringLiteral("图表")).SetText(0, 0, QStringLiteral("replaced"));
    book.AddSheet(QStringLiteral("末")).SetText(3, 2, QStringLiteral("最后"));
    stream = book.WorkbookStream();
  }
  std::vector<test::Record> records = test::Records(stream);
  unsigned twoPlacesXf = 0;
  int bofCount = 0;
  std::vector<test::Record> patched;
  bool inChart = false;
  int boundSheet = 0;
  for (test::Record r : records) {
    if (r.type == 0x0809) ++bofCount;
    if (r.type == 0x0085 && boundSheet++ == 2) r.data[5] = 0x02;  // a chart sheet
    if (bofCount == 2 && (r.type == 0x0203 || r.type == 0x027E)) twoPlacesXf = test::U16(r.data, 4);
    if (bofCount == 4) {  // the chart's own stream: BOF of a chart, EOF
      if (r.type == 0x0809) {
        inChart = true;
        r.data[2] = 0x20;
        patched.push_back(r);
      }
      if (r.type == 0x000A && inChart) patched.push_back(r), inChart = false;
      continue;
    }
    if (bofCount == 2 && r.type == 0x023E) {  // formulas before the first sheet's WINDOW2
      biff::Stream number;
      number.F64(25);
      patched.push_back(MakeRecord(0x0006, Formula(1, 0, twoPlacesXf, number.Take())));
      patched.push_back(MakeRecord(0x0006, Formula(1, 1, 15, SpecialResult(0, 0))));
      biff::Stream text;
      text.String(QStringLiteral("合计"));
      patched.push_back(MakeRecord(0x0207, text.Take()));
      patched.push_back(MakeRecord(0x0006, Formula(1, 2, 15, SpecialResult(1, 1))));
      patched.push_back(MakeRecord(0x0006, Formula(1, 3, 15, SpecialResult(2, 0x07))));
      patched.push_back(MakeRecord(0x0006, Formula(1, 4, 15, SpecialResult(3, 0))));
      biff::Stream boolean;
      boolean.U16(1);
      boolean.U16(5);
      boolean.U16(15);
      boolean.U8(0);
      boolean.U8(0);
      patched.push_back(MakeRecord(0x0205, boolean.Take()));
    }
    patched.push_back(r);
  }
  ASSERT_NE(twoPlacesXf, 0u);
  const QString path = PathOf(QStringLiteral("formulas.xls"));
  WriteOle(path, JoinRecords(patched));

  // the sheet behind the chart keeps its cells
  const BookData book = ReadWorkbook(path);
  ASSERT_EQ(book.SheetNames(), (QStringList{QStringLiteral("数据"), QStringLiteral("空"), QStringLiteral("图表"),
                                            QStringLiteral("末")}));
  EXPECT_EQ(book.SheetAt(3).Text(3, 2), QStringLiteral("最后"));
  EXPECT_EQ(book.SheetAt(3).CellCount(), 1);
  const SheetData& data = book.SheetAt(0);
  const struct {
    int col;
    ReadKind kind;
    const char* text;
    const char* shown;
  } cases[] = {
      {0, ReadKind::Number, "25", "25.00"},
      {1, ReadKind::Text, "合计", "合计"},
      {2, ReadKind::Boolean, "TRUE", "TRUE"},
      {3, ReadKind::Error, "#DIV/0!", "#DIV/0!"},
      {4, ReadKind::Empty, "", ""},  // a formula giving an empty text
      {5, ReadKind::Boolean, "FALSE", "FALSE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(data.Kind(1, c.col), c.kind) << c.col;
    EXPECT_EQ(data.Text(1, c.col), QString::fromUtf8(c.text)) << c.col;
    EXPECT_EQ(data.ShownText(1, c.col), QString::fromUtf8(c.shown)) << c.col;
  }
  EXPECT_DOUBLE_EQ(data.Number(1, 0), 25);
  EXPECT_EQ(data.ShownText(0, 0), QStringLiteral("12.50"));
  EXPECT_EQ(data.LastCol(), 6);
  EXPECT_TRUE(book.SheetAt(1).IsEmpty());
  EXPECT_TRUE(book.SheetAt(2).IsEmpty());
}

}  // namespace
}  // namespace xls
