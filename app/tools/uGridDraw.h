#pragma once
// The common look of the module windows' grids and tree lists: row numbers in the indicator column,
// row backgrounds by row kind (a tree list N with a column N + "ColorID" tagged 7), and backgrounds
// stored in the rows (column N + "gdBkColor"). Each handler is called from the control's custom-draw
// hook and returns whether it painted the cell itself; the others only set colours.
#include "platform/widgets/DrawInfo.h"

#include <QColor>
#include <QVariant>

namespace widgets {
class GridView;
class TreeList;
}  // namespace widgets

// The row numbers: absolute node index + 1 (every node counts, collapsed or not); the corner cell
// stays empty; selected rows blue with white text.
bool DrawTreeListIndicator(widgets::TreeList& treeList, widgets::IndicatorDrawInfo& info);
// The same for a grid: record index + 1.
bool DrawGridIndicator(widgets::GridView& view, widgets::IndicatorDrawInfo& info);

// The background of a row kind (1 bill item, 2 quota, 3 material, 4 FX, 0 and -1 the default; any
// other value the material colour) from the program's row colours. A value that is no number is 0.
QColor RowKindColor(const QVariant& colorId);
// Cell background by row kind with the font RGB 20, 69, 139; the focused row goes light grey while
// the tree list does not have the focus. Nothing changes without the tagged ColorID column.
bool DrawTreeListCellByColorID(widgets::TreeList& treeList, widgets::CellDrawInfo& info);
// The indent cells in the row-kind colour (no focused-row grey).
bool DrawTreeListIndentByColorID(widgets::TreeList& treeList, widgets::IndentDrawInfo& info);
// A selected cell white on the hot-light colour; otherwise the row's stored gdBkColor (a colour name
// or number), when it has one, as the background.
bool DrawTreeListCellBkColor(widgets::TreeList& treeList, widgets::CellDrawInfo& info);

// Clears the selection, focuses the row and selects it.
void FocusGridRowIndex(widgets::GridView& view, int rowIndex);
