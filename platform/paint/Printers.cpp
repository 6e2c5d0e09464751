#include "platform/paint/Printers.h"

#include <QMutex>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace paint {
namespace {

// Qt PrintSupport: the default printer of the print system (CUPS on a desktop).
class SystemPrinters : public PrinterInterface {
 public:
  bool Installed() const override { return !QPrinterInfo::defaultPrinter().isNull(); }

  std::shared_ptr<QPrinter> Open() override {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    auto printer = std::make_shared<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid()) return nullptr;
    return printer;
  }

  QList<PaperSize> PaperSizes(const QPrinter& printer) const override {
    QList<PaperSize> sizes;
    for (const Paper& paper : Papers(printer)) sizes.append({paper.width, paper.height});
    return sizes;
  }

  QList<Paper> Papers(const QPrinter& printer) const override {
    QList<Paper> papers;
    const QPrinterInfo info(printer);
    for (const QPageSize& size : info.supportedPageSizes()) {
      const QSizeF mm = size.size(QPageSize::Millimeter);
      papers.append({size.name().left(64), size.windowsId(), int(mm.width() * 10 + 0.5), int(mm.height() * 10 + 0.5)});
    }
    return papers;
  }
};

}  // namespace

QList<Paper> PrinterInterface::Papers(const QPrinter& printer) const {
  QList<Paper> papers;
  for (const PaperSize& size : PaperSizes(printer)) papers.append({QString(), 0, size.width, size.height});
  return papers;
}

bool PrinterInterface::DefaultLandscape(const QPrinter& printer) const {
  return printer.pageLayout().orientation() == QPageLayout::Landscape;
}

namespace {

QMutex gMutex;
std::shared_ptr<PrinterInterface> gPrinters;

}  // namespace

PrinterInterface& Printers() {
  QMutexLocker lock(&gMutex);
  if (!gPrinters) gPrinters = std::make_shared<SystemPrinters>();
  return *gPrinters;
}

std::shared_ptr<PrinterInterface> InstallPrinters(std::shared_ptr<PrinterInterface> printers) {
  QMutexLocker lock(&gMutex);
  std::shared_ptr<PrinterInterface> previous = gPrinters;
  gPrinters = printers ? std::move(printers) : std::make_shared<SystemPrinters>();
  return previous;
}

}  // namespace paint
