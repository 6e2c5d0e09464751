#include <QPrinter>
#include <cmath>

#include "platform/paint/Printers.h"
#include "platform/paint/Screen.h"
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"

TReportLine* TReportControl::AddPageFoodLine(const QString& text, const paint::LOGFONTW& font, int algin) {
  auto* line = new TReportLine;
  line->FReportControl = this;
  line->FLineStyle = lsPageFood;
  line->CreateLine(FLeftMargin, 1, FPageWidth - FLeftMargin - FRightMargin);
  TReportCell* cell = line->FCells[0];
  const int dpi = paint::ScreenPixelsPerInch();
  cell->SetLogFont(font);
  cell->SetFontSize(std::abs(font.lfHeight) / double(dpi) * 72);
  cell->SetCellText(text);
  cell->FHorzAlign = algin;
  cell->FVertAlign = 2;
  const int top = FLineList.isEmpty() ? FTopMargin : FLineList.last()->FLineTop + FLineList.last()->LineHeight();
  FLineList.append(line);
  line->FIndex = int(FLineList.size()) - 1;
  line->CalcLineHeight();
  line->SetLineTop(top);
  line->LineRect();

  std::shared_ptr<QPrinter> printer = paint::Printers().Open();
  if (!printer || printer->resolution() <= 0) return line;
  printer->setPageOrientation(FOrientation ? QPageLayout::Landscape : QPageLayout::Portrait);
  const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
  const QRectF printable = printer->pageRect(QPrinter::DevicePixel);
  const double band = paper.height() - printable.height() - (printable.top() - paper.top());
  const int bandPixels = report::Round(band * dpi / printer->resolution());
  const int height = line->LineHeight();
  if (FBottomMargin < height + bandPixels)
    FBottomMargin = bandPixels;
  else
    FBottomMargin -= height;
  return line;
}
