/*
 * Fills the cell, draws its right and bottom edges, then the mark of the focused row and the
 * number, and leaves the painter's state as it found it.
 */
#include "platform/widgets/DrawInfo.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace widgets {

void PaintIndicatorCell(const IndicatorDrawInfo& info) {
  QPainter& p = *info.painter;
  p.save();
  p.fillRect(info.rect, info.background);
  p.setPen(info.background.darker(140));
  p.drawLine(info.rect.topRight(), info.rect.bottomRight());
  p.drawLine(info.rect.bottomLeft(), info.rect.bottomRight());
  p.setPen(info.textColor);
  p.setFont(info.font);
  QRect textRect = info.rect.adjusted(2, 0, -2, 0);
  if (info.current) {
    // The mark is at most 8 pixels high and at most half the row: a 20 pixel row gives 8, a 10
    // pixel row 5.
    const int h = std::min(8, info.rect.height() / 2);
    const int x = info.rect.left() + 3;
    const int y = info.rect.center().y();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(info.textColor);
    if (info.editing) {
      p.drawRect(QRect(x, y - h / 2, 2, h));  // an edit bar: the row holds unposted changes
    } else {
      QPolygon mark;
      mark << QPoint(x, y - h / 2) << QPoint(x + h / 2, y) << QPoint(x, y + h / 2);
      p.drawPolygon(mark);
    }
    textRect.setLeft(x + h / 2 + 2);
  }
  p.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, info.text);
  p.restore();
}

}  // namespace widgets
