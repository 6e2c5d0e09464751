/*
 * Forwards the subtotal and total operations to the free functions behind the includes and adds no
 * state, so the single default object can serve several threads at once. An override replaces one
 * step and inherits the rest.
 */
#include "report/engine/StatisticsPolicy.h"

#include "report/engine/Accumulators.h"
#include "report/engine/LinePlacement.h"

namespace report {

void StatisticsPolicy::CopyLines(TReportControl* control, const QList<TReportLine*>& source,
                                 QList<TReportLine*>& dest) const {
  CloneAccumulators(control, source, dest);
}

void StatisticsPolicy::ResetTotals(const QList<TReportLine*>& lines) const { ResetAccumulators(lines); }

void StatisticsPolicy::AddLine(const TReportLine* line, const QList<TReportLine*>& lines) const {
  AccumulateLine(line, lines);
}

void StatisticsPolicy::UndoLast(const QList<TReportLine*>& lines, int rowIndex) const {
  UnaccumulateLine(lines, rowIndex);
}

void StatisticsPolicy::SubtractLine(const QList<TReportLine*>& lines, const TReportLine* line) const {
  // The qualifier is needed: a bare SubtractLine would find this method first and hide the
  // namespace function.
  report::SubtractLine(lines, line);
}

void StatisticsPolicy::SetFromLine(const TReportLine* line, const QList<TReportLine*>& lines) const {
  CopyTotalValues(line, lines);
}

bool StatisticsPolicy::ClearsZero(const TReportCell&) const { return true; }

void StatisticsPolicy::FreeLines(QList<TReportLine*>& lines) const { report::FreeLines(lines); }

const StatisticsPolicy& DefaultStatistics() {
  // Built on the first call, and the reference stays valid until static objects are destroyed.
  static const StatisticsPolicy policy;
  return policy;
}

}  // namespace report
