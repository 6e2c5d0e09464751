#include "app/shell/uRowSaving.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uGuid.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QPointer>
#include <QThread>
#include <algorithm>
#include <memory>

namespace {

bool Named(const db::Field& field, const char* name) {
  return field.FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool NotStored(const db::Field& field) { return field.Origin() == QLatin1String("1"); }
bool Changed(const db::Field& field) { return field.ChangeMark() == QLatin1String("1"); }
bool Writable(const db::Field& field) { return FieldSQLValue(field).isValid(); }

QString ParamName(int index) { return QStringLiteral("p%1").arg(index); }

bool BlankText(const db::Field& field) { return field.AsString().trimmed().isEmpty(); }

// A required text left blank, or a required integer 0 or less.
bool MissesRequired(const db::DataSet& d) {
  for (int i = 0; i < d.FieldCount(); ++i) {
    const db::Field& f = d.Fields(i);
    if (f.Tag() <= 0) continue;
    if (f.DataType() == db::FieldType::Text && BlankText(f)) return true;
    if (f.DataType() == db::FieldType::Integer && f.AsInteger() <= 0) return true;
  }
  return false;
}

// One of the named fields is a blank text or an integer 0 or less (fields of other kinds pass).
bool MissesNamed(const std::vector<const db::Field*>& fields) {
  for (const db::Field* f : fields) {
    if (f->DataType() == db::FieldType::Text && BlankText(*f)) return true;
    if (f->DataType() == db::FieldType::Integer && f->AsInteger() <= 0) return true;
  }
  return false;
}

// Blank text, or an integer 0 or less.
bool BlankCheckValue(const db::Field& f) {
  if (f.DataType() == db::FieldType::Integer) return f.AsInteger() <= 0;
  return BlankText(f);
}

struct StatementContext {
  const db::DataSet& d;
  QString table;  // quoted
  TRowSaveRoutine routine;
  int position;
  QString stamp;
  bool orderChanged;  // dataset Tag 3
  // Rows carry the change stamp UpdateA unless they were read from a table that has no such column.
  bool stamped = true;
  // The row's GUIDA was blank and got its key in this pass: the table still holds it without
  // one, so the row is found by SID and the key goes in with the statement.
  bool keyMade = false;
  bool frameWriter() const { return routine == TRowSaveRoutine::ZCSaveDataEx; }
};

// A dataset read from the table holds every column it has: without UpdateA there is none to stamp.
bool Stamped(const db::DataSet& d, const QString& table) {
  bool readFromTable = false;
  for (int i = 0; i < d.FieldCount(); ++i) {
    const db::Field& f = d.Fields(i);
    if (Named(f, "UpdateA")) return true;
    if (f.BaseTable().compare(table, Qt::CaseInsensitive) == 0) readFromTable = true;
  }
  return !readFromTable;
}

QVariant OrderValue(const StatementContext& c, const db::Field& f) {
  return c.orderChanged ? QVariant(qint64(c.position)) : FieldSQLValue(f);
}

void AddKeyCondition(const StatementContext& c, TSqlStatement& s, bool bySIDWhenKnown) {
  const db::Field* sid = c.d.FindField(QStringLiteral("SID"));
  if ((bySIDWhenKnown || c.keyMade) && sid && sid->AsInteger() > 0) {
    s.sql += QStringLiteral(" WHERE \"SID\" = :k");
    s.params.emplace_back(QStringLiteral("k"), sid->AsInteger());
  } else {
    s.sql += QStringLiteral(" WHERE \"GUIDA\" = :k");
    s.params.emplace_back(QStringLiteral("k"), c.d.FieldByName(QStringLiteral("GUIDA")).AsString());
  }
}

TSqlStatement OrderStatement(const StatementContext& c) {
  TSqlStatement s;
  s.sql = QStringLiteral("UPDATE ") + c.table + QStringLiteral(" SET \"OrderA\" = :p0");
  s.params.emplace_back(QStringLiteral("p0"), qint64(c.position));
  if (c.stamped) {
    s.sql += QStringLiteral(", \"UpdateA\" = :stamp");
    s.params.emplace_back(QStringLiteral("stamp"), c.stamp);
  }
  if (c.keyMade) {
    s.sql += QStringLiteral(", \"GUIDA\" = :p1");
    s.params.emplace_back(QStringLiteral("p1"), c.d.FieldByName(QStringLiteral("GUIDA")).AsString());
  }
  s.changesRow = true;
  AddKeyCondition(c, s, c.routine != TRowSaveRoutine::ZCArrSaveDataProgress);
  return s;
}

TSqlStatement UpdateStatement(const StatementContext& c) {
  const bool progress = c.routine == TRowSaveRoutine::ZCArrSaveDataProgress;
  QStringList sets;
  TSqlStatement s;
  for (int i = 0; i < c.d.FieldCount(); ++i) {
    const db::Field& f = c.d.Fields(i);
    if (NotStored(f) || Named(f, "SID") || Named(f, "UpdateA") || !Writable(f)) continue;
    const bool newKey = c.keyMade && Named(f, "GUIDA");
    // Moved rows get their position also when something else of them was edited.
    if (!progress && !Changed(f) && !(c.orderChanged && Named(f, "OrderA")) && !newKey) continue;
    if (Named(f, "GUIDA") && c.routine != TRowSaveRoutine::SaveDataList && !c.frameWriter() && !newKey) continue;
    QVariant value;
    if (Named(f, "IsDrf")) {
      if (!progress) continue;  // the mark is the program's, not the row's data
      value = qint64(1);
    } else if (Named(f, "OrderA") && !c.frameWriter()) {
      value = OrderValue(c, f);
    } else {
      value = FieldSQLValue(f);
    }
    const QString p = ParamName(int(s.params.size()));
    sets << db::QuoteIdentifier(f.FieldName()) + QStringLiteral(" = :") + p;
    s.params.emplace_back(p, value);
  }
  if (sets.isEmpty()) return {};  // the stamp alone is not written
  s.sql = QStringLiteral("UPDATE ") + c.table + QStringLiteral(" SET ") + sets.join(QLatin1Char(','));
  if (c.stamped) {
    s.sql += QStringLiteral(", \"UpdateA\" = :stamp");
    s.params.emplace_back(QStringLiteral("stamp"), c.stamp);
  }
  s.changesRow = true;
  if (progress) {
    AddKeyCondition(c, s, false);
    s.sql += QStringLiteral(" AND \"IsDel\" >= 0");
  } else {
    AddKeyCondition(c, s, c.routine != TRowSaveRoutine::ZCArrSaveData);
  }
  return s;
}

TSqlStatement InsertStatement(const StatementContext& c, bool allStored) {
  const bool progress = c.routine == TRowSaveRoutine::ZCArrSaveDataProgress;
  QStringList columns, values;
  TSqlStatement s;
  for (int i = 0; i < c.d.FieldCount(); ++i) {
    const db::Field& f = c.d.Fields(i);
    if (NotStored(f) || Named(f, "SID") || Named(f, "UpdateA") || !Writable(f)) continue;
    if (c.frameWriter()) {
      // Only what was changed; the table's defaults fill the rest, and the mark is the program's.
      if (!Changed(f) || Named(f, "IsDrf")) continue;
      const QString p = ParamName(int(s.params.size()));
      columns << db::QuoteIdentifier(f.FieldName());
      values << QStringLiteral(":") + p;
      s.params.emplace_back(p, FieldSQLValue(f));
      continue;
    }
    // A new row takes its position whether or not anyone set its OrderA.
    if (!allStored && !progress && !Changed(f) && !Named(f, "OrderA")) continue;
    QVariant value;
    if (Named(f, "OrderA"))
      value = qint64(c.position);
    else if (Named(f, "IsDrf"))
      value = qint64(progress ? 1 : 0);
    else
      value = FieldSQLValue(f);
    const QString p = ParamName(int(s.params.size()));
    columns << db::QuoteIdentifier(f.FieldName());
    values << QStringLiteral(":") + p;
    s.params.emplace_back(p, value);
  }
  if (columns.isEmpty()) return {};
  if (c.stamped) {
    columns << QStringLiteral(" \"UpdateA\"");
    values << QStringLiteral(" :stamp");
    s.params.emplace_back(QStringLiteral("stamp"), c.stamp);
  }
  s.sql = QStringLiteral("INSERT INTO ") + c.table + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
          QStringLiteral(") VALUES (") + values.join(QLatin1Char(',')) + QStringLiteral(")");
  return s;
}

// Pending edits posted; the position to come back to.
db::Bookmark PostedBookmark(db::DataSet& d) {
  if (d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert) d.Post();
  return d.IsEmpty() ? 0 : d.GetBookmark();
}

// Puts the dataset back as the pass found it; its controls come on last.
class PassState {
 public:
  explicit PassState(db::DataSet& d)
      : d_(d), filter_(d.Filter()), filtered_(d.Filtered()), bookmark_(PostedBookmark(d)), controlsOff_(d) {
    d_.SetFiltered(false);
  }
  ~PassState() {
    try {
      if (d_.State() == db::DataSetState::Edit || d_.State() == db::DataSetState::Insert) d_.Cancel();
      d_.SetFilter(filter_);
      d_.SetFiltered(filtered_);
      if (bookmark_) d_.GotoBookmark(bookmark_);
    } catch (...) {
      // the dataset stays usable; its view is only not where it was
    }
  }

 private:
  db::DataSet& d_;
  QString filter_;
  bool filtered_;
  db::Bookmark bookmark_;
  db::ControlsDisabled controlsOff_;
};

// The statement's row is gone (deleted, or never in the file the dataset now reads).
[[noreturn]] void RaiseRowGone(const QString& table, const TSqlStatement& s) {
  QVariant key;
  for (const auto& [name, value] : s.params)
    if (name == QLatin1String("k")) key = value;
  throw db::DbError(QStringLiteral("数据表 %1 中已没有要更新的行（%2）").arg(table, key.toString()), s.sql);
}

std::vector<db::Bookmark> AllRows(const db::DataSet& d) {
  std::vector<db::Bookmark> rows;
  rows.reserve(size_t(d.RecordCount()));
  for (int i = 0; i < d.RecordCount(); ++i) rows.push_back(d.RowBookmark(i));
  return rows;
}

}  // namespace

QVariant FieldSQLValue(const db::Field& field) {
  switch (field.DataType()) {
    case db::FieldType::Text: return field.IsNull() ? QString() : field.AsString();
    case db::FieldType::Integer: return field.IsNull() ? qint64(0) : field.AsInteger();
    case db::FieldType::Float: return field.IsNull() ? 0.0 : field.AsFloat();
    default: return QVariant();
  }
}

void ApplyFieldAttrs(db::DataSet& d, const QHash<QString, TFieldAttr>& attrs) {
  for (auto it = attrs.begin(); it != attrs.end(); ++it) {
    db::Field* f = d.FindField(it.key());
    if (!f) continue;
    f->SetTag(it->required ? 1 : 0);
    if (it->notStored)
      f->SetOrigin(QStringLiteral("1"));
    else if (it->keyOnSave)
      f->SetOrigin(QStringLiteral("0"));
    else
      f->SetOrigin(QString());
  }
}

void ApplyMarksUntilRollback(TSaveMarks&& marks, QObject* owner,
                             std::function<void(const std::function<void()>&)> paused) {
  if (marks.Empty()) return;
  auto run = [paused = std::move(paused)](const std::function<void()>& work) {
    if (paused)
      paused(work);
    else
      work();
  };
  // Cleared now, so that a second save in the same transaction finds the rows as the table holds them.
  auto cleared = std::make_shared<TClearedMarks>();
  run([&] { *cleared = marks.ApplyRestorable(); });
  auto statuses = std::make_shared<TSaveMarks>(std::move(marks));
  if (cleared->Empty() && statuses->Empty()) return;
  QPointer<QObject> self(owner);
  AfterProjectTransaction([self, cleared, statuses, run](bool committed) {
    if (!self) return;
    auto end = [self, cleared, statuses, run, committed] {
      if (!self) return;
      run([&] {
        if (committed)
          statuses->Apply();
        else
          cleared->Restore();  // every edit is marked again for the next save
      });
    };
    // The owner may end on a worker thread; the datasets belong to the owner's.
    if (QThread::currentThread() == self->thread())
      end();
    else
      QMetaObject::invokeMethod(self.data(), end, Qt::QueuedConnection);
  });
}

bool IsDirtyDataSet(const db::DataSet& dataSet) {
  return dataSet.Tag() > 0 && dataSet.Active() && dataSet.RecordCount() >= 0;
}

QString SaveTableName(const db::DataSet& dataSet, const QString& table) {
  if (!table.trimmed().isEmpty()) return table.trimmed();
  if (const auto* query = dynamic_cast<const db::Query*>(&dataSet)) {
    // A table the caller declared; what UpdateTable reads out of the SQL text is not taken.
    const QString declared = query->UpdateTable();
    if (!declared.isEmpty() && declared != db::TableAfterFrom(query->SQL())) return declared;
  }
  QString found;
  for (int i = 0; i < dataSet.FieldCount(); ++i) {
    const db::Field& f = dataSet.Fields(i);
    if (NotStored(f) || f.BaseTable().isEmpty()) continue;
    if (found.isEmpty())
      found = f.BaseTable();
    else if (found.compare(f.BaseTable(), Qt::CaseInsensitive) != 0)
      return QString();  // stored fields of two tables: no one table to write
  }
  return found;
}

void RunRowPass(db::DataSet& d, const QString& table, const TRowPassOptions& options, const TStatementRunner& run,
                TSaveMarks& marks) {
  PassState state(d);
  const bool progress = options.routine == TRowSaveRoutine::ZCArrSaveDataProgress;
  const bool frameWriter = options.routine == TRowSaveRoutine::ZCSaveDataEx;
  StatementContext c{d, db::QuoteIdentifier(table), options.routine, 1, NowStamp(), d.Tag() == 3 && !frameWriter};
  c.stamped = !frameWriter && Stamped(d, table);
  std::vector<const db::Field*> required;
  for (const QString& name : options.requiredFields)
    if (const db::Field* f = d.FindField(name.trimmed())) required.push_back(f);
  db::Field* guida = d.FindField(QStringLiteral("GUIDA"));
  db::Field* isDrf = progress ? nullptr : &d.FieldByName(QStringLiteral("IsDrf"));
  db::Field* check = options.checkField.trimmed().isEmpty() ? nullptr : d.FindField(options.checkField.trimmed());
  db::Field* name = options.nameCheck ? d.FindField(QStringLiteral("Name")) : nullptr;
  db::Field* fyName = options.nameCheck ? d.FindField(QStringLiteral("FYName")) : nullptr;
  auto newKey = options.newKey ? options.newKey : [] { return NewGUIDString(); };
  // A row left out that still has something to write keeps the dataset dirty for the next save.
  bool pendingLeft = false;
  // The progress writer: a row left out with an edit to write keeps the cached statuses.
  bool statusLeft = false;
  auto leftOut = [&] {
    if (isDrf && (isDrf->AsInteger() == 1 || isDrf->AsInteger() == 2)) pendingLeft = true;
    if (progress && d.CurrentStatus() != db::UpdateStatus::Unchanged) statusLeft = true;
  };

  for (const db::Bookmark row : AllRows(d)) {
    const int position = c.position++;
    if (!d.GotoBookmark(row)) continue;
    c.position = position;
    c.keyMade = false;

    if (guida && guida->AsString().trimmed().isEmpty()) {
      if (guida->Origin() != QLatin1String("0")) {
        leftOut();
        c.position = position + 1;
        continue;
      }
      d.Edit();
      guida->SetAsString(newKey());
      d.Post();
      c.keyMade = true;
    }
    if ((name && BlankText(*name)) || (fyName && BlankText(*fyName)) || MissesRequired(d)) {
      leftOut();
      c.position = position + 1;
      continue;
    }
    if (frameWriter && (isDrf->AsInteger() == 1 || isDrf->AsInteger() == 2) && MissesNamed(required)) {
      leftOut();
      c.position = position + 1;
      continue;
    }
    if (check && BlankCheckValue(*check)) {
      pendingLeft = true;  // the rest waits for the next save
      break;
    }

    TSqlStatement statement;
    bool written = true;
    if (progress) {
      switch (d.CurrentStatus()) {
        case db::UpdateStatus::Modified: statement = UpdateStatement(c); break;
        case db::UpdateStatus::Inserted: statement = InsertStatement(c, true); break;
        default:
          if (c.orderChanged) statement = OrderStatement(c);
          break;
      }
    } else {
      switch (isDrf->AsInteger()) {
        case -1: written = false; break;
        case 0:
          if (c.orderChanged) statement = OrderStatement(c);
          break;
        case 1: statement = InsertStatement(c, options.insertAllStored); break;
        case 2: statement = UpdateStatement(c); break;
        default: break;
      }
    }
    if (!written) {
      c.position = position + 1;
      continue;
    }
    if (!statement.IsEmpty()) {
      if (run(statement) == 0 && statement.changesRow) RaiseRowGone(table, statement);
      marks.AddWrittenRow(&d, row);
      if (options.statementDone) options.statementDone();
    }
    if (!progress) marks.AddRow(&d, row);
    if (options.rowDone) options.rowDone();
    c.position = position + 1;
  }
  marks.AddDataSet(&d, !progress && !pendingLeft, !pendingLeft, progress && !statusLeft);
}

TSaveMarks::Entry& TSaveMarks::EntryOf(db::DataSet* dataSet) {
  for (Entry& e : sets_)
    if (e.dataSet == dataSet) return e;
  sets_.push_back(Entry{dataSet, {}, {}, false, false, false});
  return sets_.back();
}

void TSaveMarks::AddRow(db::DataSet* dataSet, db::Bookmark row) { EntryOf(dataSet).rows.push_back(row); }

void TSaveMarks::AddWrittenRow(db::DataSet* dataSet, db::Bookmark row) { EntryOf(dataSet).written.push_back(row); }

bool TSaveMarks::WroteRow(const db::DataSet* dataSet, db::Bookmark row) const {
  for (const Entry& e : sets_)
    if (e.dataSet == dataSet) return std::find(e.written.begin(), e.written.end(), row) != e.written.end();
  return false;
}

void TSaveMarks::AddDataSet(db::DataSet* dataSet, bool clearMarks, bool resetTag, bool commitUpdates) {
  Entry& e = EntryOf(dataSet);
  e.clearMarks = clearMarks;
  e.resetTag = resetTag;
  e.commitUpdates = commitUpdates;
}

void TSaveMarks::Merge(TSaveMarks&& other) {
  for (Entry& o : other.sets_) {
    Entry& e = EntryOf(o.dataSet);
    e.rows.insert(e.rows.end(), o.rows.begin(), o.rows.end());
    e.written.insert(e.written.end(), o.written.begin(), o.written.end());
    e.clearMarks = o.clearMarks;
    e.resetTag = o.resetTag;
    e.commitUpdates = o.commitUpdates;
  }
  other.sets_.clear();
}

void TSaveMarks::ApplyEntry(Entry& e, TClearedMarks::Entry* cleared) {
  db::DataSet& d = *e.dataSet;
  if (!d.Active()) return;
  if (cleared) {
    cleared->dataSet = &d;
    cleared->tag = d.Tag();
  }
  {
    PassState state(d);
    if (db::Field* isDrf = d.FindField(QStringLiteral("IsDrf"))) {
      for (db::Bookmark row : e.rows) {
        if (!d.GotoBookmark(row)) continue;
        const int mark = int(isDrf->AsInteger());
        if (mark == 0) continue;
        if (cleared) cleared->rows.emplace_back(row, mark);
        d.Edit();
        isDrf->SetAsInteger(0);
        d.Post();
      }
    }
    // The rows' statuses told the progress writer what to write; what it wrote is now read.
    if (e.commitUpdates) d.CommitUpdates();
  }
  if (e.clearMarks) {
    if (cleared)
      for (int i = 0; i < d.FieldCount(); ++i)
        if (Changed(d.Fields(i))) cleared->changed << d.Fields(i).FieldName();
    ClearFieldChangeMarks(d);
  }
  if (e.resetTag) d.SetTag(0);
}

void TSaveMarks::Apply() {
  for (Entry& e : sets_) ApplyEntry(e, nullptr);
  sets_.clear();
}

TClearedMarks TSaveMarks::ApplyRestorable() {
  TClearedMarks cleared;
  std::vector<Entry> kept;
  for (Entry& e : sets_) {
    if (e.commitUpdates) {
      kept.push_back(std::move(e));
      continue;
    }
    TClearedMarks::Entry entry;
    ApplyEntry(e, &entry);
    if (entry.dataSet) cleared.sets_.push_back(std::move(entry));
  }
  sets_ = std::move(kept);
  return cleared;
}

void TClearedMarks::Restore() {
  for (Entry& e : sets_) {
    db::DataSet& d = *e.dataSet;
    if (!d.Active()) continue;
    {
      PassState state(d);
      // A reopened dataset has rows of its own: none of the bookmarks is valid any more.
      if (!e.rows.empty() &&
          std::none_of(e.rows.begin(), e.rows.end(), [&d](const auto& row) { return d.BookmarkValid(row.first); }))
        continue;
      if (db::Field* isDrf = d.FindField(QStringLiteral("IsDrf"))) {
        for (const auto& [row, before] : e.rows) {
          if (!d.GotoBookmark(row)) continue;
          const int now = int(isDrf->AsInteger());
          // A row the statements inserted is inserted again, edited since or not.
          const int mark = (before == 1 && now != -1) ? 1 : (now == 0 ? before : now);
          if (mark == now) continue;
          d.Edit();
          isDrf->SetAsInteger(mark);
          d.Post();
        }
      }
    }
    for (const QString& name : e.changed)
      if (db::Field* f = d.FindField(name)) f->SetChangeMark(QStringLiteral("1"));
    d.SetTag(std::max(d.Tag(), e.tag));
  }
  sets_.clear();
}
