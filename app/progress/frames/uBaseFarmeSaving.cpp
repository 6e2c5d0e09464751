// The frame base's writers: the marked rows of a dataset, of an unbound tree list, and the queued
// expansion states of tree nodes.
#include "app/progress/frames/uBaseFarme.h"
#include "app/progress/frames/uFrameTreeList.h"

#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTableName.h"
#include "platform/db/DbError.h"
#include "platform/rtl/Texts.h"
#include "platform/widgets/GridColumn.h"

#include <QScopeGuard>
#include <algorithm>
#include <sqlite3.h>

namespace {

// SID and IsDrf are passed over, so a dataset in which only the row mark or the key changed counts
// as unchanged.
bool AnyFieldChanged(const db::DataSet& d) {
  for (int i = 0; i < d.FieldCount(); ++i) {
    const db::Field& f = d.Fields(i);
    if (f.ChangeMark() == QLatin1String("1") && f.FieldName().compare(QLatin1String("SID"), Qt::CaseInsensitive) != 0 &&
        f.FieldName().compare(QLatin1String("IsDrf"), Qt::CaseInsensitive) != 0)
      return true;
  }
  return false;
}

// Runs statements on the project connection and gives the rows each changed.
class TRunner {
 public:
  TRunner() {
    // Thrown inside the callers' try blocks, so a missing connection ends in a rolled-back,
    // reported save.
    if (!PrepareSQL(holder_)) throw db::DbError(QStringLiteral("无法连接工程数据库"));
  }
  int Run(const QString& sql, const db::Params& params) {
    db::Connection& connection = *holder_->GetConnection();
    // No other thread's statement may come between the write and its count.
    auto lock = connection.Lock();
    connection.Execute(sql, params);
    // Read under the same lock as the count. It means something only after an INSERT; an UPDATE
    // leaves SQLite's last row id as it was.
    lastInsert_ = connection.LastInsertRowId();
    return connection.Changes();
  }
  qint64 LastInsert() const { return lastInsert_; }

 private:
  std::unique_ptr<db::Query> holder_;
  qint64 lastInsert_ = 0;
};

// One statement prepared once and run for many rows, its values bound by position.
class TPreparedWrite {
 public:
  // Only stores the text; SQLite sees it at the first Run. A save with updates alone therefore
  // never prepares its INSERT.
  TPreparedWrite(db::Connection& connection, const QString& sql) : connection_(connection), sql_(sql) {}
  ~TPreparedWrite() {
    // In ZCSaveData both objects live inside the try block, so their statements are finalized
    // before EndSave ends the transaction, after an error too.
    if (statement_) sqlite3_finalize(statement_);
  }
  // A copy would finalize the same statement a second time.
  TPreparedWrite(const TPreparedWrite&) = delete;
  TPreparedWrite& operator=(const TPreparedWrite&) = delete;
  // The rows the statement changed.
  int Run(const QVariantList& values) {
    auto lock = connection_.Lock();
    if (!statement_) statement_ = connection_.Prepare(sql_);
    // SQLite accepts new bindings only on a reset statement, and a reset keeps the old values,
    // hence the separate clearing.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    db::BindValues(statement_, values, buffer_);
    // An INSERT or UPDATE returns no rows, so anything but SQLITE_DONE is an error and is raised
    // with the statement.
    if (sqlite3_step(statement_) != SQLITE_DONE) connection_.Raise(sql_);
    lastInsert_ = connection_.LastInsertRowId();
    return connection_.Changes();
  }
  qint64 LastInsert() const { return lastInsert_; }

