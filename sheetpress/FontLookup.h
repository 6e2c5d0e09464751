#pragma once
// Windows face names as the reports ask for them, mapped to the installed fonts.
#include <QString>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace sheetpress {

// The installed family that stands for a face name: "宋体" and its kin the Song-style font,
// "黑体" and its kin the Hei-style font, the common western faces DejaVu; a face that is
// installed under its own name stays; "xxx_GB2312" is tried as "xxx"; anything else is "宋体".
QString ResolveFamily(const QString& faceName);

// True when an installed font carries this family name.
bool IsFamilyInstalled(const QString& family);

// A matched font: its cairo face and the characters it covers. Owned by a process-wide cache
// and valid for the life of the process.
struct MatchedFont {
  cairo_font_face_t* face = nullptr;
  FcCharSet* charset = nullptr;  // null: coverage unknown, assume all
  bool slanted = false;          // italic asked for a face without one: draw it sheared
  bool HasChar(char32_t ch) const;
};

const MatchedFont& MatchFont(const QString& family, bool bold, bool italic);

// The fonts used for characters that the chosen font lacks, Song style first.
const MatchedFont& SongFont(bool bold, bool italic);
const MatchedFont& HeiFont(bool bold, bool italic);

// Average character width and character height, in pixels, of "宋体" at the given character
// height (the text metrics of a font whose lfHeight is -pixelHeight).
struct CharMetrics {
  int averageWidth = 0;
  int height = 0;
};
CharMetrics MeasureSongChar(int pixelHeight);

}  // namespace sheetpress
