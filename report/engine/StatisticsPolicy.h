#pragma once
// What the page build, the layout pass and the re-flow after a merge do with the running subtotal
// and total lines. The default keeps the bare "[统计]"/"{统计}" sums; a host may put its own in
// place on a control. The operations run on whichever thread lays the pages out, so a policy keeps
// no state of its own.
#include <QList>

class TReportCell;
class TReportControl;
class TReportLine;

namespace report {

class StatisticsPolicy {
 public:
  virtual ~StatisticsPolicy() = default;
  // Appends working copies of the template lines source to dest.
  virtual void CopyLines(TReportControl* control, const QList<TReportLine*>& source,
                         QList<TReportLine*>& dest) const;
  // A page starts: the sums go back to zero.
  virtual void ResetTotals(const QList<TReportLine*>& lines) const;
  // A placed detail line adds its figures to the working line of its row index.
  virtual void AddLine(const TReportLine* line, const QList<TReportLine*>& lines) const;
  // The figures last added to the working line at rowIndex come out again.
  virtual void UndoLast(const QList<TReportLine*>& lines, int rowIndex) const;
  // A detail line taken off the pages.
  virtual void SubtractLine(const QList<TReportLine*>& lines, const TReportLine* line) const;
  // A caller's total row gives the working line of its row index its values.
  virtual void SetFromLine(const TReportLine* line, const QList<TReportLine*>& lines) const;
  // Whether a placed subtotal or total cell showing 0 is left blank.
  virtual bool ClearsZero(const TReportCell& cell) const;
  // The working lines a build or relayout made are freed, and the list emptied.
  virtual void FreeLines(QList<TReportLine*>& lines) const;
};

const StatisticsPolicy& DefaultStatistics();

}  // namespace report
