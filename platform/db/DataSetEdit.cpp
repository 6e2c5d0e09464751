// Editing a dataset: edit/insert state, post, cancel, delete and the cached update statuses.
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"

#include <algorithm>

namespace db {
namespace {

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
  if (field.ReadOnly()) throw DbError(QStringLiteral("Field '%1' cannot be modified").arg(field.FieldName()));
  QVariant converted = CoerceValue(value, field.DataType(), field.FieldName());
  QVariant& slot = view_[static_cast<size_t>(cur_)]->values[field.Index()];
  if (field.OnValidate) {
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
  if (view_.empty()) {
    Insert();
    return;
  }
  Fire(BeforeEdit);
  editBackup_ = CopyValues(view_[static_cast<size_t>(cur_)]->values.get(), fields_.size());
  state_ = DataSetState::Edit;
  modified_ = false;
  Fire(AfterEdit);
}

void DataSet::Append() { BeginInsert(true); }

void DataSet::Insert() { BeginInsert(false); }

void DataSet::BeginInsert(bool append) {
  RequireActive();
  CheckBrowseMode();
  Fire(BeforeInsert);
  auto owned = NewRow();
  Row* row = owned.get();
  int position;
  if (append || cur_ < 0) {
    rows_.push_back(std::move(owned));
    position = append ? static_cast<int>(view_.size()) : 0;
  } else {
    const Row* before = view_[static_cast<size_t>(cur_)];
    auto it = std::find_if(rows_.begin(), rows_.end(), [before](const auto& r) { return r.get() == before; });
    rows_.insert(it, std::move(owned));
    position = cur_;
  }
  beforeInsert_ = GetBookmark();
  view_.insert(view_.begin() + position, row);
  const int old = cur_;
  cur_ = position;
  eof_ = bof_ = false;
  insertRow_ = row;
  state_ = DataSetState::Insert;
  NotifyRowInserted(position);
  NotifyCurrent(old);
  try {
    Fire(OnNewRecord);
  } catch (...) {
    Cancel();
    throw;
  }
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
    bool changed = false;
    for (size_t i = 0; i < fields_.size() && !changed; ++i) changed = !SameValue(row->values[i], editBackup_[i]);
    if (changed) {
      row->status = UpdateStatus::Modified;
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
    NotifyRowRemoved(index);
    rows_.erase(std::find_if(rows_.rbegin(), rows_.rend(), [row](const auto& r) { return r.get() == row; }).base() - 1);
    const int back = ViewIndexOf(beforeInsert_);
    cur_ = back >= 0 ? back : std::min(index, static_cast<int>(view_.size()) - 1);
    eof_ = bof_ = view_.empty();
    NotifyCurrent(index);
  } else if (state_ == DataSetState::Edit) {
    Row* row = view_[static_cast<size_t>(cur_)];
    std::move(editBackup_.get(), editBackup_.get() + fields_.size(), row->values.get());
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
  if (keepDeletedRows_ && row->status != UpdateStatus::Inserted) {
    row->status = UpdateStatus::Deleted;
  } else {
    rows_.erase(std::find_if(rows_.begin(), rows_.end(), [row](const auto& r) { return r.get() == row; }));
  }
  NotifyRowRemoved(index);
  cur_ = std::min(index, static_cast<int>(view_.size()) - 1);
  eof_ = bof_ = view_.empty();
  NotifyCurrent(index);
  Fire(AfterDelete);
  Scrolled();
}

void DataSet::RemoveFromView(int index) {
  view_.erase(view_.begin() + index);
  NotifyRowRemoved(index);
  if (cur_ >= static_cast<int>(view_.size())) {
    cur_ = static_cast<int>(view_.size()) - 1;
    NotifyCurrent(index);
  }
  if (view_.empty()) eof_ = bof_ = true;
}

// ---- cached updates ----------------------------------------------------------------------------

bool DataSet::UpdatesPending() const {
  return std::any_of(rows_.begin(), rows_.end(), [](const auto& r) { return r->status != UpdateStatus::Unchanged; });
}

void DataSet::ApplyUpdates() {
  RequireActive();
  CheckBrowseMode();
  CommitUpdates();
}

void DataSet::CommitUpdates() {
  bool any = false;
  rows_.erase(std::remove_if(rows_.begin(), rows_.end(),
                             [](const auto& r) { return r->status == UpdateStatus::Deleted; }),
              rows_.end());
  for (auto& row : rows_) {
    if (row->status != UpdateStatus::Unchanged) any = true;
    row->status = UpdateStatus::Unchanged;
    row->original.reset();
  }
  if (any) NotifyRowsReset();
}

void DataSet::CancelUpdates() {
  RequireActive();
  CancelEdits();
  const Bookmark keep = GetBookmark();
  const int old = cur_;
  rows_.erase(std::remove_if(rows_.begin(), rows_.end(),
                             [](const auto& r) { return r->status == UpdateStatus::Inserted; }),
              rows_.end());
  for (auto& row : rows_) {
    if (row->original) row->values = std::move(row->original);
    row->status = UpdateStatus::Unchanged;
  }
  RebuildView(nullptr);
  const int index = ViewIndexOf(keep);
  cur_ = index >= 0 ? index : (view_.empty() ? -1 : 0);
  eof_ = bof_ = view_.empty();
  NotifyRowsReset();
  NotifyCurrent(old);
}

}  // namespace db
