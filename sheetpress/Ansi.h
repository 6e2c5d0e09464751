#pragma once
// The ANSI (GBK) texts of the interface.
#include <QString>

#include <optional>

namespace sheetpress {

QString FromAnsi(const char* text);
// A file name of the interface as a path of this system ("\" separators become "/"); nothing for
// a name that is null, empty, no valid GBK (a replaced byte would name another file) or a folder.
std::optional<QString> FileArgument(const char* text);

}  // namespace sheetpress
