#pragma once
// The sheet totals of the price adjustments handed to the fee formulas ("调差合价"): the window's
// sheets and the data-sheet frames sum through the same routine.
#include "app/tools/uDefine.h"

namespace db {
class DataSet;
}

namespace progress {

// The adjustment money (JCHJ) of every material row into the context's SBMoney, stamped, set as
// "调差合价"; the context's SaveState becomes 0 (its fee items are due).
void SumMaterialAdjustRows(db::DataSet& rows, TSelfData& context);

}  // namespace progress
