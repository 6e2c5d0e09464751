// Painting the report control: the page, the editing gutter, the corner marks of the area inside
// the margins, the shown cells, the selection and the body frame.
#include <QPaintEvent>
#include <QPainter>

#include "platform/paint/Screen.h"
#include "report/engine/ReportControl.h"
#include "report/engine/ReportPaintParts.h"
#include "report/engine/Units.h"

using report::Round;
using report::Trunc;

namespace report {

// Right and bottom are exclusive, for the fill as for the outline: 0 to 10 touches pixels 0 to 9
// with a one-pixel pen. drawRect reaches one pixel past the size it is given, hence the extra -1.
// Anything smaller than a pixel is skipped.
void WinRectangle(QPainter& painter, int left, int top, int right, int bottom) {
  if (right - left < 1 || bottom - top < 1) return;
  if (painter.brush().style() != Qt::NoBrush) painter.fillRect(QRect(left, top, right - left, bottom - top), painter.brush());
  painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

// Draws a raised grey button: white along the left and top, dark along the right and bottom. Here
// the box's right and bottom pixels belong to it, unlike in WinRectangle.
void DrawGutterLabel(QPainter& painter, const QRect& box, const QString& text, int scale) {
  const int l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), QColor(0xC0, 0xC0, 0xC0));
  painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
  painter.drawLine(r, t, r, b);
  painter.drawLine(r, b, l + 1, b);
  painter.setPen(QPen(Qt::white, 1));
  painter.drawLine(r - 1, t, l, t);
  painter.drawLine(l, t, l, b);
  if (!text.isEmpty()) {
    painter.setBackgroundMode(Qt::TransparentMode);
    // The negative size is a character height in pixels and grows with the zoom: -11 at 100
    // percent, -22 at 200.
    painter.setFont(paint::ToQFont(paint::MakeLogFont(QStringLiteral("宋体"), Round(scale * -11 / 100.0))));
    const QRect inner(QPoint(l + 1, t + 1), QPoint(r - 1, b - 1));
    const QRect measured = painter.fontMetrics().boundingRect(inner, Qt::AlignHCenter | Qt::TextWordWrap, text);
    // Wrapped text is centred by hand from its measured height: in a box 101 high, text of 40
    // starts 30 below the top.
    const int top = t + Round((box.height() - 1 - measured.height()) / 2.0);
    painter.setPen(Qt::black);
    painter.drawText(QRect(inner.left(), top, inner.width(), measured.height()), Qt::AlignHCenter | Qt::TextWordWrap,
                     text);
  }
  painter.restore();
}

}  // namespace report

void TReportControl::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // The window system has already erased what it asks for: a request wider than the one cell to
  // update paints everything in it.
  if (FUpdateCell && !FLockWindow) {
    const auto sc = [this](int v) { return Round(v * FReportScale / 100.0); };
    const TRect& r = FUpdateCell->FCellRect;
    // One pixel of slack around the scaled cell for its borders: 100 to 200 at 50 percent becomes
    // 49 to 101.
    const QRect cell(QPoint(sc(r.Left) - 1, sc(r.Top) - 1), QPoint(sc(r.Right) + 1, sc(r.Bottom) + 1));
    if (!cell.contains(event->rect())) FUpdateCell = nullptr;
  }
  WMPaint(painter, event->rect());
}

