#pragma once
// File, folder and file-name routines of the main program.
#include <QString>
#include <QStringList>
#include <functional>

// Deletes the folder and everything below it; links are removed as links. False when an entry
// below it could not be deleted; true otherwise, also for a missing folder.
bool DeleteFolder(const QString& folder);
// Copies a file or folder as the desktop's copy does, without questions: into `target` when
// that is an existing folder (keeping its name), else as `target`. Existing files are replaced.
bool CopyFolderShell(const QString& source, const QString& target);
// Whether the two paths are one item or one lies inside the other, links resolved; a path not yet
// made is judged by its nearest existing folder. An export or copy between such paths would read
// what it replaces.
bool PathsOverlap(const QString& first, const QString& second);
// Copy (1), delete (2), move (3) or rename (4) of a file or folder; the target's folder is
// created when missing. Returns whether the operation succeeded.
bool ShellFileOperation(const QString& source, const QString& target, int mode);
// Gauge of a copy in percent (0..100).
using CopyProgress = std::function<void(int percent)>;
// Copies one file in portions of a hundredth of its size, reporting each to the gauge when
// `show` is set (to a progress window of its own, "正在分析数据，请稍后...", when no gauge is
// given) and letting pending events run; the target's folder is created when missing. False for
// a failed read or write, which leaves an earlier target as it was, and for a missing source
// after the plain message "源文件不存在".
bool CopyFileWithProgress(const QString& source, const QString& target, bool show,
                          const CopyProgress& gauge = {});
// Adds the files lying directly in the folder, then per sub-folder not starting with "." the
// folder itself when empty, else its listing. False (and a log line) on an error.
bool ListFolderFiles(QStringList& list, const QString& folder);
// Every path that ListFolderFiles gives is handed to ShellFileOperation with the same place
// below the target folder; `step` is called once per path, or without one a progress window of
// the routine's own steps. True when the listing succeeded.
bool CopyFolderFiles(const QString& source, const QString& target, int mode,
                     const std::function<void()>& step = {});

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

// The name part (after the last "/" or "\") with the characters that file names must not hold replaced
// by their full-width forms, "." and "•" by "·", control characters removed and no leading "-";
// the folder part is kept. Callers add the extension afterwards.
QString MakeValidFileName(const QString& path);
// One component of a path made from a name that a project or a file supplies: "/", "\", the
// characters ':*?"<>|' and control characters become "_", an empty name, "." and ".." become "_"
// and the result holds at most 120 characters; it never leaves the folder it is put in.
QString SafePathComponent(const QString& name);

// The last line of a text file (UTF-8, or GBK when it is not UTF-8); the whole text when it has
// no line break; empty when the file is missing.
void ReadLastLine(const QString& fileName, QString& text);
