#pragma once
// A page-build fixture: a small template written by the designer's operations and fake callbacks
// driven by a script of rows, parameters and failures.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <stdexcept>

#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportCallbacks.h"
#include "report/engine/ReportControl.h"
#include "report/engine/ReportFile.h"

namespace buildtest {

// What the fake callbacks answer, by row.
struct Script {
  int lastRow = 1;
  QMap<int, TPrintParameters> parameters;  // by the row of the batch
  int throwAtRow = 0;
  QList<int> rowsAsked;
  int totalLines = 0;  // caller-supplied total lines after the last row (ppTotal)
  bool calledOffThread = false;  // a callback ran on another thread than the control's
  QMap<int, QString> names;              // the first column's value by row, else "物料<row>"
  QMap<int, TCombineRequest> merges;     // asked on the batch of a row
};
inline Script script;
inline TReportControl* building = nullptr;

inline void ScriptValue(const char16_t* express, int row, char16_t* buffer, int, TCellInfo*&) {
  const QString e = QString::fromUtf16(express);
  if (QThread::currentThread() != building->thread()) script.calledOffThread = true;
  if (row == script.throwAtRow) throw std::runtime_error("数据源断开");
  script.rowsAsked << row;
  // With caller totals the data ends with the total batch, not with a value.
  const QString finish = row >= script.lastRow && script.totalLines == 0 ? QStringLiteral("1") : QStringLiteral("0");
  const QString value = e == QStringLiteral("金额") ? QStringLiteral("10") + QChar(1)
                                                   : script.names.value(row, QStringLiteral("物料%1").arg(row));
  report::WriteExpressValue(buffer, finish + QString::number(row) + QChar(1) + value);
}

inline int ScriptRow(int, int) { return 1; }

inline void ScriptBeforePrint(TLineStyle style, QStringList& values, TPrintParameters& parameter, QList<TReportLine*>&,
                       QList<TCombineRequest>& combines, QList<TCellFormat>&) {
  if (style != lsDetail) return;
  const int row = building->FCurrentRow;
  if (script.merges.contains(row)) combines << script.merges.value(row);
  parameter |= script.parameters.take(row);  // once: a batch not printed is asked again
  if (script.totalLines > 0 && row > script.lastRow) {
    parameter |= ppTotal | ppFinish;
    values = {QStringLiteral("合计"), QStringLiteral("999")};
  }
}

struct Boxes {
  widgets::DialogHook hook;
  Boxes() {
    hook.handler = [](const widgets::DialogRequest&) { return widgets::DialogAnswer::Result(QMessageBox::Ok); };
  }
  QStringList Texts() const {
    QStringList texts;
    for (const auto& r : hook.Requests()) texts << r.text;
    return texts;
  }
};

class PageBuild : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  Boxes boxes;
  TReportControl control;
  QList<bool> addPages;
  QList<bool> finishes;

  // A template of a page head, a two-cell column head, detail, subtotal and total, and a foot
  // with the page number and count.
  // totalStatistic: the total line's figure cell ("[统计]" or "{统计}").
  QString WriteTemplate(int detailLines = 1, int pageHeight = 0,
                        const QString& totalStatistic = QStringLiteral("[统计]")) {
    TReportControl design;
    design.NewTable(1, 1, 1, 2, detailLines, 2, 1, 1, 1, 2, 1, 2);
    for (TReportLine* line : design.FLineList) {
      switch (line->FLineStyle) {
        case lsPageHead: line->FCells[0]->SetCellText(QStringLiteral("结算表")); break;
        case lsColHead:
          line->FCells[0]->SetCellText(QStringLiteral("名称"));
          line->FCells[1]->SetCellText(QStringLiteral("金额"));
          break;
        case lsDetail:
          line->FCells[0]->SetCellValue(QStringLiteral("名称"));
          line->FCells[1]->SetCellValue(QStringLiteral("金额"));
          break;
        case lsSubtotal:
          line->FCells[0]->SetCellText(QStringLiteral("小计"));
          line->FCells[1]->SetCellText(QStringLiteral("[统计]"));
          break;
        case lsTotal:
          line->FCells[0]->SetCellText(QStringLiteral("合计"));
          line->FCells[1]->SetCellText(totalStatistic);
          break;
        case lsPageFood: line->FCells[0]->SetCellValue(QStringLiteral("第&[页码]页 共&[总页数]页")); break;
        default: break;
      }
    }
    if (pageHeight > 0) design.FPageHeight = pageHeight;
    const QString path = dir.filePath(QStringLiteral("t.rpt"));
    design.SaveToFile(path, false);
    return path;
  }

  void SetUp() override {
    script = Script{};
    building = &control;
    control.FPreviewStatus = true;
    control.FDesignStatus = false;
    control.SetExpressValue(&ScriptValue);
    control.SetGetRowIndex(&ScriptRow);
    control.SetBeforePrint(&ScriptBeforePrint);
    control.OnAddPage = [this](TReportControl*, bool finish) { addPages << finish; };
    control.OnBuildFinish = [this](TReportControl*, bool terminated) { finishes << terminated; };
  }

  void Build(const QString& path, const QString& params = QString()) {
    control.Prepare(path, QStringLiteral("标题"), false, params, 1, 1, false, false, 0);
    // Bounded by time, not by rounds: a slow machine (or a sanitizer) must not fail the build.
    QElapsedTimer timer;
    timer.start();
    while (control.FPrepareing && timer.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_FALSE(control.FPrepareing);
  }

  QList<TReportLine*> Page(int page) const {
    QList<TReportLine*> lines;
    for (TReportLine* line : control.FLineList)
      if (line->FPageIndex == page) lines << line;
    return lines;
  }
  int Details(int page) const {
    int n = 0;
    for (const TReportLine* line : Page(page))
      if (line->FLineStyle == lsDetail && !line->FIsEmptyLine && !line->FIsTotal) ++n;
    return n;
  }
  QString TextOf(int page, TLineStyle style, int cell = 0) const {
    for (const TReportLine* line : Page(page))
      if (line->FLineStyle == style && !line->FIsEmptyLine) return line->FCells[cell]->FCellText;
    return QStringLiteral("<none>");
  }
};

}  // namespace buildtest
