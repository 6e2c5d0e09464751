/*
 * Paints the tool bar and zoom pictures on a transparent 16 x 16 pixmap instead of loading image
 * files. PreviewPixmap picks the drawing by icon and shares three helpers for the arrows, the
 * magnifiers and the sheets of paper. The helpers leave their pen and brush set on the painter, so
 * what is drawn after them depends on that state.
 */
#include "report/windows/PreviewIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The coordinates below are written for a 16-pixel grid; a larger value here would enlarge the
// canvas but not the drawings.
constexpr int kSize = 16;

// Fills the columns x to x + 6 between rows 3 and 13, with the tip at row 8. For Last, x = 4 ends
// at column 10, just before the bar at 11.
void Triangle(QPainter& p, bool right, int x) {
  QPainterPath path;
  if (right) {
    path.moveTo(x, 3);
    path.lineTo(x + 6, 8);
    path.lineTo(x, 13);
  } else {
    path.moveTo(x + 6, 3);
    path.lineTo(x, 8);
    path.lineTo(x + 6, 13);
  }
  path.closeSubpath();
  p.fillPath(path, QColor(30, 90, 170));
}

void Magnifier(QPainter& p, const QString& sign) {
  p.setPen(QPen(QColor(40, 40, 40), 1.6));
  p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
  p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
  p.setPen(QPen(QColor(30, 90, 170), 1.4));
  if (sign == QLatin1String("=")) {
    p.drawLine(QPointF(4, 5), QPointF(8, 5));
    p.drawLine(QPointF(4, 7.5), QPointF(8, 7.5));
    // Leaves before the single bar at y 6, which would fall between the two bars of "=". Any sign
    // other than "=" and "+" shows as a minus.
    return;
  }
  p.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
  if (sign == QLatin1String("+")) p.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
}

// Leaves a grey pen and a white brush behind.
void Sheet(QPainter& p) {
  p.setPen(QColor(60, 60, 60));
  p.setBrush(Qt::white);
  p.drawRect(3, 1, 10, 14);
  p.setPen(QColor(150, 150, 150));
  for (int y = 4; y < 14; y += 3) p.drawLine(5, y, 11, y);
}

}  // namespace

QPixmap PreviewPixmap(PreviewIcon icon) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor blue(30, 90, 170);
  // A value that matches no case leaves the pixmap fully transparent.
  switch (icon) {
    case PreviewIcon::Zoom100: Magnifier(p, QStringLiteral("=")); break;
    case PreviewIcon::ZoomIn: Magnifier(p, QStringLiteral("+")); break;
    case PreviewIcon::ZoomOut: Magnifier(p, QStringLiteral("-")); break;
    case PreviewIcon::First:
      p.fillRect(3, 3, 2, 10, blue);
      Triangle(p, false, 6);
      break;
    case PreviewIcon::Prior: Triangle(p, false, 5); break;
    case PreviewIcon::Next: Triangle(p, true, 5); break;
    case PreviewIcon::Last:
      Triangle(p, true, 4);
      p.fillRect(11, 3, 2, 10, blue);
      break;
    case PreviewIcon::Modify:
      p.setPen(QPen(QColor(200, 120, 20), 3));
      p.drawLine(3, 13, 12, 4);
      p.setPen(QPen(QColor(40, 40, 40), 1));
      p.drawLine(2, 14, 4, 12);
      break;
    case PreviewIcon::CellProperties:
      p.setPen(QColor(60, 60, 60));
      p.drawRect(1, 3, 14, 10);
      p.drawLine(8, 3, 8, 13);
      p.drawLine(1, 8, 15, 8);
      // Fills the inside of the upper left cell, clear of the grid lines around it.
      p.fillRect(2, 4, 6, 4, QColor(250, 210, 80));
      break;
    case PreviewIcon::Fonts: {
      QFont font = p.font();
      // A size in pixels keeps the letter within the picture whatever the screen's resolution.
      font.setPixelSize(14);
      font.setBold(true);
      p.setFont(font);
      p.setPen(blue);
      p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("A"));
      break;
    }
    case PreviewIcon::PageSetup:
      Sheet(p);
      p.setPen(QPen(QColor(200, 60, 60), 1, Qt::DashLine));
      // Without this the margin frame would be filled white and hide the ruled lines.
      p.setBrush(Qt::NoBrush);
      p.drawRect(5, 3, 6, 10);
      break;
    case PreviewIcon::Print:
      p.setPen(QColor(60, 60, 60));
      p.setBrush(Qt::white);
      p.drawRect(4, 1, 8, 5);
      p.setBrush(QColor(170, 170, 170));
      p.drawRect(1, 6, 14, 6);
      // Drawn last, so the printed sheet covers the lower edge of the printer body.
      p.setBrush(Qt::white);
      p.drawRect(4, 10, 8, 5);
      break;
    case PreviewIcon::SaveSample:
      Sheet(p);
      p.fillRect(9, 9, 6, 6, QColor(40, 150, 60));
      break;
    case PreviewIcon::ManageSamples:
      Sheet(p);
      p.setPen(QColor(60, 60, 60));
      // The brush is still white from Sheet, so this rectangle covers part of the first sheet and
      // looks like a second one in front.
      p.drawRect(1, 3, 10, 12);
      break;
    case PreviewIcon::ExitAll:
      p.setPen(QPen(QColor(190, 40, 40), 2));
      p.drawLine(3, 3, 13, 13);
      p.drawLine(13, 3, 3, 13);
      // The frame sets this picture apart from Exit; the painter has no brush here, so the cross
      // stays visible.
      p.drawRect(1, 1, 14, 14);
      break;
    case PreviewIcon::Exit:
      p.setPen(QPen(QColor(190, 40, 40), 2));
      p.drawLine(4, 4, 12, 12);
      p.drawLine(12, 4, 4, 12);
      break;
  }
  return pixmap;
}

QIcon PreviewIconOf(PreviewIcon icon) { return QIcon(PreviewPixmap(icon)); }
