#pragma once
// Fixtures of the archive tests: GBK texts for the 8-bit exports, archives read back with libzip,
// and hostile archives made with our writer and patched where the writer will not go.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtEndian>

#include <vector>

#include "platform/rtl/Gbk.h"
#include "platform/zip/LibZip.h"
#include "platform/zip/Pack.h"
#include "tests/platform/zip/ZipTestUtil.h"

namespace archivetest {

using zip::test::FileBytes;
using zip::test::TreeOf;
using zip::test::WriteFileBytes;

// A GBK text that lives as long as the object, for the 8-bit exports.
class Ansi {
 public:
  explicit Ansi(const QString& text) : bytes_(rtl::ToGbk(text)) {}
  operator const char*() const { return bytes_.constData(); }

 private:
  QByteArray bytes_;
};

// The list text of a caller's list object: entries separated by line breaks.
inline QString ListText(const QStringList& entries) { return entries.join(QStringLiteral("\r\n")); }

struct StoredEntry {
  QString Name;
  int Method = -1;
  QDateTime Modified;
  bool Utf8Flag = false;
};

// The entries of an archive as libzip reads them, with the UTF-8 flag of the central directory.
inline QList<StoredEntry> ReadBack(const QString& path) {
  QList<StoredEntry> entries;
  int error = 0;
  lz::zip_t* archive = lz::zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
  if (!archive) return entries;
  const QList<zip::test::CentralEntry> central = zip::test::CentralDirectory(FileBytes(path));
  for (lz::zip_int64_t i = 0; i < lz::zip_get_num_entries(archive, 0); ++i) {
    lz::zip_stat_t stat;
    lz::zip_stat_index(archive, lz::zip_uint64_t(i), 0, &stat);
    StoredEntry entry;
    entry.Name = QString::fromUtf8(stat.name);
    entry.Method = stat.comp_method;
    entry.Modified = QDateTime::fromSecsSinceEpoch(stat.mtime);
    if (i < central.size()) entry.Utf8Flag = (central[i].Flags & zip::test::kUtf8NameFlag) != 0;
    entries << entry;
  }
  lz::zip_discard(archive);
  return entries;
}

inline QStringList NamesOf(const QList<StoredEntry>& entries) {
  QStringList names;
  for (const StoredEntry& entry : entries) names << entry.Name;
  return names;
}

inline zip::PackEntry File(const QString& name, const QByteArray& bytes, zip::NameCode code = zip::NameCode::Utf8) {
  return zip::test::FileEntry(name, bytes, code);
}

// Writes the archive with our writer and returns its bytes.
inline QByteArray ArchiveBytes(const QString& scratch, const QList<zip::PackEntry>& entries) {
  zip::Pack(scratch, entries);
  return FileBytes(scratch);
}

// Replaces every occurrence of `from` by `to` (same length): names hold what the writer refuses.
inline QByteArray Patched(QByteArray bytes, const QByteArray& from, const QByteArray& to) {
  return bytes.replace(from, to);
}

// Every entry claims `size` unpacked bytes, in its local and central headers.
inline QByteArray ClaimingSize(QByteArray bytes, quint32 size) {
  for (qsizetype at = 0; (at = bytes.indexOf("PK\x03\x04", at)) >= 0; at += 4)
    qToLittleEndian<quint32>(size, bytes.data() + at + 22);
  for (qsizetype at = 0; (at = bytes.indexOf("PK\x01\x02", at)) >= 0; at += 4)
    qToLittleEndian<quint32>(size, bytes.data() + at + 24);
  return bytes;
}

}  // namespace archivetest
