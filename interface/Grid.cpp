/*
 * Holds a grid of texts, owned objects, graphics and merges in memory without a display. Cells
 * live inside their rows, while widths and column data are kept per column. The accessors check
 * their indexes, so a read outside the grid gives an empty result and a write there is ignored.
 */
#include "interface/Grid.h"

namespace qvjsjk {

HeadlessGrid::HeadlessGrid() {
  SetColCount(5);
  SetRowCount(5);
}

HeadlessGrid::~HeadlessGrid() = default;

void HeadlessGrid::SetRowCount(int count) {
  count = std::max(0, count);
  const int before = RowCount();
  rows_.resize(count);
  // Only the new rows need cells; each row must be as wide as the column count, since access
  // checks the grid's bounds and not the row's. Shrinking destroys the dropped rows with their
  // objects.
  for (int r = before; r < count; ++r) rows_[r].Cells.resize(colCount_);
}

void HeadlessGrid::SetColCount(int count) {
  colCount_ = std::max(0, count);
  for (auto& row : rows_) row.Cells.resize(colCount_);
  // New columns get the default width, existing ones keep theirs.
  colWidths_.resize(colCount_, kDefaultColWidth);
  colData_.resize(colCount_);
}

QString HeadlessGrid::Cell(int col, int row) const {
  return Inside(col, row) ? rows_[row].Cells[col].Text : QString();
}

void HeadlessGrid::SetCell(int col, int row, const QString& text) {
  if (Inside(col, row)) rows_[row].Cells[col].Text = text;
}

GridObject* HeadlessGrid::Object(int col, int row) const {
  return Inside(col, row) ? rows_[row].Cells[col].Object.get() : nullptr;
}

// The grid takes ownership and destroys the object held before. Outside the grid the passed object
// is not stored and dies with the parameter.
void HeadlessGrid::SetObject(int col, int row, std::unique_ptr<GridObject> object) {
  if (Inside(col, row)) rows_[row].Cells[col].Object = std::move(object);
}

// Ownership passes to the caller and the cell is left without an object.
std::unique_ptr<GridObject> HeadlessGrid::TakeObject(int col, int row) {
  return Inside(col, row) ? std::move(rows_[row].Cells[col].Object) : nullptr;
}

CellGraphic HeadlessGrid::Graphic(int col, int row) const {
  return Inside(col, row) ? rows_[row].Cells[col].Graphic : CellGraphic();
}

void HeadlessGrid::SetGraphic(int col, int row, const CellGraphic& graphic) {
  if (Inside(col, row)) rows_[row].Cells[col].Graphic = graphic;
}

int HeadlessGrid::RowHeight(int row) const { return row >= 0 && row < RowCount() ? rows_[row].Height : 0; }

void HeadlessGrid::SetRowHeight(int row, int height) {
  if (row >= 0 && row < RowCount()) rows_[row].Height = std::max(0, height);
}

int HeadlessGrid::ColWidth(int col) const { return col >= 0 && col < colCount_ ? colWidths_[col] : 0; }

void HeadlessGrid::SetColWidth(int col, int width) {
  if (col >= 0 && col < colCount_) colWidths_[col] = std::max(0, width);
}

// False for every cell under a merge, its top left cell included.
bool HeadlessGrid::IsBaseCell(int col, int row) const {
  for (const GridMerge& merge : merges_)
    if (col >= merge.Col && col < merge.Col + merge.SpanX && row >= merge.Row && row < merge.Row + merge.SpanY)
      return false;
  return true;
}

// The whole span must lie inside and touch no earlier merge. In 5 columns a span of 2 fits at
// column 3 but is refused at column 4; a refusal changes nothing.
bool HeadlessGrid::MergeCells(int col, int row, int spanX, int spanY) {
  if (spanX < 1 || spanY < 1 || !Inside(col, row) || !Inside(col + spanX - 1, row + spanY - 1)) return false;
  for (int r = row; r < row + spanY; ++r)
    for (int c = col; c < col + spanX; ++c)
      if (!IsBaseCell(c, r)) return false;
  merges_.push_back({col, row, spanX, spanY});
  return true;
}

// Inserting at the row count appends. The new slots are moved in because they own their objects
// and cannot be copied.
void HeadlessGrid::InsertRows(int at, int count) {
  if (count <= 0 || at < 0 || at > RowCount()) return;
  std::vector<RowSlot> added(count);
  for (auto& slot : added) slot.Cells.resize(colCount_);
  rows_.insert(rows_.begin() + at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

void HeadlessGrid::RemoveRows(int at, int count) {
  if (count <= 0 || at < 0 || at >= RowCount()) return;
  // The end is clipped: removing 10 rows at 3 from a grid of 5 erases rows 3 and 4.
  rows_.erase(rows_.begin() + at, rows_.begin() + std::min(RowCount(), at + count));
}

// Destroys the cell objects and drops the merges, but the size, row heights, column widths and
// column data remain.
void HeadlessGrid::ClearAll() {
  for (auto& row : rows_)
    for (auto& cell : row.Cells) cell = CellSlot();
  merges_.clear();
}

GridObject* HeadlessGrid::ColData(int col) const { return col >= 0 && col < colCount_ ? colData_[col].get() : nullptr; }

void HeadlessGrid::SetColData(int col, std::unique_ptr<GridObject> data) {
  if (col >= 0 && col < colCount_) colData_[col] = std::move(data);
}

std::unique_ptr<GridObject> HeadlessGrid::TakeColData(int col) {
  return col >= 0 && col < colCount_ ? std::move(colData_[col]) : nullptr;
}

}  // namespace qvjsjk
