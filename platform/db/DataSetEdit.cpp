// Editing a dataset: edit/insert state, post, cancel, delete and the cached update statuses.
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"

#include <algorithm>

namespace db {
namespace {

// The copy belongs to the caller: Edit holds it as editBackup_, and Post may hand the same array
// on to the row as its original values.
std::unique_ptr<QVariant[]> CopyValues(const QVariant* values, size_t count) {
  auto copy = std::make_unique<QVariant[]>(count);
  std::copy(values, values + count, copy.get());
  return copy;
}

}  // namespace

void DataSet::SetFieldValue(Field& field, const QVariant& value) {
  RequireActive();
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
    throw DbError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(name_));
  // A text handler reading another row must not write into the cursor's.
  if (textRow_) throw DbError(QStringLiteral("%1: Values cannot change while a row's text is read").arg(name_));
  if (field.ReadOnly()) throw DbError(QStringLiteral("Field '%1' cannot be modified").arg(field.FieldName()));
  // Conversion comes before the row is touched, so a value that cannot be converted throws with
  // the row and modified_ as they were.
  QVariant converted = CoerceValue(value, field.DataType(), field.FieldName());
  QVariant& slot = view_[static_cast<size_t>(cur_)]->values[field.Index()];
  if (field.OnValidate) {
    // OnValidate reads the new value through the field, so it must already be in the row when the
    // handler runs. The old value is kept to put back if the handler throws.
    QVariant old = slot;
    slot = std::move(converted);
    try {
      field.OnValidate(field);
    } catch (...) {
      slot = std::move(old);
      throw;
    }
  } else {
    slot = std::move(converted);
  }
  // CheckBrowseMode chooses between Post and Cancel by this flag, so it is set only once the value
  // has been accepted.
  modified_ = true;
  NotifyRowChanged(cur_);
  if (field.OnChange) field.OnChange(field);
}

void DataSet::CheckBrowseMode() {
  RequireActive();
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  if (modified_)
    Post();
  else
    Cancel();
}

void DataSet::Edit() {
  RequireActive();
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
  // An empty view has no row to back up and cur_ indexes nothing, so editing starts a new row
  // instead.
  if (view_.empty()) {
    Insert();
    return;
  }
  Fire(BeforeEdit);
  // CancelEdits restores the row from this backup, and Post compares the row with it to see
  // whether anything changed.
  editBackup_ = CopyValues(view_[static_cast<size_t>(cur_)]->values, fields_.size());
  state_ = DataSetState::Edit;
  modified_ = false;
  Fire(AfterEdit);
}

void DataSet::Append() { BeginInsert(true); }

void DataSet::Insert() { BeginInsert(false); }

// Puts a new row in the store and in the view. With three visible rows and the cursor on 1, Append
// gives position 3, while Insert gives position 1 and pushes the old current row to 2.
void DataSet::BeginInsert(bool append) {
  RequireActive();
  CheckBrowseMode();
  Fire(BeforeInsert);
  Row* row = NewRow();
  int position;
  if (append || cur_ < 0) {
    rows_.rows.push_back(row);
    position = append ? static_cast<int>(view_.size()) : 0;
  } else {
    const Row* before = view_[static_cast<size_t>(cur_)];
    // The view may be filtered or sorted, so the place in the store is found by the row's pointer
    // and not by cur_.
    rows_.rows.insert(std::find(rows_.rows.begin(), rows_.rows.end(), before), row);
    position = cur_;
  }
  // Taken before the view and cursor change, because CancelEdits uses it to return to the row the
  // user came from.
  beforeInsert_ = GetBookmark();
  view_.insert(view_.begin() + position, row);
  const int old = cur_;
  cur_ = position;
  eof_ = bof_ = false;
  insertRow_ = row;
  // State and insertRow_ are set before OnNewRecord, since a handler that stores default values
  // goes through SetFieldValue, which demands edit or insert state.
  state_ = DataSetState::Insert;
  NotifyRowInserted(position);
  NotifyCurrentReplaced(old);
  try {
    Fire(OnNewRecord);
  } catch (...) {
    Cancel();
    throw;
  }
  // Defaults stored by OnNewRecord do not count as changes: CheckBrowseMode cancels a new row that
  // was not touched afterwards.
  modified_ = false;
  Fire(AfterInsert);
  Scrolled();
}

void DataSet::Post() {
  RequireActive();
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  Fire(BeforePost);
  Row* row = view_[static_cast<size_t>(cur_)];
  if (state_ == DataSetState::Insert) {
    if (keepDeletedRows_) row->status = UpdateStatus::Inserted;
    insertRow_ = nullptr;
  } else if (keepDeletedRows_ && row->status == UpdateStatus::Unchanged) {
    // An edit that ends with the values it began with leaves the row Unchanged. SameValue decides,
    // and the search stops at the first difference.
    bool changed = false;
    for (size_t i = 0; i < fields_.size() && !changed; ++i) changed = !SameValue(row->values[i], editBackup_[i]);
    if (changed) {
      row->status = UpdateStatus::Modified;
      // Only the first change of an Unchanged row stores its original. Later edits find the status
      // Modified and leave it alone, so CancelUpdates goes back past all of them.
      row->original = std::move(editBackup_);
    }
  }
  editBackup_.reset();
  state_ = DataSetState::Browse;
  modified_ = false;
  if (filterActive_ && !Matches(*row)) {
    RemoveFromView(cur_);
  } else if (!sortKeys_.empty()) {
    const int old = cur_;
    // New values can move the row in the sort order, so the whole view is rebuilt and the cursor
    // follows the row by its pointer.
    RebuildView(row);
    cur_ = ViewIndexOf(row);
    NotifyRowsReset();
    NotifyCurrent(old);
  } else {
    NotifyRowChanged(cur_);
  }
  Fire(AfterPost);
}