void TReportControl::WMPaint(QPainter& painter, const QRect& rect) {
  if (FLockWindow) {
    // The flag covers one paint. FUpdateCell is left as it is, so the single-cell update waits for
    // the next paint.
    FLockWindow = false;
    return;
  }
  // A running build changes the lines and the page list between its steps.
  const auto lock = LockBuild();
  if (FUpdateCell) {
    TReportCell* cell = FUpdateCell;
    // Cleared before painting, so the following paint draws the whole request again.
    FUpdateCell = nullptr;
    cell->PaintCell(painter, false);
    return;
  }
  const int scale = FReportScale;
  const auto sc = [scale](int v) { return Round(v * scale / 100.0); };
  // The paint rectangle in model pixels (right and bottom exclusive).
  TRect area{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
  if (scale != 100) {
    // Turns view pixels into model pixels, rounding to the nearest: at 50 percent pixel 30 becomes
    // 60. Cells are compared with the area in model pixels below.
    const auto back = [scale](int v) { return Trunc(v * 100.0 / scale + 0.5); };
    area = {back(area.Left), back(area.Top), back(area.Right), back(area.Bottom)};
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  report::WinRectangle(painter, 0, 0, sc(FPageWidth), sc(FPageHeight));

  if (FDesignStatus) {
    report::WinRectangle(painter, 0, sc(FTopMargin), sc(30), sc(FPageHeight - FBottomMargin));
    // The two arrays run in parallel: labels[i] names the lines of style order[i].
    const TLineStyle order[] = {lsPageHead, lsColHead, lsDetail, lsSubtotal, lsTotal, lsPageFood};
    const QString labels[] = {QStringLiteral("页眉"), QStringLiteral("标题"), QStringLiteral("正文"),
                              QStringLiteral("小计"), QStringLiteral("合计"), QStringLiteral("页脚")};
    int totals[6] = {};
    for (const TReportLine* line : FLineList)
      for (int i = 0; i < 6; ++i)
        if (line->FLineStyle == order[i]) totals[i] += line->FLineRect.Height();
    // Bands are stacked by their summed heights, not by the lines' own positions, so lines of one
    // style count as one block. A band without height gets no label, and the rest of the gutter is
    // closed by an empty one.
    int y = FTopMargin + 1;
    for (int i = 0; i < 6; ++i) {
      if (totals[i] == 0) continue;
      report::DrawGutterLabel(painter, QRect(QPoint(sc(1), sc(y)), QPoint(sc(29), sc(y + totals[i] - 1))), labels[i],
                              scale);
      y += totals[i];
    }
    report::DrawGutterLabel(painter, QRect(QPoint(sc(1), sc(y)), QPoint(sc(29), sc(FPageHeight - FBottomMargin - 1))),
                            QString(), scale);
  }

  painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
  const int l = FLeftMargin, r = FPageWidth - FRightMargin, t = FTopMargin, b = FPageHeight - FBottomMargin;
  for (const QPoint corner : {QPoint(l, t), QPoint(r, t), QPoint(l, b), QPoint(r, b)}) {
    // The marks point away from the inner area, 25 model pixels into the margins.
    const int dy = corner.y() == t ? -25 : 25;
    const int dx = corner.x() == l ? -25 : 25;
    painter.drawLine(sc(corner.x()), sc(corner.y()), sc(corner.x()), sc(corner.y() + dy));
    painter.drawLine(sc(corner.x()), sc(corner.y()), sc(corner.x() + dx), sc(corner.y()));
  }
  painter.restore();

  // An empty range to begin with, so nothing is drawn below if no page matches.
  int first = 0, last = -1;
  if (FDesignStatus) {
    last = int(FLineList.size()) - 1;
  } else if (!FLineList.isEmpty() && FCurPageNum >= 1 && FPageIndexList.size() >= FCurPageNum) {
    // The list holds the index of each page's first line. With 0, 40 and 85, page 2 runs from 40
    // to 84, and page 3 to the end of FLineList.
    first = FPageIndexList[FCurPageNum - 1];
    last = FCurPageNum < FPageIndexList.size() ? FPageIndexList[FCurPageNum] - 1 : int(FLineList.size()) - 1;
    FCurPageFirstLineIndex = first;
    FCurPageLastLineIndex = last;
  }
  // A page list that reaches past the lines ends the paint here, before the watermark and the
  // cells.
  if (last < first || last >= FLineList.size()) return;
  // Drawn before the cells, so that they lie over it.
  if (OnDrawWatermark) OnDrawWatermark(painter, area, true);
  for (int i = first; i <= last; ++i) {
    for (TReportCell* cell : FLineList[i]->FCells) {
      const TRect& c = cell->FCellRect;
      // Cells stand from left to right, so the first one beyond the area ends its line. A cell
      // that just touches the area is still painted, because neighbours share border pixels.
      if (c.Left > area.Right) break;
      if (c.Right < area.Left) continue;
      if (c.Top > area.Bottom) break;
      if (c.Bottom >= area.Top) cell->PaintCell(painter, false);
    }
  }
  if (scale == 100) {
    painter.save();
    // White combined by exclusive-or inverts what is there, so text stays readable in a selected
    // cell. It is done at full size only, as the rectangles are unscaled.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (const TReportCell* cell : FSelectCells) {
      const TRect& c = cell->FCellRect;
      const QRect inverted = QRect(QPoint(c.Left + 1, c.Top), QPoint(c.Right - 1, c.Bottom - 2)) &
                             QRect(QPoint(area.Left, area.Top), QPoint(area.Right - 1, area.Bottom - 1));
      if (!inverted.isEmpty()) painter.fillRect(inverted, Qt::white);
    }
    painter.restore();
  }
  if (!FDesignStatus && FBesidesLine && FCurPageNum >= 1 && FCurPageNum <= FBesidesLines.size()) {
    const TRect& frame = FBesidesLines[FCurPageNum - 1];
    const int dpi = paint::ScreenPixelsPerInch();
    // Width 1 stands for a line that depends on the screen: at 96 dpi it is 1.67, rounded to 2.
    // Other widths are plain pixels, so 4 at 50 percent gives 2. The result is at least 1 at any
    // zoom.
    const int width = std::max(1, FBesidesLineWidth == 1 ? Round(dpi / 57.6 * scale / 100.0)
                                                         : Round(FBesidesLineWidth * scale / 100.0));
    painter.save();
    painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // The frame's right and bottom pixels belong to it, so 1 is added for the exclusive edges of
    // WinRectangle.
    report::WinRectangle(painter, sc(frame.Left), sc(frame.Top), sc(frame.Right + 1), sc(frame.Bottom + 1));
    painter.restore();
  }
}
