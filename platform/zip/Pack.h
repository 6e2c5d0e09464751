#pragma once
// Writing zip archives. Names are stored as UTF-8 and marked so (general-purpose bit 11);
// files are compressed as libzip does by default.
#include <QByteArray>
#include <QList>
#include <QString>

namespace zip {

enum class EntryKind { File, Folder, Link };
// GBK names, unmarked, are what archives of other programs carry; only tests of the readers
// write them, as they write links.
enum class NameCode { Utf8, Gbk };

struct PackEntry {
  QString Name;  // stored name, "/" between folders; a folder's ends with "/"
  EntryKind Kind = EntryKind::File;
  QString SourcePath;  // the file whose bytes are stored, read while the archive is written
  QByteArray Bytes;    // stored when there is no SourcePath; a link's bytes are its target
  NameCode Code = NameCode::Utf8;
};

// Writes the entries in their order; a later entry of the same name replaces the earlier one.
// The archive is written beside `archive` and replaces it in one step only when it is complete,
// so a failure keeps the old archive. Throws zip::ZipError naming the entry whose file could not
// be read.
void Pack(const QString& archive, const QList<PackEntry>& entries);

// The files of a folder as entries named `prefix` ("" or ending in "/") + their name, and with
// `recursive` every subfolder as a folder entry followed by what it holds, in name order. Links
// to files are stored as the files; links to folders, and what is neither file nor folder, are
// left out. Throws zip::ZipError when the folder cannot be read.
QList<PackEntry> FolderEntries(const QString& folder, const QString& prefix, bool recursive);

}  // namespace zip
