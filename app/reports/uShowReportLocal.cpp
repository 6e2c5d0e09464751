/*
 * Shows a report in a single preview window that is built at first use and then reused. Each call
 * overwrites the window's file, callbacks, page numbers and flags, runs it modally and reads back
 * whether the user chose to stop the remaining previews. Exceptions end in the log and a message,
 * not in the caller.
 */
#include "app/reports/uShowReportLocal.h"

#include "app/reports/uMainReportEngine.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportControl.h"
#include "report/windows/PageNumbering.h"
#include "report/windows/PreviewForm.h"

#include <QCoreApplication>

namespace {

TPreviewFrm* keptPreview = nullptr;

void FreeKeptPreview() {
  delete keptPreview;
  keptPreview = nullptr;
}

TPreviewFrm& KeptPreview() {
  if (!keptPreview) {
    auto* form = new TPreviewFrm(nullptr);
    form->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
    form->SetFixedClientSize(QSize(826, 518));
    form->SetToolBarWidth(820);
    form->SetExitSeparatorsVisible(false);
    InstallMainReportEngine(*form->RepCtl);
    // Stored only after the setup has succeeded, so an exception midway leaves the pointer null
    // and the next call tries again. The cleanup routine is thus registered once, with the window.
    keptPreview = form;
    // Freed while the application still stands.
    qAddPostRoutine(FreeKeptPreview);
  }
  return *keptPreview;
}

}  // namespace

TPreviewFrm* KeptPreviewForm() { return keptPreview; }

bool ShowReportLocal(const QString& fileName, const QString& reportTitle, TGetExpressValue expressValue,
                     TGetRowIndex getRowIndex, TBeforePrint beforePrint, bool canPrint, int pageNum, int pageCount,
                     const QString& previewParam, bool toExcel) {
  try {
    TPreviewFrm& form = KeptPreview();
    // The window remembers the previous run, so a stop chosen there would otherwise be returned
    // again here.
    form.FExitAll = false;
    form.FPreviewParam = previewParam;
    form.SetCanPrint(canPrint);
    form.szFileName = fileName;
    form.szReportTitle = report::ReportTitleOf(fileName, reportTitle);
    form.RepCtl->SetExpressValue(expressValue);
    // The window is kept: a workbook layout asked by one caller must not stay for the next.
    if (toExcel != form.RepCtl->FIsToExcel) form.RepCtl->SetIsToExcel(toExcel);
    form.RepCtl->SetGetRowIndex(getRowIndex);
    form.RepCtl->SetBeforePrint(beforePrint);
    form.PageNum = pageNum;
    form.PageCount = pageCount;
    form.PageNum1 = -1;
    widgets::Dialogs::ShowModal(form);
    return form.FExitAll;
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("ShowReport"), QString::fromUtf8(error.what()));
  } catch (...) {
    WriteLog(QStringLiteral("ShowReport"), QStringLiteral("未知错误"));
  }
  // Reached only after one of the handlers, since a successful run returns inside the try block.
  ShowMessageBox(QStringLiteral("加载报表失败！"), 4);
  return false;
}
