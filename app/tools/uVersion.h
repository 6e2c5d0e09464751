#pragma once
// Version texts of files and of the program (compared by rtl::CompareVersionText).
#include <QString>

struct TFixedFileInfo;
struct TVersionInfo;

// "major.minor.release.build" of a fixed version block. A release of 0 gives
// "major.minor.build" in the long form and "major.minor" in the short form; otherwise the long
// form gives all four parts and the short form "major.minor.release".
QString FormatFileVersion(const TFixedFileInfo& info, bool longForm);
// The fixed version block of a dotted version text ("1.1.1812.31083"); missing parts are 0.
TFixedFileInfo ParseVersionText(const QString& text);

// Only the system's own program carries version information on this platform; any other file
// gives an empty text.
void GetFileVersionText(const QString& fileName, bool longForm, QString& text);
// Fills the version fields of the record from the program's version constants; false for a
// file without version information. No extra key is known, so UserDefineValue is emptied.
bool ReadVersionInfo(const QString& fileName, TVersionInfo& version, const QString& extraKey);
