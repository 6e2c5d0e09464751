// Printing the built pages: the printer at the template's paper, the page range in the numbers the
// pages show, and each page's frame and cells in the printer's own pixels.
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/paint/Printers.h"
#include "platform/paint/Screen.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/PrintJob.h"
#include "report/engine/ReportControl.h"
#include "report/engine/ReportPaintParts.h"
#include "report/engine/Units.h"

using report::Round;

namespace {

const QString kNoPrinter = QStringLiteral("未安装打印机");

// The first size of the printer that is the paper in whole millimetres; none when no size is.
std::optional<QSizeF> MatchPaper(const QList<paint::PaperSize>& sizes, int widthMm, int heightMm) {
  // The printer gives its sizes in tenths of a millimetre, so 2100 × 2970 matches a template of
  // 210 × 297. The unrounded size is returned: an entry of 2159 × 2794 matches 216 × 279 but gives
  // 215.9 × 279.4.
  for (const paint::PaperSize& size : sizes)
    if (Round(size.width / 10.0) == widthMm && Round(size.height / 10.0) == heightMm)
      return QSizeF(size.width / 10.0, size.height / 10.0);
  return std::nullopt;
}

}  // namespace

// With canSelect the user picks the range in a dialog, and cancelling it prints nothing. Without
// it the whole report goes out with the template's copies. Throws PrinterError when no printer
// opens or painting on it cannot start.
void TReportControl::PrintIt(bool canSelect) {
  std::shared_ptr<QPrinter> printer = paint::Printers().Open();
  if (!printer) throw paint::PrinterError(kNoPrinter);

  int first = 1;
  int last = GetPageCount();
  // Turns a page's position into the number it shows. With FStartPageNum 5 and 10 pages the dialog
  // offers 5 to 14, and a choice of 7 to 8 comes back as positions 3 to 4.
  const int shift = FUsePageNumParam ? FStartPageNum - 1 : 0;
  if (canSelect) {
    QPrintDialog dialog(printer.get(), this);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(first + shift, last + shift);
    printer->setFromTo(first + shift, last + shift);
    if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
      first = printer->fromPage() - shift;
      last = printer->toPage() - shift;
    }
  }

  // The paper is looked up in the printer's sizes by whole millimetres, portrait first.
  const int wantWidth = FOrientation ? FPaperHeight : FPaperWidth;
  // A landscape template of 297 × 210 is looked up as 210 × 297, and the orientation set below
  // turns it back. When no size matches, the printer keeps its own paper and orientation.
  const int wantHeight = FOrientation ? FPaperWidth : FPaperHeight;
  if (const std::optional<QSizeF> paper = MatchPaper(paint::Printers().PaperSizes(*printer), wantWidth, wantHeight)) {
    printer->setPageSize(QPageSize(*paper, QPageSize::Millimeter));
    printer->setPageOrientation(FOrientation ? QPageLayout::Landscape : QPageLayout::Portrait);
  }
  // After the dialog the printer's copies and collation are left alone, so that the template does
  // not overwrite them.
  if (!canSelect) {
    printer->setCopyCount(FCopies);
    printer->setCollateCopies(FCollate);
  }
  // Both rectangles depend on the paper and orientation, so they are read only after those are
  // set.
  const QRect paperPixels = printer->paperRect(QPrinter::DevicePixel).toRect();
  const QRect printable = printer->pageRect(QPrinter::DevicePixel).toRect();
  FPaperLeftMargin = printable.left() - paperPixels.left();
  FPaperTopMargin = printable.top() - paperPixels.top();
  const QString title = FReportTitle.isEmpty() ? QStringLiteral("报表") : FReportTitle;
  printer->setDocName(title);

  QPainter painter;
  if (!painter.begin(printer.get())) throw paint::PrinterError(kNoPrinter);
  if (PrintFormatSwitchSet()) SetPrintJobDataType(title);

  const double screen = paint::ScreenPixelsPerInch();
  const double px = printer->logicalDpiX();
  const double py = printer->logicalDpiY();
  // Screen pixels become printer pixels, less the unprintable edge, because the painter's origin
  // is the corner of the printable area. At 96 and 600 dots per inch with an edge of 100, x = 48
  // gives 300 − 100 = 200.
  const auto toX = [&](double x) { return Round(px * x / screen) - FPaperLeftMargin; };
  const auto toY = [&](double y) { return Round(py * y / screen) - FPaperTopMargin; };
  // At 600 dots per inch a width of 1 gives 10 pixels, while a width of 3 is scaled from a screen
  // of 96 and gives 19.
  const int frameWidth = std::max(1, FBesidesLineWidth == 1 ? Round(px / 57.6) : Round(px * FBesidesLineWidth / screen));
  // The watermark's area: the paper inside the margins.
  const int markLeft = Round(px * FLeftMargin1 / 25.4) - FPaperLeftMargin;
  const int markTop = Round(py * FTopMargin1 / 25.4) - FPaperTopMargin;
  const TRect markArea{markLeft, markTop, markLeft + Round(px * (FPaperWidth - FLeftMargin1 - FRightMargin1) / 25.4),
                       markTop + Round(py * (FPaperHeight - FTopMargin1 - FBottomMargin1) / 25.4)};

  for (int page = first; page <= last; ++page) {
    // The build goes on between pages; each page is read whole under the lock.
    const auto lock = LockBuild();
    // The list is checked again for each page, since the page count was taken before the lock.
    if (page < 1 || page > FPageIndexList.size()) continue;
    if (page != first) printer->newPage();
    if (OnDrawWatermark) OnDrawWatermark(painter, markArea, false);
    if (FBesidesLine && page <= FBesidesLines.size()) {
      const TRect& frame = FBesidesLines[page - 1];
      painter.save();
      painter.setPen(QPen(Qt::black, frameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      painter.setBrush(Qt::NoBrush);
      report::WinRectangle(painter, toX(frame.Left), toY(frame.Top), toX(frame.Right), toY(frame.Bottom));
      painter.restore();
    }
    const int begin = FPageIndexList[page - 1];
    const int end = page < FPageIndexList.size() ? FPageIndexList[page] : int(FLineList.size());
    for (int i = begin; i < end && i < FLineList.size(); ++i)
      for (TReportCell* cell : FLineList[i]->FCells) cell->PrintCell(painter);
  }
  painter.end();
}
