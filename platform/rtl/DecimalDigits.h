#pragma once
// The decimal digits of a double as the number routines judge them: the exact binary value
// written to 18 significant digits, then rounded half away from zero where a caller cuts.
#include <QString>

#include <string>

namespace rtl::detail {

struct DecimalDigits {
  bool negative = false;
  std::string digits;  // significant digits, no trailing zeros; empty for zero
  int exponent = 0;    // value = 0.digits x 10^exponent
  bool IsZero() const { return digits.empty(); }
};

// value must be finite.
DecimalDigits ToDecimal18(double value);
// Keeps `decimals` places after the decimal point (may be negative).
void RoundToDecimals(DecimalDigits& d, int decimals);
// Keeps `count` significant digits.
void RoundToSignificant(DecimalDigits& d, int count);
// Digit at a power of ten: position 1 is the units, 2 the tens, 0 the tenths, -1 the
// hundredths ... '0' outside the stored digits.
char DigitAt(const DecimalDigits& d, int position);

// The general format with `precision` significant digits: fixed notation from 0.00001 up to
// `precision` integer digits, else exponent form with at least `exponentDigits` exponent
// digits and a sign only when negative. value must be finite.
QString GeneralText(double value, int precision, int exponentDigits);

}  // namespace rtl::detail
