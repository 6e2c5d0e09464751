#pragma once
// A sandbox with a target folder and a folder outside it, archives written with our own writer,
// and the raw central directory of an archive.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

#include "platform/zip/Pack.h"
#include "tests/support/FileBytes.h"

namespace zip::test {

using testsupport::FileBytes;
using testsupport::WriteFileBytes;

inline PackEntry FileEntry(const QString& name, const QByteArray& bytes, NameCode code = NameCode::Utf8) {
  return {name, EntryKind::File, {}, bytes, code};
}
inline PackEntry FolderEntry(const QString& name) { return {name, EntryKind::Folder, {}, {}, NameCode::Utf8}; }
inline PackEntry LinkEntry(const QString& name, const QString& target) {
  return {name, EntryKind::Link, {}, target.toUtf8(), NameCode::Utf8};
}

// Every entry below the folder, links included and not followed, as sorted relative paths
// ("a/", "a/b.txt", "link@").
inline QStringList TreeOf(const QString& folder) {
  QStringList paths;
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  const QDir root(folder);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    QString path = root.relativeFilePath(info.filePath());
    if (info.isSymLink()) path += QLatin1Char('@');
    else if (info.isDir()) path += QLatin1Char('/');
    paths << path;
  }
  paths.sort();
  return paths;
}

class Sandbox {
 public:
  Sandbox() { QDir(dir_.path()).mkpath(QStringLiteral("outside")); }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QString Target() const { return Path(QStringLiteral("target")); }
  QString Outside() const { return Path(QStringLiteral("outside")); }
  QString Archive() const { return Path(QStringLiteral("in.zip")); }
  // Everything in the sandbox but the target folder and the archive.
  QStringList AroundTarget() const {
    QStringList around = TreeOf(dir_.path());
    around.removeIf([](const QString& path) {
      return path == QLatin1String("in.zip") || path.startsWith(QLatin1String("target"));
    });
    return around;
  }

 private:
  QTemporaryDir dir_;
};

struct CentralEntry {
  QByteArray Name;
  quint16 Flags = 0;
  qsizetype Offset = 0;  // of the central directory header in the file
};

// The central directory headers of an archive without a comment or Zip64 records.
inline QList<CentralEntry> CentralDirectory(const QByteArray& archive) {
  QList<CentralEntry> entries;
  const qsizetype end = archive.lastIndexOf(QByteArrayLiteral("PK\x05\x06"));
  if (end < 0 || end + 22 > archive.size()) return entries;
  const uchar* bytes = reinterpret_cast<const uchar*>(archive.constData());
  qsizetype at = qFromLittleEndian<quint32>(bytes + end + 16);
  const int count = qFromLittleEndian<quint16>(bytes + end + 10);
  for (int i = 0; i < count && at + 46 <= archive.size(); ++i) {
    CentralEntry entry;
    entry.Offset = at;
    entry.Flags = qFromLittleEndian<quint16>(bytes + at + 8);
    const int nameLength = qFromLittleEndian<quint16>(bytes + at + 28);
    const int extraLength = qFromLittleEndian<quint16>(bytes + at + 30);
    const int commentLength = qFromLittleEndian<quint16>(bytes + at + 32);
    entry.Name = archive.mid(at + 46, nameLength);
    entries << entry;
    at += 46 + nameLength + extraLength + commentLength;
  }
  return entries;
}

constexpr quint16 kUtf8NameFlag = 0x0800;

}  // namespace zip::test
