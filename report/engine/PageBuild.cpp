// The page loop of a build.
#include "report/engine/PageBuild.h"

#include "platform/widgets/Dialogs.h"
#include "report/engine/Accumulators.h"
#include "report/engine/BuildWorkers.h"
#include "report/engine/LineCloning.h"
#include "report/engine/LinePlacement.h"
#include "report/engine/ReportControl.h"

#include <QMessageBox>
#include <QSet>

using namespace report;

namespace {

int Bottom(const TReportLine* line) { return line->FLineTop + line->LineHeight(); }

// A total template's cell with exactly this text takes its figure from the running totals when the
// caller fills the total line; see PlaceTotals.
const QString kStatistic = QStringLiteral("{统计}");

}  // namespace

TBuildThread::TBuildThread(TReportControl* control)
    : control_(control), steps_(std::make_shared<report::BuildSteps>(control)) {}

// The worker uses these lists until it ends, so Join comes first. What they still hold at this
// point was not handed to the control and is freed here.
TBuildThread::~TBuildThread() {
  Join();
  qDeleteAll(batch_);
  qDeleteAll(pending_);
  qDeleteAll(callerTotals_);
  qDeleteAll(filledTotals_);
  qDeleteAll(subtotals_);
  qDeleteAll(totals_);
}

void TBuildThread::Start() {
  started_ = true;
  report::RunOnBuildWorker([this] { Execute(); });
}

// Without a start ended_ would stay false and the wait would not return.
void TBuildThread::Join() {
  if (!started_) return;
  std::unique_lock<std::mutex> lock(endMutex_);
  endChanged_.wait(lock, [this] { return ended_.load(); });
}

bool TBuildThread::WaitEnded(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(endMutex_);
  return endChanged_.wait_for(lock, limit, [this] { return ended_.load(); });
}

void TBuildThread::MarkEnded() {
  // The last touch of this object by the worker: a waiter may free it once it has the mutex, so
  // the notice goes out before the mutex is let go.
  std::lock_guard<std::mutex> lock(endMutex_);
  // The flag changes under the mutex, so a waiter cannot miss the notice between testing ended_
  // and going to sleep.
  ended_.store(true);
  endChanged_.notify_all();
}

// Runs step through steps_ with the build lock released and holds the lock again on return, also
// when the step throws. A step that was not run becomes StepsAbandoned, which unwinds the whole
// build to Execute.
void TBuildThread::Sync(const std::function<void()>& step, bool yieldAfter) {
  // The control's thread reads and changes the lines during the step: the lock goes with it.
  hold_->unlock();
  bool ran = false;
  try {
    ran = steps_->Run(step, yieldAfter);
  } catch (...) {
    // Execute's handlers go on to change the control's fields, so the lock is taken back before
    // the exception travels on.
    hold_->lock();
    throw;
  }
  hold_->lock();
  if (!ran) throw StepsAbandoned{};
}

bool TBuildThread::HasData() const {
  // Rows come from the value callback and only it says when they end: without one there are none.
  if (!control_->FGetExpressValue) return false;
  // A program index of 0 or more is enough; otherwise at least one detail cell needs a value
  // expression.
  if (control_->FProgramIndex >= 0) return true;
  for (const TReportLine* line : control_->FDetailLines)
    for (const TReportCell* cell : line->FCells)
      if (!cell->FCellValue.isEmpty()) return true;
  return false;
}

// An exception can leave a line both in a worker list and in the control's. If two of five batch
// lines were placed, those two leave batch_ here, and the destructor frees the other three without
// touching the control's.
void TBuildThread::DropPlacedLines() {
  QSet<TReportLine*> placed(control_->FLineList.begin(), control_->FLineList.end());
  for (TReportLine* line : control_->FEmptyLines) placed.insert(line);
  for (QList<TReportLine*>* list : {&batch_, &pending_, &callerTotals_, &filledTotals_, &subtotals_, &totals_})
    list->removeIf([&placed](TReportLine* line) { return placed.contains(line); });
}

