#include "interface/NumberText.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "interface/Boxes.h"
#include "platform/rtl/Numbers.h"

namespace qvjsjk {

namespace {

const QString kTooLargeText = QStringLiteral("数据过大，无法计算！");

struct Digits {
  bool Negative = false;
  QString Mantissa;  // significant digits, no trailing zeros, at least one digit
  int Exponent = 0;  // of the first digit
};

Digits SignificantDigits(double x, int precision) {
  // correctly rounded like printf's "%.*e", without its locale and stream machinery
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, precision - 1);
  const char* end = written.ptr;
  const char* e = std::find(static_cast<const char*>(buffer), end, 'e');
  Digits digits;
  const char* at = buffer;
  if (*at == '-') {
    digits.Negative = true;
    ++at;
  }
  char mantissa[64];
  int count = 0;
  for (; at < e; ++at)
    if (*at != '.') mantissa[count++] = *at;
  while (count > 1 && mantissa[count - 1] == '0') --count;
  digits.Mantissa = QString::fromLatin1(mantissa, count);
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, digits.Exponent);
  return digits;
}

QString FixedFromDigits(const Digits& digits) {
  QString integerPart;
  QString fraction;
  const int count = int(digits.Mantissa.size());
  if (digits.Exponent < 0) {
    integerPart = QStringLiteral("0");
    fraction = QString(-digits.Exponent - 1, QLatin1Char('0')) + digits.Mantissa;
  } else if (digits.Exponent + 1 >= count) {
    integerPart = digits.Mantissa + QString(digits.Exponent + 1 - count, QLatin1Char('0'));
  } else {
    integerPart = digits.Mantissa.left(digits.Exponent + 1);
    fraction = digits.Mantissa.mid(digits.Exponent + 1);
  }
  QString text = digits.Negative ? QStringLiteral("-") : QString();
  text += integerPart;
  if (!fraction.isEmpty()) text += QLatin1Char('.') + fraction;
  return text;
}

bool HasExponent(const QString& text) { return text.contains(QLatin1Char('E')); }

void RequireFinite(double x) {
  if (!std::isfinite(x)) throw std::overflow_error("number out of range");
}

QString TrimFraction(QString text) {
  if (!text.contains(QLatin1Char('.'))) return text;
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  if (text == QStringLiteral("-0")) text = QStringLiteral("0");
  return text;
}

QString FixedTrimmed(int decimals, double x) { return TrimFraction(FixedText(decimals, x)); }

// A failed conversion answers "0" and shows its box.
template <typename Fn>
QString Guarded(Fn fn) {
  try {
    return fn();
  } catch (const std::exception&) {
    MessageBox(kTooLargeText, QStringLiteral("出错提示"), BoxIcon::Information);
    return QStringLiteral("0");
  }
}

}  // namespace

QString ShortestText(double x) {
  if (x == 0) return QStringLiteral("0");
  if (std::isnan(x)) return QStringLiteral("NAN");
  if (std::isinf(x)) return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  const Digits digits = SignificantDigits(x, 15);
  if (digits.Exponent >= -5 && digits.Exponent < 15) return FixedFromDigits(digits);
  QString text = digits.Negative ? QStringLiteral("-") : QString();
  text += digits.Mantissa.left(1);
  if (digits.Mantissa.size() > 1) text += QLatin1Char('.') + digits.Mantissa.mid(1);
  return text + QStringLiteral("E%1").arg(digits.Exponent);
}

bool ReadNumber(const QString& text, double& value) {
  double number = 0;
  const bool ok = rtl::TryStrToFloat(text, number) && std::isfinite(number);
  value = ok ? number : 0.0;
  return ok;
}

double TextToNumber(const QString& text) {
  double value = 0;
  ReadNumber(text, value);
  return value;
}

bool IsNumberText(const QString& text) {
  double value = 0;
  return ReadNumber(text, value);
}

bool ReadsAsTrue(const QString& text) {
  const QString t = text.trimmed();
  if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
  double value = 0;
  return ReadNumber(t, value) && value != 0;
}

QString NumberOrZero(const QString& text) { return IsNumberText(text) ? text : QStringLiteral("0"); }

namespace {

// The number its shortest text stands for (15 significant digits), or the number itself when that
// text is in exponent form: what reading ShortestText back gives, without making the text.
double ThroughShortestText(double x) {
  if (!std::isfinite(x)) return 0;  // "NAN" and "INF" read as no number
  if (x == 0) return x;
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14);
  const char* e = std::find(static_cast<const char*>(buffer), static_cast<const char*>(written.ptr), 'e');
  int exponent = 0;
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), written.ptr, exponent);
  if (exponent < -5 || exponent >= 15) return x;
  double value = x;
  std::from_chars(buffer, written.ptr, value, std::chars_format::scientific);
  return value;
}

}  // namespace

double RoundTo(int decimals, double x) {
  const double c = ThroughShortestText(x);
  const double scale = std::pow(10.0, decimals);
  const double f = ThroughShortestText(0.5 + std::fabs(c) * scale);
  const double result = std::trunc(f) / scale;
  return c > 0 ? result : -result;
}

int DecimalsOf(double x) {
  if (x == 0 || !std::isfinite(x)) return 0;
  const Digits digits = SignificantDigits(x, 15);
  // place k of digit i: 10^-k with k = i - exponent; keep k <= 20, half up on the digit string
  QString kept;
  int firstPlace = -digits.Exponent;
  bool carry = false;
  for (int i = 0; i < digits.Mantissa.size(); ++i) {
    const int place = i - digits.Exponent;
    if (place > 20) {
      carry = digits.Mantissa.at(i).digitValue() >= 5;
      break;
    }
    kept += digits.Mantissa.at(i);
  }
  if (kept.isEmpty()) return 0;
  int lastPlace = firstPlace + int(kept.size()) - 1;
  if (carry) {
    // adding one at the last kept place clears trailing nines
    while (!kept.isEmpty() && kept.endsWith(QLatin1Char('9'))) {
      kept.chop(1);
      --lastPlace;
    }
    if (kept.isEmpty()) return std::max(0, lastPlace);
  }
  while (!kept.isEmpty() && kept.endsWith(QLatin1Char('0'))) {
    kept.chop(1);
    --lastPlace;
  }
  return std::max(0, lastPlace);
}

