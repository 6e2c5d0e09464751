// Cursor moves, locate, bookmarks and the observers of a dataset.
#include "platform/db/DataSet.h"
#include "platform/db/DataSetObserver.h"
#include "platform/db/DbError.h"

namespace db {

void DataSet::Scrolled() { Fire(AfterScroll); }

// The caller passes a valid index into view_ and has already dealt with pending edits. Both end
// flags are cleared even when the index is the first or last row, unlike in First and Last.
// Observers hear of the move before AfterScroll fires.
void DataSet::MoveTo(int index) {
  const int old = cur_;
  cur_ = index;
  eof_ = bof_ = false;
  NotifyCurrent(old);
  Scrolled();
}

void DataSet::First() {
  RequireActive();
  CheckBrowseMode();
  // The old position is read only after CheckBrowseMode, since posting or cancelling can change
  // the view and the cursor.
  const int old = cur_;
  cur_ = view_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = view_.empty();
  NotifyCurrent(old);
  Scrolled();
}

void DataSet::Last() {
  RequireActive();
  CheckBrowseMode();
  const int old = cur_;
  // An empty view gives -1, the value for no current row.
  cur_ = static_cast<int>(view_.size()) - 1;
  eof_ = true;
  bof_ = view_.empty();
  NotifyCurrent(old);
  Scrolled();
}

void DataSet::Next() { MoveBy(1); }

void DataSet::Prior() { MoveBy(-1); }

int DataSet::MoveBy(int distance) {
  RequireActive();
  CheckBrowseMode();
  const int old = cur_;
  const int count = static_cast<int>(view_.size());
  // A move towards an end already reached changes nothing, but AfterScroll still fires below.
  if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
    eof_ = bof_ = false;
    int target = cur_ + distance;
    // With five rows and the cursor at 3, MoveBy(3) aims at 6, stops at 4, sets eof_ and returns
    // 1. Landing exactly on the last row leaves eof_ false, so a loop running until Eof still
    // handles that row; the next call to Next sets the flag and returns 0.
    if (target >= count) {
      target = count - 1;
      eof_ = true;
    } else if (target < 0) {
      target = count > 0 ? 0 : -1;
      bof_ = true;
    }
    cur_ = target;
    NotifyCurrent(old);
  }
  Scrolled();
  return cur_ - old;
}

void DataSet::SetRecNo(int recNo) {
  RequireActive();
  CheckBrowseMode();
  // std::clamp needs a lower bound no greater than the upper one, which an empty view would break.
  // With five rows, record 9 leads to index 4 and record 0 to index 0.
  if (view_.empty()) return;
  MoveTo(std::clamp(recNo, 1, static_cast<int>(view_.size())) - 1);
}

// ---- locate ------------------------------------------------------------------------------------

int DataSet::FindRow(const QString& fieldNames, const QVariant& values, LocateOptions options) const {
  RequireActive();
  // Names are resolved to column indexes once, before the scan; an unknown name throws from
  // FieldByName.
  std::vector<int> columns;
  for (const QString& name : fieldNames.split(u';', Qt::SkipEmptyParts)) {
    if (name.trimmed().isEmpty()) continue;
    columns.push_back(FieldByName(name.trimmed()).Index());
  }
  if (columns.empty()) throw DbError(QStringLiteral("%1: No field to locate on").arg(name_));
  QVariantList wanted;
  // A list is always taken as one value per field, so a list given for a single field must hold
  // exactly one element.
  if (values.typeId() == QMetaType::QVariantList || values.typeId() == QMetaType::QStringList)
    wanted = values.toList();
  else
    wanted << values;
  if (wanted.size() != static_cast<qsizetype>(columns.size()))
    throw DbError(QStringLiteral("%1: %2 values given to locate on %3").arg(name_).arg(wanted.size()).arg(fieldNames));

  // One prepared search value per field, so the scan over the rows converts nothing.
  struct Key {
    int column;
    QVariant value;
    QString text;
    bool textMatch;  // compared as text (case-insensitive or partial)
  };
  std::vector<Key> keys;
  for (size_t i = 0; i < columns.size(); ++i) {
    const Field& field = *fields_[static_cast<size_t>(columns[i])];
    Key key{columns[i], QVariant(), QString(), false};
    try {
      key.value = CoerceValue(wanted[static_cast<qsizetype>(i)], field.DataType(), field.FieldName());
    } catch (const DbError&) {
      return -1;  // a value the field cannot hold matches no row
    }
    // Date-time fields are compared as text too, so partialKey and caseInsensitive apply to them.
    // Other types, and a wanted value that is null, go through SameValue, where neither option has
    // a part.
    const bool textField = field.DataType() == FieldType::Text || field.DataType() == FieldType::DateTime;
    // Text fields hold QString or null only, so texts compare directly.
    key.textMatch = textField && key.value.isValid();
    if (key.textMatch) key.text = key.value.toString();
    keys.push_back(std::move(key));
  }
  const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
  // Texts live apart from their rows: fetching a few rows ahead keeps the scan from waiting on memory.
  constexpr size_t kAhead = 16;
  const int firstColumn = keys.front().column;
  const bool firstIsText = keys.front().textMatch;
  for (size_t r = 0; r < view_.size(); ++r) {
    // The row's values are requested 32 rows ahead and the text they point to 16 rows ahead, so
    // the values should have arrived by the time the second step reads them. Only the first key is
    // fetched early, as it is the one checked on every row; later keys are read only when it
    // matches.
    if (r + 2 * kAhead < view_.size()) __builtin_prefetch(RowStore::ValuesAddress(view_[r + 2 * kAhead]) + firstColumn);
    if (firstIsText && r + kAhead < view_.size()) {
      const QVariant& ahead = view_[r + kAhead]->values[firstColumn];
      // A null variant holds no QString to look into, so it is skipped.
      if (ahead.isValid()) __builtin_prefetch(static_cast<const QString*>(ahead.constData())->constData());
    }
    const QVariant* row = view_[r]->values;
    bool all = true;
    for (const Key& key : keys) {
      const QVariant& v = row[key.column];
      if (key.textMatch) {
        // A null field never matches a text key, not even a partial one.
        if (!v.isValid()) {
          all = false;
        } else {
          // The string is read in place to avoid a copy per row. This relies on the variant really
          // holding a QString; any other type would be misread.
          const QString& have = *static_cast<const QString*>(v.constData());
          if (options.partialKey)
            all = have.startsWith(key.text, cs);
          else if (cs == Qt::CaseSensitive)
            all = have.size() == key.text.size() && have == key.text;
          else
            all = have.compare(key.text, cs) == 0;
        }
      } else {
        all = SameValue(v, key.value);
      }
      // The first key that differs settles the row, so putting the most selective field first
      // shortens the scan.
      if (!all) break;
    }
    if (all) return static_cast<int>(r);
  }
  return -1;
}

