#pragma once
// The row-editing routines' view of a grid (uRowEdit.h) on a grid view of the widgets layer.
#include "app/tools/uRowEdit.h"

namespace widgets {
class GridView;
}

class GridRowView : public RowGridView {
 public:
  explicit GridRowView(widgets::GridView& grid) : grid_(grid) {}

  void BeginUpdate() override;
  void EndUpdate() override;
  QList<int> SelectedRows() const override;
  bool PostEditor() override;

 private:
  widgets::GridView& grid_;
};

// The grid with chosen rows standing for its selection: a command on one row (an emptied name)
// leaves the rest of the selection alone.
class ChosenRowsView : public GridRowView {
 public:
  ChosenRowsView(widgets::GridView& grid, QList<int> rows) : GridRowView(grid), rows_(std::move(rows)) {}

  QList<int> SelectedRows() const override { return rows_; }

 private:
  QList<int> rows_;
};
