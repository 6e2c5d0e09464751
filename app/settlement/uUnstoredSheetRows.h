#pragma once
// Sheet rows listed from the bill before the settlement holds a row for them (IsDrf -1).
#include "platform/db/DataSet.h"

namespace settlement {

// The frames insert only what was typed; a bill row listed without a stored row would lose its
// keys, and be listed anew and inserted again at every save. Hooked after the frame's edit marks:
// such a row's first edit marks every field, so the save inserts it whole, keys included.
void InsertUnstoredRowsWhole(db::DataSet& sheet);

}  // namespace settlement
