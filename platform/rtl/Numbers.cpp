/*
 * Turns numbers into text, either in general form or by a mask with up to three sections for
 * positive, negative and zero values. FormatFloat picks a section, rounds the decimal digits to
 * the places that section has, and lets ApplySection walk the mask and fill in digits. Rounding
 * must come before the digits are counted and the sign is settled, because it can add an integer
 * digit or leave zero. Quotes are interpreted separately in each pass over a mask, so the three
 * loops must agree on them.
 */
#include "platform/rtl/Numbers.h"

#include "platform/rtl/DecimalDigits.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace rtl {

using detail::DecimalDigits;

ConvertError::ConvertError(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace {

QString NonFiniteText(double value) {
  // NaN has to be tested first: it compares false with 0 and would come out as "INF".
  if (std::isnan(value)) return QStringLiteral("NAN");
  return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// The sections of a mask split at ';' outside quotes.
QList<QString> SplitSections(const QString& mask) {
  QList<QString> sections;
  QString current;
  QChar quote;
  for (QChar c : mask) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u';') {
      sections.append(current);
      current.clear();
      continue;
    }
    // The quote marks stay in the section because Analyse and ApplySection need them to tell
    // literal text from placeholders.
    current.append(c);
  }
  // Appended even when empty, so there is at least one section and callers may read the first
  // without a check.
  sections.append(current);
  return sections;
}

struct MaskShape {
  int intPlaceholders = 0;
  int minIntDigits = 0;    // placeholders from the first integer '0' to the point
  int decPlaceholders = 0;
  int minDecDigits = 0;    // up to the last decimal '0'
  bool thousands = false;
};

// For "#,##0.00" this gives four integer placeholders, one required integer digit, two decimals,
// both required, and grouping.
MaskShape Analyse(const QString& section) {
  MaskShape s;
  int firstZero = -1;
  bool point = false;
  QChar quote;
  for (QChar c : section) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u'0' || c == u'#') {
      if (point) {
        ++s.decPlaceholders;
        if (c == u'0') s.minDecDigits = s.decPlaceholders;
      } else {
        if (c == u'0' && firstZero < 0) firstZero = s.intPlaceholders;
        ++s.intPlaceholders;
      }
    } else if (c == u'.') {
      point = true;
    } else if (c == u',') {
      s.thousands = true;
    }
  }
  if (firstZero >= 0) s.minIntDigits = s.intPlaceholders - firstZero;
  return s;
}

QString ApplySection(const QString& section, const DecimalDigits& d, bool minus) {
  const MaskShape s = Analyse(section);
  const int intDigits = d.IsZero() ? 0 : std::max(d.exponent, 0);
  const int shownInt = std::max(intDigits, s.minIntDigits);
  // Counts the decimals the value really has: 12.5 is digits 125 with exponent 2, so 1; 1200 is
  // digits 12 with exponent 4, which would be negative and becomes 0.
  const int decDigits = d.IsZero() ? 0 : std::max(int(d.digits.size()) - d.exponent, 0);
  const int shownDec = std::min(std::max(decDigits, s.minDecDigits), s.decPlaceholders);

  QString out;
  if (minus) out.append(u'-');
  auto emitInt = [&](int position) {
    out.append(QChar(detail::DigitAt(d, position)));
    if (s.thousands && position > 1 && (position - 1) % 3 == 0) out.append(u',');
  };
  auto emitLeading = [&](int downTo) {
    for (int p = shownInt; p > downTo; --p) emitInt(p);
  };

  int intIndex = 0;
  int decIndex = 0;
  bool point = false;
  QChar quote;
  for (QChar c : section) {
    if (!quote.isNull()) {
      if (c == quote) {
        quote = QChar();
      } else {
        out.append(c);
      }
      continue;
    }
    if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (!point && (c == u'0' || c == u'#')) {
      const int position = s.intPlaceholders - intIndex;
      // Digits beyond the placeholders go out before the first one, so no integer digit is lost:
      // "00-00" writes 12345 as "123-45".
      if (intIndex == 0) emitLeading(position);
      // Skips a "#" that has no digit to show. A "0" passes, since shownInt is at least
      // minIntDigits.
      if (position <= shownInt) emitInt(position);
      ++intIndex;
    } else if (!point && c == u'.') {
      point = true;
      // A mask such as ".00" has no integer placeholder to trigger the leading digits, so they are
      // written here: 12.5 gives "12.50".
      if (s.intPlaceholders == 0) emitLeading(0);
      // With "0.##" a whole number shows no decimals, and the point is left out too.
      if (shownDec > 0) out.append(u'.');
    } else if (point && (c == u'0' || c == u'#')) {
      ++decIndex;
      if (decIndex <= shownDec) out.append(QChar(detail::DigitAt(d, 1 - decIndex)));
    } else if (c == u',' || c == u'.') {
      // grouping is decided for the whole section; a second point means nothing
    } else {
      out.append(c);
    }
  }
  return out;
}

}  // namespace