// Runs the whole build on the worker under the control's build lock, which Sync lends out for
// steps. The control's running total lists point to this object's lists for the duration and are
// put back on each outcome. An abandoned build ends silently; a finished or failed one also posts
// BuildFinished.
void TBuildThread::Execute() {
  TReportControl* c = control_;
  std::unique_lock<std::recursive_mutex> hold(c->BuildLock());
  hold_ = &hold;
  QList<TReportLine*>* savedSubtotals = c->FCurSubTotalLines;
  QList<TReportLine*>* savedTotals = c->FCurTotalLines;
  enum { kBuilt, kFailed, kAbandoned } outcome = kBuilt;
  QString failure;
  try {
    c->SetPageEndPoint(!c->FLastPageFooter);
    c->FPageIndexList = {0};
    Sync([c] { c->FCurrentRow = c->FGetRowIndex ? c->FGetRowIndex(c->FReportStyle, c->FProgramIndex) : 1; });
    c->Statistics().CopyLines(c, c->FSubtotalLines, subtotals_);
    c->Statistics().CopyLines(c, c->FTotalLines, totals_);
    c->FCurSubTotalLines = &subtotals_;
    c->FCurTotalLines = &totals_;
    PageLoop();
    c->SubstitutePageNumbers();
  } catch (const StepsAbandoned&) {
    outcome = kAbandoned;
  } catch (const std::exception& error) {
    outcome = kFailed;
    failure = QString::fromUtf8(error.what());
  } catch (...) {
    outcome = kFailed;
    failure = QStringLiteral("报表生成出错");
  }
  // The former pointers return before the lists they replaced are emptied below, so the control is
  // not left pointing at them.
  c->FCurSubTotalLines = savedSubtotals;
  c->FCurTotalLines = savedTotals;
  if (outcome != kBuilt) DropPlacedLines();
  c->Statistics().FreeLines(subtotals_);
  c->Statistics().FreeLines(totals_);
  if (outcome == kAbandoned) {
    // Whoever abandoned the build discards it once this worker has ended.
    hold.unlock();
    MarkEnded();
    return;
  }
  if (outcome == kFailed) {
    // The caller sees the failure and a terminated build, so its waiting windows close.
    try {
      Sync([c, failure] { widgets::Dialogs::ExecMessage(c, QMessageBox::NoIcon, QString(), failure, QMessageBox::Ok); });
    } catch (...) {
    }
  }
  const bool terminated = outcome == kFailed || Terminated();
  hold.unlock();
  hold_ = nullptr;
  // The step captures the control and a plain value, not this object, which may be gone by the
  // time it runs.
  steps_->Post([c, terminated] { c->BuildFinished(terminated); });
  MarkEnded();
}

