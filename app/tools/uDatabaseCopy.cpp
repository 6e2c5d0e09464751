#include "app/tools/uDatabaseCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sqlite3.h>

#include <algorithm>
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

// Opens the source for reading its committed state: read-write where possible, so that a hot
// journal left by a crash is rolled back before anything is read.
void OpenSource(TDatabaseHandle& from, const QString& source) {
  if (sqlite3_open_v2(source.toUtf8().constData(), &from.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(from.db);
    from.db = nullptr;
    Open(from, source, SQLITE_OPEN_READONLY);
  }
  sqlite3_busy_timeout(from.db, 10000);
}

QString Scalar(TDatabaseHandle& handle, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  QString value;
  if (sqlite3_prepare_v2(handle.db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
    value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  const int rc = sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) Fail(QStringLiteral("cannot read %1: %2").arg(QString::fromUtf8(sql), handle.Error()));
  return value;
}

// The engine's backup of every page of the source's committed state into the empty file `into`.
void CopyThroughEngine(TDatabaseHandle& from, const QString& source, const QString& into) {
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

// The bytes of a database in rollback-journal mode, read through the engine's own file handle while
// a read transaction holds its shared lock: no writer can change the file meanwhile and every
// committed change is in it, so the bytes are the committed state. Reading through the engine's
// handle matters: opening and closing another descriptor of the file would drop the engine's locks.
void CopyUnderReadLock(TDatabaseHandle& from, const QString& source, sys::SafeFileWriter& writer) {
  if (sqlite3_exec(from.db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
    Fail(QStringLiteral("cannot read %1: %2").arg(source, from.Error()));
  struct EndRead {
    sqlite3* db;
    ~EndRead() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
  } endRead{from.db};
  Scalar(from, "SELECT count(*) FROM sqlite_master");  // takes the shared lock
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(from.db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
    Fail(QStringLiteral("cannot read %1: no file handle").arg(source));
  sqlite3_int64 size = 0;
  if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
    Fail(QStringLiteral("cannot read %1: no file size").arg(source));
  constexpr int kChunk = 1 << 20;
  QByteArray buffer(kChunk, Qt::Uninitialized);
  for (sqlite3_int64 offset = 0; offset < size;) {
    const int length = int(std::min<sqlite3_int64>(kChunk, size - offset));
    if (file->pMethods->xRead(file, buffer.data(), length, offset) != SQLITE_OK)
      Fail(QStringLiteral("cannot read %1 at %2").arg(source).arg(offset));
    if (const sys::Status written = writer.Write(buffer.constData(), length); !written) Fail(written.Error());
    offset += length;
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
  TDatabaseHandle from;
  OpenSource(from, source);
  // A database in write-ahead mode keeps committed pages outside its file: only the engine can copy it.
  if (Scalar(from, "PRAGMA journal_mode").compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
    CopyThroughEngine(from, source, writer.TempPath());
  else
    CopyUnderReadLock(from, source, writer);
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
