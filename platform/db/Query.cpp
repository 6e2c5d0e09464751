/*
 * Runs a row-returning SQL statement on a SQLite connection and keeps the rows in memory as a
 * dataset. OpenData and ReloadData both go to LoadRows, which works under the connection's lock:
 * it prepares and binds the statement, builds the fields on an open, reads the rows and then
 * settles the types of columns that declare none. An open also puts the query on the connection's
 * list; CloseData and the destructor take it off through LeaveOpenList. The types found are kept
 * for the next open with the same columns.
 */
#include "platform/db/Query.h"

#include "platform/db/ColumnValue.h"
#include "platform/db/DbError.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace db {
namespace {

// Finalizes the statement on each way out of LoadRows, the throwing ones included. It is declared
// after the lock there, so the statement ends while the lock is still held.
struct StmtGuard {
  sqlite3_stmt* stmt;
  ~StmtGuard() { sqlite3_finalize(stmt); }
};

// The type of a column without declared type, from the storage classes of its values: any text makes
// it text, integers and floats mixed make it float; no value at all leaves it undetermined.
FieldType TypeOfValues(bool anyInteger, bool anyFloat, bool anyText, bool anyBlob) {
  if (anyText) return FieldType::Text;
  if (anyBlob) return FieldType::Blob;
  if (anyFloat) return FieldType::Float;
  if (anyInteger) return FieldType::Integer;
  return FieldType::Unknown;
}

// Names are compared in order and types are not, so the same columns in another order count as
// different.
bool SameColumns(const std::vector<FieldDef>& a, const std::vector<FieldDef>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].name.compare(b[i].name, Qt::CaseInsensitive) != 0) return false;
  return true;
}

}  // namespace

