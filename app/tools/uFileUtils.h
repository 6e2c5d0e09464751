#pragma once
// File, folder and file-name routines of the main program.
#include <QString>
#include <QStringList>

// True when the file exists and another process holds it (locked or not openable for writing).
bool IsFileInUse(const QString& fileName);
// True when the folder holds no entry (a missing folder counts as empty).
bool IsFolderEmpty(const QString& folder);
// Names (not paths) of the entries of the folder that are not folders.
QStringList ListFilesInFolder(const QString& folder);

// File-name parts; both "/" and "\" separate folders, since stored paths may use either.
QString FileNameWithoutExt(const QString& path);
QString ChangeFileNameKeepPath(const QString& path);
QString ReplaceFileExt(const QString& path, const QString& newExt);

// The name part (after the last "/") with the characters that file names must not hold replaced
// by their full-width forms, "." and "•" by "·", control characters removed and no leading "-";
// the folder part is kept. Callers add the extension afterwards.
QString MakeValidFileName(const QString& path);

// The last line of a text file (UTF-8, or GBK when it is not UTF-8); the whole text when it has
// no line break; empty when the file is missing.
void ReadLastLine(const QString& fileName, QString& text);
