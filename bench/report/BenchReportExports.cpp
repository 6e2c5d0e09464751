// The Report library's exports over the engine benchmark's template and 30,000 rows:
// - a built report (built once, in workbook layout, as the export builds it) written as a sheet of
//   a workbook on disk, body data and full pages, against libxlsxwriter writing the same cells,
//   formats and merged areas to an .xlsx;
// - ExportPdf over two templates of 500 pages handed out by its callback, builds included,
//   against the same 1,000 pages written straight on cairo.
// Prints "ratio:" lines.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <memory>
#include <vector>

#include "bench/common/RatioReporter.h"
#include "bench/report/BenchTemplate.h"
#include "bench/sheetpress/CairoTable.h"
#include "platform/rtl/Gbk.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportControl.h"
#include "report/library/Report.h"
#include "report/library/SheetCalls.h"
#include "report/library/SheetWriter.h"
#include "sheetpress/Sheetpress.h"

namespace {

using namespace benchreport;

constexpr int kPages = 1000;
// Points at main's local directory, so it is valid only while main runs.
QTemporaryDir* scratch = nullptr;
QString templatePath;
std::unique_ptr<TReportControl> built;

// The built report, once: the export window builds in workbook layout.
TReportControl& Built() {
  // Later calls get the same control back, so the 1,000 pages are built once for both sheet modes
  // and for the captures.
  if (built) return *built;
  built = std::make_unique<TReportControl>();
  built->FPreviewStatus = true;
  built->FDesignStatus = false;
  built->SetIsToExcel(true);
  built->SetExpressValue(&RowValue);
  built->SetGetRowIndex(&FirstRow);
  // Set before Prepare, because RowValue reads it during the build to mark the last row: 1000 * 30
  // gives row 30000.
  rowCount = kPages * kRowsPerPage;
  built->Prepare(templatePath, kTitle, false, QString(), 1, 1, false, false, 0);
  // Prepare can return with the build still going on; the report is complete once FPrepareing has
  // dropped.
  RunUntil([] { return !built->FPrepareing; });
  std::printf("pages: report_xls_built %d\n", built->GetPageCount());
  return *built;
}

// The cells, merges and row heights the writer gives Sheetpress, kept for the yardstick.
struct Capture : TSheetCalls {
  struct Cell {
    int row, col;
    QByteArray utf8;
    QString format;  // the key of its format
    // Read later for font, alignment and border lines alone; the text comes from utf8.
    sheetpress::XlsCell record;
  };
  std::vector<Cell> cells;
  QList<std::array<int, 4>> merges;
  QList<std::pair<int, int>> heights;
  QList<std::pair<int, int>> widths;

