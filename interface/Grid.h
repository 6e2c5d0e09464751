#pragma once
// A grid that is never shown: the tables of a pricing project are loaded into these and read from
// there. Cells hold texts, an owned object each (a row's object sits in column 0) and a graphic
// (check box or button); rows have heights (0 hides a row), columns widths.
#include <QString>

#include <memory>
#include <vector>

namespace qvjsjk {

class TBaseRowStruc;
class TBaseGridInfo;

// Objects that hang on a grid: grid information, column data, rows.
class GridObject {
 public:
  virtual ~GridObject() = default;
  // The object as a row or as grid information, without a run-time type lookup on every cell read.
  virtual TBaseRowStruc* AsRow() { return nullptr; }
  virtual TBaseGridInfo* AsGridInfo() { return nullptr; }
};

enum class CellGraphicKind { None, CheckBox, Button };

struct CellGraphic {
  CellGraphicKind Kind = CellGraphicKind::None;
  bool Checked = false;
  QString Caption;
};

struct GridMerge {
  int Col = 0;
  int Row = 0;
  int SpanX = 1;
  int SpanY = 1;
};

class HeadlessGrid {
 public:
  static constexpr int kDefaultRowHeight = 22;
  static constexpr int kDefaultColWidth = 64;

  HeadlessGrid();
  ~HeadlessGrid();
  HeadlessGrid(const HeadlessGrid&) = delete;
  HeadlessGrid& operator=(const HeadlessGrid&) = delete;

  int RowCount() const { return int(rows_.size()); }
  int ColCount() const { return colCount_; }
  void SetRowCount(int count);
  void SetColCount(int count);
  int FixedRows = 0;
  int FixedCols = 0;
  int FixedFooters = 0;
  // The component name the pricing program gave the grid (upper case decides the input order).
  QString Name;
  int Row = 0;
  int Col = 0;

  QString Cell(int col, int row) const;
  void SetCell(int col, int row, const QString& text);
  GridObject* Object(int col, int row) const;
  // The grid owns the object; one put in place of another frees the one before.
  void SetObject(int col, int row, std::unique_ptr<GridObject> object);
  std::unique_ptr<GridObject> TakeObject(int col, int row);
  CellGraphic Graphic(int col, int row) const;
  void SetGraphic(int col, int row, const CellGraphic& graphic);

  int RowHeight(int row) const;
  void SetRowHeight(int row, int height);
  int ColWidth(int col) const;
  void SetColWidth(int col, int width);

  // Only when every covered cell is a base cell (covered by no merge yet).
  bool MergeCells(int col, int row, int spanX, int spanY);
  bool IsBaseCell(int col, int row) const;
  void SplitAllMerges() { merges_.clear(); }
  const std::vector<GridMerge>& Merges() const { return merges_; }

  void InsertRows(int at, int count);
  void RemoveRows(int at, int count);
  // Every object freed, every text and graphic cleared; sizes stay.
  void ClearAll();
  int RepaintCount() const { return repaints_; }
  void Repaint() { ++repaints_; }

  // The grid-information and column-data slots; an index outside the columns reads as null.
  GridObject* GridInfo() const { return gridInfo_.get(); }
  void SetGridInfo(std::unique_ptr<GridObject> info) { gridInfo_ = std::move(info); }
  std::unique_ptr<GridObject> TakeGridInfo() { return std::move(gridInfo_); }
  GridObject* ColData(int col) const;
  void SetColData(int col, std::unique_ptr<GridObject> data);
  std::unique_ptr<GridObject> TakeColData(int col);

 private:
  struct CellSlot {
    QString Text;
    std::unique_ptr<GridObject> Object;
    CellGraphic Graphic;
  };
  struct RowSlot {
    std::vector<CellSlot> Cells;
    int Height = kDefaultRowHeight;
  };
  bool Inside(int col, int row) const { return col >= 0 && row >= 0 && col < colCount_ && row < RowCount(); }

  int colCount_ = 0;
  std::vector<RowSlot> rows_;
  std::vector<int> colWidths_;
  std::vector<std::unique_ptr<GridObject>> colData_;
  std::vector<GridMerge> merges_;
  std::unique_ptr<GridObject> gridInfo_;
  int repaints_ = 0;
};

}  // namespace qvjsjk