 private:
  db::Connection& connection_;
  QString sql_;
  sqlite3_stmt* statement_ = nullptr;
  QByteArray buffer_;
  qint64 lastInsert_ = 0;
};

bool IsNamed(const QString& name, const char* other) { return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0; }

// A tree-list value as its column's binding type writes it: a null or empty text column as an
// empty text, Booleans as -1 and 0, other nulls as null.
QVariant BoundValue(const QVariant& v, TColumnValueType type) {
  const bool null = !v.isValid() || v.isNull();
  switch (type) {
    case TColumnValueType::String: return null ? QString() : v.toString();
    case TColumnValueType::Integer: return null ? QVariant() : QVariant(v.toLongLong());
    case TColumnValueType::Boolean: return qint64(!null && v.toBool() ? -1 : 0);
    case TColumnValueType::Float: return null ? QVariant() : QVariant(v.toDouble());
    default: return null ? QVariant() : v;
  }
}

}  // namespace

// A positive tag stands for edits since the last open, which sets it back to 0. Queries with a
// negative tag, the sums and lookups, fail the same test and are never written.
bool TfmBaseFarme::CanSaveDataSet(const db::DataSet* d) const { return d && d->Tag() > 0 && d->Active(); }

// After false the caller must return without EndSave, as there is no transaction to end. After
// true, EndSave has to follow on every path with the same owner value.
bool TfmBaseFarme::BeginSave(bool& owner, const QString& routine, const QString& name) {
  try {
    BeginProjectTransaction(owner);
    return true;
  } catch (const std::exception& e) {
    WriteLog(routine, name + QStringLiteral(" : ") + ErrorText(e));
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("保存数据出错！"), ErrorText(e)), 3);
    return false;
  }
}

// Ends the transaction for failed saves as well, so none stays open behind an error. Reporting
// comes after that, which keeps the message box from holding the transaction while it waits for
// the user.
bool TfmBaseFarme::EndSave(bool owner, int code, const QString& routine, const QString& name, const QString& error) {
  QString failure = error;
  bool committed = false;
  try {
    committed = EndProjectTransaction(owner, code);
  } catch (const std::exception& e) {
    // A commit that fails turns a good save into a failed one, and its own error is the one
    // reported.
    failure = ErrorText(e);
    code = -1;
  }
  if (code != 0) {
    WriteLog(routine, name.isEmpty() ? failure : name + QStringLiteral(" : ") + failure);
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("保存数据出错！"), failure), 3);
    return false;
  }
  // Inside an outer transaction nothing is committed yet, so committed says nothing about this
  // save; having run without error is enough for true.
  return owner ? committed : true;
}

// Runs from the cheap refusals to the transaction: post the pending row, check for real changes,
// write the marked rows through RunRowPass, then settle the marks. Failures inside the try block
// become code -1, so that EndSave is reached either way.
bool TfmBaseFarme::ZCSaveDataEx(db::DataSet* d, const QString& tableName, const QStringList& requiredFields) {
  const QString table = tableName.trimmed();
  // Must come before the trace guard, which reads the dataset's name on each later return.
  if (!d || table.isEmpty()) return true;
  int updates = 0, inserts = 0;
  const auto trace = qScopeGuard([&] {
    DebugOutput(QStringLiteral("ZCSaveDataEx vQuery: ") + d->Name() + QStringLiteral(" UpdateCount:") +
                QString::number(updates) + QStringLiteral(" InsertCount:") + QString::number(inserts));
  });
  if (!CanSaveDataSet(d)) {
    // With no edits to save, field marks left on an open dataset are dropped so they do not turn
    // up in a later save.
    if (d->Active()) ClearFieldChangeMarks(*d);
    return true;
  }
  // Tested after CanSaveDataSet, so a closed period without edits still answers true and only real
  // edits are refused.
  if (RowsLocked()) {
    WriteLog(QStringLiteral("ZCSaveDataEx"), d->Name() + QStringLiteral(" : 已结束的期数不能保存"));
    return false;
  }
  {
    const TMarkingPause pause(*this);
    // Values still in the edit buffer have to be in the row before the changes are examined. The
    // pause keeps AfterPost from marking the dataset once more.
    PostCurrentRecord(*d);
  }
  // Marks without a changed field: there is nothing to write, and the rows keep their marks.
  if (!AnyFieldChanged(*d)) return true;

  const QString routine = QStringLiteral("ZCSaveDataEx");
  bool owner = false;
  if (!BeginSave(owner, routine, d->Name())) return false;
  int code = 0;
  QString error;
  TSaveMarks marks;
  try {
    // Called for its check alone; the row pass takes the plain table name.
    CheckedTableName(dmData().ConJS, table);
    TRunner runner;
    const TStatementRunner run = [&](const TSqlStatement& s) {
      const int changed = runner.Run(s.sql, s.params);
      (s.sql.startsWith(QLatin1String("INSERT")) ? inserts : updates)++;
      return changed;
    };
    TRowPassOptions options;
    options.routine = TRowSaveRoutine::ZCSaveDataEx;
    options.requiredFields = requiredFields;
    options.statementDone = [this, d] { AfterSaveDataSetRow(*d); };
    {
      const TMarkingPause pause(*this);
      RunRowPass(*d, table, options, run, marks);
    }
    // Runs with this pause released but still inside the transaction, so an exception thrown by an
    // override undoes the whole save.
    AfterSaveDataSet(*d);
  } catch (const std::exception& e) {
    code = -1;
    error = ErrorText(e);
  }
  if (code == 0)
    ApplyMarksUntilRollback(std::move(marks), this, [this](const std::function<void()>& work) {
      const TMarkingPause pause(*this);
      work();
    });
  return EndSave(owner, code, routine, d->Name(), error);
}

