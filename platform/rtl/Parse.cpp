#include "platform/rtl/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace rtl {
namespace {

bool IsBlank(QChar c) { return c.unicode() <= u' '; }

// Checks the float grammar and hands back the ASCII text without a leading "+".
bool FloatSyntax(const QString& text, std::string& ascii, bool& negative, bool& tinyExponent) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsBlank(text.at(begin))) ++begin;
  while (end > begin && IsBlank(text.at(end - 1))) --end;
  qsizetype i = begin;
  negative = false;
  if (i < end && (text.at(i) == u'+' || text.at(i) == u'-')) negative = text.at(i++) == u'-';
  const qsizetype mantissa = i;
  int digits = 0;
  while (i < end && text.at(i).isDigit() && text.at(i).unicode() < 128) ++i, ++digits;
  if (i < end && text.at(i) == u'.') {
    ++i;
    while (i < end && text.at(i).unicode() >= u'0' && text.at(i).unicode() <= u'9') ++i, ++digits;
  }
  if (digits == 0) return false;
  tinyExponent = false;
  if (i < end && (text.at(i) == u'e' || text.at(i) == u'E')) {
    ++i;
    if (i < end && (text.at(i) == u'+' || text.at(i) == u'-')) tinyExponent = text.at(i++) == u'-';
    const qsizetype expDigits = i;
    while (i < end && text.at(i).unicode() >= u'0' && text.at(i).unicode() <= u'9') ++i;
    if (i == expDigits) return false;
  }
  if (i != end) return false;
  ascii = text.mid(mantissa, end - mantissa).toStdString();
  return true;
}

bool AllDigits(const QString& text, qsizetype from, int base) {
  if (from >= text.size()) return false;
  for (qsizetype i = from; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    const bool dec = c >= u'0' && c <= u'9';
    const bool hex = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    if (!(dec || (base == 16 && hex))) return false;
  }
  return true;
}

// Leading blanks, a sign, then decimal digits or "$"/"0x" hexadecimal; nothing after.
// Hexadecimal may use the full unsigned width and wraps to the signed value.
bool ParseInteger(const QString& text, qint64& value, int bits) {
  qsizetype i = 0;
  while (i < text.size() && IsBlank(text.at(i))) ++i;
  bool negative = false;
  if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) negative = text.at(i++) == u'-';
  int base = 10;
  if (i < text.size() && text.at(i) == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text.at(i) == u'0' &&
             (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
    base = 16;
    i += 2;
  }
  if (!AllDigits(text, i, base)) return false;
  const std::string ascii = text.mid(i).toStdString();
  quint64 magnitude = 0;
  auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), magnitude, base);
  if (r.ec != std::errc()) return false;
  const quint64 unsignedMax = bits == 64 ? std::numeric_limits<quint64>::max()
                                         : quint64(std::numeric_limits<quint32>::max());
  const quint64 signedMax = bits == 64 ? quint64(std::numeric_limits<qint64>::max())
                                       : quint64(std::numeric_limits<qint32>::max());
  if (base == 16) {
    if (magnitude > unsignedMax) return false;
    const qint64 v = bits == 64 ? qint64(magnitude) : qint64(qint32(quint32(magnitude)));
    value = negative ? qint64(0 - quint64(v)) : v;
    return true;
  }
  if (magnitude > signedMax + (negative ? 1 : 0)) return false;
  value = negative ? qint64(0 - magnitude) : qint64(magnitude);
  return true;
}

}  // namespace

bool TryStrToFloat(const QString& text, double& value) {
  std::string ascii;
  bool negative = false;
  bool tinyExponent = false;
  if (!FloatSyntax(text, ascii, negative, tinyExponent)) return false;
  double v = 0;
  auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Below the smallest double is 0; above the largest is not a value.
    const auto firstNonZero = ascii.find_first_not_of("0.");
    const auto point = ascii.find('.');
    const bool fractionOnly = firstNonZero == std::string::npos ||
                              (point != std::string::npos && firstNonZero > point);
    const bool hasExponent = ascii.find_first_of("eE") != std::string::npos;
    if (hasExponent ? !tinyExponent : !fractionOnly) return false;
    v = 0;
  } else if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size()) {
    return false;
  }
  value = negative ? -v : v;
  return true;
}

double StrToFloat(const QString& text) {
  double v = 0;
  if (!TryStrToFloat(text, v))
    throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
  return v;
}

double StrToFloatDef(const QString& text, double defaultValue) {
  double v = 0;
  return TryStrToFloat(text, v) ? v : defaultValue;
}

bool TryStrToInt(const QString& text, int& value) {
  qint64 v = 0;
  if (!ParseInteger(text, v, 32)) return false;
  value = int(v);
  return true;
}

int StrToInt(const QString& text) {
  int v = 0;
  if (!TryStrToInt(text, v))
    throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  return v;
}

int StrToIntDef(const QString& text, int defaultValue) {
  int v = 0;
  return TryStrToInt(text, v) ? v : defaultValue;
}

bool TryStrToInt64(const QString& text, qint64& value) { return ParseInteger(text, value, 64); }

qint64 StrToInt64Def(const QString& text, qint64 defaultValue) {
  qint64 v = 0;
  return TryStrToInt64(text, v) ? v : defaultValue;
}

}  // namespace rtl
