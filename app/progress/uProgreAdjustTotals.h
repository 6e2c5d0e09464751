#pragma once
// The sheet totals of the price adjustments handed to the fee formulas ("调差合价"): the window's
// sheets and the data-sheet frames sum through the same routine.
#include "app/tools/uDefine.h"

namespace db {
class DataSet;
}

namespace progress {

class TSheetRows;

// The adjustment money (JCHJ) of every material row into the context's SBMoney, stamped, set as
// "调差合价"; the context's SaveState becomes 0 (its fee items are due).
void SumMaterialAdjustRows(db::DataSet& rows, TSelfData& context);

// One level of the labour sheet: the live rows (IsDel >= 0) whose Parent is the key sum their
// JSGCL and JCHJ into the first live row whose DataID is the key (a detail row's item; nothing at
// the root). Then the JCHJ of every live bill item (ProID 1) into the context's SBMoney, stamped,
// set as "调差合价".
void SumLabourAdjustParent(TSheetRows& rows, const QString& parent, TSelfData& context);

}  // namespace progress
