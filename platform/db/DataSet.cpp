/*
 * Opens and closes an in-memory table, builds its fields with their name lookup, stores its rows
 * and reads values from them. Open lets the subclass load fields and rows through OpenData, then
 * builds view_ from them and puts the cursor on its first row. rows_ holds the rows in load order,
 * while view_ only points at the visible ones and cur_ is an index into view_, so a row has to
 * leave view_ before it is destroyed. Reads go through ReadRow, which prefers textRow_ to the row
 * at the cursor.
 */
#include "platform/db/DataSet.h"

#include "platform/db/DataSetObserver.h"
#include "platform/db/DbError.h"

#include <algorithm>

namespace db {

DataSet::DataSet(bool keepDeletedRows) : keepDeletedRows_(keepDeletedRows) {}

// Neither Close nor CloseData runs here, so no close events fire. The list is moved out first, so
// an observer that calls RemoveObserver while being told does not disturb the loop.
DataSet::~DataSet() {
  // A view may outlive its dataset; it is told so and lets go.
  const std::vector<DataSetObserver*> observers = std::move(observers_);
  observers_.clear();
  for (DataSetObserver* observer : observers) observer->DataSetDestroyed(*this);
}

// ---- open, close, fields -------------------------------------------------------------------------

void DataSet::Open() {
  if (Active()) return;
  ClearRows();
  try {
    OpenData();
    state_ = DataSetState::Browse;
    sortKeys_.clear();
    // Sort and filter wait until OpenData has set up the fields, because both refer to fields by
    // name.
    if (!indexFieldNames_.trimmed().isEmpty()) ParseSort();
    PrepareFilter(filterText_, filtered_);
  } catch (...) {
    // The state goes first because ClearRows would put an active dataset back into Browse.
    // CloseData also runs when OpenData failed halfway, so an override has to cope with a partly
    // opened dataset.
    state_ = DataSetState::Inactive;
    ClearRows();
    fields_.clear();
    exactIndex_.clear();
    foldedIndex_.clear();
    CloseData();
    throw;
  }
  RebuildView(nullptr);
  cur_ = view_.empty() ? -1 : 0;
  // With three rows the cursor starts at 0 with bof_ true and eof_ false; with no rows it is -1
  // and both flags are true.
  bof_ = true;
  eof_ = view_.empty();
  NotifyDataSetChanged();
  Fire(AfterOpen);
  if (!view_.empty()) Fire(AfterScroll);
}

void DataSet::Close() {
  if (!Active()) return;
  // Handlers still see the open dataset here, with its rows and fields; everything below takes
  // that away.
  Fire(BeforeClose);
  CloseData();
  ClearRows();
  fields_.clear();
  exactIndex_.clear();
  foldedIndex_.clear();
  PrepareFilter(QString(), false);
  sortKeys_.clear();
  // This has to come after ClearRows, which sets Browse as long as the dataset counts as active.
  state_ = DataSetState::Inactive;
  modified_ = false;
  eof_ = bof_ = true;
  NotifyDataSetChanged();
  Fire(AfterClose);
}

void DataSet::SetFieldDefs(std::vector<FieldDef> defs) {
  // Repeated column names (a join of two tables with SID) get "_1", "_2" ... as the old components did.
  QHash<QString, int> seen;
  for (FieldDef& def : defs) {
    const QString folded = def.name.toCaseFolded();
    if (seen.contains(folded)) {
      int n = seen.value(folded);
      QString candidate;
      // For columns SID, SID_1, SID the third one tries SID_1, finds it taken and becomes SID_2.
      // The last number used is kept per name, so a further SID continues at SID_3.
      do candidate = def.name + u'_' + QString::number(++n);
      while (seen.contains(candidate.toCaseFolded()));
      seen.insert(folded, n);
      def.name = candidate;
      seen.insert(candidate.toCaseFolded(), 0);
    } else {
      seen.insert(folded, 0);
    }
  }
  fieldDefs_ = std::move(defs);
  // The old rows go while the old fields still exist; rows_ is reset again below with the new
  // field count. Field pointers handed out earlier are invalid from here on.
  ClearRows();
  fields_.clear();
  fields_.reserve(fieldDefs_.size());
  for (size_t i = 0; i < fieldDefs_.size(); ++i)
    fields_.push_back(std::make_unique<Field>(this, static_cast<int>(i), fieldDefs_[i]));
  rows_.Reset(fields_.size());
  BuildFieldIndex();
}

void DataSet::BuildFieldIndex() {
  exactIndex_.clear();
  foldedIndex_.clear();
  for (int i = 0; i < FieldCount(); ++i) {
    const QString& name = fields_[static_cast<size_t>(i)]->FieldName();
    // The first column wins if two names are equal.
    if (!exactIndex_.contains(name)) exactIndex_.insert(name, i);
    const QString folded = name.toCaseFolded();
    if (!foldedIndex_.contains(folded)) foldedIndex_.insert(folded, i);
  }
}

int DataSet::FieldIndex(const QString& name) const {
  // The exact spelling is tried first, which avoids trimming and folding; " sid " still finds SID
  // through the folded index. The result is -1 when neither matches.
  const auto exact = exactIndex_.constFind(name);
  if (exact != exactIndex_.constEnd()) return exact.value();
  return foldedIndex_.value(name.trimmed().toCaseFolded(), -1);
}

Field* DataSet::FindField(const QString& name) const {
  const int index = FieldIndex(name);
  return index < 0 ? nullptr : fields_[static_cast<size_t>(index)].get();
}

Field& DataSet::FieldByName(const QString& name) const {
  Field* field = FindField(name);
  if (!field) throw DbError(QStringLiteral("%1: Field '%2' not found").arg(name_, name));
  return *field;
}

QStringList DataSet::FieldNames() const {
  QStringList names;
  for (const auto& field : fields_) names << field->FieldName();
  return names;
}

// ---- rows --------------------------------------------------------------------------------------

DataSet::Row* DataSet::NewRow() {
  // Ids count up from 1, which leaves 0 free to mean no bookmark. ClearRows does not reset the
  // counter.
  return rows_.Create(nextId_++);
}

void DataSet::EraseRow(Row* row) {
  auto& rows = rows_.rows;
  // Rows erased are mostly recent ones, so look from the end.
  const auto it = std::find(rows.rbegin(), rows.rend(), row);
  if (it == rows.rend()) return;
  // A reverse iterator's base() is one element further on, hence the std::next: for b in a, b, c
  // this erases b and not c.
  rows.erase(std::next(it).base());
  rows_.Destroy(row);
}

// The row joins the load order only; it becomes visible once the view is rebuilt or takes it in.
QVariant* DataSet::AddRow() {
  Row* row = NewRow();
  rows_.rows.push_back(row);
  return row->values;
}

void DataSet::ClearRows() {
  // view_ is emptied before the rows it points at are released. bof_ and eof_ are left to the
  // caller.
  view_.clear();
  rows_.Reset(fields_.size());
  cur_ = -1;
  insertRow_ = nullptr;
  editBackup_.reset();
  if (Active()) state_ = DataSetState::Browse;
  modified_ = false;
}

const QVariant& DataSet::CurrentValue(int field) const {
  static const QVariant null;
  const Row* row = ReadRow();
  return row ? row->values[field] : null;
}

QVariant DataSet::CurrentOldValue(int field) const {
  const Row* row = ReadRow();
  if (!row) return QVariant();
  // The row's saved original values take precedence over the backup of a running edit.
  if (row->original) return row->original[field];
  // ReadRow may return a row other than the cursor's while a text handler runs, and editBackup_
  // belongs to the cursor row alone.
  const bool atCursor = cur_ >= 0 && row == view_[static_cast<size_t>(cur_)];
  // A row not yet written has no old values.
  if (row->status == UpdateStatus::Inserted || (atCursor && state_ == DataSetState::Insert)) return QVariant();
  if (atCursor && state_ == DataSetState::Edit && editBackup_) return editBackup_[field];
  return row->values[field];
}

UpdateStatus DataSet::CurrentStatus() const {
  const Row* row = ReadRow();
  return row ? row->status : UpdateStatus::Unchanged;
}

QString DataSet::RowDisplayText(int row, int field) const {
  RequireActive();
  if (row < 0 || row >= static_cast<int>(view_.size()) || field < 0 || field >= FieldCount())
    throw DbError(QStringLiteral("%1: No row %2, field %3 to read").arg(name_).arg(row).arg(field));
  // Handlers may read other rows' texts in turn, so the row read before comes back afterwards.
  struct Restore {
    const Row*& slot;
    const Row* saved;
    ~Restore() { slot = saved; }
  } restore{textRow_, textRow_};
  // The destructor of restore also puts the previous row back when DisplayText throws.
  textRow_ = view_[static_cast<size_t>(row)];
  return fields_[static_cast<size_t>(field)]->DisplayText();
}

void DataSet::RequireActive() const {
  if (!Active()) throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name_));
}

int DataSet::ViewIndexOf(const Row* row) const {
  if (!row) return -1;
  const auto it = std::find(view_.begin(), view_.end(), row);
  return it == view_.end() ? -1 : static_cast<int>(it - view_.begin());
}

int DataSet::ViewIndexOf(Bookmark bookmark) const {
  if (bookmark == 0) return -1;
  // Only visible rows are searched, so the id of a row hidden by the filter gives -1 as well.
  for (size_t i = 0; i < view_.size(); ++i)
    if (view_[i]->id == bookmark) return static_cast<int>(i);
  return -1;
}

}  // namespace db
