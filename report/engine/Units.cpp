/*
 * Converts millimetres and points to pixels and holds the font comparison and decimal formatting
 * helpers; none of them keeps state.
 */
#include "report/engine/Units.h"

#include "platform/rtl/Numbers.h"

namespace report {

int MMToPixels(int dpi, double mm) {
  const int pixels = Round(mm / 25.4 * dpi);
  // At 96 dpi, 0.1 mm is 0.38 pixels and rounds to 0, so it becomes 1; zero and negative lengths
  // pass unchanged.
  return (mm > 0 && pixels <= 0) ? 1 : pixels;
}

int BorderPixels(int dpi, double mm) { return std::max(1, MMToPixels(dpi, mm)); }

// 10 mm at 96 dpi is 38.4, giving 38.
int MarginToPixels(int dpi, double mm) { return TruncHalfUp(dpi * mm / 25.0); }

// 12 points at 96 dpi give -16; a negative lfHeight asks for the character height without internal
// leading.
int PointsToHeight(double points, int dpi) { return -Round(points / 72.0 * dpi); }

bool SameLogFont(const paint::LOGFONTW& a, const paint::LOGFONTW& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
         a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
         a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
         paint::FaceName(a) == paint::FaceName(b);
}

int DecimalCount(const QString& text) {
  const qsizetype dot = text.indexOf(QLatin1Char('.'));
  // "1.25" gives 2; "5." and "5" give 0.
  return dot < 0 ? 0 : int(text.size() - dot - 1);
}

void FormatDecimals(int count, QString& text, double value) {
  if (count <= 0) {
    text = rtl::FloatToStr(value);
    return;
  }
  text = rtl::FormatFloat(QStringLiteral("0.") + QString(count, QLatin1Char('0')), value);
}

}  // namespace report
