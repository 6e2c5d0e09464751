/*
 * Paints each tool bar picture in code instead of loading image files. DesignerIcon makes a
 * transparent 18 by 18 pixmap and hands a painter on it to Draw, which picks the shapes for the
 * command from small helpers. The helpers share that one painter and set the pen they need
 * themselves, so what a helper leaves behind does not matter to the next one. Later strokes cover
 * earlier ones, so a mark is drawn after the table or page it belongs to. Coordinates are pixels
 * of the 18 by 18 square.
 */
#include "designer/DesignerIcons.h"

#include <QPainter>
#include <QPixmap>

namespace {

using C = TDesignerCommand;
const QColor kInk(0, 0, 128);
const QColor kMark(192, 0, 0);

// A small table of rows × columns in the box.
void Grid(QPainter& p, const QRect& box, int rows, int columns) {
  // With one row and one column neither loop runs and a plain box is left.
  p.setPen(kInk);
  p.setBrush(Qt::white);
  p.drawRect(box);
  for (int r = 1; r < rows; ++r) {
    // Multiplying before dividing keeps rounding from adding up over the lines: a box from y 1, 9
    // high, with 2 rows gets its line at 1 + 9 * 1 / 2 = 5.
    const int y = box.top() + box.height() * r / rows;
    p.drawLine(box.left(), y, box.right(), y);
  }
  for (int c = 1; c < columns; ++c) {
    const int x = box.left() + box.width() * c / columns;
    p.drawLine(x, box.top(), x, box.bottom());
  }
}

// x and y are the centre of the cross, whose arms reach 3 pixels each way.
void Plus(QPainter& p, int x, int y) {
  p.setPen(QPen(kMark, 2));
  p.drawLine(x - 3, y, x + 3, y);
  p.drawLine(x, y - 3, x, y + 3);
}

void Minus(QPainter& p, int x, int y) {
  p.setPen(QPen(kMark, 2));
  p.drawLine(x - 3, y, x + 3, y);
}

void Letter(QPainter& p, const QString& text, bool bold, bool italic, bool underline) {
  QFont font(QStringLiteral("DejaVu Serif"));
  // A size in pixels keeps the letter inside the 18-pixel square whatever the screen's resolution.
  font.setPixelSize(14);
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter, text);
}

// Four text lines aligned left (0), centred (1) or right (2).
void HorizontalLines(QPainter& p, int align) {
  p.setPen(QPen(Qt::black, 1));
  const int widths[4] = {14, 9, 14, 9};
  for (int i = 0; i < 4; ++i) {
    const int w = widths[i];
    // Centred lines are placed around x 9: width 14 starts at 9 - 7 = 2 and width 9 at 9 - 4 = 5.
    // Right-aligned ones end at 16, so width 9 starts at 7.
    const int x = align == 0 ? 2 : align == 1 ? 9 - w / 2 : 16 - w;
    p.drawLine(x, 4 + i * 3, x + w, 4 + i * 3);
  }
}

// Two text lines at the top (0), the middle (1) or the bottom (2) of a frame.
void VerticalLines(QPainter& p, int align) {
  p.setPen(QColor(128, 128, 128));
  p.drawRect(2, 1, 14, 15);
  p.setPen(QPen(Qt::black, 1));
  // The second line lies 3 pixels below the first, so for the bottom case the pair is at 11 and
  // 14, within the frame's lower edge at 16.
  const int top = align == 0 ? 3 : align == 1 ? 7 : 11;
  p.drawLine(5, top, 13, top);
  p.drawLine(5, top + 3, 13, top + 3);
}

void Page(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(11, 1), QPoint(15, 5), QPoint(15, 16), QPoint(3, 16)}));
  // These two strokes draw the fold in the corner the polygon cuts off.
  p.drawLine(11, 1, 11, 5);
  p.drawLine(11, 5, 15, 5);
}