// Writes rows with IsDrf 1 by INSERT and 2 by UPDATE, each kind through one prepared statement,
// and then clears the marks with a callback that restores them on rollback. The tree's cursor
// visits every node meanwhile and is put back afterwards.
bool TfmBaseFarme::ZCSaveData(TFrameTreeList& tree, const QString& tableName) {
  QString table = tableName.trimmed();
  if (table.isEmpty()) table = tree.SaveTableName.trimmed();
  // RowsModified is the gate: at 0 the rows are not searched for marks at all.
  if (table.isEmpty() || tree.RowsModified <= 0) return true;
  const QString routine = QStringLiteral("ZCSaveData(2)");
  if (RowsLocked()) {
    WriteLog(routine, tree.objectName() + QStringLiteral(" : 已结束的期数不能保存"));
    return false;
  }
  DebugOutput(QStringLiteral("RunTime：ZCSaveData -> 1 >>>>> ") + NowText() + QStringLiteral("    "));
  const auto trace = qScopeGuard(
      [] { DebugOutput(QStringLiteral("RunTime：ZCSaveData -> 5 >>>>> ") + NowText() + QStringLiteral("    ")); });
  bool owner = false;
  if (!BeginSave(owner, routine, QString())) return false;

  struct TSaved {
    int columnId;
    QString name;
    TColumnValueType type;
  };
  std::vector<TSaved> saved;
  for (int i = 0; i < tree.ColumnCount(); ++i) {
    const widgets::GridColumn* column = tree.Column(i);
    const TFrameColumn* props = tree.ColumnPropsOf(*column);
    // Only columns bound to a field name and with CustomSubTag 0 are written back.
    if (!props || props->CustomFieldName.trimmed().isEmpty() || props->CustomSubTag != 0) continue;
    // The stamp is the writer's own, the key the table's.
    if (IsNamed(props->CustomFieldName, "UpdateA") || IsNamed(props->CustomFieldName, "SID")) continue;
    saved.push_back({column->Id(), props->CustomFieldName.trimmed(), props->ValueType});
  }

  const widgets::GridColumn* sidColumn = FindTreeListColumn(tree, QStringLiteral("SID"));
  const int remembered = TreeListRecNo(tree);
  // Matched by the EndUpdate after the catch block, so the tree is released after a failed pass as
  // well.
  tree.BeginUpdate();
  std::vector<widgets::TreeNode> written;
  int code = 0;
  QString error;
  try {
    const QString quoted = CheckedTableName(dmData().ConJS, table);
    // Taken once, so all rows of one save carry the same stamp.
    const QString stamp = NowStamp();
    // One statement of each kind for all rows: the columns are the same.
    QStringList names, items, marks;
    // Position of IsDrf among the written columns, or -1 when it is not written; the row loop uses
    // it to replace that one value.
    int markColumn = -1;
    for (size_t i = 0; i < saved.size(); ++i) {
      names << db::QuoteIdentifier(saved[i].name);
      items << names.back() + QStringLiteral(" = ?");
      marks << QStringLiteral("?");
      if (IsNamed(saved[i].name, "IsDrf")) markColumn = int(i);
    }
    // A table without the stamp column (the material adjustment's) is written without it.
    bool stamped = false;
    for (const db::ColumnInfo& c : dmData().ConJS.TableInfo(table)) stamped = stamped || IsNamed(c.name, "UpdateA");
    // The stamp is added last in all three lists because its value is appended after the column
    // values. For columns Name and IsDrf an update binds Name, IsDrf, UpdateA and then SID.
    if (stamped) {
      names << QStringLiteral("\"UpdateA\"");
      items << names.back() + QStringLiteral(" = ?");
      marks << QStringLiteral("?");
    }
    const QString updateSQL = QStringLiteral("UPDATE ") + quoted + QStringLiteral(" SET ") + items.join(QLatin1Char(',')) +
                              QStringLiteral(" WHERE \"SID\" = ?");
    TPreparedWrite insert(dmData().ConJS, QStringLiteral("INSERT INTO ") + quoted + QStringLiteral(" (") +
                                              names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                                              marks.join(QLatin1Char(',')) + QStringLiteral(")"));
    TPreparedWrite update(dmData().ConJS, updateSQL);
    TreeListFirst(tree);
    for (int row = 0; row < tree.NodeCount(); ++row, TreeListNext(tree)) {
      const int mark = TreeListGetInt(tree, QStringLiteral("IsDrf"));
      // Marks other than 1 and 2 mean nothing to write. Without any saved column the statements
      // built above would have an empty list, but this test keeps them from being prepared.
      if ((mark != 1 && mark != 2) || saved.empty()) continue;
      const widgets::TreeNode node = tree.CursorNode();
      QVariantList values;
      values.reserve(qsizetype(saved.size()) + 2);
      for (size_t i = 0; i < saved.size(); ++i)
        values << (int(i) == markColumn ? QVariant(qint64(mark == 1 ? 0 : 2))
                                        : BoundValue(node.Value(saved[i].columnId), saved[i].type));
      if (stamped) values << stamp;
      if (mark == 1) {
        insert.Run(values);
        // The row is updated by its key from now on.
        if (sidColumn) node.SetValue(sidColumn->Id(), insert.LastInsert());
      } else {
        // SQLite counts a matched row even if its values do not change, so a count of 0 below
        // means that no row has this SID. The exception then undoes the rows already written in
        // this pass.
        const int sid = TreeListGetInt(tree, QStringLiteral("SID"));
        values << sid;
        // An edit whose row is gone would be lost without a word.
        if (update.Run(values) == 0)
          throw db::DbError(QStringLiteral("数据表 %1 中已没有要更新的行（%2）").arg(table).arg(sid), updateSQL);
      }
      AfterSaveTreeListRow(tree);
      written.push_back(node);
    }
    AfterSaveTreeList(tree);
  } catch (const std::exception& e) {
    code = -1;
    error = ErrorText(e);
  }
  tree.EndUpdate();
  TreeListGotoRow(tree, remembered);
  if (code == 0) {
    // The marks go at once, so that a second save in the same transaction writes only what changed
    // since; after a rollback every edit is marked again (an inserted row to be inserted again).
    std::vector<std::pair<widgets::TreeNode, int>> cleared;
    if (const widgets::GridColumn* isDrf = FindTreeListColumn(tree, QStringLiteral("IsDrf"))) {
      tree.BeginUpdate();
      for (const widgets::TreeNode& node : written) {
        // The mark is noted before it is cleared; the rollback callback needs to know whether the
        // row was an insert or an update.
        cleared.emplace_back(node, node.Value(isDrf->Id()).toInt());
        node.SetValue(isDrf->Id(), qint64(0));
      }
      tree.EndUpdate();
    }
    const int rowsModified = tree.RowsModified;
    tree.RowsModified = 0;
    // The outermost transaction may end after the tree is gone, and a QPointer is null by then.
    QPointer<TFrameTreeList> list(&tree);
    AfterProjectTransaction([list, cleared, rowsModified](bool committed) {
      if (committed || !list) return;
      if (const widgets::GridColumn* isDrf = FindTreeListColumn(*list, QStringLiteral("IsDrf"))) {
        list->BeginUpdate();
        for (const auto& [node, before] : cleared) {
          // A node deleted since the save has no mark to restore.
          if (!node.Valid()) continue;
          const int now = node.Value(isDrf->Id()).toInt();
          // A rolled-back insert is not in the table, so it goes back to 1 even if edited since:
          // before 1, now 2 gives 1. A rolled-back update returns from 0 to 2 but keeps a newer
          // mark. A mark of -1 set meanwhile stays -1 in both cases.
          node.SetValue(isDrf->Id(), qint64((before == 1 && now != -1) ? 1 : (now == 0 ? before : now)));
        }
        list->EndUpdate();
      }
      // With 3 rows before the save and 1 edit since, this gives 3. It must not stay 0, or the
      // next ZCSaveData would return before looking at the restored marks.
      list->RowsModified = std::max(list->RowsModified, rowsModified);
    });
  }
  // Comes after the callback is registered, since this call may be the one that commits or rolls
  // back.
  return EndSave(owner, code, routine, QString(), error);
}

