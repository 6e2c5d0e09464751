#include "platform/db/Connection.h"

#include "platform/db/ColumnValue.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <utility>
#include <sqlite3.h>

namespace db {
namespace {

// Finalizes a statement when it goes out of scope.
struct StmtGuard {
  sqlite3_stmt* stmt;
  ~StmtGuard() { sqlite3_finalize(stmt); }
};

QString StatementText(const char* begin, const char* end) {
  return QString::fromUtf8(begin, static_cast<qsizetype>(end - begin)).trimmed();
}

}  // namespace

Connection::~Connection() {
  try {
    Close();
  } catch (...) {
    // a close handler's error has nobody to go to here; the queries are closed all the same
  }
}

void Connection::Open(const QString& path, OpenMode mode) {
  auto lock = Lock();
  Close();
  if (path.trimmed().isEmpty()) throw DbError(QStringLiteral("No database file name"));
  if (mode == OpenMode::ExistingOnly && !QFileInfo(path).isFile())
    throw DbError(QStringLiteral("Database file not found: %1").arg(path));
  const bool untrusted = mode == OpenMode::ReadOnlyUntrusted;
  if (untrusted && !QFileInfo(path).isFile()) throw DbError(QStringLiteral("Database file not found: %1").arg(path));
  int flags = (untrusted ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_FULLMUTEX;
  if (mode == OpenMode::CreateIfMissing) flags |= SQLITE_OPEN_CREATE;
  sqlite3* handle = nullptr;
  const QByteArray name = path.toUtf8();
  const int rc = sqlite3_open_v2(name.constData(), &handle, flags, nullptr);
  if (rc != SQLITE_OK) {
    const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close_v2(handle);
    throw DbError(message, path);
  }
  sqlite3_extended_result_codes(handle, 1);
  if (untrusted) {
    // Double quotes name identifiers only: a missing column is an error, never a string literal.
    for (const int option : {SQLITE_DBCONFIG_DEFENSIVE, SQLITE_DBCONFIG_TRUSTED_SCHEMA, SQLITE_DBCONFIG_ENABLE_TRIGGER,
                             SQLITE_DBCONFIG_ENABLE_VIEW, SQLITE_DBCONFIG_DQS_DML, SQLITE_DBCONFIG_DQS_DDL})
      sqlite3_db_config(handle, option, option == SQLITE_DBCONFIG_DEFENSIVE ? 1 : 0, nullptr);
    sqlite3_limit(handle, SQLITE_LIMIT_ATTACHED, 0);
  }
  db_ = handle;
  path_ = path;
  try {
    if (untrusted) {
      // Reads the header: a file that is no database fails here.
      ScalarValue(QStringLiteral("PRAGMA schema_version"));
      return;
    }
    // Reads the header, so a file that is no database fails here rather than at the first query.
    Execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    // An import writes tens of megabytes in one transaction: with the default two-megabyte page
    // cache SQLite spills dirty pages to the file long before the commit.
    Execute(QStringLiteral("PRAGMA cache_size=-65536"));
  } catch (...) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
    throw;
  }
}

void Connection::Close() {
  auto lock = Lock();
  std::exception_ptr closeError;
  try {
    CloseOpenQueries();
  } catch (...) {
    closeError = std::current_exception();
  }
  if (db_) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
  }
  if (closeError) std::rethrow_exception(closeError);
}

void Connection::AddOpenQuery(Query* query) {
  auto lock = Lock();
  openQueries_.push_back(query);
}

void Connection::RemoveOpenQuery(Query* query) {
  auto lock = Lock();
  // Mostly the query opened last, so look from the end.
  const auto it = std::find(openQueries_.rbegin(), openQueries_.rend(), query);
  if (it != openQueries_.rend()) openQueries_.erase(std::next(it).base());
}

void Connection::CloseOpenQueries() {
  // A query's close handlers may close, open or free other queries, so each is taken off the list
  // before it is told. A BeforeClose that throws cannot keep the rows of a file that goes: the query
  // is closed without it, and the error still reaches the caller.
  std::exception_ptr firstError;
  while (!openQueries_.empty()) {
    Query* query = openQueries_.back();
    openQueries_.pop_back();
    query->openOn_ = nullptr;
    try {
      query->Close();
    } catch (...) {
      if (!firstError) firstError = std::current_exception();
      if (query->Active()) {
        DataSet::Event handler = std::exchange(query->BeforeClose, nullptr);
        try {
          query->Close();
        } catch (...) {
        }
        query->BeforeClose = std::move(handler);
      }
    }
  }
  if (firstError) std::rethrow_exception(firstError);
}

