#pragma once
// What the imports of measurement write: quantities of one stage from the matches of the quantity
// wizards, a sheet's bill replaced from a workbook, and an extra project's tree and bill replaced
// from a cost-data package or pricing file. Each runs in one project transaction and gives false
// (rolled back) with the error shown and logged under the window's routine name.
#include <QString>

namespace db {
class DataSet;
class Query;
}
class TCJZBillFiles;

namespace measure {

// The matches (fields Child, Parent, GCL, Code, Name, Unit) into the stage of the node's items:
// mode 0 replaces what an item holds in the stage, 1 keeps it (only items without data are
// filled), any other value fills nothing in detail-sum mode and acts as 1 in manual mode. In
// detail-sum mode an item's lines of the stage give way to one line of the quantity; in manual mode
// the stage row takes it. An item without a stage row in the stage is skipped. A line is filed under
// its item's own project-tree node.
bool LoadCJZorGCFXData(db::DataSet& rows, const QString& stage, int mode, const QString& node);

// A stage row for every pair of a live item (ProID 1) of the node (and, with a unit, of that
// project-tree node) and a live stage of the node that has none yet; one common OrderIndex.
void CreateMissingStageRows(const QString& node, const QString& unit, int period, int orderIndex);

// The sheet `qdType` of the unit project replaced by the rows of a spreadsheet import (the fields of
// MeterageA by name): the items there deleted with what hangs off them, the new ones filed, and
// their stage rows made. False after the error was shown and logged.
bool ReplaceSheetItems(const db::DataSet& rows, int qdType, const QString& node, const QString& unit);

// The extra project's tree and bill replaced by a file the user picks (kind 1 package, 2 pricing
// file), through the bill reader: the old tree goes with everything below it, the new one and its
// bill are filed for the node with their stage rows. Cancelled or unreadable: false, nothing
// changed, `cancelled` set. Failed: false after the error was shown.
bool ImportProjectBill(TCJZBillFiles& files, int kind, const QString& node, db::DataSet* annexes, bool& cancelled);

// Child keys of an imported tree start after the highest one its rows already use: a later child
// typed by hand never takes a DataID that is in use.
void RaiseTreeSonCounts(db::DataSet& tree);

}  // namespace measure
