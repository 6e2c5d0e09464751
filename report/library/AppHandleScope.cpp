/*
 * Puts the caller's dialogs, printers and main window in place for one object's lifetime, then
 * restores the earlier printers and dialogs in reverse order.
 */
#include "report/library/AppHandleScope.h"

#include <stdexcept>

#include "report/library/LibraryState.h"
#include "report/library/Report.h"

AppHandleScope::AppHandleScope(const TReportAppHandle* handle) {
  Library().MainWindow = nullptr;
  if (!handle) return;
  // A constructor that throws runs no destructor, so this must come before the first route
  // changes.
  if (handle->Size < sizeof(TReportAppHandle)) throw std::invalid_argument("程序记录的长度不对");
  previousRoutes_ = widgets::Dialogs::Route(handle->Dialogs);
  routed_ = true;
  if (handle->Printers) {
    // The caller's printers stay the caller's: nothing here frees them.
    previousPrinters_ = paint::InstallPrinters(
        std::shared_ptr<paint::PrinterInterface>(handle->Printers, [](paint::PrinterInterface*) {}));
    printers_ = true;
  }
  Library().MainWindow = handle->MainWindow;
}

AppHandleScope::~AppHandleScope() {
  Library().MainWindow = nullptr;
  if (printers_) paint::InstallPrinters(previousPrinters_);
  if (routed_) widgets::Dialogs::Route(previousRoutes_);
}
