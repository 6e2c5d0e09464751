/*
 * Sets up row-kind painting for a sheet tree and keeps the grid's hidden rows and the dataset's
 * current row in agreement.
 */
#include "app/settlement/uFinRowKindGrid.h"

#include "app/tools/uGridDraw.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

namespace settlement {

void EndColumnsPaintingByRowKind(widgets::TreeList& grid) {
  widgets::GridColumn* color = grid.CreateColumn(grid.objectName() + QStringLiteral("ColorID"), QStringLiteral("ColorID"),
                                                 QStringLiteral("ColorID"), 40);
  color->SetVisible(false);
  color->SetTag(7);
  // Ends an update the caller must have begun before adding its own columns.
  grid.EndUpdate();
  grid.SetIndicatorVisible(true);
  widgets::TreeList* tree = &grid;
  grid.OnCustomDrawIndicatorCell = [tree](widgets::IndicatorDrawInfo& info) { DrawTreeListIndicator(*tree, info); };
  grid.OnCustomDrawCell = [tree](widgets::CellDrawInfo& info) {
    // The order matters: the background painter comes second and has the last word on anything
    // both set.
    DrawTreeListCellByColorID(*tree, info);
    DrawTreeListCellBkColor(*tree, info);
  };
}

void HideRowsMarkedHidden(widgets::TreeList& grid) {
  // Sets the state both ways, so a row no longer marked comes back into sight.
  for (const widgets::TreeNode& node : grid.AllNodes())
    grid.SetNodeHidden(node, node.Value(QStringLiteral("IsHidden")).toInt() == 1);
}

void GoToRememberedShownRow(db::DataSet& sheet, const QString& keyField, const QString& key) {
  // Locate has to come before the IsHidden test, which reads the row it has moved to.
  if (key.isEmpty() || !sheet.Locate(keyField, key) || sheet.FieldByName(QStringLiteral("IsHidden")).AsInteger() == 1)
    sheet.First();
}

}  // namespace settlement
