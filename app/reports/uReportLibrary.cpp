/*
 * Loads the Report library for one operation, binds its functions by name and frees it when the
 * scope ends; apart from that, it previews the run list inside the main program. A caller loads
 * first, calls through the scope, and passes the result to ReportLibraryFailure while the scope
 * still lives, because the error text comes from the library. The preview loop and each entry's
 * Preview communicate through the centre's PreviewStop flag.
 */
#include "app/reports/uReportLibrary.h"

#include "app/reports/uReportCallbacks.h"
#include "app/reports/uReportCentre.h"
#include "app/reports/uShowReportLocal.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uStartUp.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"

#include <QApplication>

// library_ is set only by a load that succeeded, so after a failed one there is nothing to free
// here.
TReportLibraryScope::~TReportLibraryScope() {
  if (library_) library_->library.Free();
}

bool TReportLibraryScope::LoadReportLibrary() {
  try {
    library_.reset();
    sys::Result<sys::DynamicLibrary> loaded = sys::DynamicLibrary::Load(ReportLibraryPath);
    if (!loaded.Ok()) {
      ShowMessageBox(QStringLiteral("调入打印动态链接库 Report.dll 失败！\r地址：") + ReportLibraryPath, 3);
      return false;
    }
    TReportLibrary lib;
    lib.library = std::move(loaded.Value());
    // The type to bind is taken from the slot itself, which keeps each name tied to the signature
    // declared in TReportLibrary. A missing export leaves the slot null and is judged below.
    const auto bind = [&lib](auto& slot, const char* name) {
      auto bound = lib.library.Bind<std::remove_reference_t<decltype(slot)>>(name);
      slot = bound.Ok() ? bound.Value() : nullptr;
    };
    bind(lib.ShowReport, "ShowReport");
    bind(lib.GetReportPageCount, "GetReportPageCount");
    bind(lib.ExportExcel, "ExportExcel");
    bind(lib.ExportPdf, "ExportPdf");
    bind(lib.PrintReport, "PrintReport");
    bind(lib.ReportLastError, "ReportLastError");
    // ShowReport and ReportLastError may be missing; the latter is tested before its use in
    // ReportLibraryFailure. The four functions named here are required.
    if (!lib.GetReportPageCount || !lib.ExportExcel || !lib.ExportPdf || !lib.PrintReport) {
      lib.library.Free();
      ShowMessageBox(QStringLiteral("调入打印动态链接库 Report.dll 失败！调用函数失败！"), 3);
      return false;
    }
    // Handed over only after the test, so Loaded() being true means that the four required
    // functions are bound.
    library_.emplace(std::move(lib));
    return true;
  } catch (...) {
    library_.reset();
    return false;
  }
}

// Without a form host the active window is used, which Qt gives as null when no window of the
// program is active.
TReportAppHandle ReportApplicationHandle() {
  TModuleFormHost* host = ModuleFormHost();
  QWidget* mainWindow = host ? host->Owner() : QApplication::activeWindow();
  return ReportAppHandleOf(mainWindow);
}

// Only -1 counts as a failure; other results return without a log entry or box. If the library
// offers no text, the box still appears, with its fixed part alone.
void ReportLibraryFailure(TReportLibraryScope& library, int32_t result) {
  if (result != -1 || !library.Loaded()) return;
  const char16_t* error = library->ReportLastError ? library->ReportLastError() : nullptr;
  const QString text = error ? QString::fromUtf16(error) : QString();
  WriteLog(QStringLiteral("ReportDoPrint"), text);
  ShowMessageBox(QStringLiteral("报表组织失败！\t") + text, 3);
}

void ReportCenterShowReport() {
  TReportCentre* centre = ReportCentre();
  if (!centre) return;
  // Cleared first, so that a stop left by an earlier run does not end this one before its first
  // entry.
  centre->PreviewStop = false;
  try {
    for (size_t i = 0; i < centre->RunList.size() && !centre->PreviewStop; ++i) {
      TReportInfo& entry = *centre->RunList[i];
      // An entry that cannot be organised ends the whole run; the ones after it are not tried.
      if (!entry.Organize(true)) break;
      entry.Preview();
    }
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("预览报表失败。"), QStringLiteral("ReportCenterShowReport：") + QString::fromUtf8(error.what()));
  }
}

void TReportInfo::Preview() {
  // A template that cannot be read has said so; no empty preview follows, and the run ends.
  if (!ReadRunTemplate(ReportFileName)) {
    if (TReportCentre* centre = ReportCentre()) centre->PreviewStop = true;
    return;
  }
  const bool stop = ShowReportLocal(ReportFileName, ReportName, &ReportGetExpressValue, nullptr, &ReportBeforePrint,
                                    true, -1, -1, QString(), false);
  // The answer of the preview overwrites the flag, and the loop in ReportCenterShowReport tests it
  // before it goes on to the next entry.
  if (TReportCentre* centre = ReportCentre()) centre->PreviewStop = stop;
}
