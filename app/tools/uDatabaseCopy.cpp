#include "app/tools/uDatabaseCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sqlite3.h>

#include <stdexcept>

#include "app/tools/uDataModule.h"
#include "platform/sys/SafeFile.h"

namespace {

[[noreturn]] void Fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

struct TDatabaseHandle {
  sqlite3* db = nullptr;
  ~TDatabaseHandle() { sqlite3_close_v2(db); }
  QString Error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"); }
};

bool SameFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  const QString canonical = QFileInfo(a).canonicalFilePath();
  return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

bool IsOpenProjectDatabase(const QString& path) {
  const db::Connection& connection = dmData().ConJS;
  return connection.Connected() && SameFile(connection.Path(), path);
}

void Open(TDatabaseHandle& handle, const QString& path, int flags) {
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle.db, flags, nullptr);
  if (rc != SQLITE_OK) Fail(QStringLiteral("cannot open %1: %2").arg(path, handle.Error()));
}

// The engine's backup of every page of the source's committed state into the empty file `into`.
void CopyThroughEngine(const QString& source, const QString& into) {
  TDatabaseHandle from;
  // Read-write, so that a hot journal left by a crash is rolled back before anything is read.
  if (sqlite3_open_v2(source.toUtf8().constData(), &from.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(from.db);
    from.db = nullptr;
    Open(from, source, SQLITE_OPEN_READONLY);
  }
  sqlite3_busy_timeout(from.db, 10000);
  TDatabaseHandle to;
  Open(to, into, SQLITE_OPEN_READWRITE);
  // The file is flushed and renamed by its writer; a journal of its own would only be in the way.
  if (sqlite3_exec(to.db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) != SQLITE_OK)
    Fail(QStringLiteral("cannot prepare %1: %2").arg(into, to.Error()));
  sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
  if (!backup) Fail(QStringLiteral("cannot copy %1: %2").arg(source, to.Error()));
  int rc = SQLITE_OK;
  for (int waited = 0;; waited += 50) {
    rc = sqlite3_backup_step(backup, -1);
    if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited >= 10000) break;
    QThread::msleep(50);
  }
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) Fail(QStringLiteral("cannot copy %1: %2 (%3)").arg(source, to.Error(), QString::fromUtf8(sqlite3_errstr(rc))));
  sqlite3* done = to.db;
  to.db = nullptr;
  if (sqlite3_close(done) != SQLITE_OK) {
    sqlite3_close_v2(done);
    Fail(QStringLiteral("cannot finish %1").arg(into));
  }
}

}  // namespace

QString WorkingDatabasePath(const QString& folder) {
  return folder.endsWith(u'/') ? folder + QStringLiteral("Contact.db") : folder + QStringLiteral("/Contact.db");
}

QString WorkingJournalPath(const QString& folder) { return WorkingDatabasePath(folder) + QStringLiteral("-journal"); }

void WriteDatabaseSnapshot(const QString& source, const QString& target) {
  if (!QFileInfo(source).isFile()) Fail(QStringLiteral("no database file %1").arg(source));
  if (IsOpenProjectDatabase(source) && (ProjectTransactionActive() || dmData().ConJS.InTransaction()))
    Fail(QStringLiteral("a transaction is still open on %1").arg(source));
  const QFileInfo existing(target);
  if (existing.isFile() && !(existing.permissions() & QFileDevice::WriteOwner))
    Fail(QStringLiteral("%1 is read-only").arg(target));
  sys::SafeFileWriter writer(target);
  if (const sys::Status opened = writer.Open(); !opened) Fail(opened.Error());
  CopyThroughEngine(source, writer.TempPath());
  if (const sys::Status committed = writer.Commit(); !committed) Fail(committed.Error());
}

void PlaceWorkingDatabase(const QString& source, const QString& folder) {
  const QString target = WorkingDatabasePath(folder);
  if (!QFileInfo(source).isFile()) Fail(QStringLiteral("no database file %1").arg(source));
  if (IsOpenProjectDatabase(target)) Fail(QStringLiteral("%1 is the open project database").arg(target));
  for (const QString& old : {WorkingJournalPath(folder), target}) {
    QFile file(old);
    if (file.exists() && !file.remove()) Fail(QStringLiteral("cannot remove %1: %2").arg(old, file.errorString()));
  }
  QFile from(source);
  if (!from.copy(target)) Fail(QStringLiteral("cannot copy %1 to %2: %3").arg(source, target, from.errorString()));
  // A copy of a write-protected file would open read-only and refuse every edit.
  QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