  sheetpress::XlsSheet* AddXlsSheet(sheetpress::XlsWorkbook*, const char*) override {
    // Only a non-null handle: no override here looks into the sheet it is given.
    return reinterpret_cast<sheetpress::XlsSheet*>(this);
  }
  void SetColumentWidth(sheetpress::XlsWorkbook*, sheetpress::XlsSheet*, int first, int, int width) override {
    widths << std::pair{first, width};
  }
  int SetRowHeight(sheetpress::XlsSheet*, int row, int height) override {
    heights << std::pair{row, height};
    return SP_OK;
  }
  int AddRowHeight(sheetpress::XlsSheet*, int row, int height) override {
    heights << std::pair{row, height};
    return SP_OK;
  }
  int SetCell(const sheetpress::XlsCell& cell) override {
    // Cells with equal keys share one format in XlsxWriter, so the key must hold each record field
    // that formatOf reads. A field newly read there has to be added here too, or cells that differ
    // in it would take the first one's format.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6%7%8%9|%10|%11")
                            .arg(paint::FaceName(cell.Font))
                            .arg(cell.Font.lfHeight)
                            .arg(cell.Font.lfWeight)
                            .arg(cell.HorzAlign)
                            .arg(cell.VertAlign)
                            .arg(cell.LeftLine)
                            .arg(cell.TopLine)
                            .arg(cell.RightLine)
                            .arg(cell.BottomLine)
                            .arg(cell.TextColor)
                            .arg(cell.BackColor);
    // The text comes in GBK and libxlsxwriter takes UTF-8. Converting it during the capture keeps
    // that work out of the timed loop.
    cells.push_back({cell.Row, cell.Col, rtl::FromGbk(cell.Text).toUtf8(), key, cell});
    return SP_OK;
  }
  int MergedCell(sheetpress::XlsSheet*, int col1, int col2, int row1, int row2) override {
    // Reordered from columns-then-rows to the corner order worksheet_merge_range takes: a call
    // with columns 0 to 4 and rows 2 to 2 is kept as {2, 0, 2, 4}.
    merges << std::array<int, 4>{row1, col1, row2, col2};
    return SP_OK;
  }
  int SetPrintOption(const sheetpress::XlsPrintOption&) override { return SP_OK; }
  int ClearSheet(sheetpress::XlsWorkbook*, sheetpress::XlsSheet*) override { return SP_OK; }
};

TSheetOptions Options(bool fullPages) {
  TSheetOptions options;
  options.fullPages = fullPages;
  return options;
}

const Capture& Captured(bool fullPages) {
  static std::unique_ptr<Capture> captured[2];
  // The flag is the index: 0 holds the body capture, 1 the full pages, each filled at its first
  // use.
  std::unique_ptr<Capture>& capture = captured[fullPages];
  if (!capture) {
    capture = std::make_unique<Capture>();
    QStringList names;
    // Capture's overrides ignore their workbook argument, so null is passed and no file is opened.
    TSheetWriter(Built(), Options(fullPages), *capture).ExportToExcel(nullptr, kTitle, true, names);
  }
  return *capture;
}

void Ours(benchmark::State& state, bool fullPages) {
  // Fetched before the loop, so that a build started by this call is not timed.
  TReportControl& control = Built();
  const QString path = scratch->filePath(QStringLiteral("ours.xls"));
  const QByteArray gbk = rtl::ToGbk(path);
  for (auto _ : state) {
    QFile::remove(path);
    sheetpress::XlsWorkbook* book = CreateXlsFile(gbk.constData());
    QStringList names;
    TSheetWriter(control, Options(fullPages), SheetpressCalls()).ExportToExcel(book, kTitle, true, names);
    // Closing is inside the timed loop here and in XlsxWriter, so finishing the file counts on
    // both sides.
    if (CloseXlsFile(book) != SP_OK) state.SkipWithError("workbook not written");
  }
}

void XlsxWriter(benchmark::State& state, bool fullPages) {
  // Captured before the loop: the timing covers the replay into libxlsxwriter, not the sheet
  // writer that produced the cells.
  const Capture& capture = Captured(fullPages);
  const QByteArray path = scratch->filePath(QStringLiteral("yardstick.xlsx")).toUtf8();
  for (auto _ : state) {
    lxw_workbook* book = workbook_new(path.constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // Formats belong to the workbook that made them, so the table starts empty with each new
    // workbook.
    QHash<QString, lxw_format*> formats;
    auto formatOf = [&](const Capture::Cell& cell) {
      // A missing key inserts a null pointer, and the reference lets the assignment below fill
      // that same slot for the next cell with this key.
      lxw_format*& format = formats[cell.format];
      if (format) return format;
      const sheetpress::XlsCell& r = cell.record;
      format = workbook_add_format(book);
      format_set_font_name(format, paint::FaceName(r.Font).toUtf8().constData());
      // Pixels at 96 dpi into points, with the sign dropped since a LOGFONT height may be
      // negative: -16 gives 12 points.
      format_set_font_size(format, std::abs(r.Font.lfHeight) * 0.75);
      if (r.Font.lfWeight >= 600) format_set_bold(format);
      format_set_align(format, r.HorzAlign == 0 ? LXW_ALIGN_LEFT : r.HorzAlign == 1 ? LXW_ALIGN_CENTER : LXW_ALIGN_RIGHT);
      // This does not undo the call above: libxlsxwriter keeps horizontal and vertical alignment
      // apart.
      format_set_align(format, r.VertAlign == 0   ? LXW_ALIGN_VERTICAL_TOP
                               : r.VertAlign == 1 ? LXW_ALIGN_VERTICAL_CENTER
                                                  : LXW_ALIGN_VERTICAL_BOTTOM);
      format_set_text_wrap(format);
      if (r.LeftLine) format_set_left(format, LXW_BORDER_THIN);
      if (r.TopLine) format_set_top(format, LXW_BORDER_THIN);
      if (r.RightLine) format_set_right(format, LXW_BORDER_THIN);
      if (r.BottomLine) format_set_bottom(format, LXW_BORDER_THIN);
      return format;
    };
    // libxlsxwriter takes column widths in characters and row heights in points: a width of 70
    // becomes 10, a height of 28 becomes 21.
    for (const auto& [col, width] : capture.widths) worksheet_set_column(sheet, col, col, width / 7.0, nullptr);
    for (const auto& [row, height] : capture.heights) worksheet_set_row(sheet, row, height * 0.75, nullptr);
    QHash<qint64, const std::array<int, 4>*> mergeAt;
    // Row in the high bits, column in the low 16, so row 2, column 3 gives 131075. The pointers
    // stay good because capture is const and its list does not change.
    for (const std::array<int, 4>& merge : capture.merges) mergeAt.insert(qint64(merge[0]) << 16 | merge[1], &merge);
    for (const Capture::Cell& cell : capture.cells) {
      // A hit means this cell is the top left corner of a merged area. worksheet_merge_range
      // writes the text and formats the whole area, so the cell must not be written a second time.
      if (const std::array<int, 4>* merge = mergeAt.value(qint64(cell.row) << 16 | cell.col)) {
        worksheet_merge_range(sheet, (*merge)[0], (*merge)[1], (*merge)[2], (*merge)[3], cell.utf8.constData(),
                              formatOf(cell));
        continue;
      }
      // A blank cell still carries its format, so borders around empty cells are written as well.
      if (cell.utf8.isEmpty())
        worksheet_write_blank(sheet, cell.row, cell.col, formatOf(cell));
      else
        worksheet_write_string(sheet, cell.row, cell.col, cell.utf8.constData(), formatOf(cell));
    }
    // Closing also frees the workbook with its formats, so the pointers left in the table must not
    // be used after this.
    if (workbook_close(book) != LXW_NO_ERROR) state.SkipWithError("xlsx not written");
  }
}

// The PDF export's answers: the file, its window waited for, any question with Yes.
QString pdfPath;
int handedOut = 0;
void TwoTemplates(char16_t* fileName, int32_t fileNameMax, char16_t* title, int32_t titleMax, uint8_t*, int32_t* start,
                  int32_t* total, char16_t**, QString*) {
  // The first two calls hand out the same template; from the third on the outputs stay untouched.
  // PdfExport sets the counter back to 0 for each export.
  if (handedOut++ >= 2) return;
  // The limit includes the terminator: with 260, at most 259 characters are kept, and the copy of
  // size() + 1 units brings the closing null along.
  const QString name = templatePath.left(fileNameMax - 1);
  std::copy_n(reinterpret_cast<const char16_t*>(name.utf16()), name.size() + 1, fileName);
  const QString shown = kTitle.left(titleMax - 1);
  std::copy_n(reinterpret_cast<const char16_t*>(shown.utf16()), shown.size() + 1, title);
  *start = *total = -1;
}

void PdfExport(benchmark::State& state) {
  // Answers the export's dialogs while this function runs, so no user is needed.
  widgets::DialogHook hook;
  hook.handler = [](const widgets::DialogRequest& request) {
    switch (request.kind) {
      case widgets::DialogKind::SaveFile: return widgets::DialogAnswer::Files({pdfPath});
      case widgets::DialogKind::Modal:
        return widgets::DialogAnswer::Drive([](QDialog& dialog) {
          // Keeps events running until the export's window is no longer visible, then passes on
          // its own result.
          RunUntil([&] { return !dialog.isVisible(); });
          return dialog.result();
        });
      default: return widgets::DialogAnswer::Result(QMessageBox::Yes);
    }
  };
  pdfPath = scratch->filePath(QStringLiteral("ours.pdf"));
  for (auto _ : state) {
    handedOut = 0;
    // 500 * 30 = 15000 rows for each template, so the two together match the 1,000 pages of Cairo.
    // Built() sets its own count before it builds, so the shared variable may change here.
    rowCount = kPages / 2 * kRowsPerPage;
    if (ExportPdf(nullptr, &RowValue, &FirstRow, nullptr, &TwoTemplates, 0) != 0) state.SkipWithError("export failed");
  }
}

void Cairo(benchmark::State& state) {
  benchtable::CairoPages pages;
  pages.pages = kPages;
  pages.rowsPerPage = kRowsPerPage;
  pages.cellBorders = true;
  pages.headTexts = {kTitle, QStringLiteral("第%1页 共%2页")};
  pages.columnHead = kColumnHead;
  pages.footText = kFoot;
  for (auto _ : state) benchtable::PdfOnCairo(scratch->filePath(QStringLiteral("cairo.pdf")), pages);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  scratch = &dir;
  templatePath = MakeTemplate(dir.filePath(QStringLiteral("bench.rpt")));
  const int runs = qEnvironmentVariableIsSet("BENCH_REPORT_RUNS") ? qEnvironmentVariableIntValue("BENCH_REPORT_RUNS") : 3;
  for (const bool full : {false, true}) {
    const char* mode = full ? "full" : "body";
    // The flag is captured by value because the lambda runs after this loop has ended.
    benchmark::RegisterBenchmark((std::string("xls_") + mode).c_str(), [full](benchmark::State& s) { Ours(s, full); })
        ->Iterations(runs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("xlsxwriter_") + mode).c_str(),
                                 [full](benchmark::State& s) { XlsxWriter(s, full); })
        ->Iterations(runs)->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("pdf_export", PdfExport)->Iterations(runs)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("cairo", Cairo)->Iterations(runs)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Google Benchmark adds the fixed iteration count to each name, and the ratios look results up
  // by that full name: with 3 runs, "xls_body/iterations:3".
  const std::string suffix = "/iterations:" + std::to_string(runs);
  const auto ratio = [&](const char* what, const std::string& ours, const std::string& yardstick) {
    reporter.PrintRatio(what, (ours + suffix).c_str(), (yardstick + suffix).c_str());
  };
  ratio("report_xls_body_1000_pages_vs_libxlsxwriter", "xls_body", "xlsxwriter_body");
  ratio("report_xls_full_1000_pages_vs_libxlsxwriter", "xls_full", "xlsxwriter_full");
  ratio("report_pdf_export_1000_pages_vs_cairo", "pdf_export", "cairo");
  // Freed while the QApplication still lives; left to the global's destructor, the control would
  // go only after main had returned.
  built.reset();
  return BenchExitCode();
}
