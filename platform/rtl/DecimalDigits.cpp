#include "platform/rtl/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace rtl::detail {
namespace {

void StripTrailingZeros(DecimalDigits& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exponent = 0;
}

// Cuts to `keep` digits, rounding the rest half away from zero.
void Cut(DecimalDigits& d, int keep) {
  if (keep >= int(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    d.exponent = 0;
    return;
  }
  const bool up = d.digits[size_t(keep)] >= '5';
  d.digits.resize(size_t(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[size_t(i)] == '9') d.digits[size_t(i--)] = '0';
    if (i >= 0) {
      ++d.digits[size_t(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  StripTrailingZeros(d);
}

}  // namespace

DecimalDigits ToDecimal18(double value) {
  DecimalDigits d;
  d.negative = std::signbit(value);
  if (value == 0) return d;
  // to_chars rounds the exact binary value correctly and never looks at the locale, so
  // 17 places of scientific form are the 18-digit expansion whatever LC_NUMERIC says.
  char buf[40];
  const auto end =
      std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, 17).ptr;
  *end = 0;
  d.digits.reserve(18);
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  d.exponent = std::atoi(p + 1) + 1;
  StripTrailingZeros(d);
  return d;
}

void RoundToDecimals(DecimalDigits& d, int decimals) {
  if (d.IsZero()) return;
  Cut(d, d.exponent + decimals);
}

void RoundToSignificant(DecimalDigits& d, int count) {
  if (d.IsZero()) return;
  Cut(d, count);
}

char DigitAt(const DecimalDigits& d, int position) {
  const int index = d.exponent - position;
  if (index < 0 || index >= int(d.digits.size())) return '0';
  return d.digits[size_t(index)];
}

}  // namespace rtl::detail