void Draw(QPainter& p, TDesignerCommand command) {
  switch (command) {
    case C::New: Page(p); break;
    case C::Open:
      p.setPen(QColor(128, 96, 0));
      p.setBrush(QColor(255, 220, 110));
      p.drawPolygon(QPolygon({QPoint(1, 5), QPoint(6, 5), QPoint(8, 7), QPoint(16, 7), QPoint(16, 15), QPoint(1, 15)}));
      break;
    case C::Save:
      p.setPen(kInk);
      p.setBrush(QColor(90, 110, 200));
      p.drawRect(2, 2, 13, 13);
      p.setBrush(Qt::white);
      p.drawRect(5, 2, 7, 5);
      p.drawRect(4, 10, 9, 5);
      break;
    // The mark's place tells adding from inserting: here the table ends at y 10 with the plus
    // below it, while InsertLine moves the table down to y 5 and puts the plus above. The cell
    // pictures do the same from right to left.
    case C::AddLine: Grid(p, {1, 1, 14, 9}, 2, 3); Plus(p, 12, 13); break;
    case C::InsertLine: Grid(p, {1, 5, 14, 9}, 2, 3); Plus(p, 12, 3); break;
    case C::DeleteLine: Grid(p, {1, 1, 14, 9}, 2, 3); Minus(p, 12, 13); break;
    case C::AddCell: Grid(p, {1, 2, 10, 12}, 1, 2); Plus(p, 14, 8); break;
    case C::InsertCell: Grid(p, {6, 2, 10, 12}, 1, 2); Plus(p, 3, 8); break;
    case C::DeleteCell: Grid(p, {1, 2, 10, 12}, 1, 2); Minus(p, 14, 8); break;
    case C::CombineCell:
      // A single undivided box, with two arrows whose tips at x 7 and 10 point at each other.
      Grid(p, {1, 3, 15, 11}, 1, 1);
      p.setPen(QPen(kMark, 1));
      p.drawLine(3, 8, 7, 8);
      p.drawLine(10, 8, 14, 8);
      p.drawLine(5, 6, 7, 8);
      p.drawLine(5, 10, 7, 8);
      p.drawLine(12, 6, 10, 8);
      p.drawLine(12, 10, 10, 8);
      break;
    case C::SplitCell:
      Grid(p, {1, 3, 15, 11}, 1, 2);
      p.setPen(QPen(kMark, 1));
      p.drawLine(2, 8, 6, 8);
      p.drawLine(11, 8, 15, 8);
      break;
    case C::CellProperties:
      Grid(p, {1, 1, 15, 15}, 3, 3);
      // The 3 by 3 grid has its inner lines at 1 + 5 = 6 and 1 + 10 = 11, so the square from 7 to
      // 10 fills exactly the middle cell.
      p.fillRect(7, 7, 4, 4, kMark);
      break;
    case C::PageNumber:
      Page(p);
      p.setPen(kMark);
      p.drawText(QRect(3, 5, 12, 11), Qt::AlignCenter, QStringLiteral("#"));
      break;
    case C::CellEqually:
      Grid(p, {1, 4, 15, 9}, 1, 3);
      p.setPen(kMark);
      p.drawLine(1, 15, 15, 15);
      p.drawLine(1, 13, 1, 17);
      p.drawLine(15, 13, 15, 17);
      break;
    case C::Bold: Letter(p, QStringLiteral("B"), true, false, false); break;
    case C::Italic: Letter(p, QStringLiteral("I"), false, true, false); break;
    case C::Underline: Letter(p, QStringLiteral("U"), false, false, true); break;
    case C::AlignLeft: HorizontalLines(p, 0); break;
    case C::AlignHCenter: HorizontalLines(p, 1); break;
    case C::AlignRight: HorizontalLines(p, 2); break;
    case C::AlignTop: VerticalLines(p, 0); break;
    case C::AlignVCenter: VerticalLines(p, 1); break;
    case C::AlignBottom: VerticalLines(p, 2); break;
    default: break;
  }
}

}  // namespace

QIcon DesignerIcon(TDesignerCommand command) {
  // The same size as the icon size the main window sets on its tool bars.
  QPixmap pixmap(18, 18);
  pixmap.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is handed to the icon.
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    Draw(painter, command);
  }
  return QIcon(pixmap);
}