QString TableAfterFrom(const QString& sql) {
  static const QRegularExpression from(QStringLiteral("\\bfrom\\s+"), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = from.match(sql);
  if (!m.hasMatch()) return QString();
  const QString rest = sql.mid(m.capturedEnd());
  // Groups 1 to 4 are the four ways to write a name: double-quoted, bracketed, backquoted and
  // bare. A subquery's parenthesis fits none of them and gives an empty result.
  static const QRegularExpression name(QStringLiteral(
      "^(?:\"((?:[^\"]|\"\")+)\"|\\[([^\\]]+)\\]|`([^`]+)`|([A-Za-z_\\x{0080}-\\x{FFFF}][A-Za-z0-9_$\\x{0080}-\\x{FFFF}]*))"));
  const QRegularExpressionMatch n = name.match(rest);
  if (!n.hasMatch()) return QString();
  // A function call such as "from json_each(...)" names no table.
  const QString after = rest.mid(n.capturedEnd()).trimmed();
  // A dot means that a schema name was read, so main.Item gives an empty result rather than main.
  if (after.startsWith(u'(') || after.startsWith(u'.')) return QString();
  for (int group = 1; group <= 4; ++group) {
    if (!n.captured(group).isEmpty()) {
      QString table = n.captured(group);
      if (group == 1) table.replace(QStringLiteral("\"\""), QStringLiteral("\""));
      return table;
    }
  }
  return QString();
}

Query::Query(Connection* connection) : DataSet(true), connection_(connection) {}

// Done here because the base destructor can no longer reach this class's CloseData.
Query::~Query() { LeaveOpenList(); }

void Query::LeaveOpenList() {
  // The exchange reads and clears the pointer in one step, so a second call, say from the
  // destructor after CloseData, finds null and does nothing.
  if (Connection* connection = openOn_.exchange(nullptr)) connection->RemoveOpenQuery(this);
}

void Query::CloseData() { LeaveOpenList(); }

void Query::SetConnection(Connection* connection) {
  if (connection == connection_) return;
  Close();
  connection_ = connection;
}

void Query::SetSQL(const QString& sql) {
  Close();
  sql_ = sql;
}

void Query::SetParam(const QString& name, const QVariant& value) {
  const QString bare = name.startsWith(u':') ? name.mid(1) : name;
  for (auto& [key, old] : params_) {
    if (key.compare(bare, Qt::CaseInsensitive) == 0) {
      old = value;
      return;
    }
  }
  params_.emplace_back(bare, value);
}

QVariant Query::Param(const QString& name) const {
  const QString bare = name.startsWith(u':') ? name.mid(1) : name;
  for (const auto& [key, value] : params_)
    if (key.compare(bare, Qt::CaseInsensitive) == 0) return value;
  return QVariant();
}

Connection& Query::RequireConnection() const {
  if (!connection_) throw DbError(QStringLiteral("%1: No connection").arg(Name()), sql_);
  return *connection_;
}

void Query::ExecSQL() {
  if (sql_.trimmed().isEmpty()) throw DbError(QStringLiteral("%1: No SQL statement").arg(Name()));
  RequireConnection().Execute(sql_, params_);
}

QString Query::UpdateTable() const { return updateTable_.trimmed().isEmpty() ? TableAfterFrom(sql_) : updateTable_.trimmed(); }

QString Query::RefreshKeyField() const { return keyField_; }

void Query::OpenData() { LoadRows(true); }

void Query::ReloadData() { LoadRows(false); }

void Query::LoadRows(bool createFields) {
  if (sql_.trimmed().isEmpty()) throw DbError(QStringLiteral("%1: No SQL statement").arg(Name()));
  Connection& connection = RequireConnection();
  auto lock = connection.Lock();
  sqlite3_stmt* stmt = connection.Prepare(sql_);
  StmtGuard guard{stmt};
  BindParams(stmt, params_);
  const int columns = sqlite3_column_count(stmt);
  // No result columns means a statement such as an INSERT; it is refused before the first step, so
  // it has not run.
  if (columns == 0) throw DbError(QStringLiteral("%1: The statement returns no rows").arg(Name()), sql_);
  if (createFields) {
    connection.AddOpenQuery(this);
    openOn_ = &connection;
  }

  std::vector<FieldDef> defs(static_cast<size_t>(columns));
  if (createFields) {
    for (int c = 0; c < columns; ++c) {
      FieldDef& def = defs[static_cast<size_t>(c)];
      def.name = QString::fromUtf8(sqlite3_column_name(stmt, c));
      const char* declared = sqlite3_column_decltype(stmt, c);
      def.type = declared ? FieldTypeFromDeclared(QString::fromUtf8(declared), &def.size) : FieldType::Unknown;
    }
    // Reopened with the same columns (another SQL text, e.g. another filter in the WHERE clause), the
    // fields keep the types of the earlier open, so no per-dataset type mapping is needed.
    if (SameColumns(defs, lastDefs_)) {
      // The earlier type wins even over a declared one; an Unknown one is passed over, so this
      // open may still determine it.
      for (size_t i = 0; i < defs.size(); ++i) {
        if (lastDefs_[i].type == FieldType::Unknown) continue;
        defs[i].type = lastDefs_[i].type;
        defs[i].size = lastDefs_[i].size;
      }
    }
    SetFieldDefs(defs);
    for (int c = 0; c < columns; ++c) {
      // Both names are null for an expression. ApplyUpdates compares the base table with its
      // update table to choose the columns it writes.
      const char* table = sqlite3_column_table_name(stmt, c);
      const char* origin = sqlite3_column_origin_name(stmt, c);
      Fields(c).SetBase(table ? QString::fromUtf8(table) : QString(), origin ? QString::fromUtf8(origin) : QString());
    }
  } else if (columns != FieldCount()) {
    throw DbError(QStringLiteral("%1: The statement now returns %2 columns instead of %3").arg(Name()).arg(columns).arg(FieldCount()), sql_);
  }

  SqliteMutexGuard sqliteMutex(connection.Handle());
  std::vector<FieldType> types(static_cast<size_t>(columns));
  for (int c = 0; c < columns; ++c) types[static_cast<size_t>(c)] = Fields(c).DataType();
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    QVariant* values = AddRow();
    for (int c = 0; c < columns; ++c) ReadColumnValue(stmt, c, types[static_cast<size_t>(c)], values[c]);
  }
  // The loop also ends on an error; without this check the rows read so far would pass for the
  // whole result.
  if (rc != SQLITE_DONE) connection.Raise(sql_);

  if (!createFields) return;
  // Columns without a declared type (expressions) take the type of the values they hold.
  const auto& rows = AllRows();
  for (int c = 0; c < columns; ++c) {
    if (types[static_cast<size_t>(c)] != FieldType::Unknown) continue;
    bool anyInteger = false, anyFloat = false, anyText = false, anyBlob = false;
    // Nulls match no case, so a column of nulls stays undetermined: its field becomes Text, while
    // lastDefs_ keeps Unknown and a later open that reads 5 can make it Integer.
    for (const Row* row : rows) {
      switch (row->values[c].typeId()) {
        case QMetaType::LongLong: anyInteger = true; break;
        case QMetaType::Double: anyFloat = true; break;
        case QMetaType::QString: anyText = true; break;
        case QMetaType::QByteArray: anyBlob = true; break;
        default: break;
      }
    }
    const FieldType found = TypeOfValues(anyInteger, anyFloat, anyText, anyBlob);
    defs[static_cast<size_t>(c)].type = found;  // undetermined stays open for the next open
    const FieldType target = found == FieldType::Unknown ? FieldType::Text : found;
    ResolveFieldType(c, target);
    for (const Row* row : rows) {
      QVariant& v = row->values[c];
      // With 1 and 2.5 in the column the target is Float, and the 1 is converted too, so the
      // column holds one type.
      if (v.isValid()) v = CoerceValue(v, target, Fields(c).FieldName());
    }
  }
  lastDefs_ = std::move(defs);
}

}  // namespace db
