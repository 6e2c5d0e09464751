// The visible rows of a dataset: filter, sort order and refresh.
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"

#include <algorithm>

namespace db {
namespace {

// Booleans rank with the numbers, so True sorts as 1 among them. Values of different rank are not
// compared further: the number 10 comes before the text "9".
int Rank(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
      return 1;
    case QMetaType::QString:
      return 2;
    default:
      return 3;
  }
}

// Nulls first, then numbers, then texts (by UTF-16 code units), then anything else by its text.
int CompareValues(const QVariant& a, const QVariant& b) {
  const bool aNull = !a.isValid();
  const bool bNull = !b.isValid();
  if (aNull || bNull) return aNull == bNull ? 0 : (aNull ? -1 : 1);
  const int ra = Rank(a);
  const int rb = Rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 1) {
    // Two 64-bit integers are compared exactly; as doubles, 9007199254740993 and 9007199254740992
    // would come out equal.
    if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
      const qint64 x = a.toLongLong();
      const qint64 y = b.toLongLong();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (ra == 2) return QString::compare(*static_cast<const QString*>(a.constData()), *static_cast<const QString*>(b.constData()));
  return QString::compare(ValueToText(a), ValueToText(b));
}

}  // namespace

// Parsing and binding work on locals and the members are assigned last, so a bad filter text
// throws and leaves the filter in force as it was.
void DataSet::PrepareFilter(const QString& text, bool filtered) {
  FilterExpression expr;
  std::vector<int> columns;
  if (filtered && !text.trimmed().isEmpty()) {
    expr = FilterExpression::Parse(text);
    expr.Bind([this, &columns](const QString& name) {
      const int index = FieldIndex(name);
      // Each column is listed once, however often the filter names it; RebuildView fetches these
      // ahead. An unknown name returns its negative index, on which Bind throws.
      if (index >= 0 && std::find(columns.begin(), columns.end(), index) == columns.end()) columns.push_back(index);
      return index;
    });
  }
  filterActive_ = filtered && !expr.IsEmpty();
  filter_ = std::move(expr);
  filterColumns_ = std::move(columns);
}

bool DataSet::Matches(const Row& row) const { return !filterActive_ || filter_.Evaluate(row.values); }

// Rebuilds the visible rows from the store and puts the cursor on keep, without notifying anyone.
// Callers that pass null set cur_ themselves afterwards.
void DataSet::RebuildView(const Row* keep) {
  view_.clear();
  const auto& rows = rows_.rows;
  view_.reserve(rows.size());
  // Filtering waits on memory more than it computes: ask for the values of rows a little ahead.
  constexpr size_t kAhead = 12;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (filterActive_ && r + kAhead < rows.size()) {
      const Row* ahead = rows[r + kAhead];
      __builtin_prefetch(ahead);
      for (int column : filterColumns_) __builtin_prefetch(RowStore::ValuesAddress(ahead) + column);
    }
    Row* row = rows[r];
    if (row->status == UpdateStatus::Deleted) continue;
    // A row being inserted stays visible until it is posted.
    if (filterActive_ && row != insertRow_ && !filter_.Evaluate(row->values)) continue;
    view_.push_back(row);
  }
  SortView();
  cur_ = ViewIndexOf(keep);
}

void DataSet::SortView() {
  if (sortKeys_.empty()) return;
  // The sort is stable, so rows equal on all keys keep the order of the store.
  std::stable_sort(view_.begin(), view_.end(), [this](const Row* a, const Row* b) {
    for (const SortKey& key : sortKeys_) {
      const int c = CompareValues(a->values[key.field], b->values[key.field]);
      // Descending reverses the sign of the comparison, which also moves nulls from the front to
      // the end.
      if (c != 0) return key.descending ? c > 0 : c < 0;
    }
    return false;
  });
}

// Reads a list such as "Name desc; SID" into one descending and one ascending key. The new keys
// replace sortKeys_ only when the whole list was understood.
void DataSet::ParseSort() {
  std::vector<SortKey> keys;
  for (const QString& part : indexFieldNames_.split(u';', Qt::SkipEmptyParts)) {
    const QStringList words = part.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) continue;
    const Field& field = FieldByName(words.first());
    bool descending = false;
    for (qsizetype i = 1; i < words.size(); ++i) {
      if (words[i].compare(u"DESC", Qt::CaseInsensitive) == 0)
        descending = true;
      else if (words[i].compare(u"ASC", Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("%1: Invalid sort order '%2'").arg(name_, part));
    }
    keys.push_back({field.Index(), descending});
  }
  sortKeys_ = std::move(keys);
}

