// Writing a query's cached updates, and reading one row again.
#include "platform/db/ColumnValue.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QHash>
#include <sqlite3.h>

namespace db {
namespace {

// Prepared statements of one ApplyUpdates, reused for every row with the same set of columns.
class StatementCache {
 public:
  explicit StatementCache(Connection& connection) : connection_(connection) {}
  ~StatementCache() { Finalize(); }
  void Finalize() {
    for (sqlite3_stmt* stmt : statements_) sqlite3_finalize(stmt);
    statements_.clear();
  }
  template <typename BuildSql>
  sqlite3_stmt* Get(const QByteArray& signature, BuildSql buildSql) {
    sqlite3_stmt*& slot = statements_[signature];
    if (!slot) {
      sql_[signature] = buildSql();
      slot = connection_.Prepare(sql_[signature]);
    } else {
      sqlite3_reset(slot);
      sqlite3_clear_bindings(slot);
    }
    return slot;
  }
  void Run(sqlite3_stmt* stmt, const QByteArray& signature) {
    if (sqlite3_step(stmt) != SQLITE_DONE) connection_.Raise(sql_.value(signature));
  }
  const QString& Sql(const QByteArray& signature) const { return sql_.find(signature).value(); }

 private:
  Connection& connection_;
  QHash<QByteArray, sqlite3_stmt*> statements_;
  QHash<QByteArray, QString> sql_;
};

// Whether the table's SID column is its INTEGER PRIMARY KEY, i.e. the rowid an INSERT assigns.
bool SidIsRowId(Connection& connection, const QString& table) {
  bool sid = false;
  int keys = 0;
  for (const ColumnInfo& column : connection.TableInfo(table)) {
    if (column.pk > 0) ++keys;
    if (column.pk > 0 && column.name.compare(u"SID", Qt::CaseInsensitive) == 0 &&
        column.type.trimmed().compare(u"INTEGER", Qt::CaseInsensitive) == 0)
      sid = true;
  }
  return sid && keys == 1;
}

bool Run(sqlite3* handle, const char* statement) {
  return sqlite3_exec(handle, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Undoes the writes of an apply that failed. Each statement on its own: after an error on a damaged
// page a RELEASE can fail where the ROLLBACK TO went through, and a savepoint left behind would keep
// the connection inside a transaction nobody owns. An apply that began the transaction ends it.
// Inside a running transaction a savepoint that could not be rolled back stays; its writes go with
// that transaction, whose owner learns of the failure from the caller.
void UndoApply(sqlite3* handle, bool beganTransaction) {
  if (Run(handle, "ROLLBACK TO qv_apply_updates")) Run(handle, "RELEASE qv_apply_updates");
  if (beganTransaction && !sqlite3_get_autocommit(handle)) Run(handle, "ROLLBACK");
}

}  // namespace

void Query::ApplyUpdates() {
  if (!Active()) throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(Name()));
  CheckBrowseMode();
  if (!UpdatesPending()) return;
  Connection& connection = RequireConnection();
  const QString table = UpdateTable();
  if (table.isEmpty()) throw DbError(QStringLiteral("%1: No table to write the updates to").arg(Name()), sql_);
  const QString quotedTable = QuoteIdentifier(table);

  // Columns of the update table: the fields read from it (under their column names), or, when no
  // field comes from it (a view, a union, another declared table), every field by its name.
  std::vector<int> writable;
  std::vector<QString> columnNames(static_cast<size_t>(FieldCount()));
  for (int i = 0; i < FieldCount(); ++i)
    if (Fields(i).BaseTable().compare(table, Qt::CaseInsensitive) == 0) writable.push_back(i);
  if (writable.empty())
    for (int i = 0; i < FieldCount(); ++i) writable.push_back(i);
  for (int i : writable) {
    const Field& field = Fields(i);
    const bool fromTable = field.BaseTable().compare(table, Qt::CaseInsensitive) == 0 && !field.BaseColumn().isEmpty();
    columnNames[static_cast<size_t>(i)] = QuoteIdentifier(fromTable ? field.BaseColumn() : field.FieldName());
  }

  const Field* key = FindField(keyField_);
  const int sidIndex = FieldIndex(QStringLiteral("SID"));
  const QString keyColumn = key ? (columnNames[static_cast<size_t>(key->Index())].isEmpty() ? QuoteIdentifier(key->FieldName())
                                                                                           : columnNames[static_cast<size_t>(key->Index())])
                                : QString();

  auto lock = connection.Lock();
  const bool readBackSid = sidIndex >= 0 && SidIsRowId(connection, table);
  std::vector<std::pair<Row*, qint64>> assignedSids;
  sqlite3* handle = connection.Handle();
  const bool beganTransaction = handle && sqlite3_get_autocommit(handle);
  connection.Execute(QStringLiteral("SAVEPOINT qv_apply_updates"));
  try {
    StatementCache cache(connection);
    QByteArray signature;
    for (Row* row : AllRows()) {
      if (row->status == UpdateStatus::Unchanged) continue;
      const QVariant* values = row->values;
      const QVariant* original = row->original ? row->original.get() : values;
      if (row->status != UpdateStatus::Inserted && !key)
        throw DbError(QStringLiteral("%1: Key field '%2' not found").arg(Name(), keyField_), sql_);

      signature.clear();
      if (row->status == UpdateStatus::Inserted) {
        signature.append('I');
        for (int i : writable) signature.append(values[i].isValid() ? '1' : '0');
        sqlite3_stmt* stmt = cache.Get(signature, [&] {
          QStringList names, marks;
          for (int i : writable) {
            if (!values[i].isValid()) continue;
            names << columnNames[static_cast<size_t>(i)];
            marks << QStringLiteral("?");
          }
          if (names.isEmpty()) return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable);
          return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quotedTable, names.join(u','), marks.join(u','));
        });
        int bind = 0;
        for (int i : writable)
          if (values[i].isValid()) BindValue(stmt, ++bind, values[i]);
        cache.Run(stmt, signature);
        if (readBackSid && !values[sidIndex].isValid())
          assignedSids.emplace_back(row, sqlite3_last_insert_rowid(connection.Handle()));
      } else if (row->status == UpdateStatus::Modified) {
        signature.append('U');
        bool any = false;
        for (int i : writable) {
          const bool changed = !SameValue(values[i], original[i]);
          any = any || changed;
          signature.append(changed ? '1' : '0');
        }
        if (!any) continue;
        sqlite3_stmt* stmt = cache.Get(signature, [&] {
          QStringList sets;
          for (int i : writable)
            if (!SameValue(values[i], original[i])) sets << columnNames[static_cast<size_t>(i)] + QStringLiteral("=?");
          return QStringLiteral("UPDATE %1 SET %2 WHERE %3=?").arg(quotedTable, sets.join(u','), keyColumn);
        });
        int bind = 0;
        for (int i : writable)
          if (!SameValue(values[i], original[i])) BindValue(stmt, ++bind, values[i]);
        BindValue(stmt, ++bind, original[key->Index()]);
        cache.Run(stmt, signature);
        if (sqlite3_changes(handle) == 0)
          throw DbError(QStringLiteral("%1: No row of %2 with %3 = %4 to update")
                            .arg(Name(), table, key->FieldName(), original[key->Index()].toString()),
                        cache.Sql(signature));
      } else if (row->status == UpdateStatus::Deleted) {
        signature.append('D');
        sqlite3_stmt* stmt = cache.Get(signature, [&] { return QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(quotedTable, keyColumn); });
        BindValue(stmt, 1, original[key->Index()]);
        cache.Run(stmt, signature);
      }
    }
    cache.Finalize();
    // Outside a transaction this RELEASE is the commit, which can fail too.
    connection.Execute(QStringLiteral("RELEASE qv_apply_updates"));
  } catch (...) {
    // Nothing of this apply stays written; the rows keep their statuses.
    UndoApply(handle, beganTransaction);
    throw;
  }
  for (const auto& [row, sid] : assignedSids) row->values[sidIndex] = QVariant::fromValue(sid);
  CommitUpdates();
}

