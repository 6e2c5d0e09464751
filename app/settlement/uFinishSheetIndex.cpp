/*
 * Finds the rows around a tree key through two maps filled in one pass over the dataset, and uses
 * them to roll child amounts up a sheet. The maps hold row numbers rather than data, so Describes
 * tells a caller whether an index can still be used. SumAncestors reads its amounts live from the
 * sheet through those numbers.
 */
#include "app/settlement/uFinishSheetIndex.h"

#include "app/settlement/uFinishWorkFields.h"
#include "platform/db/DataSet.h"

#include <algorithm>
#include <cmath>

namespace settlement {

TSheetIndex::TSheetIndex(const db::DataSet& rows, const QString& kindField, const QString& keyField)
    : count_(rows.RecordCount()), filter_(rows.Filter()), filtered_(rows.Filtered()), rows_(&rows) {
  // An empty dataset has no end rows to bookmark; lookups then give -1 or an empty list.
  if (count_ == 0) return;
  firstBookmark_ = rows.RowBookmark(0);
  lastBookmark_ = rows.RowBookmark(count_ - 1);
  const int dataID = rows.FieldIndex(keyField);
  const int parent = rows.FieldIndex(QStringLiteral("Parent"));
  const int kind = kindField.isEmpty() ? -1 : rows.FieldIndex(kindField);
  rowOf_.reserve(count_);
  for (int row = 0; row < count_; ++row) {
    const int k = kind < 0 ? 0 : rows.RowValue(row, kind).toInt();
    const QString own = Key(k, rows.RowValue(row, dataID).toString());
    if (!rowOf_.contains(own)) rowOf_.insert(own, row);
    children_[Key(k, rows.RowValue(row, parent).toString())].push_back(row);
  }
}

int TSheetIndex::RowOf(const QString& dataID, int kind) const { return rowOf_.value(Key(kind, dataID), -1); }

QList<int> TSheetIndex::Children(const QString& parent, int kind) const { return children_.value(Key(kind, parent)); }

QList<int> TSheetIndex::Descendants(const QString& dataID, int kind) const {
  QList<int> rows;
  // An empty key would leave only the kind as prefix and match all rows of that kind.
  if (dataID.isEmpty()) return rows;
  const QString prefix = Key(kind, dataID);
  for (auto it = children_.lowerBound(prefix); it != children_.cend() && it.key().startsWith(prefix); ++it)
    rows += it.value();
  // The map yields rows grouped by parent key; sorting the row numbers restores sheet order.
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool TSheetIndex::Describes(const db::DataSet& rows) const {
  if (&rows != rows_ || !rows.Active() || rows.RecordCount() != count_ || rows.Filter() != filter_ ||
      rows.Filtered() != filtered_)
    return false;
  return count_ == 0 || (rows.RowBookmark(0) == firstBookmark_ && rows.RowBookmark(count_ - 1) == lastBookmark_);
}

void SumAncestors(db::DataSet& sheet, const TSheetIndex& index, QString key, const QStringList& columns, bool rounded,
                  int kind, const TUnshownRows& unshown) {
  using namespace fields;
  QList<int> fieldIndex, unshownIndex;
  for (const QString& c : columns) fieldIndex << sheet.FieldIndex(c);
  const bool withUnshown = unshown.rows && unshown.index && HasRows(*unshown.rows);
  if (withUnshown)
    for (const QString& c : columns) unshownIndex << unshown.rows->FieldIndex(c);
  // A 20-character key gives ceil(2.5) = 3 rounds, with 20, 12 and 4 characters. Going bottom-up
  // matters: each round adds up what the round before wrote into the child.
  for (int n = static_cast<int>(std::ceil(key.size() / 8.0)); n > 0; --n) {
    QList<double> sums(columns.size(), 0.0);
    for (int child : index.Children(key, kind))
      for (int c = 0; c < columns.size(); ++c) sums[c] += RowF(sheet, child, fieldIndex[c]);
    if (withUnshown)
      for (int child : unshown.index->Children(key, kind))
        for (int c = 0; c < columns.size(); ++c) sums[c] += RowF(*unshown.rows, child, unshownIndex[c]);
    // A key without a shown row is skipped and the climb goes on; a row without children gets 0.
    if (const int target = index.RowOf(key, kind); target >= 0) {
      GoTo(sheet, target);
      sheet.Edit();
      for (int c = 0; c < columns.size(); ++c)
        sheet.FieldByName(columns[c]).SetAsFloat(rounded ? M(sums[c]) : sums[c]);
    }
    key.chop(8);
  }
}

}  // namespace settlement