QString AmountText(int selector, double x) {
  return Guarded([&] {
    if (x == 0) return QStringLiteral("0");
    RequireFinite(x);
    return ShortestText(RoundTo(selector == 1 ? kPriceDecimals : kTotalDecimals, x));
  });
}

QString QuantityText(double x) {
  return Guarded([&] {
    if (x == 0) return QStringLiteral("0");
    RequireFinite(x);
    int decimals = kQuantityDecimals;
    double rounded = RoundTo(decimals, x);
    while (rounded == 0 && decimals < kQuantityDecimalsMax) rounded = RoundTo(++decimals, x);
    const QString text = ShortestText(rounded);
    return HasExponent(text) ? FixedTrimmed(decimals, x) : text;
  });
}

QString DecimalsText(int decimals, double x) {
  RequireFinite(x);
  const QString text = ShortestText(RoundTo(decimals, x));
  return HasExponent(text) ? FixedTrimmed(decimals, x) : text;
}

QString PlainNumberText(const QString& text) {
  // A text that is already a plain number of at most 15 significant digits, from 0.1 up, without
  // blanks, sign of zero or trailing zeros, is what reading and writing it would give.
  const QChar* c = text.constData();
  const qsizetype size = text.size();
  qsizetype i = 0;
  if (i < size && c[i] == QLatin1Char('-')) ++i;
  const qsizetype integerStart = i;
  while (i < size && c[i] >= QLatin1Char('0') && c[i] <= QLatin1Char('9')) ++i;
  const qsizetype integerDigits = i - integerStart;
  bool plain = integerDigits > 0 && !(integerDigits > 1 && c[integerStart] == QLatin1Char('0'));
  qsizetype significant = integerDigits;
  const bool zeroInteger = integerDigits == 1 && c[integerStart] == QLatin1Char('0');
  if (zeroInteger) significant = 0;
  if (plain && i < size) {
    plain = c[i] == QLatin1Char('.') && i + 1 < size;
    const qsizetype fractionStart = ++i;
    for (; plain && i < size; ++i) plain = c[i] >= QLatin1Char('0') && c[i] <= QLatin1Char('9');
    if (plain) {
      plain = c[size - 1] != QLatin1Char('0') && !(zeroInteger && c[fractionStart] == QLatin1Char('0'));
      significant += size - fractionStart;
    }
  } else if (plain && zeroInteger) {
    plain = integerStart == 0;  // "0", not "-0"
  }
  if (plain && significant <= 15) return text;
  return PlainText(TextToNumber(text));
}

QString PlainText(double x) {
  const QString text = ShortestText(x);
  return HasExponent(text) ? DecimalsText(DecimalsOf(x) + 1, x) : text;
}

QString TextWithDecimals(int decimals, double x) {
  return Guarded([&] {
    RequireFinite(x);
    if (decimals <= 0) return ShortestText(RoundTo(0, x));
    return FixedTrimmed(6, x);
  });
}

QString FixedText(int decimals, double x) {
  RequireFinite(x);
  return QLocale::c().toString(x, 'f', std::max(0, decimals));
}

bool PercentageToNumber(const QString& text, double& value) {
  QString rest = text.trimmed();
  double divisor = 1;
  if (rest.endsWith(QLatin1Char('%'))) {
    divisor = 100;
    rest.chop(1);
  } else if (rest.endsWith(QChar(0x2030))) {
    divisor = 1000;
    rest.chop(1);
  }
  double number = 0;
  const bool ok = ReadNumber(rest, number);
  value = ok ? number / divisor : 0.0;
  return ok;
}

double UnitPriceFromTotal(double quantity, double total) {
  const double p = TextToNumber(AmountText(2, total / quantity));
  const auto fits = [&](double candidate) { return std::fabs(quantity * candidate - total) <= 1e-9; };
  if (fits(p)) return p;
  for (int i = 1; i <= 99; ++i)
    if (fits(p + 0.001 * i)) return p + 0.001 * i;
  for (int j = 1; j <= 99; ++j)
    if (fits(p - 0.001 * j)) return p - 0.001 * j;
  return p;
}

QString UnitPriceText(const QString& totalText, const QString& quantityText) {
  const double total = TextToNumber(totalText);
  if (std::fabs(total) <= 1e-10) return QStringLiteral("0");
  double quantity = 0;
  if (!PercentageToNumber(quantityText, quantity) || quantity == 0) quantity = 1;
  return ShortestText(UnitPriceFromTotal(quantity, total));
}

void SumWithDecimals(double& sum, int& decimals, double x) {
  const auto decimalsOf = [](double value) {
    if (std::fabs(value) <= 1e-10) return 0;
    return HasExponent(ShortestText(value)) ? 3 : DecimalsOf(value);
  };
  if (decimals < 0) decimals = std::max(decimals, decimalsOf(sum));
  decimals = std::max(decimals, decimalsOf(x));
  sum += x;
}

QString ListAddRemove(const QString& item, const QString& list, int mode) {
  if (item.isEmpty()) return list;
  QStringList elements = list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
  if (mode == 1) {
    if (!elements.contains(item)) elements << item;
  } else {
    elements.removeAll(item);
  }
  return elements.join(QLatin1Char(','));
}

}  // namespace qvjsjk
