#pragma once
// One page build of a report control: heads, details, filler lines, subtotals, totals and feet
// placed page after page from the template lines and the caller's values. Every step that calls
// the caller, fires an event or merges runs through Sync on the control's thread.
#include "report/engine/ReportCallbacks.h"

#include <QList>
#include <atomic>
#include <functional>

class TReportControl;
class TReportLine;

class TBuildThread {
 public:
  explicit TBuildThread(TReportControl* control);
  ~TBuildThread();
  TBuildThread(const TBuildThread&) = delete;
  TBuildThread& operator=(const TBuildThread&) = delete;

  // The whole build, ending with BuildFinished on the control.
  void Execute();
  void Terminate() { terminated_.store(true); }
  bool Terminated() const { return terminated_.load(); }

  // How a step reaches the control's thread; runs it in place unless set.
  std::function<void(const std::function<void()>&)> SyncRunner;

 private:
  void Sync(const std::function<void()>& step);
  void PageLoop();
  void PlaceHeads(const QList<TReportLine*>& templates, int& y);
  // False when the detail phase of this page is over.
  bool DetailBatch(int& y);
  void PlaceDetails(int& y);
  void PlaceFillerLines(int& y);
  void PlaceSummary(TReportLine* line, int& y, bool blankZeros);
  void PlaceTotals(int& y);
  void PlaceFoot(int& y);
  bool LastPage() const { return finished_ && pending_.isEmpty(); }
  bool HasData() const;

  TReportControl* control_;
  std::atomic<bool> terminated_{false};
  int page_ = 1;
  int lineNumber_ = 0;
  bool finished_ = false;
  TPrintParameters parameter_ = 0;
  QList<TReportLine*> batch_;
  QList<TReportLine*> pending_;
  QList<TReportLine*> callerTotals_;
  QList<TReportLine*> filledTotals_;
  QList<TReportLine*> subtotals_;
  QList<TReportLine*> totals_;
  QList<TCombineRequest> headCombines_;
  QList<TCombineRequest> detailCombines_;
  int callerTotalHeight_ = 0;
  bool pageBreak_ = false;
};
