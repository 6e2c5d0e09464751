/*
 * Builds text from a pattern with % specifiers and a list of typed arguments. Format scans the
 * pattern once; each specifier reads an optional argument index, alignment, width and precision,
 * then takes its value and pads the result. All argument reads go through one running position, so
 * the order in which the parts are read decides which argument each gets. Floating values are laid
 * out from decimal digits by FixedText or GeneralText. A malformed pattern, a missing argument or
 * one of the wrong type ends in a ConvertError that carries the pattern.
 */
#include "platform/rtl/DecimalDigits.h"
#include "platform/rtl/Numbers.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <vector>

namespace rtl {
namespace {

[[noreturn]] void Invalid(const QString& pattern) {
  throw ConvertError(
      QStringLiteral("Format '%1' invalid or incompatible with argument").arg(pattern));
}

QString FixedText(double value, int decimals, bool thousands) {
  if (!std::isfinite(value)) return FloatToStr(value);
  detail::DecimalDigits d = detail::ToDecimal18(value);
  // ToDecimal18 yields 18 significant digits, so from 1e18 upward the units would be filler zeros;
  // such values go out in general form.
  if (d.exponent > 18) return FloatToStr(value);
  detail::RoundToDecimals(d, decimals);
  QString out;
  // Tested after rounding, so -0.001 with two decimals prints "0.00" without a sign. The digit
  // count below also needs the rounded value: 0.999 becomes "1.00".
  if (!d.IsZero() && d.negative) out.append(u'-');
  const int intDigits = std::max(d.IsZero() ? 1 : d.exponent, 1);
  for (int p = intDigits; p >= 1; --p) {
    out.append(QChar(detail::DigitAt(d, p)));
    if (thousands && p > 1 && (p - 1) % 3 == 0) out.append(u',');
  }
  if (decimals > 0) {
    out.append(u'.');
    for (int k = 1; k <= decimals; ++k) out.append(QChar(detail::DigitAt(d, 1 - k)));
  }
  return out;
}

// -1 stands for a width or precision that was not given, which differs from a given 0.
struct Spec {
  bool left = false;
  int width = -1;
  int precision = -1;
  QChar type;
};

}  // namespace

QString Format(const QString& pattern, std::initializer_list<FormatArg> args) {
  const std::vector<FormatArg> list(args);
  size_t next = 0;
  QString out;
  const qsizetype n = pattern.size();
  // Takes the argument at next and moves on. An index beyond the list is noticed here, when the
  // argument is used, not when the index is read.
  auto takeArg = [&]() -> const FormatArg& {
    if (next >= list.size()) Invalid(pattern);
    return list[next++];
  };
  auto takeInt = [&]() -> int {
    const auto& v = takeArg().Value();
    if (!std::holds_alternative<qint64>(v)) Invalid(pattern);
    return int(std::get<qint64>(v));
  };
  // A number or "*"; -1 when absent.
  auto readNumber = [&](qsizetype& i) -> int {
    if (i < n && pattern.at(i) == u'*') {
      ++i;
      return takeInt();
    }
    int v = -1;
    while (i < n && pattern.at(i).unicode() >= u'0' && pattern.at(i).unicode() <= u'9') {
      v = std::max(v, 0) * 10 + (pattern.at(i).unicode() - u'0');
      // Keeps written numbers small enough that the multiplication cannot overflow an int; a value
      // taken through "*" does not pass this check.
      if (v > 100000) Invalid(pattern);
      ++i;
    }
    return v;
  };

  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = pattern.at(i);
    if (c != u'%') {
      out.append(c);
      continue;
    }
    ++i;
    if (i >= n) Invalid(pattern);
    if (pattern.at(i) == u'%') {
      out.append(u'%');
      continue;
    }
    Spec spec;
    // This may be an argument index or a width; only a following ":" tells. With "*" it uses up an
    // argument before the value does, so "%*d" with 5 and 42 prints 42 in five columns.
    int number = readNumber(i);
    if (i < n && pattern.at(i) == u':') {
      if (number < 0) number = 0;
      // Moves the running position for good: after "%1:s" a plain "%s" takes argument 2.
      next = size_t(number);
      ++i;
      number = -1;
      if (i < n && pattern.at(i) == u'-') {
        spec.left = true;
        ++i;
      }
      number = readNumber(i);
    } else if (number < 0 && i < n && pattern.at(i) == u'-') {
      spec.left = true;
      ++i;
      number = readNumber(i);
    }
    spec.width = number;
    if (i < n && pattern.at(i) == u'.') {
      ++i;
      spec.precision = std::max(readNumber(i), 0);
    }
    if (i >= n) Invalid(pattern);
    spec.type = pattern.at(i).toLower();

    const auto& value = takeArg().Value();
    QString text;
    switch (spec.type.unicode()) {
      case u'd':
      case u'u':
      case u'x': {
        if (!std::holds_alternative<qint64>(value)) Invalid(pattern);
        qint64 v = std::get<qint64>(value);
        // Negative numbers print as their 32-bit pattern where they fit, as the system's did.
        if (spec.type != u'd' && v < 0 && v >= std::numeric_limits<qint32>::min())
          v = qint64(quint32(qint32(v)));
        const bool negative = spec.type == u'd' && v < 0;
        // The magnitude is formed by unsigned subtraction because the smallest qint64 has no
        // positive counterpart.
        text = spec.type == u'x' ? QString::number(quint64(v), 16).toUpper()
                                 : QString::number(negative ? quint64(0) - quint64(v)
                                                            : quint64(v));
        // Zeros go in before the sign, so "%.5d" prints -42 as "-00042".
        if (spec.precision > text.size()) text.prepend(QString(spec.precision - text.size(), u'0'));
        if (negative) text.prepend(u'-');
        break;
      }
      case u's': {
        if (!std::holds_alternative<QString>(value)) Invalid(pattern);
        text = std::get<QString>(value);
        if (spec.precision >= 0 && spec.precision < text.size()) text.truncate(spec.precision);
        break;
      }
      case u'f':
      case u'n': {
        if (!std::holds_alternative<double>(value)) Invalid(pattern);
        text = FixedText(std::get<double>(value), spec.precision < 0 ? 2 : std::min(spec.precision, 18),
                         spec.type == u'n');
        break;
      }
      case u'g': {
        if (!std::holds_alternative<double>(value)) Invalid(pattern);
        const double v = std::get<double>(value);
        // The exponent keeps at least three digits here, unlike FloatToStr.
        const int precision = spec.precision < 0 ? 15 : std::clamp(spec.precision, 1, 18);
        text = std::isfinite(v) ? detail::GeneralText(v, precision, 3) : FloatToStr(v);
        break;
      }
      default:
        Invalid(pattern);
    }
    // Width is a minimum: longer text is not cut, and a negative width from "*" adds no padding.
    if (spec.width > text.size()) {
      const QString pad(spec.width - text.size(), u' ');
      text = spec.left ? text + pad : pad + text;
    }
    out.append(text);
  }
  return out;
}

}  // namespace rtl
