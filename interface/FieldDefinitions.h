#pragma once
// The built-in field definitions of bill-type grids: fields 1 to 48 of a row and the 14 totals
// (2001 to 2014) that repeat per group.
#include <vector>

#include "interface/GridModel.h"

namespace qvjsjk {

// The built-in definition of a field index (1..48, 2001..2014), group 0; false for any other.
bool BuiltInField(int fieldIndex, TCellRec& definition);
void DefaultCellDefinitions(std::vector<TCellRec>& list);
void DefaultTotalCellDefinitions(std::vector<TCellRec>& list, int groupIndex);
void ResetCellDefinitions(std::vector<TCellRec>& list);

}  // namespace qvjsjk
