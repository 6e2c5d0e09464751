/*
 * Maps workbook colour indexes to opaque QRgb values and back. A new palette starts as a copy of
 * one default table, which is built with full alpha on first use, and SetColor forces the same
 * alpha on new colours. Because the stored entries are all opaque, IsDefault and ExactIndex can
 * compare whole QRgb values.
 */
#include "platform/xls/Palette.h"

#include "platform/xls/XlsError.h"

namespace xls {

namespace {
constexpr QRgb kFixed[8] = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00,
                            0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF};

constexpr std::array<QRgb, kPaletteSize> kDefault = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

std::array<QRgb, kPaletteSize> Opaque(const std::array<QRgb, kPaletteSize>& colors) {
  std::array<QRgb, kPaletteSize> out{};
  for (int i = 0; i < kPaletteSize; ++i) out[i] = colors[i] | 0xFF000000u;
  return out;
}
}  // namespace

const std::array<QRgb, kPaletteSize>& Palette::DefaultColors() {
  static const std::array<QRgb, kPaletteSize> colors = Opaque(kDefault);
  return colors;
}

Palette::Palette() : colors_(DefaultColors()) {}

QRgb Palette::Color(int index) const {
  if (index >= 0 && index < kFirstPaletteIndex) return kFixed[index];
  // Index 8 reads element 0 and index 63 element 55.
  if (index >= kFirstPaletteIndex && index < kFirstPaletteIndex + kPaletteSize)
    return colors_[index - kFirstPaletteIndex];
  // Reached by the automatic index 64 and by out-of-range indexes, negative ones included.
  return 0xFF000000;
}

void Palette::SetColor(int index, QRgb color) {
  if (index < kFirstPaletteIndex || index >= kFirstPaletteIndex + kPaletteSize)
    throw XlsError(QStringLiteral("palette index %1 cannot be redefined").arg(index));
  colors_[index - kFirstPaletteIndex] = color | 0xFF000000u;
}

bool Palette::IsDefault() const { return colors_ == DefaultColors(); }

// The default table repeats some colours, and the lowest index wins: 0x000080 stands at 18 and 32
// and gives 18.
int Palette::ExactIndex(QRgb color) const {
  const QRgb wanted = color | 0xFF000000u;
  for (int i = 0; i < kPaletteSize; ++i)
    if (colors_[i] == wanted) return i + kFirstPaletteIndex;
  return -1;
}

int Palette::NearestIndex(QRgb color) const {
  int best = kFirstPaletteIndex;
  // -1 means no candidate yet, so the first entry is taken whatever its distance. Alpha plays no
  // part in the distance: in the default palette 0x010101 is 3 away from black and gives 8.
  long long bestDistance = -1;
  for (int i = 0; i < kPaletteSize; ++i) {
    const long long dr = qRed(colors_[i]) - qRed(color);
    const long long dg = qGreen(colors_[i]) - qGreen(color);
    const long long db = qBlue(colors_[i]) - qBlue(color);
    const long long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = i + kFirstPaletteIndex;
    }
  }
  return best;
}

}  // namespace xls
