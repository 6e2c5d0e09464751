#include "app/tools/uGridRowView.h"

#include "platform/widgets/GridView.h"

void GridRowView::BeginUpdate() { grid_.BeginUpdate(); }

void GridRowView::EndUpdate() { grid_.EndUpdate(); }

// The grid's model rows are the dataset's visible rows, so the positions pass unchanged.
QList<int> GridRowView::SelectedRows() const { return grid_.SelectedRows(); }

bool GridRowView::PostEditor() { return grid_.PostEditor(); }
