/*
 * Classifies characters for line breaking and answers an editor's left-break query. SetTextValue
 * in the text layout uses the same two classifiers, so a change to the tables moves the breaks in
 * both.
 */
#include "report/engine/WordBreak.h"

#include "platform/paint/GbkForm.h"

#include <algorithm>
#include <array>

namespace report {
namespace {

constexpr std::array<uint16_t, 54> kNoLineStartCodes = {
    0xA1A2, 0xA1A3, 0xA1A4, 0xA1A9, 0xA1AF, 0xA1B1, 0xA1B3, 0xA1B5, 0xA1B7, 0xA1B9, 0xA1BB,
    0xA1BD, 0xA1BF, 0xA1E3, 0xA1E4, 0xA1E5, 0xA1E6, 0xA1E9, 0xA1EB, 0xA846, 0xA848, 0xA895,
    0xA960, 0xA961, 0xA962, 0xA963, 0xA964, 0xA966, 0xA967, 0xA96F, 0xA970, 0xA971, 0xA972,
    0xA973, 0xA974, 0xA975, 0xA977, 0xA979, 0xA97B, 0xA97F, 0xA987, 0xA3A1, 0xA3A2, 0xA3A7,
    0xA3A9, 0xA3AC, 0xA3AE, 0xA3BA, 0xA3BB, 0xA3BF, 0xA3DD, 0xA3E0, 0xA3FC, 0xA3FD};

constexpr char kNoLineStartBytes[] = "!\"%'),-./:;>?]}";

bool IsDouble(QChar ch) { return paint::IsDoubleByte(ch.unicode()); }
bool IsBreak(QChar ch) { return ch == QLatin1Char(' ') || ch == QLatin1Char('-'); }

// The position (from 1) of the nearest double-byte or break character before `before` (from 1).
int NearestBreakBefore(const QString& text, int before) {
  // Starts strictly before the given position and returns 0 when nothing qualifies: "ab cde" with
  // before 6 gives 3, the space.
  for (int pos = before - 1; pos >= 1; --pos)
    if (IsDouble(text.at(pos - 1)) || IsBreak(text.at(pos - 1))) return pos;
  return 0;
}

}  // namespace

bool IsNoLineStartChar(const QByteArray& form) {
  // The - 1 leaves out the literal's closing zero byte, which would otherwise count as a member of
  // the class.
  if (form.size() == 1) return std::find(std::begin(kNoLineStartBytes), std::end(kNoLineStartBytes) - 1, form[0]) !=
                               std::end(kNoLineStartBytes) - 1;
  if (form.size() != 2) return false;
  // The lead byte is the high one: A3 AC becomes 0xA3AC. The uint8_t casts keep a signed char from
  // spreading its sign bit.
  const uint16_t code = uint16_t(uint8_t(form[0]) << 8 | uint8_t(form[1]));
  return std::find(kNoLineStartCodes.begin(), kNoLineStartCodes.end(), code) != kNoLineStartCodes.end();
}

bool IsBreakChar(char byte) { return byte == ' ' || byte == '-'; }

int WordBreakProc(const QString& text, int current, int count, int code) {
  if (code != 6) return 0;
  // A count beyond the text is cut to its length, and an empty text gives 0 before any character
  // is read.
  const int last = std::min<int>(count, int(text.size()));
  if (last < 1) return 0;
  const QChar c = text.at(last - 1);
  if (IsNoLineStartChar(paint::GbkForm(c.unicode()))) {
    if (last >= 2) {
      const QChar before = text.at(last - 2);
      if (IsDouble(before)) return current - 1;
      if (IsBreak(before)) return 0;
    }
    return NearestBreakBefore(text, last);
  }
  if (IsDouble(c) || IsBreak(c)) return 0;
  return NearestBreakBefore(text, last);
}

}  // namespace report