bool Connection::Connected() const {
  auto lock = Lock();
  return db_ != nullptr;
}

QString Connection::Path() const {
  auto lock = Lock();
  return path_;
}

void Connection::RequireOpen(const QString& statement) const {
  if (!db_) throw DbError(QStringLiteral("Database is not connected"), statement);
}

void Connection::Raise(const QString& statement) const {
  throw DbError(QString::fromUtf8(sqlite3_errmsg(db_)), statement);
}

sqlite3_stmt* Connection::Prepare(const QString& sql) {
  auto lock = Lock();
  RequireOpen(sql);
  const QByteArray utf8 = sql.toUtf8();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr) != SQLITE_OK)
    Raise(sql);
  return stmt;
}

void Connection::Execute(const QString& sql, const Params& params) {
  auto lock = Lock();
  RequireOpen(sql);
  const QByteArray utf8 = sql.toUtf8();
  const char* next = utf8.constData();
  const char* end = next + utf8.size();
  while (next < end) {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const char* begin = next;
    if (sqlite3_prepare_v2(db_, begin, static_cast<int>(end - begin), &stmt, &tail) != SQLITE_OK)
      Raise(StatementText(begin, tail && tail > begin ? tail : end));
    next = tail ? tail : end;
    if (!stmt) continue;  // blanks or comments only
    StmtGuard guard{stmt};
    BindParams(stmt, params);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) Raise(StatementText(begin, next));
  }
}

QVariant Connection::ScalarValue(const QString& sql, const Params& params) {
  auto lock = Lock();
  sqlite3_stmt* stmt = Prepare(sql);
  StmtGuard guard{stmt};
  BindParams(stmt, params);
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) return QVariant();
  if (rc != SQLITE_ROW) Raise(sql);
  QVariant value;
  SqliteMutexGuard sqliteMutex(db_);
  ReadColumnValue(stmt, 0, FieldType::Unknown, value);
  return value;
}

int Connection::Changes() const {
  auto lock = Lock();
  return db_ ? sqlite3_changes(db_) : 0;
}

qint64 Connection::LastInsertRowId() const {
  auto lock = Lock();
  return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

std::vector<ColumnInfo> Connection::TableInfo(const QString& table) {
  auto lock = Lock();
  const QString sql = QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdentifier(table));
  sqlite3_stmt* stmt = Prepare(sql);
  StmtGuard guard{stmt};
  std::vector<ColumnInfo> columns;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    ColumnInfo c;
    c.cid = sqlite3_column_int(stmt, 0);
    c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    c.type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
    c.notNull = sqlite3_column_int(stmt, 3) != 0;
    if (sqlite3_column_type(stmt, 4) != SQLITE_NULL)
      c.defaultValue = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 4)));
    c.pk = sqlite3_column_int(stmt, 5);
    columns.push_back(std::move(c));
  }
  if (rc != SQLITE_DONE) Raise(sql);
  return columns;
}

QStringList Connection::ColumnNames(const QString& table) {
  QStringList names;
  for (const ColumnInfo& c : TableInfo(table)) names << c.name;
  return names;
}

bool Connection::TableExists(const QString& table) {
  return !ScalarValue(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = :n COLLATE NOCASE"),
                      {{QStringLiteral("n"), table}})
              .isNull();
}

void Connection::StartTransaction() {
  auto lock = Lock();
  RequireOpen(QStringLiteral("BEGIN"));
  if (!sqlite3_get_autocommit(db_)) throw DbError(QStringLiteral("A transaction is already active"), QStringLiteral("BEGIN"));
  Execute(QStringLiteral("BEGIN"));
}

void Connection::Commit() {
  auto lock = Lock();
  Execute(QStringLiteral("COMMIT"));
}

void Connection::Rollback() {
  auto lock = Lock();
  RequireOpen(QStringLiteral("ROLLBACK"));
  if (sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) Raise(QStringLiteral("ROLLBACK"));
}

bool Connection::InTransaction() const {
  auto lock = Lock();
  return db_ && !sqlite3_get_autocommit(db_);
}