bool DataSet::Locate(const QString& fieldNames, const QVariant& values, LocateOptions options) {
  RequireActive();
  // Pending edits are settled before the search, so it sees the posted values and the index still
  // fits the view. They stay settled even when no row is found and the cursor does not move.
  CheckBrowseMode();
  const int index = FindRow(fieldNames, values, options);
  if (index < 0) return false;
  MoveTo(index);
  return true;
}

// ---- bookmarks ---------------------------------------------------------------------------------

Bookmark DataSet::GetBookmark() const {
  // 0 stands for no row, and ViewIndexOf answers -1 for it, so GotoBookmark returns false on such
  // a bookmark.
  if (cur_ < 0 || cur_ >= static_cast<int>(view_.size())) return 0;
  return view_[static_cast<size_t>(cur_)]->id;
}

bool DataSet::BookmarkValid(Bookmark bookmark) const { return Active() && ViewIndexOf(bookmark) >= 0; }

bool DataSet::GotoBookmark(Bookmark bookmark) {
  RequireActive();
  CheckBrowseMode();
  // The lookup follows CheckBrowseMode because posting can take a row out of the view and shift
  // the positions after it.
  const int index = ViewIndexOf(bookmark);
  if (index < 0) return false;
  MoveTo(index);
  return true;
}

// ---- observers ---------------------------------------------------------------------------------

void DataSet::DisableControls() { ++disableCount_; }

void DataSet::EnableControls() {
  // A surplus call is ignored, so the count cannot go negative.
  if (disableCount_ == 0) return;
  if (--disableCount_ > 0) return;
  const bool structure = pendingStructure_;
  const bool reset = pendingReset_;
  // The flags are cleared before anyone is told, so that changes made by an observer under a new
  // DisableControls are recorded afresh. A structure change outranks a reset and only one of the
  // two is sent.
  pendingStructure_ = pendingReset_ = false;
  if (structure)
    NotifyDataSetChanged();
  else if (reset)
    NotifyRowsReset();
}

void DataSet::AddObserver(DataSetObserver* observer) {
  // Null and repeated observers are ignored, so each one is told once per change. The list holds
  // plain pointers and does not own them.
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void DataSet::RemoveObserver(DataSetObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// Observers may remove themselves while being told, so each call walks a copy.
#define QV_NOTIFY(call)                                     \
  do {                                                      \
    if (observers_.empty()) return;                         \
    if (disableCount_ > 0) {                                \
      pendingReset_ = true;                                 \
      return;                                               \
    }                                                       \
    const auto observers = observers_;                      \
    for (DataSetObserver* observer : observers) observer->call; \
  } while (false)

void DataSet::NotifyDataSetChanged() {
  // This is recorded before the macro, which returns early when there are no observers; one added
  // while controls are disabled still gets DataSetChanged at the end.
  if (disableCount_ > 0) pendingStructure_ = true;
  QV_NOTIFY(DataSetChanged(*this));
}
// QV_NOTIFY contains return statements that leave the calling method, so nothing that must always
// run may follow it.
void DataSet::NotifyRowsReset() { QV_NOTIFY(RowsReset(*this)); }
void DataSet::NotifyRowChanged(int row) { QV_NOTIFY(RowChanged(*this, row)); }
void DataSet::NotifyRowInserted(int row) { QV_NOTIFY(RowInserted(*this, row)); }
void DataSet::NotifyRowRemoved(int row) { QV_NOTIFY(RowRemoved(*this, row)); }
void DataSet::NotifyCurrent(int oldRow) {
  // An unchanged position is not reported to observers, although the cursor methods still fire
  // AfterScroll.
  if (oldRow == cur_) return;
  QV_NOTIFY(CurrentRowMoved(*this, oldRow, cur_));
}
// Another row is current even when the position stayed: views must not keep the old row's focus.
void DataSet::NotifyCurrentReplaced(int oldRow) {
  // Only the step from no row to no row is dropped; with position 2 before and after, observers
  // still get CurrentRowMoved with 2 and 2.
  if (oldRow < 0 && cur_ < 0) return;
  QV_NOTIFY(CurrentRowMoved(*this, oldRow, cur_));
}

#undef QV_NOTIFY

}  // namespace db
