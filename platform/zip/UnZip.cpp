#include "platform/zip/UnZip.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <exception>

#include "platform/sys/DailyLog.h"
#include "platform/zip/Pack.h"
#include "platform/zip/Unpack.h"
#include "platform/zip/ZipError.h"

namespace {

const QStringList kModuleFolders = {
    QStringLiteral("基本信息"), QStringLiteral("计量管理"), QStringLiteral("进度支付"), QStringLiteral("竣工结算"),
    QStringLiteral("台账管理"), QStringLiteral("资料管理"), QStringLiteral("报表中心")};
const QString kDatabaseName = QStringLiteral("Contact.db");

QString Text(const char16_t* text) { return text ? QString::fromUtf16(text) : QString(); }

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
  return journal.read(kJournalMagic.size()) == kJournalMagic;
}

void PackIntegratedProject(const QString& archive, const QString& annexFolder, const QString& workFolder,
                           QString database) {
  if (database.isEmpty() && !workFolder.isEmpty()) database = workFolder + QLatin1Char('/') + kDatabaseName;
  if (database.isEmpty()) throw zip::ZipError(zip::ErrorKind::Argument, archive, {}, QStringLiteral("no database was named"));
  if (!QFileInfo(database).isFile())
    throw zip::ZipError(zip::ErrorKind::Source, archive, kDatabaseName,
                        QStringLiteral("the database %1 does not exist").arg(database));
  if (HasLiveJournal(database))
    throw zip::ZipError(zip::ErrorKind::Busy, archive, kDatabaseName,
                        QStringLiteral("the database %1 is in the middle of a write").arg(database));
  QList<zip::PackEntry> entries = {{kDatabaseName, zip::EntryKind::File, database, {}, zip::NameCode::Utf8}};
  if (!annexFolder.isEmpty()) {
    for (const QString& module : kModuleFolders) {
      const QString folder = annexFolder + QLatin1Char('/') + module;
      if (!QFileInfo(folder).isDir()) continue;
      const QString name = module + QLatin1Char('/');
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
    const QString archive = Text(targetBase) + Text(extension);
    if (Text(targetBase).isEmpty())
      throw zip::ZipError(zip::ErrorKind::Argument, {}, {}, QStringLiteral("no archive was named"));
    if (kind != QV_ZIP_INTEGRATED_PROJECT)
      throw zip::ZipError(zip::ErrorKind::Argument, archive, {}, QStringLiteral("unknown kind %1").arg(kind));
    PackIntegratedProject(archive, Text(annexFolder), Text(workFolder), Text(databaseFile));
  });
}

int32_t QvUnZip(const char16_t* fileBase, const char16_t* extension, const char16_t* targetFolder,
                int32_t overwrite) {
  return Guarded("QvUnZip", [&] {
    if (Text(fileBase).isEmpty())
      throw zip::ZipError(zip::ErrorKind::Argument, {}, {}, QStringLiteral("no archive was named"));
    zip::UnpackOptions options;
    options.Overwrite = (overwrite & 0xFF) != 0;
    zip::Unpack(Text(fileBase) + Text(extension), Text(targetFolder), options);
  });
}

}  // extern "C"
