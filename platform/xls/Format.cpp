/*
 * Decides when two fonts or cell formats count as equal, by comparing all their fields.
 */
#include "platform/xls/Format.h"

#include <cmath>

namespace xls {

int Font::HeightTwips() const { return static_cast<int>(std::lround(size * 20)); }

// Sizes are compared after rounding: 10 and 10.01 points are both 200 twips, so they are equal. A
// field added to the struct must be compared here too.
bool Font::operator==(const Font& other) const {
  return name == other.name && HeightTwips() == other.HeightTwips() && color == other.color &&
         charset == other.charset && bold == other.bold && italic == other.italic &&
         strikeOut == other.strikeOut && underline == other.underline;
}

bool CellFormat::operator==(const CellFormat& other) const {
  return font == other.font && numberFormat == other.numberFormat && hAlign == other.hAlign &&
         vAlign == other.vAlign && wrap == other.wrap && borderLeft == other.borderLeft &&
         borderTop == other.borderTop && borderRight == other.borderRight &&
         borderBottom == other.borderBottom && diagonalUp == other.diagonalUp &&
         fillColor == other.fillColor;
}

}  // namespace xls
