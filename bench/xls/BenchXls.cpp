// Writing a sheet of 100,000 cells (numbers and Chinese texts, five formats) as Excel 97, against
// libxlsxwriter writing the same cells as .xlsx; and reading the file back, against libfreexl
// reading every cell of it.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <freexl.h>
#include <vector>
#include <xlsxwriter.h>

#include "bench/common/Median.h"
#include "platform/xls/Reader.h"
#include "platform/xls/Workbook.h"

namespace {

// The summary line in main prints 100000 as fixed text, so it must be changed along with these two
// counts.
constexpr int kRows = 10000;
constexpr int kCols = 10;  // 100,000 cells

// The temporary folder lasts until exit, so files written by one benchmark stay available to later
// code.
QString Dir() {
  static QTemporaryDir dir;
  return dir.path();
}

// Cells choose a text by (r * kCols + c) % 2000. As only odd columns hold text, only the odd
// entries are used: 1,000 different texts, each in 50 cells. Row 200, column 1 gives 2001 % 2000 =
// 1, the same text as row 0, column 1.
const std::vector<QString>& Texts() {
  static const std::vector<QString> texts = [] {
    std::vector<QString> out;
    for (int i = 0; i < 2000; ++i) out.push_back(QStringLiteral("土方开挖第%1项（含运输）").arg(i));
    return out;
  }();
  return texts;
}

// Must stay in step with WriteYardstick: the formats, the choice of format per cell and the values
// are the same in both, or the write ratio would compare unequal work.
void WriteOurs(const QString& path) {
  xls::Workbook book(path);
  xls::Sheet& sheet = book.SheetAt(0);
  int formats[5];
  for (int f = 0; f < 5; ++f) {
    xls::CellFormat format;
    format.font.name = QStringLiteral("宋体");
    format.font.size = 9 + f;
    // Formats 0, 2 and 4 have borders, format 1 is right-aligned and format 3 is filled, so the
    // five differ in more than font size. The fill is given as 22 here and as 0xC0C0C0 in
    // WriteYardstick.
    format.borderLeft = format.borderTop = format.borderRight = format.borderBottom = f % 2 == 0;
    format.hAlign = f == 1 ? xls::HAlign::Right : xls::HAlign::Left;
    format.fillColor = f == 3 ? 22 : xls::kAutoColor;
    formats[f] = book.AddFormat(format);
  }
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      // The formats run diagonally, so neighbouring cells never share one: row 0, column 4 takes
      // format 4 and row 1, column 4 takes format 0.
      const int format = formats[(r + c) % 5];
      // Even columns hold numbers and odd ones text, 50,000 cells of each; row 3, column 2 holds 3
      // * 1.25 + 2 = 5.75.
      if (c % 2 == 0)
        sheet.SetNumber(r, c, r * 1.25 + c, format);
      else
        sheet.SetText(r, c, Texts()[(r * kCols + c) % Texts().size()], format);
    }
  book.Save();
}

// The workbook owns the sheet and the formats, so none of them is freed here.
void WriteYardstick(const QString& path) {
  lxw_workbook* workbook = workbook_new(path.toUtf8().constData());
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  lxw_format* formats[5];
  for (int f = 0; f < 5; ++f) {
    formats[f] = workbook_add_format(workbook);
    format_set_font_name(formats[f], "宋体");
    format_set_font_size(formats[f], 9 + f);
    if (f % 2 == 0) format_set_border(formats[f], LXW_BORDER_THIN);
    format_set_align(formats[f], f == 1 ? LXW_ALIGN_RIGHT : LXW_ALIGN_LEFT);
    if (f == 3) format_set_bg_color(formats[f], 0xC0C0C0);
  }
  // Converts the 2,000 texts to UTF-8 once per call, rather than once for each of the 50,000 text
  // cells.
  std::vector<std::string> texts;
  for (const QString& text : Texts()) texts.push_back(text.toStdString());
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      lxw_format* format = formats[(r + c) % 5];
      if (c % 2 == 0)
        worksheet_write_number(sheet, r, c, r * 1.25 + c, format);
      else
        worksheet_write_string(sheet, r, c, texts[(r * kCols + c) % texts.size()].c_str(), format);
    }
  // Writes the file and frees the workbook with its sheet and formats; no pointer taken from it
  // may be used afterwards.
  workbook_close(workbook);
}

