#pragma once
// The totals of a unit project's other items handed to the fee-formula variables: each group's
// settled amount (the first row of its kind) and their sum as the other-items total.
#include "app/tools/uDefine.h"

namespace db {
class DataSet;
}

namespace settlement {

// A group the sheet lacks keeps its record and variable as they are.
void PostFinishQTXMTotals(const db::DataSet& sheet, TJGJSSelfData& contexts);

}  // namespace settlement