// Each pass lays out one page: heads, detail batches, fillers, subtotals, totals, foot. Lines
// carried over in pending_ and totals that found no room lead to another pass. A termination
// request is checked between the stages and leaves the page as it stands.
void TBuildThread::PageLoop() {
  TReportControl* c = control_;
  const bool hasData = HasData();
  while (!Terminated()) {
    int y = c->FTopMargin;
    pageBreak_ = false;
    parameter_ = 0;
    if (!c->FPageHeadLines.isEmpty() && (!c->FFirstPageHeader || page_ == 1)) PlaceFilledLines(c->FPageHeadLines, y);
    if (Terminated()) break;
    // This has to be read before the column heads are placed, because PlaceFilledLines resets
    // parameter_.
    if (parameter_ & ppFinish) finished_ = true;
    if (!c->FColHeadLines.isEmpty()) PlaceFilledLines(c->FColHeadLines, y);
    if ((parameter_ & ppFinish) || !hasData) finished_ = true;
    // Subtotals start again on each page, while totals_ runs through the whole build.
    c->Statistics().ResetTotals(subtotals_);
    c->SetPageEndPoint(!c->FLastPageFooter);
    if (!c->FDetailLines.isEmpty() && hasData) {
      // After the last row is fetched the loop still runs for pending lines, which have yet to be
      // placed.
      while (!Terminated() && (!finished_ || !pending_.isEmpty()))
        if (!DetailBatch(y)) break;
    }
    if (c->FDetailLines.isEmpty()) finished_ = true;
    if (Terminated()) break;
    if ((LastPage() || pageBreak_) && c->FLastPageAllowEmptyLine) PlaceFillerLines(y);
    if (Terminated()) break;
    // The bottom of the last built line is the reliable position here, since steps above can
    // change line heights after y was advanced.
    if (!c->FLineList.isEmpty()) y = Bottom(c->FLineList.last());
    if (!c->FSubtotalLines.isEmpty()) PlaceSummaryCopies(subtotals_, y);
    if (!c->FLineList.isEmpty()) y = Bottom(c->FLineList.last());
    PlaceTotals(y);
    PlaceFoot(y);
    const bool totalsWaiting = !callerTotals_.isEmpty() || !filledTotals_.isEmpty() ||
                               (LastPage() && !totals_.isEmpty());
    if (!LastPage() || totalsWaiting) {
      ++page_;
      c->FPageIndexList.append(lineNumber_);
      Sync([c] { c->DoAddPage(false); }, true);
      continue;
    }
    if (page_ > 1 && LastPageHoldsOnlyTotals()) {
      // The totals went to a page of their own: the pages from the one before are laid out again
      // so that the last detail line stands with them.
      const int before = page_ - 1;
      Sync([c, before] {
        // These fields steer UpdateLines to start from the page before; the shown page and
        // FUpdateAll get their former values back afterwards.
        const int shown = c->FCurPageNum;
        const bool updateAll = c->FUpdateAll;
        c->FCurPageNum = before;
        c->FUpdateAll = false;
        c->FPrepareing = false;
        c->UpdateLines();
        c->FPrepareing = true;
        c->FCurPageNum = shown;
        c->FUpdateAll = updateAll;
      });
      // The new layout can change the number of pages, so page_ follows the page list.
      if (!c->FPageIndexList.isEmpty()) page_ = int(c->FPageIndexList.size());
    }
    Sync([c] { c->DoAddPage(true); }, true);
    break;
  }
}

// Walks back over the last page's lines. Heads, feet and filler lines do not count either way; a
// real detail line gives false, and so does a page without any total line.
bool TBuildThread::LastPageHoldsOnlyTotals() const {
  bool total = false;
  for (qsizetype i = control_->FLineList.size() - 1; i >= 0; --i) {
    const TReportLine* line = control_->FLineList[i];
    if (line->FPageIndex != page_) break;
    if (line->FLineStyle == lsTotal || line->FIsTotal) {
      total = true;
      continue;
    }
    if (line->FLineStyle == lsDetail && !line->FIsEmptyLine) return false;
  }
  return total;
}

// The callbacks fill all copies before the first is measured, because heights depend on the texts.
// On return y lies below the last line placed, and parameter_ holds the callbacks' flags for the
// caller.
void TBuildThread::PlaceFilledLines(const QList<TReportLine*>& templates, int& y, bool pageFoodNumber) {
  TReportControl* c = control_;
  CloneLines(c, templates, batch_, true, true);
  headCombines_.clear();
  parameter_ = 0;
  Sync([this, c] { c->FillLineValues(batch_, parameter_, headCombines_); });
  for (int i = 0; i < batch_.size(); ++i) {
    TReportLine* line = batch_[i];
    line->FLineTop = y;
    line->FIndex = lineNumber_++;
    line->FPageIndex = page_;
    if (pageFoodNumber && c->FAddPageFood) {
      // With FPageFoodPageNum 5, the foot of page 3 shows 7.
      const QString number = QString::number(c->FPageFoodPageNum + page_ - 1);
      for (TReportCell* cell : line->FCells)
        if (cell->FCellText.contains(QChar(2))) cell->SetCellText(QString(cell->FCellText).replace(QChar(2), number));
    }
    report::MeasureLine(line);
    line->LineRect();
    c->FLineList.append(line);
    y += line->LineHeight();
    const bool merges = std::any_of(headCombines_.begin(), headCombines_.end(),
                                    [i](const TCombineRequest& r) { return r.Line == i; });
    if (!merges) continue;
    Sync([this, c, i, line] {
      for (qsizetype k = headCombines_.size() - 1; k >= 0; --k) {
        const TCombineRequest r = headCombines_[k];
        if (r.Line != i) continue;
        c->Combine(r.FirstCell, r.LastCell, r.RowCount, r.ValueMode, line);
        headCombines_.removeAt(k);
      }
    });
    // The merge can change the line's height after y was advanced, so y is worked out again.
    y = line->FLineTop + line->LineHeight();
  }
  // The built list holds these lines now, so they are dropped from the batch without being
  // deleted.
  batch_.clear();
  headCombines_.clear();
}