// ---- node expansion ---------------------------------------------------------------------------------

void TfmBaseFarme::RememberExpand(const QString& sid, int expanded, const QString& guidc) {
  const TExpandEntry entry{sid.trimmed(), expanded ? 1 : 0, guidc};
  std::erase_if(expandQueue_, [&](const TExpandEntry& e) {
    return e.BySID() == entry.BySID() && (entry.BySID() ? e.sid == entry.sid : e.guidc == entry.guidc);
  });
  expandQueue_.push_back(entry);
}

bool TfmBaseFarme::SaveExpandState(const QString& tableName) {
  // A blank table name also gives true, with the queue left as it is.
  if (expandQueue_.empty() || tableName.trimmed().isEmpty()) return true;
  bool owner = false;
  const QString routine = QStringLiteral("SaveExpandState");
  if (!BeginSave(owner, routine, tableName)) return false;
  int code = 0;
  QString error;
  try {
    const QString table = CheckedTableName(dmData().ConJS, tableName.trimmed());
    TRunner runner;
    // The changed-row count is ignored, unlike in ZCSaveData: a node that no longer exists loses
    // only its expansion state, which is no reason to fail.
    for (const TExpandEntry& e : expandQueue_) {
      if (e.BySID())
        runner.Run(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET \"IsExpanded\" = :x WHERE \"SID\" = :k"),
                   {{QStringLiteral("x"), e.expanded}, {QStringLiteral("k"), e.sid.toLongLong()}});
      else
        runner.Run(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET \"IsExpanded\" = :x WHERE \"GUIDC\" = :k"),
                   {{QStringLiteral("x"), e.expanded}, {QStringLiteral("k"), e.guidc}});
    }
  } catch (const std::exception& e) {
    code = -1;
    error = ErrorText(e);
  }
  bool ok = false;
  try {
    // Within an outer transaction the commit is still to come, so statements that ran without
    // error count as success there.
    ok = EndProjectTransaction(owner, code) || (!owner && code == 0);
  } catch (const std::exception& e) {
    error = ErrorText(e);
  }
  if (!ok) {
    // Only logged, without the message box of EndSave, as a lost expansion state is no loss of
    // data.
    WriteLog(routine, error);
    return false;  // the queue stays for the next save
  }
  expandQueue_.clear();
  return true;
}
