#pragma once
// Page subtotals and report totals: one accumulator line per subtotal or total template line,
// summing the figures (cells marked by a trailing #1) of the detail lines placed for it.
#include <QList>

class TReportControl;
class TReportLine;

namespace report {

// Copies with texts; statistic cells ("[统计]", "{统计}") start at "0" with value "0", the others
// get an empty value, which marks them as not accumulating.
void CloneAccumulators(TReportControl* control, const QList<TReportLine*>& source, QList<TReportLine*>& dest);
void ResetAccumulators(const QList<TReportLine*>& list);
void AccumulateLine(const TReportLine* line, const QList<TReportLine*>& list);
// Takes the last added figures back out of the entry at rowIndex.
void UnaccumulateLine(const QList<TReportLine*>& list, int rowIndex);
void SubtractLine(const QList<TReportLine*>& list, const TReportLine* line);
void CopyTotalValues(const TReportLine* line, const QList<TReportLine*>& list);
int LinesHeight(const QList<TReportLine*>* list);
// The sum or difference written with the larger decimals of the two texts.
QString AddNumberTexts(const QString& a, const QString& b, bool subtract = false);

}  // namespace report
