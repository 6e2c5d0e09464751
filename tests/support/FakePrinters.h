#pragma once
// A printer for tests: a PDF QPrinter at 600 dpi writing into `path`, with a paper list of A4, A3,
// B5, Letter and "自定义"; `installed` false stands for no printer, `refuse` for a driver whose
// papers cannot be read.
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "platform/paint/Printers.h"

namespace testsupport {

class FakePrinters : public paint::PrinterInterface {
 public:
  QString path;
  bool installed = true;
  bool refuse = false;
  bool landscape = false;
  int opened = 0;
  std::shared_ptr<QPrinter> last;
  QList<std::shared_ptr<QPrinter>> jobs;  // every printer opened, in order

  static paint::Paper Named(const QString& name, QPageSize::PageSizeId id) {
    const QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
    return {name, QPageSize(id).windowsId(), int(mm.width() * 10 + 0.5), int(mm.height() * 10 + 0.5)};
  }
  QList<paint::Paper> papers{Named(QStringLiteral("A4"), QPageSize::A4), Named(QStringLiteral("A3"), QPageSize::A3),
                             Named(QStringLiteral("B5 (JIS)"), QPageSize::B5),
                             Named(QStringLiteral("Letter"), QPageSize::Letter),
                             {QStringLiteral("自定义"), 256, 1000, 1500}};

  bool Installed() const override { return installed; }
  std::shared_ptr<QPrinter> Open() override {
    if (!installed) return nullptr;
    ++opened;
    last = std::make_shared<QPrinter>(QPrinter::HighResolution);
    last->setOutputFormat(QPrinter::PdfFormat);
    last->setOutputFileName(path);
    last->setResolution(600);
    last->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    jobs << last;
    return last;
  }
  QList<paint::PaperSize> PaperSizes(const QPrinter& printer) const override {
    QList<paint::PaperSize> sizes;
    for (const paint::Paper& paper : Papers(printer)) sizes.append({paper.width, paper.height});
    return sizes;
  }
  QList<paint::Paper> Papers(const QPrinter&) const override { return refuse ? QList<paint::Paper>() : papers; }
  bool DefaultLandscape(const QPrinter&) const override { return landscape; }
};

// Installs a fake for its lifetime.
class FakePrinterScope {
 public:
  explicit FakePrinterScope(std::shared_ptr<FakePrinters> fake) : previous_(paint::InstallPrinters(std::move(fake))) {}
  ~FakePrinterScope() { paint::InstallPrinters(previous_); }
  FakePrinterScope(const FakePrinterScope&) = delete;
  FakePrinterScope& operator=(const FakePrinterScope&) = delete;

 private:
  std::shared_ptr<paint::PrinterInterface> previous_;
};

}  // namespace testsupport
