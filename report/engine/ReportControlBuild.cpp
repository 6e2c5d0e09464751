// Starting, stopping and finishing a page build, and the build's merge on built lines.
#include "platform/sys/DailyLog.h"
#include "report/engine/PageBuild.h"
#include "report/engine/ReportControl.h"
#include "report/engine/ReportFile.h"

#include <QTimer>

void TReportControl::Prepare(const QString& fileName, const QString& reportTitle, bool notPrintPageNum,
                             const QString& paraStr, int startPageNum, int totalPageCount, bool usePageNumParam,
                             bool addPageFood, int pageFoodPageNum) {
  if (FBuildThread && FBuildThread->Abandoned() && FBuildThread->Ended()) DiscardBuild();
  if (FPrepareing || FBuildThread) {
    sys::DailyLog(QStringLiteral("Prepare"), QStringLiteral("a build is running; ") + fileName + QStringLiteral(" waits"));
    return;
  }
  const bool oldAddPageFood = FAddPageFood;
  const int oldPageFoodPageNum = FPageFoodPageNum;
  FAddPageFood = addPageFood;
  FPageFoodPageNum = pageFoodPageNum;
  auto restore = [&] {
    FAddPageFood = oldAddPageFood;
    FPageFoodPageNum = oldPageFoodPageNum;
    FPrepareing = false;
  };
  FPrepareing = true;
  // The old reader rewrites an old file in the current format and reads it back, or goes on with
  // the template as read when the file cannot be replaced.
  const bool read = report::ReadTemplateVersion(fileName) < 8 ? LoadFromFile(fileName) : LoadFromFileXE(fileName, 1, 0);
  if (!read) {
    restore();
    return;
  }
  if (notPrintPageNum) ClearPageNumberCells();
  FReportTitle = reportTitle;
  FReportTitle.remove(QLatin1Char('\r'));
  FReportTitle.remove(QLatin1Char('\n'));
  FStartPageNum = startPageNum;
  FTotalPageCount = totalPageCount;
  FUsePageNumParam = usePageNumParam;
  for (const QString& line : paraStr.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    if (!line.trimmed().isEmpty()) report::ApplyFormatParamsLine(*this, line.trimmed());
  FBuildThread = new TBuildThread(this);
  FBuildThread->Start();
}

void TReportControl::ClearPageNumberCells() {
  for (QList<TReportLine*>* list : {&FPageHeadLines, &FColHeadLines, &FSubtotalLines, &FTotalLines, &FPageFoodLines})
    for (TReportLine* line : *list)
      for (TReportCell* cell : line->FCells) {
        if (!cell->HoldsPageNumber()) continue;
        KeepCellAsRead(cell);
        cell->FCellValue.clear();
        cell->SetCellText(QString());
        NoteBuildCellChange(cell);
      }
}

void TReportControl::TerminateBuild() {
  if (FBuildThread) FBuildThread->Terminate();
}

namespace {

// How long the hard stop waits for the worker to notice it.
constexpr std::chrono::milliseconds kHardStopWait{2000};
// How often a worker that outlived the hard stop is looked for afterwards.
constexpr int kReapEvery = 20;

}  // namespace

bool TReportControl::TerminateBuildThread() {
  if (!FBuildThread) return true;
  TBuildThread* thread = FBuildThread;
  thread->Terminate();
  if (thread->InStep()) {
    // The worker waits for the step this call runs in.
    sys::DailyLog(QStringLiteral("TerminateBuildThread"), QStringLiteral("called within a build step; the build stops at its next check"));
    return false;
  }
  thread->Abandon();
  if (!thread->WaitEnded(kHardStopWait)) {
    sys::DailyLog(QStringLiteral("TerminateBuildThread"), QStringLiteral("the build did not end in time; no build starts until it has"));
    QTimer::singleShot(kReapEvery, this, [this] { ReapAbandonedBuild(); });
    return false;
  }
  DiscardBuild();
  return true;
}

void TReportControl::ReapAbandonedBuild() {
  if (!FBuildThread || !FBuildThread->Abandoned()) return;
  if (FBuildThread->Ended()) {
    DiscardBuild();
    return;
  }
  // Looked at again shortly, without blocking this thread.
  QTimer::singleShot(kReapEvery, this, [this] { ReapAbandonedBuild(); });
}

void TReportControl::DiscardBuild() {
  TBuildThread* thread = FBuildThread;
  FBuildThread = nullptr;
  delete thread;  // joins the worker, which has ended
  ClearAllLines();
  FPrepareing = false;
  update();
}

void TReportControl::DoAddPage(bool addFinish) {
  if (OnAddPage) OnAddPage(this, addFinish);
}

void TReportControl::BuildFinished(bool terminated) {
  if (terminated) {
    ClearAllLines();
  } else {
    BuildBesidesLines();
    FCurPageNum = 1;
    FModified = false;
  }
  TBuildThread* thread = FBuildThread;
  FBuildThread = nullptr;
  FPrepareing = false;
  delete thread;  // the worker posted this step as its last act: the join is short
  update();
  if (OnBuildFinish) OnBuildFinish(this, terminated);
}

int TReportControl::Combine(int firstCell, int lastCell, int rowCount, int valueMode, TReportLine* lastLine) {
  int top = -1;
  const int result = CombineInList(firstCell, lastCell, rowCount, this, lastLine, FLineList, valueMode, false, &top);
  if (result == -1 || rowCount == 1 || top < 0 || FRepaginating) return result;
  // The merged lines grew: the pages from the topmost of them on no longer fit as they are.
  RepaginateFrom(top);
  return FLineList.isEmpty() ? -1 : FLineList.last()->FPageIndex;
}