// Takes the lines carried over from the page before, or else a freshly filled copy of the detail
// templates. True asks for another batch on the same page; false ends the page's details because
// of a carry-over, a page break or the end of the data.
bool TBuildThread::DetailBatch(int& y) {
  TReportControl* c = control_;
  if (pending_.isEmpty()) {
    CloneLines(c, c->FDetailLines, batch_, true, true);
    detailCombines_.clear();
    parameter_ = 0;
    Sync([this, c] { c->FillLineValues(batch_, parameter_, detailCombines_); });
    // Such a batch is not placed: it becomes the pattern that PlaceFillerSets copies, replacing an
    // earlier one. Its cells are cleared before measuring so that texts do not add height.
    if (parameter_ & ppEmptyLine) {
      qDeleteAll(c->FEmptyLines);
      c->FEmptyLines.clear();
      for (TReportLine* line : batch_) {
        line->FIsEmptyLine = true;
        for (TReportCell* cell : line->FCells) cell->SetCellText(QString());
      }
      for (const TCombineRequest& r : detailCombines_)
        if (r.Line >= 0 && r.Line < batch_.size())
          CombineInList(r.FirstCell, r.LastCell, r.RowCount, c, batch_[r.Line], batch_, r.ValueMode);
      for (TReportLine* line : batch_) report::MeasureLine(line);
      c->FEmptyLines = batch_;
      batch_.clear();
      detailCombines_.clear();
      return true;
    }
    for (TReportLine* line : batch_) {
      if (parameter_ & ppLine) line->FAllowLine = false;
      if (parameter_ & ppTotal) line->FIsTotal = true;
    }
    // The break is a line of its own after the batch's rows, so PlaceDetails reaches it once they
    // are placed.
    if (parameter_ & ppPageBreak) {
      auto* mark = new TReportLine;
      mark->FReportControl = c;
      mark->FLineStyle = lsPageBreak;
      batch_.append(mark);
    }
  } else {
    // Carried lines already have their values, so the callbacks are not asked again. PageLoop
    // cleared parameter_ for the new page, hence the finish flag is restored from finished_.
    batch_ = pending_;
    pending_.clear();
    if (finished_) parameter_ = ppFinish;
  }
  if (parameter_ & ppTotal) {
    // Without total templates the batch's own lines serve as totals and wait in callerTotals_.
    // With templates, the batch's values go into copies of them, and a later total batch replaces
    // an earlier one.
    if (c->FTotalLines.isEmpty()) {
      int top = 0;
      for (int i = 0; i < batch_.size(); ++i) {
        TReportLine* line = batch_[i];
        line->FIsTotal = true;
        // Tops and numbers from 0 are provisional, for the merges below; PlaceSummary assigns the
        // final ones.
        line->FLineTop = top;
        line->FIndex = i;
        line->FPageIndex = 0;
        report::MeasureLine(line);
        top += line->LineHeight();
        callerTotals_.append(line);
      }
      if (!detailCombines_.isEmpty())
        Sync([this, c] {
          for (const TCombineRequest& r : detailCombines_)
            c->CombineTotal(r.FirstCell, r.LastCell, r.RowCount, r.ValueMode, callerTotals_);
        });
      detailCombines_.clear();
      batch_.clear();
      callerTotalHeight_ = 0;
      // Merges change what the owner cells must hold, so these are measured again before the
      // heights are summed.
      for (TReportLine* line : callerTotals_) {
        for (TReportCell* cell : line->FCells)
          if (!cell->FCellsList.isEmpty()) cell->CalcMinCellHeight();
        line->CalcLineHeight();
        callerTotalHeight_ += line->LineHeight();
      }
    } else {
      qDeleteAll(filledTotals_);
      filledTotals_.clear();
      c->Statistics().CopyLines(c, c->FTotalLines, filledTotals_);
      for (const TReportLine* line : batch_) c->Statistics().SetFromLine(line, filledTotals_);
      qDeleteAll(batch_);
      batch_.clear();
      callerTotalHeight_ = 0;
      for (TReportLine* line : filledTotals_) {
        line->FIsTotal = true;
        report::MeasureLine(line);
        callerTotalHeight_ += line->LineHeight();
      }
      detailCombines_.clear();
    }
    if (parameter_ & ppFinish) {
      finished_ = true;
      return false;
    }
    return true;
  }
  PlaceDetails(y);
  batch_.clear();
  if (!pending_.isEmpty() || (parameter_ & (ppPageBreak | ppFinish))) {
    if (parameter_ & ppFinish) finished_ = true;
    pageBreak_ = (parameter_ & ppPageBreak) != 0;
    return false;
  }
  return true;
}

