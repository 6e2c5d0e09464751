#pragma once
// The ANSI (GBK) texts of the interface.
#include <QString>

namespace sheetpress {

QString FromAnsi(const char* text);
// A file name of the interface as a path of this system: "\" separators become "/".
QString FromAnsiPath(const char* text);

}  // namespace sheetpress
