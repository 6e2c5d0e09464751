#include "app/import/uStagedRows.h"

#include <sqlite3.h>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

TStagedRow& TStagedRow::Set(const QString& column, const QVariant& value) {
  const qsizetype at = Columns.indexOf(column);
  if (at >= 0) {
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
  if (!rows_.contains(key)) keys_ << key;
  rows_[key] = rows;
}

void TRowQueue::Clear() {
  keys_.clear();
  rows_.clear();
}

struct TRowWriter::Statements {
  QHash<QString, sqlite3_stmt*> byShape;
};

TRowWriter::TRowWriter(db::Connection& connection) : connection_(connection), statements_(new Statements) {}

TRowWriter::~TRowWriter() {
  const auto lock = connection_.Lock();
  for (sqlite3_stmt* stmt : std::as_const(statements_->byShape)) sqlite3_finalize(stmt);
}

void TRowWriter::Insert(const TStagedRow& row) {
  const QString shape = row.Table + QLatin1Char('\n') + row.Columns.join(QLatin1Char(','));
  const auto lock = connection_.Lock();
  sqlite3_stmt*& stmt = statements_->byShape[shape];
  if (stmt == nullptr) {
    QStringList names;
    QStringList marks;
    for (const QString& column : row.Columns) {
      names << db::QuoteIdentifier(column);
      marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(db::QuoteIdentifier(row.Table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    try {
      stmt = connection_.Prepare(sql);
    } catch (...) {
      statements_->byShape.remove(shape);
      throw;
    }
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  for (qsizetype i = 0; i < row.Values.size(); ++i) db::BindValue(stmt, int(i + 1), row.Values[i]);
  if (sqlite3_step(stmt) != SQLITE_DONE) {
    const db::DbError error(QString::fromUtf8(sqlite3_errmsg(connection_.Handle())), QStringLiteral("INSERT INTO ") + row.Table);
    sqlite3_reset(stmt);
    throw error;
  }
  sqlite3_reset(stmt);
  ++written_;
}

void TRowWriter::Insert(const TStagedRows& rows) {
  for (const TStagedRow& row : rows) Insert(row);
}
