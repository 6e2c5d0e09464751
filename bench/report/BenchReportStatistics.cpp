// The main program's form of the report engine, offscreen, over the report benchmarks' template
// with a page subtotal and a report total:
// - 30,000 rows (1,000 pages) built with three formula cells ("[统计]*0.5:2", "[统计]:1,3",
//   "100/[统计]") under the main program's statistics, against the same build with bare "[统计]"
//   cells under the engine's own;
// - one A4 page painted at 96 dpi with a hollow watermark turned by 30 degrees.
// Each time is the median of a few runs. Prints "ratio:" and "ms:" lines.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/reports/uMainReportEngine.h"
#include "app/reports/uWatermark.h"
#include "bench/report/BenchTemplate.h"
#include "report/engine/ReportControl.h"

namespace {

using namespace benchreport;

constexpr int kPages = 1000;
const int kRuns = qEnvironmentVariableIsSet("BENCH_REPORT_RUNS") ? qEnvironmentVariableIntValue("BENCH_REPORT_RUNS") : 3;
const QString kNoFillerLines =
    QStringLiteral("{\"GroupIndex\":99,\"ParamTypeIndex\":1,\"ParamName\":\"尾页空行\",\"ParamValue\":\"禁止\"}");

struct Built {
  double ms = 0;
  int pages = 0;
};

void Prepare(TReportControl& control, bool mainEngine) {
  control.FPreviewStatus = true;
  control.FDesignStatus = false;
  control.SetExpressValue(&RowValue);
  control.SetGetRowIndex(&FirstRow);
  if (mainEngine) InstallMainReportEngine(control);
}

Built Build(const QString& templatePath, bool mainEngine) {
  TReportControl control;
  Prepare(control, mainEngine);
  bool finished = false;
  QElapsedTimer timer;
  double ms = 0;
  control.OnBuildFinish = [&](TReportControl*, bool) {
    ms = double(timer.nsecsElapsed()) / 1e6;
    finished = true;
  };
  rowCount = kPages * kRowsPerPage;
  timer.start();
  control.Prepare(templatePath, kTitle, false, kNoFillerLines, 1, 1, false, false, 0);
  RunUntil([&] { return finished; });
  return {ms, control.GetPageCount()};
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
  markFigures = true;
  const QString formulas = MakeStatisticsTemplate(
      dir.filePath(QStringLiteral("formulas.rpt")),
      {QStringLiteral("[统计]*0.5:2"), QStringLiteral("[统计]:1,3"), QStringLiteral("100/[统计]")});
  const QString bare = MakeStatisticsTemplate(dir.filePath(QStringLiteral("bare.rpt")),
                                              {QStringLiteral("[统计]"), QStringLiteral("[统计]"), QStringLiteral("[统计]")});
  std::vector<double> formulaMs, bareMs;
  Build(bare, false);  // warms up
  for (int run = 0; run < kRuns; ++run) {
    const Built f = Build(formulas, true);
    const Built b = Build(bare, false);
    if (run == 0) std::printf("pages: %d (formulas), %d (bare tags)\n", f.pages, b.pages);
    formulaMs.push_back(f.ms);
    bareMs.push_back(b.ms);
  }
  std::printf("ms: report_build_statistics_formulas %.1f\n", Median(formulaMs));
  std::printf("ms: report_build_statistics_bare_tags %.1f\n", Median(bareMs));
  std::printf("ratio: report_build_statistics_formulas_vs_bare_tags %.3f\n", Median(formulaMs) / Median(bareMs));

  // One page of the report painted with a hollow watermark.
  TReportControl control;
  Prepare(control, true);
  TWatermark& watermark = *WatermarkOf(control);
  watermark.sText = QStringLiteral("内部资料");
  watermark.IfAdd = true;
  watermark.IfBlank = true;
  watermark.cColor = 12632256;
  watermark.lFont.lfEscapement = 300;
  bool finished = false;
  control.OnBuildFinish = [&](TReportControl*, bool) { finished = true; };
  rowCount = kRowsPerPage;
  control.Prepare(formulas, kTitle, false, kNoFillerLines, 1, 1, false, false, 0);
  RunUntil([&] { return finished; });
  control.FirstPage();
  QImage page(control.FPageWidth, control.FPageHeight, QImage::Format_RGB32);
  std::vector<double> paintMs;
  for (int run = 0; run < 5 * kRuns; ++run) {
    page.fill(Qt::white);
    QPainter painter(&page);
    QElapsedTimer timer;
    timer.start();
    control.WMPaint(painter, page.rect());
    paintMs.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::printf("ms: watermark_paint_page_hollow %.2f\n", Median(paintMs));
  return 0;
}
