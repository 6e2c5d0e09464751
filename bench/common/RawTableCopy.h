#pragma once
// The yardstick of the benchmarks that write rows into a project: the rows ours wrote, read back
// with the SQLite C API, and inserted again into a fresh database through one prepared INSERT per
// table in one transaction. Needs QV_STAGE_DIR from the benchmark's target.
#include <QFile>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace bench_raw {

// One value of a row, as SQLite holds it.
struct Value {
  int Type = SQLITE_NULL;
  sqlite3_int64 Integer = 0;
  double Real = 0;
  std::string Bytes;
};

struct TableRows {
  std::string Insert;
  int Columns = 0;
  std::vector<std::vector<Value>> Rows;
};

// Every row of the tables, all columns but SID; `count` is the number of rows read.
inline std::vector<TableRows> ReadBack(sqlite3* db, const QStringList& tables, long long& count) {
  std::vector<TableRows> result;
  count = 0;
  for (const QString& table : tables) {
    sqlite3_stmt* info = nullptr;
    sqlite3_prepare_v2(db, ("SELECT name FROM pragma_table_info('" + table.toStdString() + "') WHERE name <> 'SID'").c_str(), -1,
                       &info, nullptr);
    std::string names, marks;
    int columns = 0;
    while (sqlite3_step(info) == SQLITE_ROW) {
      names += (columns ? "," : "") + std::string("\"") + reinterpret_cast<const char*>(sqlite3_column_text(info, 0)) + "\"";
      marks += columns ? ",?" : "?";
      ++columns;
    }
    sqlite3_finalize(info);
    TableRows rows;
    rows.Insert = "INSERT INTO " + table.toStdString() + " (" + names + ") VALUES (" + marks + ")";
    rows.Columns = columns;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, ("SELECT " + names + " FROM " + table.toStdString()).c_str(), -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
      std::vector<Value> row(static_cast<size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        Value& v = row[size_t(c)];
        v.Type = sqlite3_column_type(select, c);
        if (v.Type == SQLITE_INTEGER) v.Integer = sqlite3_column_int64(select, c);
        if (v.Type == SQLITE_FLOAT) v.Real = sqlite3_column_double(select, c);
        if (v.Type == SQLITE_TEXT || v.Type == SQLITE_BLOB)
          v.Bytes.assign(static_cast<const char*>(sqlite3_column_blob(select, c)), size_t(sqlite3_column_bytes(select, c)));
      }
      rows.Rows.push_back(std::move(row));
    }
    sqlite3_finalize(select);
    count += static_cast<long long>(rows.Rows.size());
    result.push_back(std::move(rows));
  }
  return result;
}

// The same from the database file.
inline std::vector<TableRows> ReadBackFile(const QString& file, const QStringList& tables, long long& count) {
  sqlite3* db = nullptr;
  sqlite3_open(file.toUtf8().constData(), &db);
  std::vector<TableRows> rows = ReadBack(db, tables, count);
  sqlite3_close(db);
  return rows;
}

// A fresh copy of the staged template database at `path`, opened for the raw insert.
inline sqlite3* OpenTemplateCopy(const QString& path) {
  QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), path);
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  sqlite3* db = nullptr;
  sqlite3_open(path.toUtf8().constData(), &db);
  return db;
}

inline bool RawInsert(sqlite3* db, const std::vector<TableRows>& tables) {
  bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const TableRows& table : tables) {
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, table.Insert.c_str(), -1, &insert, nullptr) == SQLITE_OK;
    for (const auto& row : table.Rows) {
      if (!ok) break;
      for (int c = 0; c < table.Columns; ++c) {
        const Value& v = row[size_t(c)];
        if (v.Type == SQLITE_INTEGER) sqlite3_bind_int64(insert, c + 1, v.Integer);
        if (v.Type == SQLITE_FLOAT) sqlite3_bind_double(insert, c + 1, v.Real);
        if (v.Type == SQLITE_TEXT) sqlite3_bind_text(insert, c + 1, v.Bytes.data(), int(v.Bytes.size()), SQLITE_STATIC);
        if (v.Type == SQLITE_BLOB) sqlite3_bind_blob(insert, c + 1, v.Bytes.data(), int(v.Bytes.size()), SQLITE_STATIC);
        if (v.Type == SQLITE_NULL) sqlite3_bind_null(insert, c + 1);
      }
      ok = sqlite3_step(insert) == SQLITE_DONE;
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
  }
  return sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

}  // namespace bench_raw
