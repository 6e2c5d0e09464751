#pragma once
// The Report library, loaded from ReportLibraryPath for one operation and freed after it: the
// exports bound by name, and the previews of a run, which run in the main program itself.
#include "platform/sys/DynamicLibrary.h"
#include "report/library/Report.h"

#include <optional>

struct TReportLibrary {
  sys::DynamicLibrary library;
  decltype(&::ShowReport) ShowReport = nullptr;  // bound when present
  decltype(&::GetReportPageCount) GetReportPageCount = nullptr;
  decltype(&::ExportExcel) ExportExcel = nullptr;
  decltype(&::ExportPdf) ExportPdf = nullptr;
  decltype(&::PrintReport) PrintReport = nullptr;
  decltype(&::ReportLastError) ReportLastError = nullptr;
};

// Holds the library of one operation; freed when it goes, however the operation ends.
class TReportLibraryScope {
 public:
  TReportLibraryScope() = default;
  ~TReportLibraryScope();
  TReportLibraryScope(const TReportLibraryScope&) = delete;
  TReportLibraryScope& operator=(const TReportLibraryScope&) = delete;
  // Loads and binds; false after the error box ("调入打印动态链接库 Report.dll 失败！...").
  bool LoadReportLibrary();
  TReportLibrary* operator->() { return &*library_; }
  bool Loaded() const { return library_.has_value(); }

 private:
  std::optional<TReportLibrary> library_;
};

// The application handle the library works with: the main window and the program's dialogs and
// printers.
TReportAppHandle ReportApplicationHandle();

// Previews the run list's entries one after another until the stop flag is set.
void ReportCenterShowReport();

// Why the last call of the library failed, logged and shown; nothing for a call that did not.
void ReportLibraryFailure(TReportLibraryScope& library, int32_t result);
