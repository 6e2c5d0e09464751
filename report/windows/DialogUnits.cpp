/*
 * Converts between what the font and colour controls show and the values a cell stores. Sizes go
 * through one name table and colours through one palette, each read in both directions, so an edit
 * to either table changes both conversions. Style indexes follow the order of FontStyleItems.
 */
#include "report/windows/DialogUnits.h"

#include <QLocale>
#include <cmath>
#include <array>
#include <utility>

#include "platform/paint/Screen.h"
#include "report/engine/ReportCell.h"
#include "report/engine/Units.h"

namespace report {

namespace {

struct SizeName {
  const char16_t* name;
  double points;
};
// The names as written; those after "小" are also read with a trailing "号".
constexpr std::array<SizeName, 16> kSizeNames{{{u"初号", 42},   {u"小初", 36},   {u"一号", 26},  {u"小一", 24},
                                               {u"二号", 22},   {u"小二", 18},   {u"三号", 16},  {u"小三", 15},
                                               {u"四号", 14},   {u"小四", 12},   {u"五号", 10.5}, {u"小五", 9},
                                               {u"六号", 7.5},  {u"小六", 6.5},  {u"七号", 5.5}, {u"八号", 5}}};

// An entry's place here is its colour index, 0 to 15; 16 stands for a colour not listed.
constexpr std::array<unsigned, 16> kPalette{0x000000, 0x808080, 0x000080, 0x008080, 0x008000, 0x808000,
                                            0x800000, 0x800080, 0xFFFFFF, 0xC0C0C0, 0x0000FF, 0x00FFFF,
                                            0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF};

}  // namespace

FontSizeError::FontSizeError() : std::runtime_error(Text().toStdString()) {}

const QStringList& FontSizeItems() {
  static const QStringList items = [] {
    QStringList list{"6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48",
                     "72"};
    for (const SizeName& s : kSizeNames) list << QString::fromUtf16(s.name);
    return list;
  }();
  return items;
}

const QStringList& FontStyleItems() {
  static const QStringList items{QStringLiteral("规则"), QStringLiteral("斜体"), QStringLiteral("粗体"),
                                 QStringLiteral("粗斜体")};
  return items;
}

// Only the exact weights count: 700 gives 2 or 3, italic 400 gives 1, and an italic 600 falls to
// 0.
int FontStyleIndex(int weight, bool italic) {
  if (weight == 700) return italic ? 3 : 2;
  return italic && weight == 400 ? 1 : 0;
}
int FontStyleWeight(int index) { return index >= 2 ? 700 : 400; }
bool FontStyleItalic(int index) { return index == 1 || index == 3; }

// A number wins over a name, read by the user's locale first and then in the plain format with a
// decimal point. "小五" and "小五号" both give 9, while "五号" gives 10.5. Empty text throws, which is
// why ApplyPerSelectedCell tests for it beforehand.
double FontSizeToPoint(const QString& text) {
  const QString trimmed = text.trimmed();
  bool ok = false;
  double points = QLocale().toDouble(trimmed, &ok);
  if (!ok) points = trimmed.toDouble(&ok);
  if (ok) return points;
  for (const SizeName& s : kSizeNames) {
    const QString name = QString::fromUtf16(s.name);
    if (trimmed == name) return s.points;
    if (name.startsWith(QStringLiteral("小")) && trimmed == name + QStringLiteral("号")) return s.points;
  }
  throw FontSizeError();
}

int FontSizeToHeight(const QString& text) {
  return PointsToHeight(FontSizeToPoint(text), paint::ScreenPixelsPerInch());
}

// Named sizes win, so 12 comes back as "小四" even if it was picked as "12"; 11 has no name and
// stays "11".
QString PointToFontSize(double points) {
  for (const SizeName& s : kSizeNames)
    if (s.points == points) return QString::fromUtf16(s.name);
  return QString::number(points, 'g', 15);
}

// Without a stored size the pixel height decides, its sign ignored: -16 at 96 pixels per inch
// gives 12 points.
double CellFontPoints(double fontSize, int fontHeight) {
  return fontSize > 0 ? fontSize : std::abs(fontHeight) * 72.0 / paint::ScreenPixelsPerInch();
}

unsigned IntToColor(int index) {
  return index >= 0 && index < int(kPalette.size()) ? kPalette[size_t(index)] : kNoBackColor;
}

// Palette colours survive a round trip through IntToColor; another colour gives 16, which comes
// back as kNoBackColor.
int ColorToInt(unsigned color) {
  for (size_t i = 0; i < kPalette.size(); ++i)
    if (kPalette[i] == color) return int(i);
  return 16;
}

int MmToPixel(int ppi, double mm) { return MMToPixels(ppi, mm); }

}  // namespace report
