#pragma once
// Names inside and outside the archives: which files are stored without compression, which
// members a file pattern picks, and whether a listed file is the one a member stands for.
#include <QString>
#include <QStringList>

namespace archive {

// Files that are archives already are stored as they are.
bool IsStoredOnly(const QString& fileName);

// A member pattern: "*.*", or a stored path (either separator, case ignored, wildcards
// "*" and "?"). A pattern without a folder picks members at the top; with recursion also
// members of that name in any stored folder.
bool MatchesSpec(const QString& spec, const QString& member, bool recursion);

// Whether `entry` (a stored name) is a trailing part of `path` that begins at its first character
// or right after a separator; case is ignored and either separator counts.
bool IsTrailingPart(const QString& path, const QString& entry);

// "\" and "/" alike, for comparing names.
QString Slashed(const QString& path);

}  // namespace archive
