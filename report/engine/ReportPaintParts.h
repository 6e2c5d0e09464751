#pragma once
// Small drawing routines of the report view.
#include <QRect>
#include <QString>

class QPainter;

namespace report {

// A rectangle as the window system draws one: the outline with the painter's pen on the pixels
// from left to right − 1 and top to bottom − 1, the inside filled with its brush.
void WinRectangle(QPainter& painter, int left, int top, int right, int bottom);

// A label box of the editing gutter: silver, dark grey right and bottom edges, white top and left
// edges, and the text centred in "宋体" at the zoom.
void DrawGutterLabel(QPainter& painter, const QRect& box, const QString& text, int scale);

}  // namespace report
