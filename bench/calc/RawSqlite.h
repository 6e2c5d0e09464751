#pragma once
// The yardsticks of the recalculation benchmarks work on a copy of the project database through bare
// SQLite calls; the comparison of the two databases reads a row of sums the same way.
#include <QByteArray>
#include <QString>
#include <sqlite3.h>

#include <array>
#include <cstddef>

namespace benchraw {

struct Raw {
  sqlite3* db = nullptr;
  explicit Raw(const QString& path) { sqlite3_open(path.toUtf8().constData(), &db); }
  ~Raw() { sqlite3_close(db); }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;
  void Exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// The four numbers of the one row the query gives (zeros without a row).
inline std::array<double, 4> Sums(const QString& path, const QByteArray& sql) {
  Raw raw(path);
  std::array<double, 4> sums{};
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(raw.db, sql.constData(), -1, &stmt, nullptr);
  if (sqlite3_step(stmt) == SQLITE_ROW)
    for (int i = 0; i < 4; ++i) sums[size_t(i)] = sqlite3_column_double(stmt, i);
  sqlite3_finalize(stmt);
  return sums;
}

}  // namespace benchraw
