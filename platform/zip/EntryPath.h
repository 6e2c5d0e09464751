#pragma once
// Stored entry names and where they may land. Archives of the system carry GBK names, or UTF-8
// names marked by general-purpose bit 11; names written on Windows separate folders by "\".
#include "platform/sys/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zip {

// The stored bytes as text: UTF-8 when the entry is marked so, GBK otherwise.
QString DecodeEntryName(const QByteArray& stored, bool utf8);

struct EntryPath {
  QStringList Parts;  // folders and name below the target folder; never "", "." or ".."
  bool IsFolder = false;
};

// Where a decoded name lands below the target folder, or why it may not be unpacked: an absolute
// path, a network (UNC) path, a drive letter or a ".." anywhere. "\" separates folders as "/"
// does, so a name written on Windows climbs no more than it would there. Empty and "." parts
// are passed over ("a//./b" is "a/b").
sys::Result<EntryPath> ParseEntryPath(const QString& name);

}  // namespace zip
