#pragma once
// The sheet trees of the settlement frames painted by the row kind (ColorID).
namespace widgets {
class TreeList;
}

namespace settlement {

// Adds the hidden ColorID column (Tag 7, which the painters look for), closes the grid's column
// update, and paints its indicator and cells by the row kind.
void EndColumnsPaintingByRowKind(widgets::TreeList& grid);

}  // namespace settlement
