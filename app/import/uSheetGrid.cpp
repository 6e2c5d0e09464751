/*
 * Refits one reusable grid to each sheet loaded: the dataset is detached, missing columns are
 * made, all are rebound in order, and the table is attached last, when the field names match it.
 */
#include "app/import/uSheetGrid.h"

#include "app/import/uSheetTexts.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

void ShowMarkedSheetGrid(widgets::GridView& grid, db::MemTable& sheet, const std::vector<int>& columns,
                         widgets::GridColumn*& markColumn) {
  grid.SetDataSet(nullptr);
  grid.BeginUpdate();
  // The mark column is no sheet column: a grid of 6 with it has 5 to reuse, so a sheet of 8 makes
  // 3 more.
  int made = grid.ColumnCount() - (markColumn ? 1 : 0);
  for (int i = made; i < int(columns.size()); ++i) {
    widgets::GridColumn* column = grid.CreateColumn(grid.objectName() + QStringLiteral("Column%1").arg(i + 1), QString(), QString(), 100);
    column->SetHeaderAlignment(Qt::AlignCenter);
  }
  if (!markColumn) {
    markColumn = grid.CreateColumn(grid.objectName() + QStringLiteral("Mark"), QStringLiteral("标示列"), QStringLiteral("Field"), 40);
    markColumn->SetVisible(false);
  }
  // Counts sheet columns only, so it falls one behind c after the mark column.
  int i = 0;
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    widgets::GridColumn* column = grid.Column(c);
    if (column == markColumn) continue;
    const bool used = i < int(columns.size());
    column->SetVisible(used);
    column->SetFieldName(used ? MarkedSheetField(columns[size_t(i)]) : QString());
    column->SetCaption(used ? SheetColumnCaption(columns[size_t(i)]) : QString());
    ++i;
  }
  grid.EndUpdate();
  grid.SetDataSet(&sheet);
}
