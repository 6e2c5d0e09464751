/*
 * Builds the columns of a banded tree list from a table and hooks up how its cells are worded and
 * painted. Both routines leave closures on the grid that look up the node at draw time and pass
 * its values to the shared cell rules, so they follow the current data.
 */
#include "app/progress/uProgreBandedGrid.h"

#include "app/tools/uGridDraw.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

namespace progress {

namespace {

// The node is captured by copy because the returned function outlives the reference it came from.
TRowValue NodeRow(const widgets::TreeNode& node) {
  return [node](const QString& f) { return node.Value(f); };
}

}  // namespace

void BuildBandColumns(widgets::TreeList& grid, const std::vector<TColumnBand>& bands, TSheetGrid cells,
                      const std::function<bool(const QString& field)>& editable) {
  widgets::TreeList* list = &grid;
  grid.BeginUpdate();
  for (const TColumnBand& band : bands) {
    const int index = grid.CreateBand(QString::fromUtf8(band.caption))->Index();
    for (const TBandColumn& c : band.columns) {
      const QString field = QLatin1String(c.field);
      // A width of 0 still creates the column, 60 wide, and hides it below, so the field remains
      // reachable as a column.
      widgets::GridColumn* column =
          grid.CreateColumn(grid.objectName() + field, QString::fromUtf8(c.caption), field, c.width ? c.width : 60);
      column->SetBandIndex(index);
      column->SetEditing(editable(field));
      if (!c.width) column->SetVisible(false);
      // The text passed in is the starting value for the cell rules; list, cells and field are
      // copied since the closure runs long after this loop.
      column->OnGetDisplayText = [list, cells, field](const QModelIndex& i, QString& text) {
        text = CellDisplayText(cells, field, text, NodeRow(list->NodeOf(i)));
      };
    }
  }
  grid.EndUpdate();
}

void PaintAsSheet(widgets::TreeList& grid, TSheetGrid cells) {
  widgets::TreeList* list = &grid;
  grid.SetRowHeight(22);
  grid.SetIndicatorVisible(true);
  grid.SetIndicatorWidth(40);
  grid.OnCustomDrawIndicatorCell = [list](widgets::IndicatorDrawInfo& info) { DrawTreeListIndicator(*list, info); };
  grid.OnCustomDrawCell = [list, cells](widgets::CellDrawInfo& info) {
    if (info.column) {
      const TCellEmphasis emphasis = CellEmphasis(cells, info.column->FieldName(), NodeRow(list->NodeOf(info.index)));
      if (emphasis.bold) info.font.setBold(true);
      if (emphasis.font.isValid()) info.textColor = emphasis.font;
    }
    // Runs after the emphasis is put into info, so the drawing sees the bold font and text colour
    // already set.
    DrawTreeListCellBkColor(*list, info);
  };
}

}  // namespace progress
