#include "platform/paint/LogFont.h"

#include "platform/paint/Screen.h"

#include <cmath>
#include <cstring>

namespace paint {

QString FaceName(const LOGFONTW& font) {
  int length = 0;
  while (length < 32 && font.lfFaceName[length] != 0) ++length;
  return QString::fromUtf16(font.lfFaceName, length);
}

void SetFaceName(LOGFONTW& font, const QString& face) {
  std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
  const int length = int(std::min<qsizetype>(face.size(), 31));
  for (int i = 0; i < length; ++i) font.lfFaceName[i] = face.at(i).unicode();
}

LOGFONTW MakeLogFont(const QString& face, int32_t height) {
  LOGFONTW font;
  std::memset(&font, 0, sizeof font);
  font.lfHeight = height;
  font.lfCharSet = kDefaultCharset;
  SetFaceName(font, face);
  return font;
}

QFont ToQFont(const LOGFONTW& font) {
  QFont result(FaceName(font));
  result.setPixelSize(std::max(1, std::abs(font.lfHeight)));
  result.setBold(font.lfWeight >= 600);
  result.setItalic(font.lfItalic != 0);
  result.setUnderline(font.lfUnderline != 0);
  result.setStrikeOut(font.lfStrikeOut != 0);
  return result;
}

LOGFONTW FromQFont(const QFont& font) {
  int height = font.pixelSize();
  if (height <= 0) height = int(std::lround(font.pointSizeF() / 72.0 * ScreenPixelsPerInch()));
  LOGFONTW result = MakeLogFont(font.family(), -height);
  result.lfWeight = font.bold() ? 700 : 400;
  result.lfItalic = font.italic() ? 1 : 0;
  result.lfUnderline = font.underline() ? 1 : 0;
  result.lfStrikeOut = font.strikeOut() ? 1 : 0;
  return result;
}

}  // namespace paint
