#pragma once
// Path arguments of the libraries' exports. A path that is null or empty, whose text is not valid
// in its encoding or that names the wrong kind of thing is refused before anything is read or
// written: an empty folder must never become the root or the working folder, and a character
// replaced in decoding would name another file. A path longer than the system can name is refused too.
#include <QString>

#include <optional>

namespace sys {

enum class PathKind {
  File,          // a file to read or write: anything but a folder
  Folder,        // an existing folder
  FolderToMake,  // a folder, or nothing yet: anything but a file
};

bool IsPathOfKind(const QString& path, PathKind kind);

// The caller's text: a null pointer is empty; nothing when the bytes are not GBK, or the UTF-16
// holds a lone surrogate.
std::optional<QString> AnsiText(const char* text);
std::optional<QString> WideText(const char16_t* text);

// The caller's path, or nothing when the export must refuse it.
std::optional<QString> AnsiPath(const char* text, PathKind kind);
std::optional<QString> WidePath(const char16_t* text, PathKind kind);

}  // namespace sys
