/*
 * Asks the current printer for its papers, finds a paper by its size and draws the orientation
 * picture. A printer that cannot be opened and one that lists no papers end in the same
 * PaperListError.
 */
#include "report/windows/PaperList.h"

#include <QPainter>
#include <QPrinter>

#include "report/engine/Units.h"

namespace report {

PaperListError::PaperListError() : std::runtime_error(Text().toStdString()) {}

PrinterPapers ReadPrinterPapers() {
  paint::PrinterInterface& printers = paint::Printers();
  const std::shared_ptr<QPrinter> printer = printers.Open();
  if (!printer) throw PaperListError();
  PrinterPapers result;
  result.papers = printers.Papers(*printer);
  if (result.papers.isEmpty()) throw PaperListError();
  result.landscape = printers.DefaultLandscape(*printer);
  return result;
}

int PaperIndexBySize(const QList<paint::Paper>& papers, int width, int height, bool landscape) {
  // Landscape swaps the sides before comparing: 297 x 210 is looked up as 210 x 297 and matches a
  // paper stored as 2100 x 2970.
  const int w = landscape ? height : width;
  const int h = landscape ? width : height;
  for (int i = 0; i < papers.size(); ++i)
    if (Round(papers[i].width / 10.0) == w && Round(papers[i].height / 10.0) == h) return i;
  return -1;
}

QPixmap OrientationPicture(bool landscape) {
  QPixmap pixmap(44, 44);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  const QRect sheet = landscape ? QRect(2, 10, 40, 28) : QRect(8, 2, 28, 40);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawRect(sheet);
  painter.setPen(QColor(90, 90, 90));
  // The upright sheet gets six lines, at y 8 to 33, the one on its side four, at 16 to 31.
  for (int y = sheet.top() + 6; y < sheet.bottom() - 3; y += 5) painter.drawLine(sheet.left() + 5, y, sheet.right() - 5, y);
  return pixmap;
}

}  // namespace report
