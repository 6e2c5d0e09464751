#pragma once
// The yardsticks of the recalculation benchmarks work on a copy of the project database through bare
// SQLite calls; the comparison of the two databases reads a row of sums the same way.
#include "app/calc/uCalcRow.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <vector>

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

// The rows of the table that match `where`, with the columns given; `edit` puts each in edit mode,
// for a loop that writes every row it reads.
inline std::vector<calc::MemRow> ReadRows(Raw& raw, const QString& table, const QStringList& columns,
                                          const QString& where, bool edit) {
  std::vector<calc::MemRow> result;
  sqlite3_stmt* stmt = nullptr;
  const QByteArray sql = QStringLiteral("Select %1 From %2 Where %3").arg(columns.join(','), table, where).toUtf8();
  sqlite3_prepare_v2(raw.db, sql.constData(), -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    calc::MemRow row(columns);
    for (int i = 0; i < columns.size(); ++i) {
      switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER: row.Put(columns[i], sqlite3_column_int64(stmt, i)); break;
        case SQLITE_FLOAT: row.Put(columns[i], sqlite3_column_double(stmt, i)); break;
        case SQLITE_TEXT:
          row.Put(columns[i], QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
          break;
        default: break;
      }
    }
    if (edit) row.Edit();
    result.push_back(std::move(row));
  }
  sqlite3_finalize(stmt);
  return result;
}

// The columns of every row written back by SID through one prepared UPDATE.
inline void WriteRows(Raw& raw, const QString& table, const std::vector<calc::MemRow>& rows, const QStringList& columns) {
  QStringList sets;
  for (const QString& c : columns) sets << c + QStringLiteral(" = ?");
  sqlite3_stmt* stmt = nullptr;
  const QByteArray sql = QStringLiteral("Update %1 Set %2 Where SID = ?").arg(table, sets.join(',')).toUtf8();
  sqlite3_prepare_v2(raw.db, sql.constData(), -1, &stmt, nullptr);
  for (const calc::MemRow& row : rows) {
    sqlite3_reset(stmt);
    int i = 1;
    for (const QString& c : columns) {
      const QVariant v = row.Value(c);
      if (v.isNull())
        sqlite3_bind_null(stmt, i++);
      else if (v.typeId() == QMetaType::QString)
        sqlite3_bind_text(stmt, i++, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
      else
        sqlite3_bind_double(stmt, i++, v.toDouble());
    }
    sqlite3_bind_int64(stmt, i, row.Int(QStringLiteral("SID")));
    sqlite3_step(stmt);
  }
  sqlite3_finalize(stmt);
}

}  // namespace benchraw
