#pragma once
// A scratch project database in a temporary folder, a recorder of the statements SQLite runs, and
// damage to a database file as a failing disk leaves it.
#include "platform/db/Connection.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace dbtest {

class TempDb : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("Contact.db"));
    conn.Open(path, db::Connection::OpenMode::CreateIfMissing);
  }

  QTemporaryDir dir;
  QString path;
  db::Connection conn;
};

// Collects the text of every statement as prepared (with its "?" marks), not counting the
// savepoints that wrap a write.
class StatementLog {
 public:
  explicit StatementLog(db::Connection& connection) : handle_(connection.Handle()) {
    sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &StatementLog::Trace, this);
  }
  ~StatementLog() { sqlite3_trace_v2(handle_, 0, nullptr, nullptr); }
  QStringList Writes() const {
    QStringList writes;
    for (const QString& s : statements)
      if (!s.startsWith(QStringLiteral("SAVEPOINT")) && !s.startsWith(QStringLiteral("RELEASE")) &&
          !s.startsWith(QStringLiteral("PRAGMA")) && !s.startsWith(QStringLiteral("SELECT")))
        writes << s;
    return writes;
  }
  QStringList statements;

 private:
  static int Trace(unsigned, void* context, void* stmt, void*) {
    auto* self = static_cast<StatementLog*>(context);
    self->statements << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
    return 0;
  }
  sqlite3* handle_;
};

// Overwrites the first b-tree page of a table in the file with garbage, with plain file writes, so that
// reading or writing the table fails with SQLITE_CORRUPT. The file's change counter is moved on, so a
// connection that is open on the file reads it again instead of its cached pages.
inline void DamageTable(db::Connection& connection, const QString& table) {
  const qint64 page = connection.ScalarValue(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = :t"),
                                             {{QStringLiteral("t"), table}})
                          .toLongLong();
  const qint64 pageSize = connection.ScalarValue(QStringLiteral("PRAGMA page_size")).toLongLong();
  ASSERT_GT(page, 1);
  QFile file(connection.Path());
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.seek((page - 1) * pageSize));
  ASSERT_EQ(file.write(QByteArray(int(pageSize), char(0xAB))), pageSize);
  ASSERT_TRUE(file.seek(24));
  QByteArray counter = file.read(4);
  counter[3] = char(counter[3] + 1);
  ASSERT_TRUE(file.seek(24));
  ASSERT_EQ(file.write(counter), 4);
}

}  // namespace dbtest
