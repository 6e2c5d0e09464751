#pragma once
// The logical-font record that report templates and the export library carry, and its QFont form.
#include <QFont>
#include <QString>
#include <cstdint>

namespace paint {

// The Windows logical-font record. Report templates store it in exactly this 92-byte form.
struct LOGFONTW {
  int32_t lfHeight;  // negative: character height in screen pixels
  int32_t lfWidth;
  int32_t lfEscapement;
  int32_t lfOrientation;
  int32_t lfWeight;  // 700 = bold
  uint8_t lfItalic;
  uint8_t lfUnderline;
  uint8_t lfStrikeOut;
  uint8_t lfCharSet;
  uint8_t lfOutPrecision;
  uint8_t lfClipPrecision;
  uint8_t lfQuality;
  uint8_t lfPitchAndFamily;
  char16_t lfFaceName[32];
};
static_assert(sizeof(LOGFONTW) == 92, "LOGFONTW keeps the Windows layout");

inline constexpr uint8_t kDefaultCharset = 1;

// The face name up to its terminator (at most 32 units).
QString FaceName(const LOGFONTW& font);
// Stores at most 31 units and a terminator; the rest of the field is zeroed.
void SetFaceName(LOGFONTW& font, const QString& face);
// A zeroed record with this face and height.
LOGFONTW MakeLogFont(const QString& face, int32_t height);

// The QFont keeps the face as asked ("宋体"); the substitution table maps it to an installed one.
// Pixel size |lfHeight|, bold from weight 600 on, italic, underline, strike-out.
QFont ToQFont(const LOGFONTW& font);
// The inverse for fonts made by ToQFont or chosen in a font dialog; the height is taken from
// the pixel size, or from the point size at the screen's pixels per inch.
LOGFONTW FromQFont(const QFont& font);

}  // namespace paint