// Places the batch from y until it ends or the page is full. Lines that do not go on this page
// move to pending_ together with their merge requests, renumbered to match.
void TBuildThread::PlaceDetails(int& y) {
  TReportControl* c = control_;
  auto append = [&](TReportLine* line) {
    line->LineRect();
    c->FLineList.append(line);
    y += line->LineHeight();
    ++lineNumber_;
  };
  auto lastIsDetailOfPage = [&] {
    if (c->FLineList.isEmpty()) return false;
    const TReportLine* last = c->FLineList.last();
    return last->FLineStyle == lsDetail && last->FPageIndex == page_;
  };
  // A line with an owner line adds no figures, and the undo further down applies the same test, so
  // each addition is matched by at most one undo.
  auto accumulate = [&](const TReportLine* line) {
    if (line->FOwnerLine) return;
    c->Statistics().AddLine(line, subtotals_);
    c->Statistics().AddLine(line, totals_);
    c->SetPageEndPoint(!c->FLastPageFooter);
  };
  int carryFrom = -1;
  for (int i = 0; i < batch_.size(); ++i) {
    if (Terminated()) {
      // The lines not placed stay with the worker, which frees them.
      carryFrom = i;
      break;
    }
    TReportLine* line = batch_[i];
    line->FLineTop = y;
    line->FIndex = lineNumber_;
    line->FPageIndex = page_;
    if (line->FLineStyle == lsPageBreak) {
      append(line);
      for (int k = i + 1; k < batch_.size(); ++k) delete batch_[k];
      batch_.resize(i + 1);
      parameter_ |= ppPageBreak;
      break;
    }
    line->CalcLineHeight();
    line->CalcMinHeight();
    const bool merges = std::any_of(detailCombines_.begin(), detailCombines_.end(),
                                    [i](const TCombineRequest& r) { return r.Line == i; });
    // Lines with merges are placed before any test of the page end, since Combine works on built
    // lines. It may lay lines out again, so y, page_ and lineNumber_ are read back from the list.
    if (merges) {
      append(line);
      accumulate(line);
      bool merged = false;
      // The line's merges go to the control's thread together: one hand-over, not one each.
      Sync([&] {
        for (qsizetype k = detailCombines_.size() - 1; k >= 0; --k) {
          const TCombineRequest r = detailCombines_[k];
          if (r.Line != i) continue;
          // Combine stands on the left of the "or" so that it runs for each request; the other way
          // round, one success would skip the rest.
          merged = c->Combine(r.FirstCell, r.LastCell, r.RowCount, r.ValueMode, line) != -1 || merged;
          detailCombines_.removeAt(k);
        }
      });
      if (merged) {
        for (qsizetype k = c->FLineList.size() - 1; k >= 0; --k) {
          const TReportLine* last = c->FLineList[k];
          if (last->FLineStyle != lsDetail) continue;
          y = Bottom(last);
          page_ = last->FPageIndex;
          break;
        }
        lineNumber_ = int(c->FLineList.size());
      }
      continue;
    }
    accumulate(line);
    if (y + line->LineHeight() <= c->FPageEndPoint) {
      append(line);
      continue;
    }
    // 0 cuts the line at the page end, 1 splits it and queues the remainder as the next batch
    // line, and other results move it whole to the next page. A 2 on a page without a preceding
    // detail line becomes 0, or the line could be moved on without end.
    int fit = c->LineFitsPage(y, page_, line);
    if (fit == 2 && !lastIsDetailOfPage()) fit = 0;
    if (fit == 1) {
      batch_.insert(i + 1, c->SplitLine(line, y, page_ + 1));
      for (TCombineRequest& r : detailCombines_)
        if (r.Line > i) ++r.Line;
      fit = 0;
    }
    if (fit == 0) {
      Sync([c, line] { c->CutLineToPageEnd(line); });
      append(line);
      carryFrom = i + 1;
      // A break mark right behind the last line that fits stays on this page; carried over, it
      // would break the next page as well.
      if (carryFrom < batch_.size() && batch_[carryFrom]->FLineStyle == lsPageBreak) {
        TReportLine* mark = batch_[carryFrom];
        mark->FLineTop = y;
        mark->FIndex = lineNumber_;
        mark->FPageIndex = page_;
        append(mark);
        for (int k = carryFrom + 1; k < batch_.size(); ++k) delete batch_[k];
        batch_.resize(carryFrom + 1);
        parameter_ |= ppPageBreak;
        carryFrom = -1;
      }
    } else {
      // The line will be added again when it is placed on the next page, so its figures are taken
      // back here.
      if (!line->FOwnerLine) {
        c->Statistics().UndoLast(subtotals_, line->FRowIndex);
        c->Statistics().UndoLast(totals_, line->FRowIndex);
        c->SetPageEndPoint(!c->FLastPageFooter);
      }
      carryFrom = i;
    }
    break;
  }
  if (carryFrom < 0 || carryFrom >= batch_.size()) return;
  pending_ = batch_.mid(carryFrom);
  batch_.resize(carryFrom);
  for (qsizetype k = detailCombines_.size() - 1; k >= 0; --k) {
    detailCombines_[k].Line -= carryFrom;
    if (detailCombines_[k].Line < 0) detailCombines_.removeAt(k);
  }
}

