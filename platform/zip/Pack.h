#pragma once
// Writing zip archives. Names are stored as UTF-8 and marked so (general-purpose bit 11);
// files are compressed as libzip does by default.
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace zip {

enum class EntryKind { File, Folder, Link };
// GBK names, unmarked, are what archives of other programs carry; only tests of the readers
// write them, as they write links.
enum class NameCode { Utf8, Gbk };
// Default is libzip's choice (deflate, stored when that does not shrink the file).
enum class Method { Default, Deflate, Store };

struct PackEntry {
  QString Name;  // stored name, "/" between folders; a folder's ends with "/"
  EntryKind Kind = EntryKind::File;
  QString SourcePath;  // the file whose bytes are stored, read while the archive is written
  QByteArray Bytes;    // stored when there is no SourcePath; a link's bytes are its target
  NameCode Code = NameCode::Utf8;
  Method Compression = Method::Default;
};

// While the files are read: the entry and how far it and the whole archive are, 0 to 100.
using PackProgress = std::function<void(const QString& entry, double filePercent, double totalPercent)>;

// Writes the entries in their order; a later entry of the same name replaces the earlier one.
// The archive is written beside `archive` and replaces it in one step only when it is complete,
// so a failure keeps the old archive. Throws zip::ZipError naming the entry whose file could not
// be read.
void Pack(const QString& archive, const QList<PackEntry>& entries, const PackProgress& progress = {});

// The files of a folder as entries named `prefix` ("" or ending in "/") + their name, and with
// `recursive` every subfolder as a folder entry followed by what it holds, in name order. Links
// to files are stored as the files; links to folders, and what is neither file nor folder, are
// left out. Throws zip::ZipError when the folder cannot be read.
QList<PackEntry> FolderEntries(const QString& folder, const QString& prefix, bool recursive);

}  // namespace zip
