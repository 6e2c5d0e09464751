#pragma once
// A scratch project database in a temporary folder, and a recorder of the statements SQLite runs.
#include "platform/db/Connection.h"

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

}  // namespace dbtest
