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
