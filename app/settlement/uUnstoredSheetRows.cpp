/*
 * Wraps a sheet's AfterEdit handler with a check of IsDrf.
 */
#include "app/settlement/uUnstoredSheetRows.h"

#include "app/tools/uFieldChanges.h"

namespace settlement {

void InsertUnstoredRowsWhole(db::DataSet& sheet) {
  const auto marked = sheet.AfterEdit;
  sheet.AfterEdit = [marked](db::DataSet& d) {
    // Read before the earlier handler runs, as that one may turn -1 into 1.
    const db::Field* isDrf = d.FindField(QStringLiteral("IsDrf"));
    const bool unstored = isDrf && isDrf->AsInteger() == -1;
    if (marked) marked(d);
    if (unstored && isDrf->AsInteger() == 1) MarkAllFieldsChanged(d);
  };
}

}  // namespace settlement
