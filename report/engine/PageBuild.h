#pragma once
// One page build of a report control: heads, details, filler lines, subtotals, totals and feet
// placed page after page from the template lines and the caller's values, on a worker thread.
// Every step that calls the caller, fires an event, merges or cuts runs through Sync on the
// control's thread while the worker waits; the worker holds the control's build lock otherwise.
#include "report/engine/BuildSteps.h"
#include "report/engine/ReportCallbacks.h"

#include <QList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class TReportControl;
class TReportLine;

class TBuildThread {
 public:
  explicit TBuildThread(TReportControl* control);
  ~TBuildThread();
  TBuildThread(const TBuildThread&) = delete;
  TBuildThread& operator=(const TBuildThread&) = delete;

  // Starts the worker; the build ends with BuildFinished on the control's thread.
  void Start();
  // The soft stop, seen at the next check of the page loop or of a placement loop.
  void Terminate() { terminated_.store(true); }
  bool Terminated() const { return terminated_.load(); }
  // The hard stop: no step runs any more and a worker waiting for one goes its way; the worker
  // then drops what it built and ends without touching the control's lines again.
  void Abandon() { steps_->Abandon(); }
  bool Abandoned() const { return steps_->Abandoned(); }
  // True while one of the build's steps runs on the control's thread (the worker waits for it).
  bool InStep() const { return steps_->InStep(); }
  bool Ended() const { return ended_.load(); }
  // Waits up to `limit` for the worker to end.
  bool WaitEnded(std::chrono::milliseconds limit);
  // Waits for the worker to end (at once when it never started).
  void Join();

 private:
  // Unwinds the worker once the channel was abandoned.
  struct StepsAbandoned {};
  void Execute();
  void Sync(const std::function<void()>& step, bool yieldAfter = false);
  // After a build that did not end well: the lines the control holds leave the worker's lists,
  // so each line is freed once.
  void DropPlacedLines();
  void MarkEnded();
  void PageLoop();
  // Filled copies of head or foot template lines, with their merges; a foot (pageFoodNumber)
  // shows the page number where a cell holds the character 2.
  void PlaceFilledLines(const QList<TReportLine*>& templates, int& y, bool pageFoodNumber = false);
  // False when the detail phase of this page is over.
  bool DetailBatch(int& y);
  void PlaceDetails(int& y);
  void PlaceFillerLines(int& y);
  // A subtotal or total line at y, zero figures left blank.
  void PlaceSummary(TReportLine* line, int& y);
  // Copies of the running subtotal or total lines, placed as PlaceSummary does.
  void PlaceSummaryCopies(const QList<TReportLine*>& running, int& y);
  void PlaceTotals(int& y);
  void PlaceFoot(int& y);
  // The last page holds a total but no detail of its own.
  bool LastPageHoldsOnlyTotals() const;
  bool LastPage() const { return finished_ && pending_.isEmpty(); }
  bool HasData() const;

  TReportControl* control_;
  std::shared_ptr<report::BuildSteps> steps_;
  bool started_ = false;
  std::unique_lock<std::recursive_mutex>* hold_ = nullptr;  // the worker's hold of the build lock
  std::atomic<bool> terminated_{false};
  std::atomic<bool> ended_{false};
  std::mutex endMutex_;
  std::condition_variable endChanged_;
  bool tooSmallShown_ = false;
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
