// The flat interface against the libraries beneath it: 1,000 PDF pages of a 30-row table of
// Chinese text through the Pdf exports and directly on cairo, and a 20,000-row workbook through
// SetCell and directly on the workbook layer. Each pair prints "ratio: <what> <value>".
#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/sheetpress/CairoTable.h"
#include "platform/rtl/Gbk.h"
#include "platform/xls/Workbook.h"
#include "sheetpress/FontLookup.h"
#include "sheetpress/Sheetpress.h"

namespace {

// Both PDF benchmarks take these two counts, so their times stand for equal amounts of drawing.
// The ratio labels in main spell out 1000 pages and 20000 rows as plain text and do not follow the
// constants.
constexpr int kPages = 1000;
constexpr int kRowsPerPage = 30;
constexpr int kWorkbookRows = 20000;
using benchtable::GlyphAdvance;
using benchtable::kColumns;
using benchtable::kFontSize;
using benchtable::kRowHeight;
using benchtable::RowAt;
using benchtable::RowText;

// The folder is made on first use and removed with its files when the static object is destroyed
// at exit.
QTemporaryDir& Dir() {
  static QTemporaryDir dir;
  return dir;
}

// Draws the same plain table as PdfOnCairo does with its default options: the first row starts at
// 60, even rows are shaded, and each glyph is placed by its own call.
void PdfThroughExports(const QString& path) {
  sheetpress::PdfDocument* doc = CreatePdfFile(rtl::ToGbk(path).constData());
  // Texts arrive in GBK; converting them belongs to the caller, not to the measured interface.
  std::vector<std::vector<std::vector<QByteArray>>> glyphs(kRowsPerPage);
  // Indexed by row, column and character, with one GBK string per QChar, so that position i
  // matches text[i] in the drawing loop.
  for (int r = 0; r < kRowsPerPage; ++r) {
    const RowText row = RowAt(r);
    glyphs[r].resize(5);
    for (int c = 0; c < 5; ++c)
      for (QChar ch : row.cells[c]) glyphs[r][c].push_back(rtl::ToGbk(QString(ch)));
  }
  const QByteArray song = rtl::ToGbk(QStringLiteral("宋体"));
  const QByteArray title = rtl::ToGbk(QStringLiteral("工程量清单计价表"));
  sheetpress::PdfOutline* parent = nullptr;
  for (int page = 0; page < kPages; ++page) {
    if (page) PdfNewPage(doc);
    // The frame is given by its corners; PdfOnCairo gives the same one as a width of 754 and a
    // height of 1083 from (20, 20).
    const sheetpress::FrameRect frame{20, 20, 774, 1103};
    PdfSetPage(doc, 794, 1123, 2, &frame);
    if (!parent) parent = AddOutline(doc, nullptr, 1, 1, title.constData());
    AddOutline(doc, parent, page + 1, 1, "");
    for (int r = 0; r < kRowsPerPage; ++r) {
      const double top = 60 + r * kRowHeight;
      if (r % 2 == 0) PdfBg(doc, 0.9, 0.9, 0.9, kColumns[0], top, kColumns[5], top + kRowHeight, 0);
      SetPdfLine(doc, 0, "[ ] 0", 0.5);
      PdfDrawLine(doc, kColumns[0], top + kRowHeight, kColumns[5], top + kRowHeight);
      for (int c = 0; c < 5; ++c) {
        // This call and the font call are repeated for each cell, 150 times a page, and so count
        // in the measured time; PdfOnCairo sets its font once for the document.
        PdfBg(doc, 0, 0, 0, 0, 0, 0, 0, 1);
        PdfSetActiveFont(doc, song.constData(), 0, kFontSize, 134);
        double x = kColumns[c] + 3;
        // Needed only for the length and the advances; the bytes that are sent come from the
        // prepared glyphs.
        const QString text = RowAt(r).cells[c];
        for (qsizetype i = 0; i < text.size(); ++i) {
          // The y is eight below the row's top without the font's ascent, which PdfOnCairo adds
          // because cairo places text by its baseline.
          PdfTextOut(doc, x, top + 8, 0, glyphs[r][c][i].constData());
          x += GlyphAdvance(text[i]);
        }
      }
    }
    SetPdfLine(doc, 0, "[ ] 0", 0.5);
    for (double x : kColumns) PdfDrawLine(doc, x, 60, x, 60 + kRowsPerPage * kRowHeight);
  }
  ClosePdfFile(doc);
}

// Separate from sheetpress::SongFont, which PdfOnCairo uses. Clearing the struct first zeroes the
// fields not set here and leaves the two-character face name terminated. A negative lfHeight gives
// the character height rather than the cell height.
sheetpress::LOGFONTW SongFont() {
  sheetpress::LOGFONTW font;
  std::memset(&font, 0, sizeof font);
  font.lfHeight = -12;
  font.lfWeight = 400;
  font.lfCharSet = 134;
  font.lfFaceName[0] = u'宋';
  font.lfFaceName[1] = u'体';
  return font;
}

void WorkbookThroughExports(const QString& path) {
  // The GBK texts are the caller's; they are made before the clock matters.
  static std::vector<std::array<QByteArray, 5>> texts;
  // Filled on the first call and kept, so later iterations convert no cell text.
  if (texts.empty()) {
    texts.resize(kWorkbookRows);
    for (int r = 0; r < kWorkbookRows; ++r) {
      const RowText row = RowAt(r);
      for (int c = 0; c < 5; ++c) texts[r][c] = rtl::ToGbk(row.cells[c]);
    }
  }
  sheetpress::XlsWorkbook* book = CreateXlsFile(rtl::ToGbk(path).constData());
  sheetpress::XlsSheet* sheet = AddXlsSheet(book, rtl::ToGbk(QStringLiteral("清单")).constData());
  for (int c = 0; c < 5; ++c) SetColumentWidth(book, sheet, c, c, int(kColumns[c + 1] - kColumns[c]));
  // One struct serves all the cells. Only Row, Col, Text and HorzAlign change in the loop, and
  // whatever is set before it applies to every cell. Text points into the static list, whose bytes
  // outlive the workbook.
  sheetpress::XlsCell cell;
  std::memset(&cell, 0, sizeof cell);
  cell.Workbook = book;
  cell.Sheet = sheet;
  cell.Font = SongFont();
  cell.LeftLine = cell.TopLine = cell.RightLine = cell.BottomLine = 1;
  cell.BackColor = sheetpress::kNoColor;
  cell.KeepNumber = 1;
  for (int r = 0; r < kWorkbookRows; ++r) {
    SetRowHeight(sheet, r, 20);
    cell.Row = r;
    for (int c = 0; c < 5; ++c) {
      cell.Col = c;
      cell.Text = texts[r][c].constData();
      // The number columns 0, 3 and 4 get 2, where WorkbookOnLayer uses its right-aligned format;
      // the two text columns get 0.
      cell.HorzAlign = c == 0 || c >= 3 ? 2 : 0;
      SetCell(cell);
    }
  }
  CloseXlsFile(book);
}

// Writes the same rows, sheet name and column alignment as WorkbookThroughExports, but hands
// numbers over as numbers and chooses between two formats registered beforehand.
void WorkbookOnLayer(const QString& path) {
  static std::vector<RowText> rows;
  if (rows.empty())
    for (int r = 0; r < kWorkbookRows; ++r) rows.push_back(RowAt(r));
  xls::Workbook book(path);
  xls::Sheet& sheet = book.SheetAt(0);
  sheet.Rename(QStringLiteral("清单"));
  xls::CellFormat format;
  format.font.name = QStringLiteral("宋体");
  format.font.size = 9;
  format.font.charset = 134;
  format.borderLeft = format.borderTop = format.borderRight = format.borderBottom = true;
  format.wrap = true;
  format.vAlign = xls::VAlign::Top;
  format.hAlign = xls::HAlign::Left;
  // The same description is registered twice with only the horizontal alignment changed, which
  // gives the two handles used below.
  const int left = book.AddFormat(format);
  format.hAlign = xls::HAlign::Right;
  const int right = book.AddFormat(format);
  for (int c = 0; c < 5; ++c)
    sheet.SetColumnWidth(c, c, int((kColumns[c + 1] - kColumns[c]) / 8 * 256));
  // Numbers go in as values: row 0 stores 1, 12.25 and 1000, the last two parsed back from the
  // row's texts inside the loop.
  for (int r = 0; r < kWorkbookRows; ++r) {
    sheet.SetRowHeight(r, 300);
    const RowText& row = rows[r];
    sheet.SetNumber(r, 0, r + 1, right);
    sheet.SetText(r, 1, row.cells[1], left);
    sheet.SetText(r, 2, row.cells[2], left);
    sheet.SetNumber(r, 3, row.cells[3].toDouble(), right);
    sheet.SetNumber(r, 4, row.cells[4].toDouble(), right);
  }
  book.Save();
}

// The report export removes an old file before it writes (an existing workbook would be read
// first), so every run starts without one.
QString FreshPath(const char* name) {
  // The result of the removal is ignored, as there is no file to remove on the first run. The call
  // sits inside the timed loops of all four benchmarks.
  const QString path = Dir().filePath(QString::fromUtf8(name));
  QFile::remove(path);
  return path;
}

void BM_PdfThroughExports(benchmark::State& state) {
  for (auto _ : state) PdfThroughExports(FreshPath("flat.pdf"));
}
void BM_PdfOnCairo(benchmark::State& state) {
  // The other options keep their defaults, so there is no head, foot or cell border and the table
  // starts at 60, as it does in PdfThroughExports.
  benchtable::CairoPages table;
  table.pages = kPages;
  table.rowsPerPage = kRowsPerPage;
  for (auto _ : state) benchtable::PdfOnCairo(FreshPath("cairo.pdf"), table);
}
void BM_WorkbookThroughSetCell(benchmark::State& state) {
  for (auto _ : state) WorkbookThroughExports(FreshPath("flat.xls"));
}
void BM_WorkbookOnLayer(benchmark::State& state) {
  for (auto _ : state) WorkbookOnLayer(FreshPath("layer.xls"));
}

// A fixed iteration count also becomes part of the run's name, as in "BM_PdfOnCairo/iterations:3".
// The lookups in main use these full names, so a count changed here must be changed there too, or
// the ratio is not printed.
BENCHMARK(BM_PdfThroughExports)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PdfOnCairo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WorkbookThroughSetCell)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WorkbookOnLayer)->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps every run's time so that the pairs can be compared at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // The base class still prints the usual table. Times are stored by run name, and a later run of
  // the same name replaces the earlier one.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  // Prints nothing when either run is absent, for instance when a benchmark filter left it out, or
  // when the reference time is not positive. Times of 1500 and 1000 print as 1.500; both must be
  // in the same unit, here milliseconds.
  void PrintRatio(const char* what, const std::string& flat, const std::string& reference) {
    auto a = times_.find(flat);
    auto b = times_.find(reference);
    if (a == times_.end() || b == times_.end() || b->second <= 0) return;
    std::printf("ratio: %s %.3f\n", what, a->second / b->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Has to follow the run, which fills the reporter's times.
  reporter.PrintRatio("pdf_1000_pages_exports_vs_cairo", "BM_PdfThroughExports/iterations:3",
                      "BM_PdfOnCairo/iterations:3");
  reporter.PrintRatio("xls_20000_rows_setcell_vs_workbook",
                      "BM_WorkbookThroughSetCell/iterations:5", "BM_WorkbookOnLayer/iterations:5");
  benchmark::Shutdown();
  return 0;
}
