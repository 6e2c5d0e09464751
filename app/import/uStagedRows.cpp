/*
 * Collects rows in memory and writes them through reused INSERT statements. A TStagedRow keeps
 * column names and values in parallel lists, TRowQueue holds such rows under a key until they are
 * wanted, and TRowWriter prepares a statement for the first row of a shape and binds later ones to
 * it. The writer works under the connection's lock and starts no transaction itself.
 */
#include "app/import/uStagedRows.h"

#include <sqlite3.h>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

TStagedRow& TStagedRow::Set(const QString& column, const QVariant& value) {
  const qsizetype at = Columns.indexOf(column);
  if (at >= 0) {
    // The lists stay parallel: a known column changes its value in place, a new one grows both.
    Values[at] = value;
  } else {
    Columns << column;
    Values << value;
  }
  return *this;
}

QVariant TStagedRow::Value(const QString& column) const {
  const qsizetype at = Columns.indexOf(column);
  return at < 0 ? QVariant() : Values[at];
}

void TRowQueue::Stage(int key, const TStagedRows& rows) {
  const auto found = rows_.find(key);
  if (found != rows_.end()) {
    *found = rows;
    return;
  }
  keys_ << key;
  rows_.insert(key, rows);
}

void TRowQueue::Clear() {
  keys_.clear();
  rows_.clear();
}

struct TRowWriter::Statements {
  struct Shape {
    QStringList Columns;
    sqlite3_stmt* Statement = nullptr;
  };
  // By table, each column list once; rows built from one shared column list compare at once.
  QHash<QString, QList<Shape>> byTable;
};

TRowWriter::TRowWriter(db::Connection& connection) : connection_(connection), statements_(new Statements) {}

// Statements belong to the connection, so it must still be open when the writer goes.
TRowWriter::~TRowWriter() {
  const auto lock = connection_.Lock();
  for (const auto& shapes : std::as_const(statements_->byTable))
    for (const auto& shape : shapes) sqlite3_finalize(shape.Statement);
}

void TRowWriter::Insert(const TStagedRow& row) {
  const auto lock = connection_.Lock();
  InsertLocked(row);
}

// The caller must already hold the connection's lock.
void TRowWriter::InsertLocked(const TStagedRow& row) {
  QList<Statements::Shape>& shapes = statements_->byTable[row.Table];
  sqlite3_stmt* stmt = nullptr;
  for (const Statements::Shape& shape : std::as_const(shapes))
    if (shape.Columns == row.Columns) stmt = shape.Statement;
  if (stmt == nullptr) {
    QStringList names;
    QStringList marks;
    for (const QString& column : row.Columns) {
      names << db::QuoteIdentifier(column);
      marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(db::QuoteIdentifier(row.Table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    stmt = connection_.Prepare(sql);
    shapes.append({row.Columns, stmt});
  }
  sqlite3_reset(stmt);
  // A row binds every parameter of its shape; only a short row would leave the last row's values.
  if (row.Values.size() < row.Columns.size()) sqlite3_clear_bindings(stmt);
  db::BindValues(stmt, row.Values, textBuffer_);
  if (sqlite3_step(stmt) != SQLITE_DONE) {
    // The message is copied before the reset, as later SQLite calls may replace it; the reset
    // leaves the statement usable for the next row.
    const db::DbError error(QString::fromUtf8(sqlite3_errmsg(connection_.Handle())), QStringLiteral("INSERT INTO ") + row.Table);
    sqlite3_reset(stmt);
    throw error;
  }
  sqlite3_reset(stmt);
  ++written_;
}

void TRowWriter::Insert(const TStagedRows& rows) {
  const auto lock = connection_.Lock();
  // A row that fails ends the batch by exception, with the rows before it already inserted and
  // counted.
  for (const TStagedRow& row : rows) InsertLocked(row);
}
