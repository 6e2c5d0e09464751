// The report engine, offscreen, over a template made here (A4; a page head with a title and the
// page number and count; a five-cell column head; a five-cell detail line of expressions, exactly
// 30 to a page; a page foot), filled with the Sheetpress benchmark's Chinese texts and amounts:
// - 30,000 rows built (Prepare to OnBuildFinish) and written into a PDF, against the same 1,000
//   pages written straight on cairo by the Sheetpress benchmark's routine;
// - Prepare to the first OnAddPage over 300,000 rows, against Prepare to OnBuildFinish of the
//   same template over 30 rows: page 1 never waits for the rest;
// - after TerminateBuild at the first page of 300,000 rows, the time to OnBuildFinish(true).
// Each time is the median of a few runs. Prints "ratio:" and "ms:" lines.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/report/BenchTemplate.h"
#include "bench/sheetpress/CairoTable.h"
#include "platform/rtl/Gbk.h"
#include "report/engine/PdfPages.h"
#include "report/engine/ReportCallbacks.h"
#include "report/engine/ReportControl.h"
#include "sheetpress/Sheetpress.h"

namespace {

using namespace benchreport;

constexpr int kPdfPages = 1000;
constexpr int kLongPages = 10000;
const int kRuns = qEnvironmentVariableIsSet("BENCH_REPORT_RUNS") ? qEnvironmentVariableIntValue("BENCH_REPORT_RUNS") : 3;

struct Timed {
  double ms = 0;
  int pages = 0;
  double buildMs = 0;  // of ms, the build alone
};

// Prepare to OnBuildFinish; with pdf, the pages then written into it.
Timed BuildAndWrite(const QString& templatePath, int rows, const QString& pdf) {
  TReportControl control;
  control.FPreviewStatus = true;
  control.FDesignStatus = false;
  control.SetExpressValue(&RowValue);
  control.SetGetRowIndex(&FirstRow);
  bool finished = false;
  QElapsedTimer timer;
  double buildMs = 0;
  // Timed in the event itself: the event loop may go on with other work before it returns.
  control.OnBuildFinish = [&](TReportControl*, bool) {
    buildMs = double(timer.nsecsElapsed()) / 1e6;
    finished = true;
  };
  rowCount = rows;
  timer.start();
  control.Prepare(templatePath, kTitle, false, QStringLiteral("{\"GroupIndex\":99,\"ParamTypeIndex\":1,\"ParamName\":\"尾页空行\",\"ParamValue\":\"禁止\"}"), 1, 1, false, false, 0);
  RunUntil([&] { return finished; });
  double ms = buildMs;
  if (!pdf.isEmpty()) {
    QFile::remove(pdf);
    sheetpress::PdfDocument* doc = CreatePdfFile(rtl::ToGbk(pdf).constData());
    report::WriteReportPages(doc, control, 1, 1);
    ClosePdfFile(doc);
    ms = double(timer.nsecsElapsed()) / 1e6;
  }
  return {ms, control.GetPageCount(), buildMs};
}

// Prepare to the first OnAddPage; with stop, then TerminateBuild and the time to OnBuildFinish.
Timed FirstPage(const QString& templatePath, int rows, double* stopMs) {
  TReportControl control;
  control.FPreviewStatus = true;
  control.FDesignStatus = false;
  control.SetExpressValue(&RowValue);
  control.SetGetRowIndex(&FirstRow);
  bool finished = false;
  bool terminated = false;
  QElapsedTimer timer;
  QElapsedTimer stopTimer;
  Timed first;
  // Timed in the events themselves: the event loop may go on with the build before it returns.
  control.OnAddPage = [&](TReportControl* c, bool) {
    if (first.pages > 0) return;
    first = {double(timer.nsecsElapsed()) / 1e6, 1, 0};
    stopTimer.start();
    c->TerminateBuild();
  };
  control.OnBuildFinish = [&](TReportControl*, bool t) {
    if (stopMs) *stopMs = t ? double(stopTimer.nsecsElapsed()) / 1e6 : -1;
    finished = true;
    terminated = t;
  };
  rowCount = rows;
  timer.start();
  control.Prepare(templatePath, kTitle, false, QString(), 1, 1, false, false, 0);
  RunUntil([&] { return finished; });
  if (!terminated && stopMs) *stopMs = -1;
  return first;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString rpt = MakeTemplate(dir.filePath(QStringLiteral("bench.rpt")));

  std::vector<double> ours, buildOnly, cairo, first, one, stop;
  benchtable::CairoPages yardstick;
  yardstick.pages = kPdfPages;
  yardstick.rowsPerPage = kRowsPerPage;
  yardstick.cellBorders = true;
  yardstick.headTexts = {kTitle, QStringLiteral("第%1页 共%2页")};
  yardstick.columnHead = kColumnHead;
  yardstick.footText = kFoot;
  for (int run = 0; run < kRuns; ++run) {
    const Timed built = BuildAndWrite(rpt, kPdfPages * kRowsPerPage, dir.filePath(QStringLiteral("report.pdf")));
    if (built.pages != kPdfPages) std::printf("warning: %d pages built, not %d\n", built.pages, kPdfPages);
    ours.push_back(built.ms);
    buildOnly.push_back(built.buildMs);
    QElapsedTimer timer;
    timer.start();
    benchtable::PdfOnCairo(dir.filePath(QStringLiteral("cairo.pdf")), yardstick);
    cairo.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  // The first build after a large report was freed pays for the heap gathering its freed
  // pieces (some 20 ms after 1,000 pages), whatever it builds: both sides of this ratio are
  // measured apart from the large builds, turn about, after one pair that warms up.
  double stopMs = 0;
  FirstPage(rpt, kLongPages * kRowsPerPage, &stopMs);
  BuildAndWrite(rpt, kRowsPerPage, QString());
  for (int run = 0; run < 3 * kRuns; ++run) {
    first.push_back(FirstPage(rpt, kLongPages * kRowsPerPage, &stopMs).ms);
    stop.push_back(stopMs);
    one.push_back(BuildAndWrite(rpt, kRowsPerPage, QString()).ms);
    if (qEnvironmentVariableIsSet("BENCH_REPORT_EACH"))
      std::printf("run %d: first page %.2f ms, one page %.2f ms, stop %.2f ms\n", run, first.back(), one.back(), stopMs);
  }
  std::printf("ms: report_build_pdf_1000_pages %.1f\n", Median(ours));
  std::printf("ms: report_build_1000_pages %.1f\n", Median(buildOnly));
  std::printf("ms: cairo_1000_pages %.1f\n", Median(cairo));
  std::printf("ratio: report_build_pdf_1000_pages_vs_cairo %.3f\n", Median(ours) / Median(cairo));
  std::printf("ms: report_first_page_10000 %.2f\n", Median(first));
  std::printf("ms: one_page_report %.2f\n", Median(one));
  std::printf("ratio: report_first_page_10000_vs_one_page_report %.3f\n", Median(first) / Median(one));
  std::printf("ms: report_stop_10000 %.2f\n", Median(stop));
  return 0;
}
