#pragma once
// The banded tree lists of the progress window's small sheets (resources, other items): columns
// made from a table of bands, texts and marks by the sheet's cell rules, the row colours painted.
#include "app/progress/uProgreCellRules.h"

#include <QString>
#include <functional>
#include <vector>

namespace widgets {
class TreeList;
}

namespace progress {

struct TBandColumn {
  const char* field;
  const char* caption;
  int width;  // 0: hidden
};
struct TColumnBand {
  const char* caption;
  std::vector<TBandColumn> columns;
};

// Each column is named after the grid and its field; typing goes to the fields editable accepts.
void BuildBandColumns(widgets::TreeList& grid, const std::vector<TColumnBand>& bands, TSheetGrid cells,
                      const std::function<bool(const QString& field)>& editable);

// Row height and indicator of the sheets, each cell in the sheet's emphasis over the row's colour.
void PaintAsSheet(widgets::TreeList& grid, TSheetGrid cells);

}  // namespace progress