QString QuoteIdentifier(const QString& name) {
  if (name.trimmed().isEmpty() || name.contains(QChar(0))) throw DbError(QStringLiteral("Invalid name: '%1'").arg(name));
  QString quoted = name;
  quoted.replace(u'"', QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

namespace {

// UTF-8 is the database's own encoding: a text bound as UTF-16 would be converted once more inside
// SQLite, and the import binds hundreds of thousands of them. An empty text stays text, not NULL.
void BindText(sqlite3_stmt* stmt, int index, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  sqlite3_bind_text(stmt, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

}  // namespace

void BindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
  if (!value.isValid() || value.isNull()) {
    sqlite3_bind_null(stmt, index);
    return;
  }
  switch (value.typeId()) {
    case QMetaType::Bool:
      sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
      return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
      sqlite3_bind_int64(stmt, index, value.toLongLong());
      return;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
      sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(value.toULongLong()));
      return;
    case QMetaType::Double:
    case QMetaType::Float:
      sqlite3_bind_double(stmt, index, value.toDouble());
      return;
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      sqlite3_bind_blob(stmt, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
      return;
    }
    case QMetaType::QString: {
      BindText(stmt, index, *static_cast<const QString*>(value.constData()));
      return;
    }
    case QMetaType::QDateTime: {
      const QString text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      BindText(stmt, index, text);
      return;
    }
    case QMetaType::QDate: {
      const QString text = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
      BindText(stmt, index, text);
      return;
    }
    default: {
      const QString text = value.toString();
      BindText(stmt, index, text);
      return;
    }
  }
}

namespace {

// The UTF-8 bytes of a text as QString::toUtf8 gives them (a lone surrogate becomes "?"), written
// at `out`, which has room for three bytes per UTF-16 unit. Returns the end.
char* WriteUtf8(char* out, const QString& text) {
  const QChar* units = text.constData();
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t c = units[i].unicode();
    if (c < 0x80) {
      *out++ = char(c);
    } else if (c < 0x800) {
      *out++ = char(0xC0 | (c >> 6));
      *out++ = char(0x80 | (c & 0x3F));
    } else if (QChar::isHighSurrogate(c) && i + 1 < size && units[i + 1].isLowSurrogate()) {
      const char32_t code = QChar::surrogateToUcs4(c, units[++i].unicode());
      *out++ = char(0xF0 | (code >> 18));
      *out++ = char(0x80 | ((code >> 12) & 0x3F));
      *out++ = char(0x80 | ((code >> 6) & 0x3F));
      *out++ = char(0x80 | (code & 0x3F));
    } else if (QChar::isSurrogate(c)) {
      *out++ = '?';
    } else {
      *out++ = char(0xE0 | (c >> 12));
      *out++ = char(0x80 | ((c >> 6) & 0x3F));
      *out++ = char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

void BindValues(sqlite3_stmt* stmt, const QVariantList& values, QByteArray& buffer) {
  // The buffer is sized for every text before the first is bound: growing it later would move the
  // bytes SQLite already points at.
  qsizetype room = 1;
  for (const QVariant& value : values)
    if (value.typeId() == QMetaType::QString) room += 3 * static_cast<const QString*>(value.constData())->size();
  if (buffer.size() < room) buffer.resize(room);
  char* out = buffer.data();
  for (qsizetype i = 0; i < values.size(); ++i) {
    const QVariant& value = values[i];
    const int index = int(i + 1);
    switch (value.typeId()) {
      case QMetaType::QString: {
        // An empty text still points into the buffer, so it stays text rather than NULL.
        char* end = WriteUtf8(out, *static_cast<const QString*>(value.constData()));
        sqlite3_bind_text(stmt, index, out, int(end - out), SQLITE_STATIC);
        out = end;
        break;
      }
      case QMetaType::Int:
        sqlite3_bind_int64(stmt, index, *static_cast<const int*>(value.constData()));
        break;
      case QMetaType::LongLong:
        sqlite3_bind_int64(stmt, index, *static_cast<const qlonglong*>(value.constData()));
        break;
      case QMetaType::Double:
        sqlite3_bind_double(stmt, index, *static_cast<const double*>(value.constData()));
        break;
      case QMetaType::QByteArray: {
        const auto* bytes = static_cast<const QByteArray*>(value.constData());
        sqlite3_bind_blob(stmt, index, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
        break;
      }
      default:
        BindValue(stmt, index, value);
        break;
    }
  }
}

void BindParams(sqlite3_stmt* stmt, const Params& params) {
  const int count = sqlite3_bind_parameter_count(stmt);
  for (int i = 1; i <= count; ++i) {
    const char* raw = sqlite3_bind_parameter_name(stmt, i);
    if (!raw) continue;
    const QString name = QString::fromUtf8(raw + 1);  // without ':', '@' or '$'
    for (const auto& [key, value] : params) {
      const QString bare = key.startsWith(u':') ? key.mid(1) : key;
      if (bare.compare(name, Qt::CaseInsensitive) == 0) {
        BindValue(stmt, i, value);
        break;
      }
    }
  }
}

}  // namespace db
