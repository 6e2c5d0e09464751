/*
 * Stores a report's texts as rows of equal width, with cell formatting kept apart in a hash keyed
 * by row in the high 32 bits and column in the low 32. Writing beyond the edge grows the sheet,
 * while reading there gives an empty text or null. Shrinking drops the formatting along with the
 * cells.
 */
#include "app/reports/uReportSheet.h"

void TReportSheet::SetRowCount(int count) {
  count = std::max(0, count);
  const int before = RowCount();
  rows_.resize(count);
  for (int r = before; r < count; ++r) rows_[r].resize(colCount_);
  // Formatting lives outside the rows, so it must be removed here; otherwise growing the sheet
  // again would bring it back on cells that are now empty.
  if (count < before)
    objects_.removeIf([count](const auto& it) { return int(it.key() >> 32) >= count; });
}

void TReportSheet::SetColCount(int count) {
  colCount_ = std::max(0, count);
  for (QVector<QString>& row : rows_) row.resize(colCount_);
  objects_.removeIf([this](const auto& it) { return int(quint32(it.key())) >= colCount_; });
}

QString TReportSheet::Cell(int col, int row) const {
  if (row < 0 || row >= RowCount() || col < 0 || col >= colCount_) return {};
  return rows_[row][col];
}

void TReportSheet::SetCell(int col, int row, const QString& text) {
  if (row < 0 || col < 0) return;
  if (col >= colCount_) SetColCount(col + 1);
  if (row >= RowCount()) SetRowCount(row + 1);
  rows_[row][col] = text;
}

const TCellInfo* TReportSheet::Object(int col, int row) const {
  const auto found = objects_.constFind(Key(col, row));
  return found == objects_.constEnd() ? nullptr : found->get();
}

void TReportSheet::SetObject(int col, int row, std::unique_ptr<TCellInfo> info) {
  if (row < 0 || col < 0) return;
  if (col >= colCount_) SetColCount(col + 1);
  if (row >= RowCount()) SetRowCount(row + 1);
  if (info)
    objects_.insert(Key(col, row), std::shared_ptr<TCellInfo>(std::move(info)));
  else
    objects_.remove(Key(col, row));
}

// The hash holds shared pointers, which cannot release their object, so the caller gets a copy and
// the stored one is erased. A second call for the same cell returns null.
std::unique_ptr<TCellInfo> TReportSheet::TakeObject(int col, int row) {
  const auto found = objects_.find(Key(col, row));
  if (found == objects_.end()) return nullptr;
  auto taken = std::make_unique<TCellInfo>(**found);
  objects_.erase(found);
  return taken;
}

void TReportSheet::Clear() {
  rows_.clear();
  colCount_ = 0;
  objects_.clear();
}
