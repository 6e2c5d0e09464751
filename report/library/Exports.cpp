// The library's exports: each adopts the caller's application, runs one window modally, frees
// it, gives the application back and lets no exception out.
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/sys/DailyLog.h"
#include "platform/sys/ExportPaths.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportControl.h"
#include "report/library/AppHandleScope.h"
#include "report/library/BatchReportForm.h"
#include "report/library/ExportToExcelForm.h"
#include "report/library/LibraryState.h"
#include "report/library/PdfForm.h"
#include "report/library/Report.h"
#include "report/library/ReptoPrnForm.h"
#include "report/library/UpdateRepFmtForm.h"
#include "report/windows/PageNumbering.h"
#include "report/windows/PreviewForm.h"

namespace {

// A Boolean of the interface: only the low byte counts.
bool Flag(int32_t value) { return (value & 0xFF) != 0; }

// The caller's text, copied; a lone surrogate would stand for a character the caller never meant.
QString Text(const char16_t* text, const char* what) {
  // A text that cannot be taken over ends the call by exception, which RunExport turns into −1.
  // For the file name the recorded error reads 报表文件名不是有效的文本.
  const std::optional<QString> copied = sys::WideText(text);
  if (!copied) throw std::invalid_argument(std::string(what) + "不是有效的文本");
  return *copied;
}

// Returns a copy, so the caller's structure is not needed afterwards. Null is refused here;
// GetReportPageCount, where a missing font is allowed, does not use this function.
paint::LOGFONTW Font(const paint::LOGFONTW* font) {
  if (!font) throw std::invalid_argument("页脚字体不能为空");
  return *font;
}

// One call: the state of the last one cleared, the caller's application for its duration (the
// window is freed inside body, before the application is given back), any failure logged and
// answered with −1.
int32_t RunExport(const char* routine, const TReportAppHandle* appHandle, const std::function<int32_t()>& body) {
  TLibraryState& library = Library();
  library.BeginCall();
  QString failure;
  try {
    // Leaving the try block destroys the scope, by return or by exception, so the application is
    // already given back when a handler below runs.
    const AppHandleScope scope(appHandle);
    const int32_t result = body();
    // A window can record a failure without throwing, as the Excel window does when a workbook
    // cannot be saved. Then the body's result is dropped and the call ends with −1.
    if (!library.Failed()) return result;
  } catch (const std::exception& error) {
    // The messages thrown in this file are narrow literals with Chinese text, so they are read
    // back as UTF-8.
    failure = QString::fromUtf8(error.what());
  } catch (...) {
    failure = QStringLiteral("未知错误");
  }
  // An empty text here means that the failure was recorded by the window itself. It is left as it
  // stands, so the more exact message is not replaced.
  if (!failure.isEmpty()) {
    sys::DailyLog(QString::fromLatin1(routine), failure);
    library.Fail(failure);
  }
  return -1;
}

// Sets text, font and alignment but not FAddPageFood, which GetReportPageCount sets for itself.
// The alignment is passed on unchecked as the caller gave it.
void SetPageFoot(TReportControl& control, const QString& text, const paint::LOGFONTW& font, int32_t align) {
  control.FAddPageFoodText = text;
  control.FAddPageFoodFont = font;
  control.FAddPageFoodAlign = align;
}

// Both callers fill this by position, so the order of the members is part of the contract and a
// new one belongs at the end. ShowReport gives the first ten values and leaves the last two at
// their defaults: −1 and no page foot.
struct PreviewArguments {
  QString fileName;
  QString title;
  TGetExpressValue getExpressValue;
  TGetRowIndex getRowIndex;
  TBeforePrint beforePrint;
  bool canPrint;
  int startPageNum;
  int totalPageCount;
  QString previewParams;
  bool isToExcel;
  int pageFootPageNum = -1;
  std::function<void(TReportControl&)> pageFoot;
};

// Everything is set before ShowModal, which returns when the window closes. The answer is 0 when
// the user chose to leave everything (FExitAll) and 1 otherwise, so a caller has to tell 0 from
// the −1 of a failure.
int32_t Preview(const PreviewArguments& a) {
  auto form = std::make_unique<TPreviewFrm>(Library().MainWindow);
  if (a.pageFoot) a.pageFoot(*form->RepCtl);
  form->FPreviewParam = a.previewParams;
  form->SetCanPrint(a.canPrint);
  form->szFileName = a.fileName;
  form->szReportTitle = report::ReportTitleOf(a.fileName, a.title);
  form->RepCtl->SetExpressValue(a.getExpressValue);
  if (a.isToExcel) form->RepCtl->SetIsToExcel(true);
  form->RepCtl->SetGetRowIndex(a.getRowIndex);
  // Here the callback goes to the report control itself, whereas RunForm leaves it with the form.
  form->RepCtl->SetBeforePrint(a.beforePrint);
  form->PageNum = a.startPageNum;
  form->PageCount = a.totalPageCount;
  form->PageNum1 = a.pageFootPageNum;
  widgets::Dialogs::ShowModal(*form);
  return form->FExitAll ? 0 : 1;
}

// A template because it sets members by name: any form with RepCtl and FBeforePrint will do. It
// has to run before ShowModal, since the run starts from the window.
template <class Form>
void RunForm(Form& form, TGetExpressValue getExpressValue, TGetRowIndex getRowIndex, TBeforePrint beforePrint) {
  form.RepCtl->SetExpressValue(getExpressValue);
  form.RepCtl->SetGetRowIndex(getRowIndex);
  form.FBeforePrint = beforePrint;
}

// The list is checked before a window is made, so a missing callback shows nothing on screen. The
// 0 does not depend on how the window was closed; failures travel by exception or through the
// library's record.
int32_t Print(TGetExpressValue getExpressValue, TGetRowIndex getRowIndex, TBeforePrint beforePrint, TReportList list,
              bool isToExcel, const std::function<void(TReportControl&)>& pageFoot = {}) {
  if (!list.IsSet()) throw std::invalid_argument("报表列表回调不能为空");
  auto form = std::make_unique<TReptoPrnFrm>(Library().MainWindow);
  RunForm(*form, getExpressValue, getRowIndex, beforePrint);
  // Called for true alone, so otherwise the control keeps the setting it was made with.
  if (isToExcel) form->RepCtl->SetIsToExcel(true);
  if (pageFoot) pageFoot(*form->RepCtl);
  form->List = list;
  widgets::Dialogs::ShowModal(*form);
  return 0;
}

// Takes no Excel flag, as the window's constructor sets it. A window closed by 退出 also gives 0, so
// the result does not tell whether a file was written.
int32_t Excel(TGetExpressValue getExpressValue, TGetRowIndex getRowIndex, TBeforePrint beforePrint, TReportList list,
              const QString& projectName, const std::function<void(TReportControl&)>& pageFoot = {}) {
  if (!list.IsSet()) throw std::invalid_argument("报表列表回调不能为空");
  auto form = std::make_unique<TExportToExcelFrm>(Library().MainWindow);
  RunForm(*form, getExpressValue, getRowIndex, beforePrint);
  if (pageFoot) pageFoot(*form->RepCtl);
  // Needed before the window opens: Start derives the proposed file name or the first folder from
  // it.
  form->GcName = projectName;
  form->List = list;
  widgets::Dialogs::ShowModal(*form);
  return 0;
}

int32_t Pdf(TGetExpressValue getExpressValue, TGetRowIndex getRowIndex, TBeforePrint beforePrint, TReportList list,
            bool isToExcel, const std::function<void(TReportControl&)>& pageFoot = {}) {
  if (!list.IsSet()) throw std::invalid_argument("报表列表回调不能为空");
  auto form = std::make_unique<TPdfFrm>(Library().MainWindow);
  RunForm(*form, getExpressValue, getRowIndex, beforePrint);
  if (isToExcel) form->RepCtl->SetIsToExcel(true);
  // FileSuccess is read straight after construction, before the window has been shown. When it is
  // false no run takes place, and the call still returns 0 unless a failure was recorded.
  if (form->FileSuccess) {
    if (pageFoot) pageFoot(*form->RepCtl);
    form->List = list;
    widgets::Dialogs::ShowModal(*form);
  }
  return 0;
}

}  // namespace

