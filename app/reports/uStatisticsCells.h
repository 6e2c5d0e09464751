#pragma once
// Statistics cells of the main program's reports: a subtotal or total cell holding "[统计]" or
// "{统计}" shows the running sum of its column, or a formula over it ("[统计]*0.5"), with decimal
// limits after the last ":" ("[统计]:1,3") and a trailing "#" that keeps a zero visible.
//
// These operations take the place of the engine's bare sums on the main program's controls; they
// run on the build thread and keep no state outside the lines they are given.
#include "report/engine/StatisticsPolicy.h"

#include <QList>
#include <QString>

class TReportCell;
class TReportControl;
class TReportLine;

void ParseStatisticsCell(TReportCell* cell);
void CopyStatisticsLines(TReportControl* control, const QList<TReportLine*>& source, QList<TReportLine*>& dest);
void ResetStatisticsTotals(const QList<TReportLine*>& lines);
void AddLineToStatistics(const TReportLine* line, const QList<TReportLine*>& statLines);
void UndoLastStatisticsValue(const QList<TReportLine*>& statLines, int rowIndex);
void SubtractLineFromStatistics(const QList<TReportLine*>& statLines, const TReportLine* line);
void SetStatisticsFromLine(const TReportLine* line, const QList<TReportLine*>& statLines);
// Every working line freed (out of the merges it took part in), then the list emptied.
void FreeStatisticsLines(QList<TReportLine*>& lines);

// The characters after the first "."; 0 without one.
int CountDecimals(const QString& text);
// n > 0: exactly n decimals, halves away from zero; else the shortest number text.
QString FormatFixedDecimals(int n, double value);
QString FormatDecimalRange(const QString& text, int minDecimals, int maxDecimals);

// The policy the main program puts on each of its report controls.
class TMainStatistics : public report::StatisticsPolicy {
 public:
  void CopyLines(TReportControl* control, const QList<TReportLine*>& source,
                 QList<TReportLine*>& dest) const override;
  void ResetTotals(const QList<TReportLine*>& lines) const override;
  void AddLine(const TReportLine* line, const QList<TReportLine*>& lines) const override;
  void UndoLast(const QList<TReportLine*>& lines, int rowIndex) const override;
  void SubtractLine(const QList<TReportLine*>& lines, const TReportLine* line) const override;
  void SetFromLine(const TReportLine* line, const QList<TReportLine*>& lines) const override;
  bool ClearsZero(const TReportCell& cell) const override;
  void FreeLines(QList<TReportLine*>& lines) const override;
};
