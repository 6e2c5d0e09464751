/*
 * Maps the face names of reports to installed families, matches a family and style to a cairo face
 * through fontconfig, and measures the Song face through FreeType. ResolveFamily does the name
 * mapping; MatchFont takes the family as given, so names from a report need resolving first. The
 * caches and the font searches share one process-wide lock, and the functions ending in Locked
 * rely on their caller to hold it.
 */
#include "sheetpress/FontLookup.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <QHash>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace sheetpress {
namespace {

const char* const kSongFamily = "AR PL UMing CN";
const char* const kHeiFamily = "WenQuanYi Micro Hei";

// Checked before fontconfig: these faces are never installed here, and fontconfig's own
// substitutes would not follow the Song/Hei split that the reports rely on.
const QHash<QString, QString>& FaceMap() {
  // Keys are stored case-folded, so a lookup must fold its name too: "SIMSUN" finds "SimSun". The
  // map is filled once and then only read, so it needs no lock.
  static const QHash<QString, QString> map = [] {
    QHash<QString, QString> m;
    for (const char* name : {"宋体", "新宋体", "SimSun", "NSimSun", "宋体-方正超大字符集"})
      m.insert(QString::fromUtf8(name).toCaseFolded(), QString::fromUtf8(kSongFamily));
    for (const char* name : {"黑体", "SimHei", "微软雅黑", "Microsoft YaHei", "微软雅黑 Light"})
      m.insert(QString::fromUtf8(name).toCaseFolded(), QString::fromUtf8(kHeiFamily));
    for (const char* name : {"Tahoma", "Arial", "Verdana", "Segoe UI", "MS Sans Serif",
                             "Microsoft Sans Serif", "Helvetica", "Calibri"})
      m.insert(QString::fromUtf8(name).toCaseFolded(), QStringLiteral("DejaVu Sans"));
    for (const char* name : {"Times New Roman", "Times", "MS Serif", "Georgia", "Cambria"})
      m.insert(QString::fromUtf8(name).toCaseFolded(), QStringLiteral("DejaVu Serif"));
    for (const char* name : {"Courier New", "Courier", "Consolas", "Lucida Console"})
      m.insert(QString::fromUtf8(name).toCaseFolded(), QStringLiteral("DejaVu Sans Mono"));
    return m;
  }();
  return map;
}

// Not recursive: code holding it must not call IsFamilyInstalled, ResolveFamily or MatchFont,
// which take it themselves.
std::mutex& FontLock() {
  static std::mutex lock;
  return lock;
}

// Lists fonts instead of matching them, because a match would offer a substitute for a family that
// is absent. Both answers are remembered, so a font installed later goes unnoticed for a name
// already asked about.
bool InstalledLocked(const QString& family) {
  if (family.isEmpty()) return false;
  static QHash<QString, bool> known;
  const QString key = family.toCaseFolded();
  auto it = known.constFind(key);
  if (it != known.constEnd()) return it.value();
  const QByteArray utf8 = family.toUtf8();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  const bool installed = set && set->nfont > 0;
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  known.insert(key, installed);
  return installed;
}

// Fonts are matched once per family and style and kept for the process.
struct FontKey {
  // Case-folded by MatchFont, so spellings that differ in case share one entry.
  QString family;
  bool bold;
  bool italic;
  bool operator<(const FontKey& o) const {
    return std::tie(family, bold, italic) < std::tie(o.family, o.bold, o.italic);
  }
};

// The caller must destroy the returned pattern, which may be null. Both substitutions have to
// precede FcFontMatch: the first applies the configured rules, the second fills in what is still
// unset. The match may have another family, weight or slant than asked for, so MatchFont checks
// the style again.
FcPattern* MatchPatternLocked(const QString& family, bool bold, bool italic) {
  const QByteArray utf8 = family.toUtf8();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  return match;
}

}  // namespace

bool MatchedFont::HasChar(char32_t ch) const {
  return !charset || FcCharSetHasChar(charset, FcChar32(ch));
}

bool IsFamilyInstalled(const QString& family) {
  std::lock_guard<std::mutex> guard(FontLock());
  return InstalledLocked(family);
}

// The map is asked before the installed fonts, so a mapped name is replaced even where that face
// is installed. If "黑体_GB2312" is not installed, the first round cuts it to "黑体" and the second
// finds the Hei family in the map. Two rounds suffice, since the cut is made at the first suffix.
QString ResolveFamily(const QString& faceName) {
  QString name = faceName.trimmed();
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto it = FaceMap().constFind(name.toCaseFolded());
    if (it != FaceMap().constEnd()) return it.value();
    if (IsFamilyInstalled(name)) return name;
    const qsizetype cut = name.indexOf(QLatin1String("_GB2312"), 0, Qt::CaseInsensitive);
    if (cut < 0) break;
    name = name.left(cut).trimmed();
  }
  return QString::fromUtf8(kSongFamily);
}

