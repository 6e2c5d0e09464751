#pragma once
// The Excel 97 colour palette: indexes 0 to 7 are fixed (black, white, red, green, blue, yellow,
// magenta, cyan), 8 to 63 are the 56 workbook colours a PALETTE record may redefine, 64 is the
// automatic (window text) colour.
#include <QRgb>
#include <array>

namespace xls {

constexpr int kAutoColor = 64;
constexpr int kFirstPaletteIndex = 8;
constexpr int kPaletteSize = 56;

class Palette {
 public:
  // The 56 default colours of indexes 8 to 63, in order.
  static const std::array<QRgb, kPaletteSize>& DefaultColors();

  Palette();
  // The colour of index 0 to 63; the automatic colour reads as black.
  QRgb Color(int index) const;
  // Redefines index 8 to 63; other indexes are refused with XlsError.
  void SetColor(int index, QRgb color);
  bool IsDefault() const;
  // First index 8 to 63 with exactly this colour, -1 when there is none.
  int ExactIndex(QRgb color) const;
  // Index 8 to 63 of the nearest colour (smallest squared RGB distance, first one on ties).
  int NearestIndex(QRgb color) const;

 private:
  std::array<QRgb, kPaletteSize> colors_;
};

}  // namespace xls
