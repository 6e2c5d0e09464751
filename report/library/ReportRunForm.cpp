/*
 * Gives the run windows a hidden report control and the plumbing around it. PrepareListed starts
 * the build of one template, and the control answers through OnAddPage and OnBuildFinish, which
 * reach the derived window's PageAdded and BuildFinished by way of Guarded. StartLines and
 * LineWritten move a progress bar and keep the window responsive while lines are written.
 */
#include "report/library/ReportRunForm.h"

#include <QApplication>
#include <QProgressBar>
#include <QVBoxLayout>

#include "platform/sys/DailyLog.h"
#include "report/engine/RepRichEdit.h"
#include "report/engine/ReportControl.h"
#include "report/library/ExportAnimation.h"
#include "report/library/LibraryState.h"

TReportRunForm::TReportRunForm(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  HiddenPanel = new QWidget(this);
  HiddenPanel->setObjectName(QStringLiteral("HiddenPanel"));
  HiddenPanel->hide();
  FRichEdit = new TRepRichEdit(HiddenPanel);
  FRichEdit->setGeometry(0, 0, 10, 10);
  RepCtl = new TReportControl(HiddenPanel);
  RepCtl->setObjectName(QStringLiteral("RepCtl"));
  RepCtl->FPreviewStatus = true;
  RepCtl->FDesignStatus = false;
  RepCtl->SetRichEdit(FRichEdit);
  // The control calls these from its own code; Guarded stops an exception before it passes through
  // the engine.
  RepCtl->OnAddPage = [this](TReportControl*, bool addFinish) {
    Guarded("PageAdded", [&] { PageAdded(addFinish); });
  };
  RepCtl->OnBuildFinish = [this](TReportControl*, bool terminated) {
    Guarded("BuildFinished", [&] { BuildFinished(terminated); });
  };
  Animate1 = new TExportAnimation(this);
}

TReportRunForm::~TReportRunForm() {
  // The derived window is already gone here, so a late callback must not reach its PageAdded or
  // BuildFinished.
  RepCtl->OnAddPage = nullptr;
  RepCtl->OnBuildFinish = nullptr;
  RepCtl->SetRichEdit(nullptr);
  // A build that still runs ends with its control.
  delete RepCtl;
  RepCtl = nullptr;
}

report::PrepareNumbers TReportRunForm::NumbersOf(const TListedReport& report) const {
  return report::PageNumbering(report.startPageNum, report.totalPageCount,
                               List.HasPageFoot() ? report.pageFootPageNum : -1);
}

bool TReportRunForm::PrepareListed(const TListedReport& report, const report::PrepareNumbers& n) {
  // Set for each template, null included, so that no callback is left from the one before.
  RepCtl->SetBeforePrint(report.useBeforePrint ? FBeforePrint : nullptr);
  RepCtl->Prepare(report.fileName, report.title, n.notPrintPageNum, report.params, n.startPageNum, n.totalPageCount,
                  n.usePageNumParam, n.addPageFood, n.pageFoodPageNum);
  return RepCtl->FPrepareing;
}

bool TReportRunForm::HasLines() const { return !RepCtl->FLineList.isEmpty(); }

void TReportRunForm::StartLines(QProgressBar& progress, int lines) {
  progress.setRange(0, lines);
  progress.setValue(0);
  unshownLines_ = 0;
}

void TReportRunForm::LineWritten(QProgressBar& progress) {
  ++unshownLines_;
  constexpr qint64 kFrameMs = 16;
  // Lines within 16 ms of the last update are only added up: three of them and then a later one
  // move the bar by 4 at once. The first line is shown immediately, as pumped_ has not been
  // started yet.
  if (pumped_.isValid() && pumped_.elapsed() < kFrameMs) return;
  progress.setValue(progress.value() + unshownLines_);
  unshownLines_ = 0;
  QApplication::processEvents();
  // Restarted after the events, so the time they took does not count towards the 16 ms.
  pumped_.start();
}

void TReportRunForm::Guarded(const char* routine, const std::function<void()>& body) {
  QString failure;
  try {
    body();
    return;
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  } catch (...) {
    failure = QStringLiteral("未知错误");
  }
  sys::DailyLog(QString::fromLatin1(routine), failure);
  Library().Fail(failure);
  // A build still running is ended before the window closes; done is virtual, so the derived
  // window's own override runs.
  if (RepCtl->FPrepareing) RepCtl->TerminateBuild();
  done(QDialog::Rejected);
}
