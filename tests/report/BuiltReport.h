#pragma once
// A small template and its built pages for the view tests: a page head, a column head, a two-cell
// detail line filled from a row callback and a foot with the page number and count.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <gtest/gtest.h>
#include <functional>

#include "report/engine/ReportCallbacks.h"
#include "report/engine/ReportControl.h"

namespace report::test {

// Processes events until done (a minute at most: a slow machine or a sanitizer).
inline void WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_TRUE(done());
}

inline int& BuiltRowCount() {
  static int rows = 1;
  return rows;
}

inline void BuiltRowValue(const char16_t* express, int row, char16_t* buffer, int, TCellInfo*&) {
  const QString finish = row >= BuiltRowCount() ? QStringLiteral("1") : QStringLiteral("0");
  const QString value = QString::fromUtf16(express) == QStringLiteral("金额") ? QString::number(row * 10)
                                                                               : QStringLiteral("材料%1").arg(row);
  WriteExpressValue(buffer, finish + QString::number(row) + QChar(1) + value + QChar(1));
}
inline int BuiltRowIndex(int, int) { return 1; }

// pageHeightMm keeps builds small: a few details a page.
inline QString WriteBuiltTemplate(const QString& path, int pageHeightMm = 100) {
  TReportControl design;
  design.NewTable(1, 1, 1, 2, 1, 2, 1, 1, 0, 0, 0, 0);
  for (TReportLine* line : design.FLineList) {
    if (line->FLineStyle == lsPageHead) line->FCells[0]->SetCellText(QStringLiteral("结算汇总表"));
    if (line->FLineStyle == lsColHead) {
      line->FCells[0]->SetCellText(QStringLiteral("名称"));
      line->FCells[1]->SetCellText(QStringLiteral("金额"));
    }
    if (line->FLineStyle == lsDetail) {
      line->FCells[0]->SetCellValue(QStringLiteral("名称"));
      line->FCells[1]->SetCellValue(QStringLiteral("金额"));
    }
    if (line->FLineStyle == lsPageFood)
      line->FCells[0]->SetCellValue(QStringLiteral("第&[页码]页 共&[总页数]页"));
  }
  design.SetPageSize(pageHeightMm, 210, false);
  design.SaveToFile(path, false);
  return path;
}

inline void PrepareBuilt(TReportControl& control) {
  control.FPreviewStatus = true;
  control.FDesignStatus = false;
  control.SetExpressValue(&BuiltRowValue);
  control.SetGetRowIndex(&BuiltRowIndex);
}

inline void BuildRows(TReportControl& control, const QString& path, int rows, int startPage = 1,
                      bool usePageNum = false, const QString& title = QString()) {
  BuiltRowCount() = rows;
  control.Prepare(path, title, false, QString(), startPage, 1, usePageNum, false, 0);
  // The build runs on its worker; a slow machine (or a sanitizer) gets a minute.
  QElapsedTimer timer;
  timer.start();
  while (control.FPrepareing && timer.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_FALSE(control.FPrepareing);
}

// Builds until the report has exactly `pages` pages.
inline void BuildPages(TReportControl& control, const QString& path, int pages, int startPage = 1,
                       bool usePageNum = false) {
  BuildRows(control, path, 200);
  int perPage = 0;
  for (const TReportLine* line : control.FLineList)
    if (line->FPageIndex == 1 && line->FLineStyle == lsDetail && !line->FIsEmptyLine) ++perPage;
  ASSERT_GT(perPage, 0);
  BuildRows(control, path, (pages - 1) * perPage + 1, startPage, usePageNum);
  ASSERT_EQ(control.GetPageCount(), pages);
}

}  // namespace report::test
