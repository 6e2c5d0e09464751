#pragma once
// The sheet trees of the settlement frames painted by the row kind (ColorID), and the rows they keep
// out of sight.
#include <QString>

namespace db {
class DataSet;
}
namespace widgets {
class TreeList;
}

namespace settlement {

// Adds the hidden ColorID column (Tag 7, which the painters look for), closes the grid's column
// update, and paints its indicator and cells by the row kind.
void EndColumnsPaintingByRowKind(widgets::TreeList& grid);
// The rows marked IsHidden (只显示调整清单) kept out of sight in the grid only: the sheet still holds
// them, so that its headings, totals and hand-overs count them as the recalculation does.
void HideRowsMarkedHidden(widgets::TreeList& grid);
// The sheet's current row after a reload: the remembered one (by keyField) while it is in sight,
// else the first row, so that no edit or colour goes to a row the grid does not show.
void GoToRememberedShownRow(db::DataSet& sheet, const QString& keyField, const QString& key);

}  // namespace settlement
