// Opening and saving a 1,000-line template in the designer's main window, against the engine's
// reader and writer on a bare control in the same run. Prints "ratio: <what> <value>".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/common/RatioReporter.h"
#include "designer/MainForm.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"
#include "report/engine/ReportControl.h"

namespace {

// The folder is made on the first call and shared by the template and both saved files. As a
// function-local static it is removed when the process exits, after main has returned.
QTemporaryDir& Dir() {
  static QTemporaryDir dir;
  return dir;
}

// Three head lines, two column heads, 990 details, a subtotal, a total and three feet, 8 cells each,
// Chinese texts, the first head cells merged down, one cell picture.
QString BenchTemplate() {
  // The file doubles as the "already built" mark: the first benchmark to ask builds it, later
  // calls return the path at once.
  const QString path = Dir().filePath(QStringLiteral("千行.rpt"));
  if (QFile::exists(path)) return path;
  TReportControl design;
  // Line counts alternate with cell counts: 3 + 2 + 990 + 3 + 1 + 1 gives the 1000 lines checked
  // after saving.
  design.NewTable(3, 8, 2, 8, 990, 8, 3, 8, 1, 8, 1, 8);
  const QStringList words = {QStringLiteral("分部分项"), QStringLiteral("土方开挖（含运输）"), QStringLiteral("立方米"),
                             QStringLiteral("工程量"),   QStringLiteral("综合单价"),         QStringLiteral("合价"),
                             QStringLiteral("备注"),     QStringLiteral("人工费调差")};
  int row = 0;
  for (TReportLine* line : design.FLineList) {
    for (int i = 0; i < line->FCells.size(); ++i)
      line->FCells[i]->SetCellText(words[i] + QString::number(row));
    ++row;
  }
  design.AddSelectedCell(design.FLineList[0]->FCells[0]);
  design.AddSelectedCell(design.FLineList[1]->FCells[0]);
  design.AddSelectedCell(design.FLineList[2]->FCells[0]);
  design.CombineCell();
  design.RemoveAllSelectedCell();
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  QBuffer png;
  png.open(QIODevice::WriteOnly);
  picture.save(&png, "PNG");
  design.FLineList[5]->FCells[3]->FBackImage.FBuffer = png.data();
  design.FLineList[5]->FCells[3]->FBackImage.FWidth = design.FLineList[5]->FCells[3]->FBackImage.FHeight = 96;
  design.UpdateLines();
  if (!design.SaveToFile(path, false)) CheckFailed("the template is not written");
  if (design.FLineList.size() != 1000) CheckFailed("%d lines, not 1000", int(design.FLineList.size()));
  return path;
}

// Both sides paint an area of this size, which keeps their painting work comparable.
constexpr QSize kVisible{1004, 600};

// origin is in the control's coordinates. With origin (0, 200), the control's row 200 lands on row
// 0 of the image.
void PaintVisible(TReportControl& control, const QPoint& origin) {
  QImage image(kVisible, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.translate(-origin);
  control.WMPaint(painter, QRect(origin, kVisible));
}

// Built on first use, which must come after the QApplication exists. The window is never deleted,
// so no widget is destroyed during static destruction, when the application object is gone.
TMainFrm& Window() {
  static TMainFrm* window = [] {
    auto* w = new TMainFrm(Dir().path());
    w->resize(1024, 728);
    w->show();
    return w;
  }();
  return *window;
}

void DesignerOpen(benchmark::State& state) {
  const QString path = BenchTemplate();
  TMainFrm& window = Window();
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    window.OpenTemplateFile(path);
    // The visible part of the control: the viewport in the control's coordinates.
    const QPoint origin = window.RepCtl->mapFrom(window.ScrollBox1->viewport(), QPoint(0, 0));
    // mapFrom gives negative coordinates when the control starts inside the viewport: a control
    // placed at (10, 10) yields (-10, -10), clamped here to (0, 0).
    PaintVisible(*window.RepCtl, QPoint(std::max(0, origin.x()), std::max(0, origin.y())));
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
  }
  // Checked once after the loop, so it sees the result of the last opening.
  if (window.RepCtl->FLineList.size() != 1000) state.SkipWithError("the template did not open");
}

void EngineRead(benchmark::State& state) {
  const QString path = BenchTemplate();
  for (auto _ : state) {
    // A fresh control for each iteration; its construction and destruction fall outside the
    // measured time.
    TReportControl control;
    QElapsedTimer timer;
    timer.start();
    control.LoadFromFileXE(path, 1, 0);
    PaintVisible(control, QPoint(0, 0));
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
  }
}

void DesignerSave(benchmark::State& state) {
  TMainFrm& window = Window();
  window.OpenTemplateFile(BenchTemplate());
  // Redirects the window's file name from the shared template, which the other benchmarks read.
  window.szFileName = Dir().filePath(QStringLiteral("设计器.rpt"));
  for (auto _ : state) {
    // Marks the control as changed before the timer starts, so each save begins from the same
    // state.
    window.RepCtl->ChangeModified(true);
    QElapsedTimer timer;
    timer.start();
    if (!window.SaveClick()) state.SkipWithError("not saved");
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
  }
}

void EngineWrite(benchmark::State& state) {
  TReportControl control;
  // Loaded once, outside the loop: only the writing is measured.
  control.LoadFromFileXE(BenchTemplate(), 1, 0);
  const QString target = Dir().filePath(QStringLiteral("引擎.rpt"));
  for (auto _ : state) {
    control.ChangeModified(true);
    QElapsedTimer timer;
    timer.start();
    if (!control.SaveToFile(target, false)) state.SkipWithError("not saved");
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
  }
}

}  // namespace

// Iterations(10) and UseManualTime() become part of the reported name,
// "EngineRead/iterations:10/manual_time". Changing either means changing the names passed to
// PrintRatio in main.
BENCHMARK(EngineRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(DesignerOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(EngineWrite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(DesignerSave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

int main(int argc, char** argv) {
  // Qt reads the platform when the QApplication is constructed, so this has to come first. A value
  // already set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  // Nothing asks: a question would be an error of the run.
  widgets::DialogHook hook;
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("designer_open_1000_lines_vs_engine_read", "DesignerOpen/iterations:10/manual_time",
                      "EngineRead/iterations:10/manual_time");
  reporter.PrintRatio("designer_save_1000_lines_vs_engine_write", "DesignerSave/iterations:10/manual_time",
                      "EngineWrite/iterations:10/manual_time");
  benchmark::Shutdown();
  return BenchExitCode();
}
