#pragma once
// The selection panels of the report centre's pages: the contract, period and class choosers with
// their entries, the check trees (spreading checks, at most 12 stages) and the report system
// fields each choice writes. The state lives in the report centre (ReportCentre()).
#include <QString>

namespace db {
class Query;
}

// The contract combos of pages 1-3 filled again from ContractHTA (no selection shown).
void FillContractCombos();
// Applies the contract entry at index to module 1, 2 or 3; an index out of range does nothing.
// A failure is logged and shown ("TfmReportMain.OperRptHTInfo").
void OperRptHTInfo(int module, int index);
// The contract combo's own choice: its index, then OperRptHTInfo.
void ChooseContract(int module, int index);
// The system fields and the contract entries at the window's creation: entry 0 applied to modules
// 1-3 while the combos show no selection.
void InitSelectionPanels();
// After the page changed: the system fields reopened and the new page's entries written.
void WriteReportPageInfo(int module);
// Page 1's period combo.
void ChoosePeriod(int index);
// Page 3's class and detail-class combos.
void ChooseMeasurementClass(int index);
void ChooseMeasurementDetailClass(int index);
// Page 4's ledger type (0-3, −1 none).
void ChoosePoolType(int index);

// A unit-project or material-class tree's focused row toggled, spread down and up.
void ToggleTreeCheck(db::Query& tree);
// The stage list's focused row toggled; a 13th stage is refused with "最多只能选择12个阶段！".
void ToggleStageCheck(db::Query& stages);

// For checked reports (all): a ticked row of the level. For the current report: the tree filtered
// around its focused row (the caller restores the filter), true. An exception gives false.
bool HasCheckedAtLevel(db::Query& tree, int level, bool all);
// The same for a ticked row without children, and the descent to a leaf.
bool HasCheckedLeaf(db::Query& tree, bool all);
// The GUIDA of the unit project (level 3) at or below the focused row; empty without one. The
// tree's filter and focus stay.
QString FocusedUnitProjectGuid(db::Query& tree);

// WM_REPORTREFRESH: the contracts read again, and the indexes, checks and focus of every panel put
// back as far as they still exist.
void RefreshReportSelections();