// Every cell's value: the number of a number, the text of a text.
void ReadBack(const QString& path) {
  // Takes either file format: the benchmarks call it with an .xls and with an .xlsx file.
  const xls::BookData book = xls::ReadWorkbook(path);
  double sum = 0;
  qsizetype chars = 0;
  for (int s = 0; s < book.SheetCount(); ++s) {
    const xls::SheetData& sheet = book.SheetAt(s);
    for (const xls::ReadCell& cell : sheet.Cells()) {
      if (cell.Kind() == xls::ReadKind::Text)
        chars += sheet.Text(cell).size();
      else
        sum += cell.Number();
    }
  }
  // Uses the totals, so that the compiler cannot drop the reading of the values as having no
  // effect.
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(chars);
}

// The same through libfreexl, which reads no formats, formula results or merged areas.
void ReadFreexl(const QString& path) {
  const void* handle = nullptr;
  if (freexl_open(path.toUtf8().constData(), &handle) != FREEXL_OK) std::abort();
  unsigned sheets = 0;
  freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
  double sum = 0;
  size_t chars = 0;
  for (unsigned s = 0; s < sheets; ++s) {
    unsigned rows = 0;
    unsigned short cols = 0;
    // The dimensions and cell values below refer to the active sheet, so it has to be selected
    // first.
    freexl_select_active_worksheet(handle, static_cast<unsigned short>(s));
    freexl_worksheet_dimensions(handle, &rows, &cols);
    for (unsigned r = 0; r < rows; ++r)
      for (unsigned c = 0; c < cols; ++c) {
        // Every position in the sheet's rectangle is asked for, filled or not; types other than
        // the four tested add nothing.
        FreeXL_CellValue value;
        freexl_get_cell_value(handle, r, static_cast<unsigned short>(c), &value);
        if (value.type == FREEXL_CELL_INT)
          sum += value.value.int_value;
        else if (value.type == FREEXL_CELL_DOUBLE)
          sum += value.value.double_value;
        else if (value.type == FREEXL_CELL_TEXT || value.type == FREEXL_CELL_SST_TEXT)
          chars += std::strlen(value.value.text_value);
      }
  }
  freexl_close(handle);
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(chars);
}

void BM_WriteXls(benchmark::State& state) {
  for (auto _ : state) WriteOurs(Dir() + QStringLiteral("/ours.xls"));
}
void BM_WriteXlsxYardstick(benchmark::State& state) {
  for (auto _ : state) WriteYardstick(Dir() + QStringLiteral("/yardstick.xlsx"));
}
void BM_ReadXls(benchmark::State& state) {
  // Writes the input before the timed loop. Each read benchmark makes its own file, so it also
  // works when a filter runs it alone.
  WriteOurs(Dir() + QStringLiteral("/read.xls"));
  for (auto _ : state) ReadBack(Dir() + QStringLiteral("/read.xls"));
}
void BM_ReadXlsFreexl(benchmark::State& state) {
  WriteOurs(Dir() + QStringLiteral("/read.xls"));
  for (auto _ : state) ReadFreexl(Dir() + QStringLiteral("/read.xls"));
}
void BM_ReadXlsx(benchmark::State& state) {
  WriteYardstick(Dir() + QStringLiteral("/read.xlsx"));
  for (auto _ : state) ReadBack(Dir() + QStringLiteral("/read.xlsx"));
}
// With no fixed iteration count, the library repeats each benchmark until its timing is long
// enough; the ratios in main come from separate measurements.
BENCHMARK(BM_WriteXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteXlsxYardstick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXlsFreexl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXlsx)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const QString ours = Dir() + QStringLiteral("/ratio.xls");
  const QString yardstick = Dir() + QStringLiteral("/ratio.xlsx");
  // The order matters: these two lines create the files, and both readers below then open the same
  // .xls.
  const double write = MedianMs(5, [&] { WriteOurs(ours); });
  const double reference = MedianMs(5, [&] { WriteYardstick(yardstick); });
  const double read = MedianMs(5, [&] { ReadBack(ours); });
  const double freexl = MedianMs(5, [&] { ReadFreexl(ours); });
  std::printf("write 100000 cells as .xls: %.1f ms; libxlsxwriter as .xlsx: %.1f ms; read back: %.1f ms; "
              "libfreexl reading it: %.1f ms\n", write, reference, read, freexl);
  // A value below 1 means that the first-named side took less time: 80 ms against 100 ms prints
  // 0.800.
  std::printf("ratio: write_xls_vs_libxlsxwriter %.3f\n", write / reference);
  // Sets reading the .xls against the time libxlsxwriter takes to write, not to read; the next
  // line compares reader with reader.
  std::printf("ratio: read_xls_vs_libxlsxwriter_write %.3f\n", read / reference);
  std::printf("ratio: read_xls_vs_libfreexl_read %.3f\n", read / freexl);
  return 0;
}