void TBuildThread::PlaceFillerLines(int& y) {
  TReportControl* c = control_;
  int heads = 0;
  for (TReportLine* line : c->FPageHeadLines) heads += line->LineHeight();
  for (TReportLine* line : c->FColHeadLines) heads += line->LineHeight();
  if (c->PageFootTop() < heads + callerTotalHeight_) {
    // Once a build: the page does not grow between its pages.
    if (tooSmallShown_) return;
    tooSmallShown_ = true;
    Sync([c] {
      widgets::Dialogs::ExecMessage(c, QMessageBox::Information, QStringLiteral("提示"),
                                    QStringLiteral("你选择的页面太小,不能容纳报表。"), QMessageBox::Ok);
    });
    return;
  }
  c->SetPageEndPoint(true);
  int limit = c->FPageEndPoint;
  // Room for waiting totals is kept free below the fillers: with the page end at 1000,
  // FLastViewTotalLine set and caller totals 60 high, fillers stop at 940.
  if (!callerTotals_.isEmpty() || !filledTotals_.isEmpty()) {
    if (!c->FLastViewTotalLine) limit += LinesHeight(&totals_);
    limit -= callerTotalHeight_;
  } else if (!totals_.isEmpty() && c->FLastViewTotalLine) {
    limit -= LinesHeight(&totals_);
  }
  if (!c->FLineList.isEmpty()) y = Bottom(c->FLineList.last());
  report::PlacePoint at{y, page_, lineNumber_};
  report::PlaceFillerSets(c, at, limit);
  y = at.y;
  lineNumber_ = at.number;
}

void TBuildThread::PlaceSummary(TReportLine* line, int& y) {
  report::PlacePoint at{y, page_, lineNumber_};
  report::PlaceSummaryLine(control_, line, at);
  y = at.y;
  lineNumber_ = at.number;
}

