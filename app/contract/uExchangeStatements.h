#pragma once
// Raw statements of the visa exchange files, which read and write many rows at once: a query over a
// list of keys (bound, in chunks well inside SQLite's limit) stepped row by row, and inserts
// prepared once per column list. The caller holds the project transaction where it writes.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

struct sqlite3_stmt;

namespace db {
class Connection;
}

namespace visaexchange {

// The rows of `sql` whose text holds "%KEYS%" where a list of bound placeholders goes; the query is
// run once per chunk of keys. Without keys, nothing is read.
class TRowReader {
 public:
  TRowReader(db::Connection& connection, const QString& sql, const QStringList& keys, const QVariantList& leading = {});
  ~TRowReader();
  TRowReader(const TRowReader&) = delete;
  TRowReader& operator=(const TRowReader&) = delete;

  bool Next();
  int Columns() const { return int(names_.size()); }
  const QString& Name(int column) const { return names_[size_t(column)]; }
  QVariant Value(int column) const;
  // The value's text as the file writes it (see ValueText), straight from the statement.
  QString Text(int column) const;
  bool IsNull(int column) const;

 private:
  bool OpenChunk();
  db::Connection& connection_;
  QString sql_;
  QStringList keys_;
  QVariantList leading_;
  int next_ = 0;
  sqlite3_stmt* stmt_ = nullptr;
  std::vector<QString> names_;
  QByteArray buffer_;
};

// Inserts into one table, the statement prepared once per column list.
class TRowInserter {
 public:
  TRowInserter(db::Connection& connection, const QString& table);
  ~TRowInserter();
  TRowInserter(const TRowInserter&) = delete;
  TRowInserter& operator=(const TRowInserter&) = delete;
  void Insert(const QStringList& columns, const QVariantList& values);

 private:
  db::Connection& connection_;
  QString table_;
  QHash<QString, sqlite3_stmt*> statements_;
  QByteArray buffer_;
};

// The table's columns by upper-case name, with their spelling in the table.
QHash<QString, QString> TableColumns(db::Connection& connection, const QString& table);

}  // namespace visaexchange