// The lock is held from lookup to insertion, so two threads cannot build the same entry. Entries
// are never removed and each font has its own allocation, so returned references stay valid as the
// cache grows.
const MatchedFont& MatchFont(const QString& family, bool bold, bool italic) {
  std::lock_guard<std::mutex> guard(FontLock());
  static std::map<FontKey, std::unique_ptr<MatchedFont>> cache;
  FontKey key{family.toCaseFolded(), bold, italic};
  auto it = cache.find(key);
  if (it != cache.end()) return *it->second;
  auto font = std::make_unique<MatchedFont>();
  if (FcPattern* match = MatchPatternLocked(family, bold, italic)) {
    // The CJK fonts come in one style; a missing bold or italic is made up. fontconfig marks a
    // made-up italic with a shear matrix, which is taken out of the pattern and applied to the
    // text matrix instead, so that the PDF keeps it with the embedded font.
    FcMatrix* shear = nullptr;
    if (FcPatternGetMatrix(match, FC_MATRIX, 0, &shear) == FcResultMatch && shear &&
        shear->xy != 0) {
      // A shear found on an upright request is removed as well, but does not set the flag.
      font->slanted = italic;
      FcPatternDel(match, FC_MATRIX);
    }
    // These defaults stand when the pattern lacks the value, as the getters then leave them
    // untouched.
    int slant = FC_SLANT_ROMAN, weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    // Covers an upright face that came without a shear matrix.
    if (italic && slant == FC_SLANT_ROMAN) font->slanted = true;
    font->face = cairo_ft_font_face_create_for_pattern(match);
    // A face that is already demibold or heavier is not thickened again.
    if (bold && weight < FC_WEIGHT_DEMIBOLD)
      cairo_ft_font_face_set_synthesize(font->face, CAIRO_FT_SYNTHESIZE_BOLD);
    FcCharSet* charset = nullptr;
    // The charset obtained belongs to the pattern destroyed just below, so the font takes a
    // reference of its own.
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch && charset)
      font->charset = FcCharSetCopy(charset);
    FcPatternDestroy(match);
  }
  // Two kinds of failure meet here: no match leaves the face null, while a cairo failure yields a
  // face object with an error status.
  if (!font->face || cairo_font_face_status(font->face) != CAIRO_STATUS_SUCCESS) {
    // Nothing matched at all: cairo's own default face still draws something.
    if (font->face) cairo_font_face_destroy(font->face);
    font->face = cairo_toy_font_face_create("", italic ? CAIRO_FONT_SLANT_ITALIC
                                                       : CAIRO_FONT_SLANT_NORMAL,
                                            bold ? CAIRO_FONT_WEIGHT_BOLD
                                                 : CAIRO_FONT_WEIGHT_NORMAL);
    // This coverage belonged to the matched font, not to the default face; with null, HasChar
    // accepts any character.
    if (font->charset) FcCharSetDestroy(font->charset);
    font->charset = nullptr;
  }
  return *cache.emplace(key, std::move(font)).first->second;
}

const MatchedFont& SongFont(bool bold, bool italic) {
  return MatchFont(QString::fromUtf8(kSongFamily), bold, italic);
}

const MatchedFont& HeiFont(bool bold, bool italic) {
  return MatchFont(QString::fromUtf8(kHeiFamily), bold, italic);
}

// Metrics stay 0 for a height of 0 or less and when no font file can be found or opened.
CharMetrics MeasureSongChar(int pixelHeight) {
  CharMetrics metrics;
  if (pixelHeight <= 0) return metrics;
  QByteArray file;
  int index = 0;
  // Must run before the lock is taken below, because ResolveFamily locks too.
  const QString family = ResolveFamily(QStringLiteral("宋体"));
  {
    std::lock_guard<std::mutex> guard(FontLock());
    FcPattern* match = MatchPatternLocked(family, false, false);
    if (!match) return metrics;
    FcChar8* path = nullptr;
    // The path belongs to the pattern, so it is copied before the pattern is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    // Selects the face within a collection file; 0 stands if the pattern names none.
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternDestroy(match);
  }
  if (file.isEmpty()) return metrics;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return metrics;
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.constData(), index, &face) == 0) {
    // Pixels per font unit: with 1024 units per em and a height of 16 the scale is 1/64, so an
    // average width of 512 units gives 8 pixels.
    const double scale = double(pixelHeight) / double(face->units_per_EM ? face->units_per_EM : 1);
    // The Windows text metrics: average width from the OS/2 table, height from the Windows
    // ascent and descent; fonts without them fall back to the horizontal header.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF.
    if (os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0) {
      metrics.averageWidth = int(std::lround(os2->xAvgCharWidth * scale));
      // Ascent and descent are rounded separately, which can add a pixel: 13.5 and 2.5 give 14 + 3
      // = 17, not 16.
      metrics.height = int(std::lround(os2->usWinAscent * scale)) +
                       int(std::lround(os2->usWinDescent * scale));
    } else {
      // Half the widest advance stands in for the average, as a full-width character takes twice
      // the room of a half-width one. FreeType's descender is normally negative, hence the minus.
      metrics.averageWidth = int(std::lround(face->max_advance_width * scale / 2));
      metrics.height = int(std::lround(face->ascender * scale)) +
                       int(std::lround(-face->descender * scale));
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return metrics;
}

}  // namespace sheetpress
