#pragma once
// Fonts and cell formats of an Excel 97 workbook. Equal values share one FONT / XF record.
#include <QString>
#include <cstdint>

#include "platform/xls/Palette.h"

namespace xls {

struct Font {
  QString name = QStringLiteral("Arial");
  double size = 10;           // points; stored in twentieths of a point
  int color = kAutoColor;     // palette index 0..63, or kAutoColor
  std::uint8_t charset = 0;   // Windows character set (134 = GB2312)
  bool bold = false;
  bool italic = false;
  bool strikeOut = false;
  bool underline = false;     // single underline

  int HeightTwips() const;
  bool operator==(const Font& other) const;
};

enum class HAlign : std::uint8_t { General = 0, Left = 1, Center = 2, Right = 3, Fill = 4, Justify = 5 };
enum class VAlign : std::uint8_t { Top = 0, Center = 1, Bottom = 2, Justify = 3 };

struct CellFormat {
  Font font;
  QString numberFormat;       // empty = "General"; e.g. "0.00", "yyyy-mm-dd"
  HAlign hAlign = HAlign::General;
  VAlign vAlign = VAlign::Bottom;
  bool wrap = false;
  // Thin lines in the automatic colour.
  bool borderLeft = false;
  bool borderTop = false;
  bool borderRight = false;
  bool borderBottom = false;
  bool diagonalUp = false;    // thin line from bottom left to top right
  int fillColor = kAutoColor; // palette index: solid fill; kAutoColor = no fill

  bool operator==(const CellFormat& other) const;
};

// The XF index of the default cell format (General, default font, no borders).
constexpr int kDefaultFormat = 0;

}  // namespace xls