extern "C" {

// The texts are converted inside the body, so a bad one becomes −1 instead of an exception in the
// host program. Flags follow the low byte: 256 counts as false, −1 as true.
int32_t ShowReport(const TReportAppHandle* AppHandle, const char16_t* FileName, const char16_t* Title,
                   TGetExpressValue GetExpressValue, TGetRowIndex GetRowIndex, TBeforePrint BeforePrint,
                   int32_t CanPrint, int32_t StartPageNum, int32_t TotalPageCount, const char16_t* PreviewParams,
                   int32_t IsToExcel) {
  return RunExport("ShowReport", AppHandle, [&] {
    return Preview({Text(FileName, "报表文件名"), Text(Title, "报表标题"), GetExpressValue, GetRowIndex, BeforePrint,
                    Flag(CanPrint), StartPageNum, TotalPageCount, Text(PreviewParams, "报表参数"), Flag(IsToExcel)});
  });
}

int32_t ShowReport1(const TReportAppHandle* AppHandle, const char16_t* FileName, const char16_t* Title,
                    TGetExpressValue GetExpressValue, TGetRowIndex GetRowIndex, TBeforePrint BeforePrint,
                    int32_t CanPrint, int32_t StartPageNum, int32_t TotalPageCount, const char16_t* PageFootText,
                    const paint::LOGFONTW* PageFootFont, int32_t PageFootAlign, int32_t PageFootPageNum,
                    const char16_t* PreviewParams, int32_t IsToExcel) {
  return RunExport("ShowReport1", AppHandle, [&] {
    const QString footText = Text(PageFootText, "页脚文本");
    const paint::LOGFONTW footFont = Font(PageFootFont);
    PreviewArguments arguments{Text(FileName, "报表文件名"), Text(Title, "报表标题"), GetExpressValue, GetRowIndex,
                               BeforePrint, Flag(CanPrint), StartPageNum, TotalPageCount,
                               Text(PreviewParams, "报表参数"), Flag(IsToExcel)};
    arguments.pageFootPageNum = PageFootPageNum;
    // Captures the foot's text and font by reference, which holds because Preview uses the
    // function before this body returns.
    arguments.pageFoot = [&](TReportControl& control) { SetPageFoot(control, footText, footFont, PageFootAlign); };
    return Preview(arguments);
  });
}

int32_t PrintReport(const TReportAppHandle* AppHandle, TGetExpressValue GetExpressValue, TGetRowIndex GetRowIndex,
                    TBeforePrint BeforePrint, TNewReport NewReport, int32_t IsToExcel) {
  return RunExport("PrintReport", AppHandle, [&] {
    return Print(GetExpressValue, GetRowIndex, BeforePrint, TReportList(NewReport), Flag(IsToExcel));
  });
}

// Unlike PrintReport this needs a page-foot font; with null no window opens and the call ends with
// −1.
int32_t PrintReport1(const TReportAppHandle* AppHandle, TGetExpressValue GetExpressValue, TGetRowIndex GetRowIndex,
                     TBeforePrint BeforePrint, TNewReport1 NewReport, const char16_t* PageFootText,
                     const paint::LOGFONTW* PageFootFont, int32_t PageFootAlign, int32_t IsToExcel) {
  return RunExport("PrintReport1", AppHandle, [&] {
    const QString footText = Text(PageFootText, "页脚文本");
    const paint::LOGFONTW footFont = Font(PageFootFont);
    return Print(GetExpressValue, GetRowIndex, BeforePrint, TReportList(NewReport), Flag(IsToExcel),
                 [&](TReportControl& control) { SetPageFoot(control, footText, footFont, PageFootAlign); });
  });
}

// The 0 returned stands for success and is not the number of pages. The foot text is converted
// even when no font is given, so an invalid text fails the call either way.
int32_t GetReportPageCount(const TReportAppHandle* AppHandle, TGetExpressValue GetExpressValue,
                           TGetRowIndex GetRowIndex, TBeforePrint BeforePrint, TNewReportPageCount NewReport,
                           const char16_t* PageFootText, const paint::LOGFONTW* PageFootFont, int32_t PageFootAlign,
                           int32_t IsToExcel) {
  return RunExport("GetReportPageCount", AppHandle, [&] {
    if (!NewReport) throw std::invalid_argument("报表列表回调不能为空");
    const QString footText = Text(PageFootText, "页脚文本");
    auto form = std::make_unique<TBatchReportFrm>(Library().MainWindow);
    RunForm(*form, GetExpressValue, GetRowIndex, BeforePrint);
    form->RepCtl->SetIsToExcel(Flag(IsToExcel));
    // Without a font the pages are counted without a page-foot line, whatever the text says.
    form->AddPageFood = PageFootFont != nullptr;
    // The form and its control each hold the switch, and both must agree.
    form->RepCtl->FAddPageFood = form->AddPageFood;
    if (PageFootFont) SetPageFoot(*form->RepCtl, footText, *PageFootFont, PageFootAlign);
    form->List = TReportList(NewReport);
    widgets::Dialogs::ShowModal(*form);
    return 0;
  });
}

// No page foot is set here; ExportExcel_Batch is the variant that carries one.
int32_t ExportExcel(const TReportAppHandle* AppHandle, TGetExpressValue GetExpressValue, TGetRowIndex GetRowIndex,
                    TBeforePrint BeforePrint, TNewReport NewReport, const char16_t* ProjectName) {
  return RunExport("ExportExcel", AppHandle, [&] {
    return Excel(GetExpressValue, GetRowIndex, BeforePrint, TReportList(NewReport), Text(ProjectName, "工程名称"));
  });
}

// The page foot reaches the control before the window opens, so it is the same for every template
// of the run.
int32_t ExportExcel_Batch(const TReportAppHandle* AppHandle, TGetExpressValue GetExpressValue,
                          TGetRowIndex GetRowIndex, TBeforePrint BeforePrint, TNewReport_Excel NewReport,
                          const char16_t* PageFootText, const paint::LOGFONTW* PageFootFont, int32_t PageFootAlign,
                          const char16_t* ProjectName) {
  return RunExport("ExportExcel_Batch", AppHandle, [&] {
    const QString footText = Text(PageFootText, "页脚文本");
    const paint::LOGFONTW footFont = Font(PageFootFont);
    return Excel(GetExpressValue, GetRowIndex, BeforePrint, TReportList(NewReport), Text(ProjectName, "工程名称"),
                 [&](TReportControl& control) { SetPageFoot(control, footText, footFont, PageFootAlign); });
  });
}

// IsToExcel sets the control's Excel mode for the build; the output is still made by the PDF
// window.
int32_t ExportPdf(const TReportAppHandle* AppHandle, TGetExpressValue GetExpressValue, TGetRowIndex GetRowIndex,
                  TBeforePrint BeforePrint, TNewReport NewReport, int32_t IsToExcel) {
  return RunExport("ExportPdf", AppHandle, [&] {
    return Pdf(GetExpressValue, GetRowIndex, BeforePrint, TReportList(NewReport), Flag(IsToExcel));
  });
}

// Text and font are checked before the PDF window is made, so wrong page-foot arguments end the
// call before anything is asked.
int32_t ExportPdf_Batch(const TReportAppHandle* AppHandle, TGetExpressValue GetExpressValue, TGetRowIndex GetRowIndex,
                        TBeforePrint BeforePrint, TNewReport_Excel NewReport, const char16_t* PageFootText,
                        const paint::LOGFONTW* PageFootFont, int32_t PageFootAlign, int32_t IsToExcel) {
  return RunExport("ExportPdf_Batch", AppHandle, [&] {
    const QString footText = Text(PageFootText, "页脚文本");
    const paint::LOGFONTW footFont = Font(PageFootFont);
    return Pdf(GetExpressValue, GetRowIndex, BeforePrint, TReportList(NewReport), Flag(IsToExcel),
               [&](TReportControl& control) { SetPageFoot(control, footText, footFont, PageFootAlign); });
  });
}

// UpdateRep is called directly and no modal window is run from here. The file name must be in pSL
// first.
int32_t UpdateReportFormat(const TReportAppHandle* AppHandle, const char16_t* FileName) {
  return RunExport("UpdateReportFormat", AppHandle, [&] {
    auto form = std::make_unique<TfrmUpdateRepFmt>(Library().MainWindow);
    form->pSL = Text(FileName, "报表文件名");
    form->UpdateRep();
    return 0;
  });
}

// Does not go through RunExport, whose BeginCall would clear the very error being asked for. For
// the same reason a host has to ask before its next export call.
const char16_t* ReportLastError() { return Library().LastErrorText(); }

}  // extern "C"
