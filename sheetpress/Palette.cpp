/*
 * Finds palette indexes for report colours, first by exact match in a fixed table. Font and fill
 * colours without a usable match go on to the nearest entry of the workbook palette.
 */
#include "sheetpress/Palette.h"

#include <QColor>

#include "platform/xls/Palette.h"

namespace sheetpress {
namespace {

// Positions are the indexes, and repeated colours resolve to the first: 0x840400 stands at 18 and
// 32 and gives 18.
constexpr std::array<Color, kPaletteEntries> kPalette = {
    0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000,
    0xFFFFFE, 0x0004FF, 0x00FF00, 0xFF0400, 0x00FFFF, 0xFF04FF, 0xFFFF00,
    0x000484, 0x008600, 0x840400, 0x008684, 0x840484, 0x848600, 0xC6C7C6, 0x848684,
    0xFF9694, 0x633494, 0xC6FFFF, 0xFFFFC6, 0x630463, 0x8486FF, 0xC66500, 0xFFC7C6,
    0x840400, 0xFF04FF, 0x00FFFF, 0xFFFF00, 0x840484, 0x000484, 0x848600, 0xFF0400,
    0xFFC700, 0xFFFFC6, 0xC6FFC6, 0x94FFFF, 0xFFCF94, 0xC696FF, 0xFF96C6, 0x94CFFF,
    0xFF6531, 0xC6C731, 0x00C794, 0x00C7FF, 0x0096FF, 0x0065FF, 0x946563, 0x949694,
    0x633400, 0x639631, 0x003400, 0x003431, 0x003494, 0x633494, 0x943431, 0x313431, 0xFFFFFF};

constexpr Color kWhite = 0xFFFFFF;

// The red byte is the lowest, so 0x0004FF becomes red 255, green 4, blue 0.
int NearestWorkbookColor(Color color) {
  // 0x00BBGGRR to an RGB value.
  const QRgb rgb = qRgb(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
  static const xls::Palette palette;
  return palette.NearestIndex(rgb);
}

}  // namespace

const std::array<Color, kPaletteEntries>& DefaultPalette() { return kPalette; }

int ColorToPaletteIndex(Color color) {
  if (color == kNoColor) return 9;
  for (int i = 0; i < kPaletteEntries; ++i)
    if (kPalette[i] == color) return i;
  return kAutomaticIndex;
}

int FontColorIndex(Color color) {
  const int index = ColorToPaletteIndex(color);
  // White is entry 64, the same number as kAutomaticIndex, so it also goes on to the nearest
  // search.
  if (index != kAutomaticIndex) return index;
  return NearestWorkbookColor(color & 0xFFFFFF);
}

int FillColorIndex(Color color) {
  // Has to come first, since ColorToPaletteIndex would turn kNoColor into 9.
  if (color == kNoColor || color == kWhite) return -1;
  const int index = ColorToPaletteIndex(color);
  if (index != kAutomaticIndex) return index;
  return NearestWorkbookColor(color & 0xFFFFFF);
}

}  // namespace sheetpress
