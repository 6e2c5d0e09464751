// A cell drawn on the control's window (or an image at screen resolution) and on a printer page.
// Both share the engine's rules of which piece of a merged cell draws, whose text and borders it
// draws, and the borders that close each page's run of detail lines.
#include <QPainter>
#include <QPaintDevice>
#include <exception>

#include "platform/paint/Screen.h"
#include "platform/sys/DailyLog.h"
#include "report/engine/CellDrawRules.h"
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"

using report::Round;

namespace {

// Red sits in the lowest byte, so 0x0000FF is pure red and 0xFF0000 pure blue.
QColor FromColorRef(unsigned color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// The square cap carries each end half a pen width further, so thick borders that meet at a corner
// leave no notch.
void Stroke(QPainter& painter, const QColor& color, int width, int x1, int y1, int x2, int y2) {
  QPen pen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  painter.setPen(pen);
  painter.drawLine(x1, y1, x2, y2);
}

// The bits combine: 0x101 draws both full diagonals as a cross. Lines start one pixel inside the
// corner, from the left for the low bits and from the right for 0x100 and up.
void DrawDiagonals(QPainter& painter, unsigned bits, int width, int l, int t, int r, int b) {
  const int midX = report::TruncHalfUp((l + r) / 2.0);
  const int midY = report::TruncHalfUp((t + b) / 2.0);
  struct Diagonal {
    unsigned bit;
    int x1, y1, x2, y2;
  };
  const Diagonal diagonals[] = {
      {0x001, l + 1, t + 1, r - 1, b - 1}, {0x002, l + 1, t + 1, r - 1, midY}, {0x004, l + 1, t + 1, midX, b - 1},
      {0x100, r - 1, t + 1, l + 1, b - 1}, {0x200, r - 1, t + 1, l + 1, midY}, {0x400, r - 1, t + 1, midX, b - 1},
  };
  for (const Diagonal& d : diagonals)
    if (bits & d.bit) Stroke(painter, Qt::black, width, d.x1, d.y1, d.x2, d.y2);
}

// Values other than 0 and 1 fall through to right here and to bottom in VertMode.
TAlignMode HorzMode(int align) { return align == 0 ? amLeft : align == 1 ? amCenter : amRight; }
TAlignMode VertMode(int align) { return align == 0 ? amTop : align == 1 ? amCenter : amBottom; }

// The drawing cell's text through the control's shared layout; a failure writes the layout's dump
// and the page goes on with the next cell.
void DrawText(QPainter& painter, TReportControl& control, const TReportCell& cell, const TReportCell& source,
              const paint::LOGFONTW& font, int viewScale, int offsetX, int offsetY) {
  // The layout belongs to the control and FitRows loads it with other texts, so text, alignment
  // and drawing have to follow each other within one use.
  TTextRec& layout = control.FTextRec;
  const TextRecUse use(layout);
  try {
    layout.SetTextValue(source.FCellText, source.FCellWidth - 2 * source.FLeftMargin, font);
    layout.SetAlign(HorzMode(source.FHorzAlign), VertMode(source.FVertAlign));
    layout.DrawOutText(painter, cell.FFirstChar, cell.FLastChar, cell.FTextRect, viewScale, source.FTextColor, offsetX,
                       offsetY);
  } catch (const std::exception& error) {
    sys::DailyLog(QStringLiteral("PaintCell"), QString::fromUtf8(error.what()));
    layout.OutInfo();
  }
}

}  // namespace

// Text, borders and image come from the drawing source, while the background colour, the diagonals
// and the range of text rows are this piece's own. Layers go down in order: background, watermark,
// image, borders, diagonals, text.
void TReportCell::PaintCell(QPainter& painter, bool bPrint) {
  TReportControl* control = Control();
  if (!control) return;
  const bool design = control->FDesignStatus;
  if (FOwnerCell && design) return;
  if (!report::DrawsOnPage(*this)) return;
  const TReportCell& source = report::DrawingSource(*this);
  const int scale = control->FReportScale;
  const auto sc = [scale](int v) { return Round(v * scale / 100.0); };
  painter.save();
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const TRect zoomed{sc(FCellRect.Left), sc(FCellRect.Top), sc(FCellRect.Right), sc(FCellRect.Bottom)};
  const unsigned back = FBackGroundColor == kNoBackColor ? 0xFFFFFF : FBackGroundColor;
  // A QRect made from two points includes both, hence the minus one: Left 10 and Right 30 fill
  // pixels 10 to 29.
  painter.fillRect(QRect(QPoint(zoomed.Left, zoomed.Top), QPoint(zoomed.Right - 1, zoomed.Bottom - 1)),
                   FromColorRef(back));
  // The watermark follows the background fill, which would otherwise cover it, and precedes
  // borders and text so they stay on top.
  if (control->OnDrawWatermark) control->OnDrawWatermark(painter, zoomed, true);
  source.FBackImage.ShowImage(painter, zoomed, scale / 100.0);

  TRect r = zoomed;
  r.Top -= 1;
  r.Bottom -= 1;
  const int dpi = paint::ScreenPixelsPerInch();
  // A thin border at a small zoom could round to 0, so one pixel is the least.
  const auto width = [&](double mm) { return std::max(1, Round(report::MMToPixels(dpi, mm) * scale / 100.0)); };
  const report::ForcedBorders forced =
      FOwnerLine ? report::ForcedDetailBorders(*control, *FOwnerLine) : report::ForcedBorders{};
  struct Side {
    bool flag;
    bool grid;
    double mm;
    int x1, y1, x2, y2;
  };
  // In design, each cell's grid covers its right and bottom side. Left is added for the first cell
  // of a line and top for the first line, where no neighbour supplies them.
  const Side sides[] = {
      {source.FLeftLine, design && FCellIndex <= 0, source.FLeftLineWidthEx, r.Left, r.Top, r.Left, r.Bottom},
      {source.FTopLine || forced.top, design && (!FOwnerLine || FOwnerLine->FIndex <= 0), source.FTopLineWidthEx,
       r.Left, r.Top, r.Right, r.Top},
      {source.FRightLine, design, source.FRightLineWidthEx, r.Right, r.Top, r.Right, r.Bottom},
      {source.FBottomLine || forced.bottom, design, source.FBottomLineWidthEx, r.Left, r.Bottom, r.Right, r.Bottom},
  };
  // A real border takes precedence over the grid on the same side, and the grid is left out when
  // bPrint is set.
  for (const Side& side : sides) {
    if (side.flag)
      Stroke(painter, Qt::black, width(side.mm), side.x1, side.y1, side.x2, side.y2);
    else if (!bPrint && side.grid)
      Stroke(painter, QColor(0xC0, 0xC0, 0xC0), 1, side.x1, side.y1, side.x2, side.y2);
  }
  DrawDiagonals(painter, FDiagonal, 1, zoomed.Left, zoomed.Top, zoomed.Right, zoomed.Bottom);

  // An owned piece whose first row is still 0 has been given no rows of the block's text; drawing
  // it would repeat the text from its start.
  if (!(FOwnerCell && FFirstChar == 0)) {
    if (source.FCellText.contains(QStringLiteral("@/"))) {
      Stroke(painter, Qt::black, 1, r.Right, r.Top, r.Left, r.Bottom);
    } else {
      paint::LOGFONTW font = source.FLogFont;
      // A positive FFontSize gives the height at the screen's resolution; otherwise the font keeps
      // its own height.
      if (source.FFontSize > 0) font.lfHeight = report::PointsToHeight(source.FFontSize, dpi);
      DrawText(painter, *control, *this, source, font, scale, 0, 0);
    }
  }
  painter.restore();
}

// Cell rectangles are kept in screen pixels and converted to the device's resolution, then moved
// by the paper margins. With 96 and 600 dots per inch, a left edge of 192 becomes 1200, and a
// margin of 100 leaves 1100.
void TReportCell::PrintCell(QPainter& painter) {
  TReportControl* control = Control();
  if (!control) return;
  if (!report::DrawsOnPage(*this)) return;
  const TReportCell& source = report::DrawingSource(*this);
  const QPaintDevice* device = painter.device();
  const double d = paint::ScreenPixelsPerInch();
  const double px = device ? device->logicalDpiX() : d;
  const double py = device ? device->logicalDpiY() : d;
  const int offsetX = control->FPaperLeftMargin;
  const int offsetY = control->FPaperTopMargin;
  const TRect r{Round(FCellRect.Left / d * px) - offsetX, Round(FCellRect.Top / d * py) - offsetY,
                Round(FCellRect.Right / d * px) - offsetX, Round(FCellRect.Bottom / d * py) - offsetY};
  painter.save();
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // White is the paper's own colour: filling it would cover what lies beneath (a watermark).
  if (FBackGroundColor != 0xFFFFFF && FBackGroundColor != kNoBackColor)
    painter.fillRect(QRect(QPoint(r.Left + 1, r.Top - 1), QPoint(r.Right, r.Bottom - 2)),
                     FromColorRef(FBackGroundColor));
  source.FBackImage.ShowImage(painter, r, 1.0);

  // The least border width grows with the resolution: at 600 dots per inch, 600 / 296 + 0.5 is
  // about 2.53, so borders are at least 3 pixels wide.
  const int least = std::max(1, Round(px / 296.0 + 0.5));
  const auto width = [&](double mm) { return std::max(report::MMToPixels(int(px), mm), least); };
  const report::ForcedBorders forced =
      FOwnerLine ? report::ForcedDetailBorders(*control, *FOwnerLine) : report::ForcedBorders{};
  if (source.FLeftLine) Stroke(painter, Qt::black, width(source.FLeftLineWidthEx), r.Left, r.Top, r.Left, r.Bottom);
  if (source.FTopLine || forced.top)
    Stroke(painter, Qt::black, width(source.FTopLineWidthEx), r.Left, r.Top, r.Right, r.Top);
  if (source.FRightLine)
    Stroke(painter, Qt::black, width(source.FRightLineWidthEx), r.Right, r.Top, r.Right, r.Bottom);
  if (source.FBottomLine || forced.bottom)
    Stroke(painter, Qt::black, width(source.FBottomLineWidthEx), r.Left, r.Bottom, r.Right, r.Bottom);
  if (FDiagonal != 0) DrawDiagonals(painter, FDiagonal, std::max(Round(d / 144.0), least), r.Left, r.Top, r.Right, r.Bottom);

  if (!(FOwnerCell && FFirstChar == 0)) {
    if (source.FCellText.contains(QStringLiteral("@/")))
      Stroke(painter, Qt::black, 1, r.Right, r.Top, r.Left, r.Bottom);
    else
      DrawText(painter, *control, *this, source, source.FLogFont, 100, offsetX, offsetY);
  }
  painter.restore();
}