namespace detail {

QString GeneralText(double value, int precision, int exponentDigits) {
  DecimalDigits d = ToDecimal18(value);
  RoundToSignificant(d, precision);
  if (d.IsZero()) return QStringLiteral("0");
  QString out;
  if (d.negative) out.append(u'-');
  const QString digits = QString::fromLatin1(d.digits.data(), qsizetype(d.digits.size()));
  // Decided on the rounded digits: at 15 digits 999999999999999.9 rounds up to 1 with exponent 16
  // and is written "1E15".
  if (d.exponent > precision || d.exponent < -4) {
    out.append(digits.at(0));
    if (digits.size() > 1) {
      out.append(u'.');
      out.append(digits.mid(1));
    }
    out.append(u'E');
    // The stored form is 0.ddd and the written one d.ddd, so the exponent is one lower.
    const int exponent = d.exponent - 1;
    if (exponent < 0) out.append(u'-');
    out.append(QString::number(std::abs(exponent)).rightJustified(exponentDigits, u'0'));
  } else if (d.exponent <= 0) {
    out.append(QStringLiteral("0."));
    out.append(QString(-d.exponent, u'0'));
    out.append(digits);
  } else if (digits.size() <= d.exponent) {
    out.append(digits);
    out.append(QString(d.exponent - digits.size(), u'0'));
  } else {
    out.append(digits.left(d.exponent));
    out.append(u'.');
    out.append(digits.mid(d.exponent));
  }
  return out;
}

}  // namespace detail

QString FloatToStr(double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  // Fifteen digits hide binary noise: 0.1 + 0.2 gives "0.3".
  return detail::GeneralText(value, 15, 0);
}

QString FormatFloat(const QString& mask, double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  const QList<QString> sections = SplitSections(mask);
  // An empty first section drops the whole mask, even when later sections have text.
  if (sections.at(0).isEmpty()) return FloatToStr(value);

  DecimalDigits d = detail::ToDecimal18(value);
  if (d.exponent > 18) return FloatToStr(value);

  const bool hasNegative = sections.size() > 1 && !sections.at(1).isEmpty();
  const bool hasZero = sections.size() > 2 && !sections.at(2).isEmpty();
  const QString& zeroSection = hasZero ? sections.at(2) : sections.at(0);
  if (d.IsZero()) return ApplySection(zeroSection, DecimalDigits{}, false);

  const bool negative = d.negative;
  const QString& section = negative && hasNegative ? sections.at(1) : sections.at(0);
  // The chosen section sets the rounding. With "0.00;(0.00)" the value -0.004 rounds to zero and
  // leaves the negative section, giving "0.00".
  detail::RoundToDecimals(d, Analyse(section).decPlaceholders);
  // A value that rounds away entirely is zero: no "-0".
  if (d.IsZero()) return ApplySection(zeroSection, DecimalDigits{}, false);
  // A negative section supplies its own sign or brackets, so the minus is added only when the
  // first section serves a negative value.
  return ApplySection(section, d, negative && !hasNegative);
}

QString IntToStr(qint64 value) { return QString::number(value); }

QString QuotedStr(const QString& text) {
  QString out;
  out.reserve(text.size() + 2);
  out.append(u'\'');
  for (QChar c : text) {
    out.append(c);
    // An apostrophe inside the text is doubled: it's becomes 'it''s'.
    if (c == u'\'') out.append(c);
  }
  out.append(u'\'');
  return out;
}

}  // namespace rtl