void TBuildThread::PlaceSummaryCopies(const QList<TReportLine*>& running, int& y) {
  report::PlacePoint at{y, page_, lineNumber_};
  report::PlaceSummaryCopies(control_, running, at);
  y = at.y;
  lineNumber_ = at.number;
}

// Pages before the last get copies of the running totals, which go on counting. The last page
// places the total lines themselves, taking the caller's first, then the filled templates, then
// the running ones.
void TBuildThread::PlaceTotals(int& y) {
  TReportControl* c = control_;
  if (!LastPage()) {
    if (!c->FLastViewTotalLine && !totals_.isEmpty()) PlaceSummaryCopies(totals_, y);
    return;
  }
  const int footTop = c->PageFootTop();
  // Totals taller than an otherwise empty body go there line by line, the first one cut at the
  // page end, so each page takes some of them and the build ends.
  const bool bodyEmpty = std::none_of(c->FLineList.begin(), c->FLineList.end(), [this](const TReportLine* line) {
    return line->FPageIndex == page_ &&
           (line->FLineStyle == lsDetail || line->FLineStyle == lsPageBreak || line->FIsTotal ||
            line->FLineStyle == lsTotal);
  });
  // Places the whole block if it fits, or nothing if the body already has lines. In an empty body
  // with the foot at 900 and y at 100, lines of 500 and 400 are parted: the first ends at 600 and
  // the second waits for the next page.
  auto place = [&](QList<TReportLine*>& lines) {
    int height = 0;
    for (TReportLine* line : lines) height += line->LineHeight();
    if (y + height <= footTop) {
      for (TReportLine* line : lines) PlaceSummary(line, y);
      lines.clear();
      return true;
    }
    if (!bodyEmpty) return false;
    int placed = 0;
    while (placed < lines.size()) {
      TReportLine* line = lines[placed];
      // The first line is exempt from this test, so each page takes at least one and the list
      // shrinks.
      if (placed > 0 && y + line->LineHeight() > footTop) break;
      PlaceSummary(line, y);
      if (Bottom(line) > footTop) {
        report::CutLineAt(line, footTop);
        line->LineRect();
        y = Bottom(line);
      }
      ++placed;
    }
    lines.remove(0, placed);
    return true;
  };
  if (!callerTotals_.isEmpty()) {
    place(callerTotals_);
    callerTotalHeight_ = LinesHeight(&callerTotals_);
    return;
  }
  if (!filledTotals_.isEmpty()) {
    // The computed figures are filled in this late because totals_ is complete only once all rows
    // are placed.
    for (int l = 0; l < filledTotals_.size() && l < c->FTotalLines.size(); ++l) {
      const TReportLine* pattern = c->FTotalLines[l];
      for (int k = 0; k < pattern->FCells.size() && k < filledTotals_[l]->FCells.size(); ++k) {
        if (pattern->FCells[k]->FCellText != kStatistic) continue;
        if (l < totals_.size() && k < totals_[l]->FCells.size())
          filledTotals_[l]->FCells[k]->SetCellText(totals_[l]->FCells[k]->FCellText);
      }
    }
    if (place(filledTotals_)) {
      // The running totals have served their purpose once the filled lines are all placed; left in
      // totals_, they would make PageLoop ask for another page.
      if (filledTotals_.isEmpty()) {
        c->Statistics().FreeLines(totals_);
      }
      callerTotalHeight_ = LinesHeight(&filledTotals_);
    }
    return;
  }
  if (!totals_.isEmpty()) place(totals_);
}

void TBuildThread::PlaceFoot(int& y) {
  TReportControl* c = control_;
  const int footTop = c->PageFootTop();
  // The foot stands at its fixed place, unless subtotals reach below it and push it down.
  y = c->FSubtotalLines.isEmpty() ? footTop : std::max(y, footTop);
  if (c->FPageFoodLines.isEmpty() || (c->FLastPageFooter && !LastPage())) return;
  PlaceFilledLines(c->FPageFoodLines, y, true);
}
