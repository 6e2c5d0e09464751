#pragma once
// The grid of a loaded worksheet in the row imports: one column per sheet column, captioned
// "第n列" after the sheet column and bound to "Field"+n, and the hidden mark column "标示列".
// Grid columns are made when a sheet needs them and kept for later sheets; those beyond the
// sheet's width are hidden.
#include <vector>

namespace db {
class MemTable;
}
namespace widgets {
class GridColumn;
class GridView;
}  // namespace widgets

// Binds the grid to the sheet table anew; markColumn is made on the first call.
void ShowMarkedSheetGrid(widgets::GridView& grid, db::MemTable& sheet, const std::vector<int>& columns,
                         widgets::GridColumn*& markColumn);
