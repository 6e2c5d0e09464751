#pragma once
// The caller's application adopted for one call and given back on every path.
#include <memory>

#include "platform/widgets/Dialogs.h"

struct TReportAppHandle;
namespace paint { class PrinterInterface; }

class AppHandleScope {
 public:
  // Refuses (std::invalid_argument) a record shorter than this library's.
  explicit AppHandleScope(const TReportAppHandle* handle);
  ~AppHandleScope();
  AppHandleScope(const AppHandleScope&) = delete;
  AppHandleScope& operator=(const AppHandleScope&) = delete;

 private:
  bool routed_ = false;
  widgets::DialogRoutes previousRoutes_;
  bool printers_ = false;
  std::shared_ptr<paint::PrinterInterface> previousPrinters_;
};
