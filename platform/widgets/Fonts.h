#pragma once
// Fonts of the system. Windows and templates ask for the face names of the desktop the system was
// designed on ("宋体" 9 pt above all); those names are mapped once, at start-up, to the faces that
// setup installs. Colours stored as TColor values go through rtl::ToQColor / rtl::FromQColor.
#include <QFont>
#include <QString>
#include <QStringList>

namespace widgets {

// Song style for "宋体" and its relatives, Hei style for "黑体", DejaVu for the Latin faces.
// Safe to call more than once; returns the face names it mapped.
QStringList InstallFontSubstitutes();

// The installed faces a requested face name resolves to, first choice first (empty when the name is
// not one of the system's).
QStringList FontSubstitutes(const QString& face);

// The face names a font list offers: the names the system maps (宋体, 黑体 ...) and the installed
// families, each once.
QStringList FontFaceNames();

// A font as the system asks for it: face name as written, size in points.
QFont SystemFont(const QString& face = QStringLiteral("宋体"), int pointSize = 9, bool bold = false);

// Substitutes installed and the application's font set to "宋体" 9 pt.
void InstallSystemFonts();

}  // namespace widgets
