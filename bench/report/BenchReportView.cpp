// The first page of a long report on the screen: from Prepare until the control has painted
// page 1 into an image while the build of 10,000 pages goes on, against the same for a report of
// one page (built whole, then painted). Prints "ratio: <what> <value>".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/common/RatioReporter.h"
#include "platform/widgets/Fonts.h"
#include "report/engine/ReportCallbacks.h"
#include "report/engine/ReportControl.h"

namespace {

constexpr int kRowsPerPage = 30;
int gLastRow = 0;

QTemporaryDir& Dir() {
  static QTemporaryDir dir;
  return dir;
}

// The Sheetpress benchmark's row: number, name, unit, quantity, amount; the last row carries
// the finish mark.
void RowValue(const char16_t* express, int row, char16_t* buffer, int, TCellInfo*&) {
  const QString e = QString::fromUtf16(express);
  QString value;
  if (e == QStringLiteral("序号"))
    value = QString::number(row);
  else if (e == QStringLiteral("名称"))
    value = QStringLiteral("土方开挖（含运输）");
  else if (e == QStringLiteral("单位"))
    value = QStringLiteral("立方米");
  else if (e == QStringLiteral("工程量"))
    value = QString::number(row * 1.5 + 12.25, 'f', 2);
  else
    value = QString::number(row * 37.75 + 1000, 'f', 2);
  const QString finish = row >= gLastRow ? QStringLiteral("1") : QStringLiteral("0");
  report::WriteExpressValue(buffer, finish + QString::number(row) + QChar(1) + value + QChar(1));
}
int RowIndex(int, int) { return 1; }

// A4: a page head with a title and the page numbers, a five-cell column head, a five-cell detail
// line of expressions (exactly 30 a page) and a page foot.
QString BenchTemplate() {
  const QString path = Dir().filePath(QStringLiteral("bench.rpt"));
  if (QFile::exists(path)) return path;
  TReportControl design;
  design.NewTable(2, 1, 1, 5, 1, 5, 1, 1, 0, 0, 0, 0);
  const QStringList heads = {QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("单位"),
                             QStringLiteral("工程量"), QStringLiteral("合价")};
  int headLine = 0;
  for (TReportLine* line : design.FLineList) {
    if (line->FLineStyle == lsPageHead) {
      line->FCells[0]->SetCellValue(headLine++ == 0 ? QStringLiteral("分部分项工程量清单计价表")
                                                    : QStringLiteral("第&[页码]页 共&[总页数]页"));
      line->SetLineHeight(40);
    } else if (line->FLineStyle == lsColHead) {
      for (int i = 0; i < 5; ++i) line->FCells[i]->SetCellText(heads[i]);
      line->SetLineHeight(30);
    } else if (line->FLineStyle == lsDetail) {
      for (int i = 0; i < 5; ++i) line->FCells[i]->SetCellValue(heads[i]);
      line->SetLineHeight(28);
    } else if (line->FLineStyle == lsPageFood) {
      line->FCells[0]->SetCellText(QStringLiteral("编制人："));
      line->SetLineHeight(26);
    }
  }
  design.UpdateLines();
  design.SaveToFile(path, false);
  return path;
}

// From Prepare until page 1 is painted into an image; the build of the rest is stopped after.
double FirstPageShown(int rows) {
  gLastRow = rows;
  TReportControl control;
  control.FPreviewStatus = true;
  control.FDesignStatus = false;
  control.SetExpressValue(&RowValue);
  control.SetGetRowIndex(&RowIndex);
  bool firstPage = false;
  control.OnAddPage = [&](TReportControl* c, bool) {
    if (firstPage) return;
    firstPage = true;
    c->FirstPage();
  };
  QImage image(control.width(), control.height(), QImage::Format_RGB32);
  QElapsedTimer timer;
  timer.start();
  control.Prepare(BenchTemplate(), QStringLiteral("清单"), false, QString(), 1, 1, false, false, 0);
  // The small report is built whole before it is shown; the large one is shown at its first page.
  while (rows <= kRowsPerPage ? control.FPrepareing : !firstPage) QCoreApplication::processEvents();
  {
    QPainter painter(&image);
    control.WMPaint(painter, image.rect());
  }
  const double ms = timer.nsecsElapsed() / 1e6;
  int details = 0;
  for (int i = control.FCurPageFirstLineIndex; i <= control.FCurPageLastLineIndex && i < control.FLineList.size(); ++i)
    if (control.FLineList[i]->FLineStyle == lsDetail && !control.FLineList[i]->FIsEmptyLine) ++details;
  if (details != kRowsPerPage) CheckFailed("page 1 shows %d detail lines, not %d", details, kRowsPerPage);
  control.TerminateBuildThread();
  while (control.FPrepareing) QCoreApplication::processEvents();
  return ms;
}

void ReportFirstPageShown10000(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(FirstPageShown(10000 * kRowsPerPage) / 1000);
}
void OnePageReportShown(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(FirstPageShown(kRowsPerPage) / 1000);
}

}  // namespace

BENCHMARK(OnePageReportShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(ReportFirstPageShown10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("report_first_page_shown_10000_vs_one_page_report",
                      "ReportFirstPageShown10000/iterations:10/manual_time", "OnePageReportShown/iterations:10/manual_time");
  benchmark::Shutdown();
  return BenchExitCode();
}
