#pragma once
// Rows an import collects before it writes them: each a table with its columns and values, bound
// to one prepared INSERT per table and column list, never spliced into SQL text.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace db {
class Connection;
}

struct TStagedRow {
  QString Table;
  QStringList Columns;
  QVariantList Values;

  TStagedRow() = default;
  explicit TStagedRow(const QString& table) : Table(table) {}
  TStagedRow& Set(const QString& column, const QVariant& value);
  // Appends a column the row does not have yet; for rows built from a fixed column list.
  TStagedRow& Add(const QString& column, const QVariant& value) {
    Columns << column;
    Values << value;
    return *this;
  }
  QVariant Value(const QString& column) const;
};
using TStagedRows = QList<TStagedRow>;

// Rows by key: a key keeps the place of its first staging and the rows of its last.
class TRowQueue {
 public:
  void Stage(int key, const TStagedRows& rows);
  const QList<int>& Keys() const { return keys_; }
  TStagedRows RowsOf(int key) const { return rows_.value(key); }
  bool Contains(int key) const { return rows_.contains(key); }
  qsizetype Size() const { return keys_.size(); }
  void Clear();

 private:
  QList<int> keys_;
  QHash<int, TStagedRows> rows_;
};

// Inserts staged rows through one prepared statement per table and column list, reused for every
// row of that shape. Throws db::DbError when a row cannot be written.
class TRowWriter {
 public:
  explicit TRowWriter(db::Connection& connection);
  ~TRowWriter();
  TRowWriter(const TRowWriter&) = delete;
  TRowWriter& operator=(const TRowWriter&) = delete;

  void Insert(const TStagedRow& row);
  void Insert(const TStagedRows& rows);
  qint64 RowsWritten() const { return written_; }

 private:
  struct Statements;
  void InsertLocked(const TStagedRow& row);
  db::Connection& connection_;
  std::unique_ptr<Statements> statements_;
  QByteArray textBuffer_;  // the UTF-8 texts of the row being written
  qint64 written_ = 0;
};