bool Query::RefreshRecord() {
  if (!Active()) throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(Name()));
  CheckBrowseMode();
  Row* row = CurrentRow();
  if (!row) return false;
  const Field& key = FieldByName(keyField_);
  Params params = params_;
  params.emplace_back(QStringLiteral("qv_refresh_key"), row->values[key.Index()]);
  const QString sql = QStringLiteral("SELECT * FROM (%1) WHERE %2 = :qv_refresh_key").arg(sql_, QuoteIdentifier(key.FieldName()));
  Connection& connection = RequireConnection();
  auto lock = connection.Lock();
  sqlite3_stmt* stmt = connection.Prepare(sql);
  struct Guard {
    sqlite3_stmt* stmt;
    ~Guard() { sqlite3_finalize(stmt); }
  } guard{stmt};
  BindParams(stmt, params);
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) return false;
  if (rc != SQLITE_ROW) connection.Raise(sql);
  if (sqlite3_column_count(stmt) != FieldCount()) throw DbError(QStringLiteral("%1: Columns changed").arg(Name()), sql);
  SqliteMutexGuard sqliteMutex(connection.Handle());
  for (int c = 0; c < FieldCount(); ++c) {
    QVariant value;
    ReadColumnValue(stmt, c, Fields(c).DataType(), value);
    row->values[c] = std::move(value);
  }
  row->original.reset();
  if (row->status == UpdateStatus::Modified) row->status = UpdateStatus::Unchanged;
  CurrentRowReloaded();
  return true;
}

}  // namespace db
