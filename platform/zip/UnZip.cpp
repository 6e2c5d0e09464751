/*
 * Offers packing and unpacking as two C functions that take UTF-16 texts and return a code. Each
 * runs its body inside Guarded, which turns whatever is thrown into a log line and a code, so the
 * helpers report trouble simply by throwing. The arguments are decoded and checked first, and only
 * then does the work go to zip::Pack or zip::Unpack. For packing, the database is also checked for
 * an unfinished transaction before the list of entries is built.
 */
#include "platform/zip/UnZip.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

#include "platform/sys/DailyLog.h"
#include "platform/sys/ExportPaths.h"
#include "platform/zip/Pack.h"
#include "platform/zip/Unpack.h"
#include "platform/zip/ZipError.h"

namespace {

const QStringList kModuleFolders = {
    QStringLiteral("基本信息"), QStringLiteral("计量管理"), QStringLiteral("进度支付"), QStringLiteral("竣工结算"),
    QStringLiteral("台账管理"), QStringLiteral("资料管理"), QStringLiteral("报表中心")};
const QString kDatabaseName = QStringLiteral("Contact.db");

[[noreturn]] void Refuse(const QString& archive, const QString& why) {
  throw zip::ZipError(zip::ErrorKind::Argument, archive, {}, why);
}

// A null pointer is an empty text; a lone surrogate would turn into another file's name.
QString Text(const char16_t* text) {
  const std::optional<QString> decoded = sys::WideText(text);
  if (!decoded) Refuse({}, QStringLiteral("a path is no valid UTF-16 text"));
  return *decoded;
}

// The archive a call reads or writes: base + extension, never a folder.
QString ArchivePath(const char16_t* base, const char16_t* extension) {
  const QString path = Text(base) + Text(extension);
  // The base is tested by itself: with an extension of ".zip" the joined path would not be empty
  // and would name a file called ".zip".
  if (Text(base).isEmpty()) Refuse({}, QStringLiteral("no archive was named"));
  if (!sys::IsPathOfKind(path, sys::PathKind::File)) Refuse(path, QStringLiteral("the archive named is a folder"));
  return path;
}

// There is no default case, so a compiler that checks enum switches can point out a new kind
// without a code. A value outside the enum ends as QV_ZIP_FAILED.
int32_t CodeOf(zip::ErrorKind kind) {
  switch (kind) {
    case zip::ErrorKind::Argument: return QV_ZIP_ARGUMENT;
    case zip::ErrorKind::Open: return QV_ZIP_OPEN;
    case zip::ErrorKind::Refused: return QV_ZIP_REFUSED;
    case zip::ErrorKind::Limit: return QV_ZIP_LIMIT;
    case zip::ErrorKind::Exists: return QV_ZIP_EXISTS;
    case zip::ErrorKind::Read: return QV_ZIP_READ;
    case zip::ErrorKind::Write: return QV_ZIP_WRITE;
    case zip::ErrorKind::Source: return QV_ZIP_SOURCE;
    case zip::ErrorKind::Busy: return QV_ZIP_BUSY;
    case zip::ErrorKind::Space: return QV_ZIP_SPACE;
  }
  return QV_ZIP_FAILED;
}

template <class F>
int32_t Guarded(const char* function, F&& body) {
  const QString routine = QStringLiteral("UnZip.") + QLatin1String(function);
  try {
    body();
    return QV_ZIP_OK;
  } catch (const zip::ZipError& e) {
    // Only a ZipError carries a kind, so only this branch returns a specific code; the two below
    // log and fall through to QV_ZIP_FAILED.
    sys::DailyLog(routine, e.Text());
    return CodeOf(e.Kind());
  } catch (const std::exception& e) {
    sys::DailyLog(routine, QString::fromLocal8Bit(e.what()));
  } catch (...) {
    sys::DailyLog(routine, QStringLiteral("unknown error"));
  }
  return QV_ZIP_FAILED;
}

// SQLite writes the magic number into the journal header only once the journal is on the disk
// and before the database file itself is changed.
bool HasLiveJournal(const QString& database) {
  static const QByteArray kJournalMagic = QByteArray::fromHex("d9d505f920a163d7");
  QFile journal(database + QStringLiteral("-journal"));
  if (!journal.open(QIODevice::ReadOnly)) return false;
  // A journal shorter than the magic number yields fewer bytes and compares unequal, so an empty
  // one does not count as live.
  return journal.read(kJournalMagic.size()) == kJournalMagic;
}

void PackIntegratedProject(const QString& archive, const QString& annexFolder, const QString& workFolder,
                           QString database) {
  // An explicit database wins over the working folder; with only "/p/work" given,
  // "/p/work/Contact.db" is packed.
  if (database.isEmpty() && !workFolder.isEmpty()) database = workFolder + QLatin1Char('/') + kDatabaseName;
  if (database.isEmpty()) Refuse(archive, QStringLiteral("no database was named"));
  if (!sys::IsPathOfKind(database, sys::PathKind::File)) Refuse(archive, QStringLiteral("the database named is a folder"));
  if (!QFileInfo(database).isFile())
    throw zip::ZipError(zip::ErrorKind::Source, archive, kDatabaseName,
                        QStringLiteral("the database %1 does not exist").arg(database));
  // Tested before the annex folders are walked and the archive is begun, so a busy database leaves
  // an existing archive alone.
  if (HasLiveJournal(database))
    throw zip::ZipError(zip::ErrorKind::Busy, archive, kDatabaseName,
                        QStringLiteral("the database %1 is in the middle of a write").arg(database));
  QList<zip::PackEntry> entries = {{kDatabaseName, zip::EntryKind::File, database, {}, zip::NameCode::Utf8}};
  if (!annexFolder.isEmpty()) {
    for (const QString& module : kModuleFolders) {
      const QString folder = annexFolder + QLatin1Char('/') + module;
      if (!QFileInfo(folder).isDir()) continue;
      const QString name = module + QLatin1Char('/');
      // FolderEntries lists only what a folder holds, so the module folder gets its own entry
      // here; an empty one is thereby kept in the archive.
      entries.append({name, zip::EntryKind::Folder, {}, {}, zip::NameCode::Utf8});
      entries.append(zip::FolderEntries(folder, name, true));
    }
  }
  zip::Pack(archive, entries);
}

}  // namespace

