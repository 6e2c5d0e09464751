#pragma once
// What the cell and page dialogs of the preview and of the designer share: the Chinese font size
// names, the 16-colour palette and millimetres to screen pixels.
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace report {

// A size text that is neither a number nor a size name.
class FontSizeError : public std::runtime_error {
 public:
  FontSizeError();
  static QString Text() { return QStringLiteral("你输入的内容不是合法的整数值"); }
};

// The size list's items, numbers first, then the names.
const QStringList& FontSizeItems();
// The style list's items: 规则, 斜体, 粗体, 粗斜体.
const QStringList& FontStyleItems();
// The style index of a weight and slant, and the weight and slant of an index.
int FontStyleIndex(int weight, bool italic);
int FontStyleWeight(int index);
bool FontStyleItalic(int index);

// A number (the user's locale, or plain) in points, else a size name; FontSizeError otherwise.
double FontSizeToPoint(const QString& text);
// The negative character height at the screen's pixels per inch, halves to even.
int FontSizeToHeight(const QString& text);
// The size name of exactly those points that have one, else the number (up to 15 digits).
QString PointToFontSize(double points);

// A cell's size in points; a cell of a new table has none yet, and its font's height tells it.
double CellFontPoints(double fontSize, int fontHeight);

// Palette index 0..15 to 0x00BBGGRR; any other index is no colour (0x1FFFFFFF).
unsigned IntToColor(int index);
// 16 for a colour outside the palette.
int ColorToInt(unsigned color);

// round(mm / 25.4 × ppi), halves to even; a positive length never becomes 0.
int MmToPixel(int ppi, double mm);

}  // namespace report
