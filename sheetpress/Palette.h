#pragma once
// Colours of the workbook side: the default palette as the interface knows it and the
// mapping of report colours (0x00BBGGRR) to palette indexes.
#include <array>
#include <cstdint>

#include "sheetpress/Sheetpress.h"

namespace sheetpress {

inline constexpr int kPaletteEntries = 65;
inline constexpr int kAutomaticIndex = 64;

// The 65 default colours, indexes 0 to 64, as 0x00BBGGRR.
const std::array<Color, kPaletteEntries>& DefaultPalette();

// kNoColor gives 9; otherwise the first index whose colour equals the colour exactly;
// otherwise 64.
int ColorToPaletteIndex(Color color);

// The palette index a cell format uses for a font colour: as ColorToPaletteIndex, but a colour
// missing from the palette takes the nearest workbook colour instead of the automatic one, so
// that red stays red.
int FontColorIndex(Color color);
// The same for a fill; -1 for no fill (kNoColor, or white, which is the sheet's own colour).
int FillColorIndex(Color color);

}  // namespace sheetpress
