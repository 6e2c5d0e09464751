#include "app/reports/uReportDecimal.h"

#include <algorithm>

namespace {

constexpr int kMaxScale = 18;

__int128 Power10(int n) {
  __int128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// Divides by 10^n, halves away from zero.
__int128 DivideRounded(__int128 value, int n) {
  if (n <= 0) return value;
  const __int128 p = Power10(n);
  __int128 q = value / p;
  const __int128 r = value % p;
  if (r * 2 >= p) ++q;
  if (r * 2 <= -p) --q;
  return q;
}

}  // namespace

TDecimal TDecimal::FromText(const QString& source) {
  const QString text = source.trimmed();
  TDecimal d;
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  QString digits;
  int fraction = 0;
  bool point = false, any = false;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isDigit()) {
      any = true;
      digits += c;
      if (point) ++fraction;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  int exponent = 0;
  if (any && i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
    bool ok = false;
    exponent = text.mid(i + 1).toInt(&ok);
    if (!ok) return {};
    i = text.size();
  }
  if (!any || i != text.size()) return {};
  // Leading zeros do not count against the range.
  while (digits.size() > 1 && digits.front() == u'0') digits.remove(0, 1);
  if (digits.size() > 36) return {};
  __int128 m = 0;
  for (QChar c : digits) m = m * 10 + (c.unicode() - u'0');
  int scale = fraction - exponent;
  if (scale < 0) {
    if (digits.size() - scale > 36) return {};
    m *= Power10(-scale);
    scale = 0;
  }
  if (scale > kMaxScale) {
    m = DivideRounded(m, scale - kMaxScale);
    scale = kMaxScale;
  }
  d.mantissa_ = negative ? -m : m;
  d.scale_ = scale;
  return d;
}

void TDecimal::Rescale(int scale) {
  if (scale > scale_) {
    mantissa_ *= Power10(scale - scale_);
  } else if (scale < scale_) {
    mantissa_ = DivideRounded(mantissa_, scale_ - scale);
  }
  scale_ = scale;
}

TDecimal& TDecimal::operator+=(const TDecimal& other) {
  TDecimal b = other;
  const int scale = std::max(scale_, b.scale_);
  Rescale(scale);
  b.Rescale(scale);
  mantissa_ += b.mantissa_;
  return *this;
}

TDecimal TDecimal::operator-(const TDecimal& other) const {
  TDecimal negated = other;
  negated.mantissa_ = -negated.mantissa_;
  TDecimal result = *this;
  result += negated;
  return result;
}

TDecimal TDecimal::Shifted(int places) const {
  TDecimal d = *this;
  d.scale_ += places;
  if (d.scale_ > kMaxScale) d.Rescale(kMaxScale);
  return d;
}

QString TDecimal::Text() const {
  if (mantissa_ == 0) return QStringLiteral("0");
  __int128 m = mantissa_ < 0 ? -mantissa_ : mantissa_;
  QString digits;
  while (m > 0) {
    digits.prepend(QChar(u'0' + int(m % 10)));
    m /= 10;
  }
  int scale = scale_;
  while (scale > 0 && digits.endsWith(u'0')) {
    digits.chop(1);
    --scale;
  }
  if (scale > 0) {
    if (digits.size() <= scale) digits.prepend(QString(scale - digits.size() + 1, u'0'));
    digits.insert(digits.size() - scale, u'.');
  }
  return mantissa_ < 0 ? QStringLiteral("-") + digits : digits;
}
