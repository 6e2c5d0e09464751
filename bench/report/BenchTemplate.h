#pragma once
// The report benchmarks' template (A4; a page head with a title and the page number and count; a
// five-cell column head; a five-cell detail line of expressions, exactly 30 to a page; a page
// foot), its value callbacks over the Sheetpress benchmark's Chinese texts and amounts, and the
// wait for a control's events.
#include <QString>
#include <QStringList>
#include <functional>

#include "report/engine/ReportCallbacks.h"

namespace benchreport {

constexpr int kRowsPerPage = 30;
extern const QStringList kColumnHead;
extern const QString kTitle;
extern const QString kFoot;

// The rows the value callback hands out before it reports the end.
extern int rowCount;
void RowValue(const char16_t* express, int row, char16_t* buffer, int, TCellInfo*&);
int FirstRow(int, int);

// The rows' 序号, 数量 and 金额 marked as figures (a trailing #1) for statistics cells.
extern bool markFigures;

QString MakeTemplate(const QString& path);
// The same with a subtotal and a total line whose 序号, 数量 and 金额 cells hold these texts.
QString MakeStatisticsTemplate(const QString& path, const QStringList& statisticTexts);

// Runs the events until done() holds.
void RunUntil(const std::function<bool()>& done);

}  // namespace benchreport