void DataSet::CancelEdits() {
  if (state_ == DataSetState::Insert) {
    Row* row = insertRow_;
    const int index = cur_;
    view_.erase(view_.begin() + index);
    insertRow_ = nullptr;
    state_ = DataSetState::Browse;
    const int back = ViewIndexOf(beforeInsert_);
    // If the bookmarked row is not found, the cursor stays at the same position or takes the last
    // row: index 3 with three rows left gives 2, and an empty view gives -1.
    cur_ = back >= 0 ? back : std::min(index, static_cast<int>(view_.size()) - 1);
    eof_ = bof_ = view_.empty();
    NotifyRowRemoved(index);
    EraseRow(row);
    NotifyCurrentReplaced(index);
  } else if (state_ == DataSetState::Edit) {
    Row* row = view_[static_cast<size_t>(cur_)];
    std::move(editBackup_.get(), editBackup_.get() + fields_.size(), row->values);
    state_ = DataSetState::Browse;
    NotifyRowChanged(cur_);
  }
  editBackup_.reset();
  modified_ = false;
}

void DataSet::Cancel() {
  RequireActive();
  CancelEdits();
}

void DataSet::Delete() {
  RequireActive();
  // Deleting a row that is still being inserted is just a cancel: BeforeDelete and AfterDelete do
  // not fire.
  if (state_ == DataSetState::Insert) {
    CancelEdits();
    return;
  }
  if (view_.empty()) throw DbError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(name_));
  CancelEdits();  // edits of the row being deleted are dropped
  Fire(BeforeDelete);
  Row* row = view_[static_cast<size_t>(cur_)];
  const int index = cur_;
  view_.erase(view_.begin() + index);
  // A row inserted since the last commit is erased outright. Others stay in the store marked
  // Deleted, outside the view, until CommitUpdates destroys them or CancelUpdates brings them
  // back.
  if (keepDeletedRows_ && row->status != UpdateStatus::Inserted) {
    row->status = UpdateStatus::Deleted;
  } else {
    EraseRow(row);
  }
  cur_ = std::min(index, static_cast<int>(view_.size()) - 1);
  eof_ = bof_ = view_.empty();
  NotifyRowRemoved(index);
  NotifyCurrentReplaced(index);
  Fire(AfterDelete);
  Scrolled();
}

void DataSet::RemoveFromView(int index) {
  const int old = cur_;
  view_.erase(view_.begin() + index);
  // With the cursor on 3, removing row 1 gives 2. Removing the current row keeps the number, so
  // the next row comes under the cursor, unless it was the last; removing the sole row gives -1.
  if (cur_ > index || cur_ >= static_cast<int>(view_.size())) --cur_;
  if (view_.empty()) eof_ = bof_ = true;
  NotifyRowRemoved(index);
  if (old == index)
    NotifyCurrentReplaced(old);
  else
    NotifyCurrent(old);
}

// ---- cached updates ----------------------------------------------------------------------------

bool DataSet::UpdatesPending() const {
  return std::any_of(rows_.rows.begin(), rows_.rows.end(), [](const Row* r) { return r->status != UpdateStatus::Unchanged; });
}

void DataSet::ApplyUpdates() {
  RequireActive();
  CheckBrowseMode();
  CommitUpdates();
}

// Makes the present values the new baseline, packing the store in place. For Unchanged, Deleted,
// Modified, the third row moves to slot 1 and the store shrinks to two; the write position never
// passes the read position.
void DataSet::CommitUpdates() {
  bool any = false;
  auto& rows = rows_.rows;
  size_t kept = 0;
  for (Row* row : rows) {
    if (row->status == UpdateStatus::Deleted) {
      rows_.Destroy(row);
      continue;
    }
    if (row->status != UpdateStatus::Unchanged) any = true;
    row->status = UpdateStatus::Unchanged;
    row->original.reset();
    rows[kept++] = row;
  }
  // Must be tested before the resize, as the difference in size is the sole trace of destroyed
  // rows.
  any = any || kept != rows.size();
  rows.resize(kept);
  if (any) NotifyRowsReset();
}

void DataSet::CancelUpdates() {
  RequireActive();
  CancelEdits();
  const Bookmark keep = GetBookmark();
  const int old = cur_;
  auto& rows = rows_.rows;
  size_t kept = 0;
  const size_t count = fields_.size();
  for (Row* row : rows) {
    // The view still points at destroyed rows until RebuildView below, so nothing in between may
    // read it.
    if (row->status == UpdateStatus::Inserted) {
      rows_.Destroy(row);
      continue;
    }
    // A row that was edited and then deleted gets both undone: its values here, its status below.
    if (row->original) {
      std::move(row->original.get(), row->original.get() + count, row->values);
      row->original.reset();
    }
    row->status = UpdateStatus::Unchanged;
    rows[kept++] = row;
  }
  rows.resize(kept);
  RebuildView(nullptr);
  const int index = ViewIndexOf(keep);
  cur_ = index >= 0 ? index : (view_.empty() ? -1 : 0);
  eof_ = bof_ = view_.empty();
  NotifyRowsReset();
  NotifyCurrent(old);
}

}  // namespace db
