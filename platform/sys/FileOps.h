#pragma once
// File and folder operations in place of the platform's CopyFile, MoveFile, folder deletion and the like.
#include "platform/sys/Result.h"

#include <QString>

namespace sys {

bool FileExists(const QString& path);       // a file, or a link to one
bool DirectoryExists(const QString& path);  // a folder, or a link to one

// Copies the bytes, permissions and modification time. Without `overwrite` an existing target is an
// error; with it the target is replaced in one step, so it is never left half written.
Status CopyFile(const QString& source, const QString& target, bool overwrite);

// Copies a folder tree into `target` (created when missing). Links are copied as links, never followed.
Status CopyFolder(const QString& source, const QString& target, bool overwrite);

// Renames, or copies and deletes when the target is on another file system.
Status MoveFile(const QString& source, const QString& target, bool overwrite = false);

// Deletes a folder and everything below it. Links are removed as links: what they point to is left alone.
// A link given as `path` is removed itself. A missing path is not an error.
Status DeleteFolder(const QString& path);

// The path of an existing file or folder whose name matches `path` without regard to case, component by
// component ("/a/DATA/ver.INI" finds "/a/Data/Ver.ini"). An exact match is preferred; among several case
// variants the one first in byte order wins. Empty when nothing matches.
QString FindFileNoCase(const QString& path);

}  // namespace sys
