#pragma once
// Reading result columns of SQLite statements into dataset values.
#include "platform/db/Field.h"

#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_mutex;

namespace db {

// The caller holds the connection's SQLite mutex (sqlite3_db_mutex) while reading.
// One column of the current result row as a field of the type holds it; a null stays an invalid
// QVariant. With FieldType::Unknown the value keeps SQLite's storage class (qint64, double, QString,
// QByteArray). A text that should be a number but is none stays text, so nothing read is lost.
void ReadColumnValue(sqlite3_stmt* stmt, int column, FieldType type, QVariant& out);

// Holds a connection's SQLite mutex for a scope (taken after the connection's own lock).
class SqliteMutexGuard {
 public:
  explicit SqliteMutexGuard(sqlite3* db);
  ~SqliteMutexGuard();
  SqliteMutexGuard(const SqliteMutexGuard&) = delete;
  SqliteMutexGuard& operator=(const SqliteMutexGuard&) = delete;

 private:
  sqlite3_mutex* mutex_;
};

}  // namespace db