void DataSet::SetIndexFieldNames(const QString& names) {
  if (!Active()) {
    indexFieldNames_ = names;
    return;
  }
  CheckBrowseMode();
  const QString previous = indexFieldNames_;
  // ParseSort reads its text from this member, so the new text is stored first and the previous
  // one put back if parsing throws.
  indexFieldNames_ = names;
  try {
    ParseSort();
  } catch (...) {
    indexFieldNames_ = previous;
    throw;
  }
  // The row is remembered by pointer, since its position in the newly sorted view can be any.
  const Row* keep = cur_ >= 0 ? view_[static_cast<size_t>(cur_)] : nullptr;
  const int old = cur_;
  RebuildView(keep);
  if (cur_ < 0 && !view_.empty()) cur_ = 0;
  NotifyRowsReset();
  NotifyCurrent(old);
}

void DataSet::SetFilter(const QString& filter) {
  // Without filtering the text only waits for Filtered.
  if (!filtered_ || !Active()) {
    filterText_ = filter;
    return;
  }
  ApplyFilterState(filter, filtered_);
}

void DataSet::SetFiltered(bool filtered) {
  if (!Active()) {
    filtered_ = filtered;
    return;
  }
  ApplyFilterState(filterText_, filtered);
}

// PrepareFilter can throw, so text and flag are stored only after it. The cursor then goes to the
// first visible row and does not follow the former one.
void DataSet::ApplyFilterState(const QString& text, bool filtered) {
  CheckBrowseMode();
  PrepareFilter(text, filtered);
  filterText_ = text;
  filtered_ = filtered;
  const int old = cur_;
  RebuildView(nullptr);
  cur_ = view_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = view_.empty();
  NotifyRowsReset();
  NotifyCurrent(old);
  Scrolled();
}

QString DataSet::RefreshKeyField() const { return QStringLiteral("SID"); }

void DataSet::Refresh() {
  RequireActive();
  CheckBrowseMode();
  const Field* key = FindField(RefreshKeyField());
  // A copy is taken while the old rows are still in place, as the store is emptied before the key
  // is looked up again.
  const QVariant keyValue = key ? CurrentValue(key->Index()) : QVariant();
  const int old = cur_;
  // The old rows are set aside and not freed, so that a failing reload can put them back.
  RowStore saved = std::move(rows_);
  rows_.Reset(fields_.size());
  // These pointers refer to the rows set aside and must not be read while the new ones load.
  view_.clear();
  try {
    ReloadData();
  } catch (...) {
    rows_ = std::move(saved);
    RebuildView(nullptr);
    cur_ = view_.empty() ? -1 : std::clamp(old, 0, static_cast<int>(view_.size()) - 1);
    throw;
  }
  saved.Reset(0);
  RebuildView(nullptr);
  int index = -1;
  if (key && keyValue.isValid()) {
    // Looks among visible rows only and takes the first match, so a row that the filter now hides
    // counts as gone.
    for (size_t i = 0; i < view_.size() && index < 0; ++i)
      if (SameValue(view_[i]->values[key->Index()], keyValue)) index = static_cast<int>(i);
  }
  // Without a match the cursor keeps its position as far as it can: old position 7 with five rows
  // left gives 4.
  if (index < 0 && !view_.empty()) index = std::clamp(old, 0, static_cast<int>(view_.size()) - 1);
  cur_ = index;
  eof_ = bof_ = view_.empty();
  NotifyRowsReset();
  Fire(AfterRefresh);
}

// The type is held in both the definition and the field, and the two must agree. Values already in
// the rows are not converted.
void DataSet::ResolveFieldType(int index, FieldType type) {
  fieldDefs_[static_cast<size_t>(index)].type = type;
  fields_[static_cast<size_t>(index)]->type_ = type;
}

void DataSet::CurrentRowReloaded() {
  if (cur_ >= 0) NotifyRowChanged(cur_);
}

// The cursor stays on its row although rows may now stand before it. A dataset that had no current
// row starts on the first one.
void DataSet::RowsAdded() {
  const Row* keep = CurrentRow();
  const int old = cur_;
  RebuildView(keep);
  if (cur_ < 0 && !view_.empty()) {
    cur_ = 0;
    bof_ = true;
    eof_ = false;
  }
  NotifyRowsReset();
  NotifyCurrent(old);
}

void DataSet::RemoveAllRows() {
  RequireActive();
  CancelEdits();
  // Read after CancelEdits, which may itself move the cursor.
  const int old = cur_;
  ClearRows();
  eof_ = bof_ = true;
  NotifyRowsReset();
  NotifyCurrent(old);
}

}  // namespace db
