#pragma once
// Figures summed and scaled as exact decimals, read from their texts ("12.3", "1.5E-6"): sums and
// divisions by powers of ten leave no binary residue. At most 18 decimals are kept (halves away
// from zero); a text that is no number counts as 0.
#include <QString>

class TDecimal {
 public:
  TDecimal() = default;
  static TDecimal FromText(const QString& text);
  TDecimal& operator+=(const TDecimal& other);
  TDecimal operator-(const TDecimal& other) const;
  // The value divided by 10^places.
  TDecimal Shifted(int places) const;
  bool IsZero() const { return mantissa_ == 0; }
  // The shortest text: no exponent, no trailing zeros ("0" for zero).
  QString Text() const;
  double Value() const { return Text().toDouble(); }

 private:
  void Rescale(int scale);
  __int128 mantissa_ = 0;
  int scale_ = 0;
};