extern "C" {

int32_t QvZip(const char16_t* targetBase, const char16_t* extension, const char16_t* annexFolder,
              const char16_t* workFolder, const char16_t* databaseFile, int32_t kind) {
  return Guarded("QvZip", [&] {
    const QString archive = ArchivePath(targetBase, extension);
    // The archive path is worked out first, so that this refusal can name the archive in the log.
    if (kind != QV_ZIP_INTEGRATED_PROJECT) Refuse(archive, QStringLiteral("unknown kind %1").arg(kind));
    PackIntegratedProject(archive, Text(annexFolder), Text(workFolder), Text(databaseFile));
  });
}

int32_t QvUnZip(const char16_t* fileBase, const char16_t* extension, const char16_t* targetFolder,
                int32_t overwrite) {
  return Guarded("QvUnZip", [&] {
    const QString archive = ArchivePath(fileBase, extension);
    const QString target = Text(targetFolder);
    if (target.isEmpty()) Refuse(archive, QStringLiteral("no target folder was named"));
    if (!sys::IsPathOfKind(target, sys::PathKind::FolderToMake))
      Refuse(archive, QStringLiteral("the target folder named is a file"));
    zip::UnpackOptions options;
    // The bits above the low byte may be leftovers of a one-byte flag: 0x100 counts as off, 0x101
    // as on.
    options.Overwrite = (overwrite & 0xFF) != 0;
    // The result can be passed over: Unpack returns false only after AskOverwrite answers Cancel,
    // and no such callback is set here.
    zip::Unpack(archive, target, options);
  });
}

}  // extern "C"
