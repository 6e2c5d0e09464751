/*
 * Runs SQLite queries over long key lists and repeated inserts into one table. A reader splits its
 * keys into chunks, and Next moves through the rows of all chunks as one sequence; the column
 * getters need a preceding Next that returned true. An inserter keeps its prepared statements for
 * reuse. Both hold the connection lock while they prepare and step.
 */
#include "app/contract/uExchangeStatements.h"

#include "app/contract/uVisaExchangeFile.h"
#include "platform/db/Connection.h"
#include "platform/rtl/Numbers.h"

#include <sqlite3.h>

namespace visaexchange {

namespace {

// Well inside the variable limit of any SQLite build.
constexpr int kChunk = 900;

// Numbers run on from the given start: from 3, count 2 gives ?3,?4.
QString Placeholders(int from, int count) {
  QStringList marks;
  for (int i = 0; i < count; ++i) marks << QStringLiteral("?%1").arg(from + i);
  return marks.join(u',');
}

}  // namespace

TRowReader::TRowReader(db::Connection& connection, const QString& sql, const QStringList& keys,
                       const QVariantList& leading)
    : connection_(connection), sql_(sql), keys_(keys), leading_(leading) {}

TRowReader::~TRowReader() {
  if (stmt_) sqlite3_finalize(stmt_);
}

// Starts the next chunk: 2000 keys run as 900, 900 and 200. An empty key list runs no query.
// Sorting or grouping in the SQL holds only within one chunk.
bool TRowReader::OpenChunk() {
  if (stmt_) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  if (next_ >= keys_.size()) return false;
  const int count = qMin(kChunk, int(keys_.size()) - next_);
  QString sql = sql_;
  // Key numbers start after the leading values, matching the order in which both are bound below.
  sql.replace(QStringLiteral("%KEYS%"), Placeholders(int(leading_.size()) + 1, count));
  auto lock = connection_.Lock();
  stmt_ = connection_.Prepare(sql);
  QVariantList values = leading_;
  for (int i = 0; i < count; ++i) values << keys_[next_ + i];
  db::BindValues(stmt_, values, buffer_);
  next_ += count;
  if (names_.empty())
    for (int c = 0; c < sqlite3_column_count(stmt_); ++c) names_.push_back(QString::fromUtf8(sqlite3_column_name(stmt_, c)));
  return true;
}

// A chunk without rows does not end the reading; the loop goes on to the next one.
bool TRowReader::Next() {
  while (true) {
    if (!stmt_ && !OpenChunk()) return false;
    auto lock = connection_.Lock();
    const int step = sqlite3_step(stmt_);
    if (step == SQLITE_ROW) return true;
    if (step != SQLITE_DONE) connection_.Raise(sql_);
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    if (next_ >= keys_.size()) return false;
  }
}

bool TRowReader::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

// Goes by the type of the stored value, not the declared column type; blobs are decoded as UTF-8
// text.
QVariant TRowReader::Value(int column) const {
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_NULL: return QVariant();
    default:
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                               sqlite3_column_bytes(stmt_, column));
  }
}

QString TRowReader::Text(int column) const {
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER: return QString::number(qlonglong(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT: return rtl::FloatToStr(sqlite3_column_double(stmt_, column));
    case SQLITE_NULL: return QString();
    default:
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                               sqlite3_column_bytes(stmt_, column));
  }
}

TRowInserter::TRowInserter(db::Connection& connection, const QString& table) : connection_(connection), table_(table) {}

TRowInserter::~TRowInserter() {
  for (sqlite3_stmt* stmt : statements_) sqlite3_finalize(stmt);
}

// Statements are cached per column list in the order given, so A,B and B,A get one each; values
// must follow that same order.
void TRowInserter::Insert(const QStringList& columns, const QVariantList& values) {
  const QString key = columns.join(u',');
  auto lock = connection_.Lock();
  sqlite3_stmt*& stmt = statements_[key];
  if (!stmt) {
    QStringList quoted;
    for (const QString& column : columns) quoted << db::QuoteIdentifier(column);
    stmt = connection_.Prepare(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                                   .arg(db::QuoteIdentifier(table_), quoted.join(u','), Placeholders(1, int(columns.size()))));
  }
  db::BindValues(stmt, values, buffer_);
  if (sqlite3_step(stmt) != SQLITE_DONE) {
    const QString failed = QStringLiteral("Insert Into ") + table_;
    // Reset comes before raising, so the cached statement can serve a later insert.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    connection_.Raise(failed);
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

// Lookups need an upper-case name and get the table's own spelling: GUIDA may give Guida.
QHash<QString, QString> TableColumns(db::Connection& connection, const QString& table) {
  QHash<QString, QString> columns;
  for (const QString& name : connection.ColumnNames(table)) columns.insert(name.toUpper(), name);
  return columns;
}

}  // namespace visaexchange
