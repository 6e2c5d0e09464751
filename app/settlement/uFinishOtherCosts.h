#pragma once
// The rows of a settlement's outside-contract costs (FinishWork_QTHZ) as the pages edit them: a
// row of other costs typed by hand, a deleted row, the code check and which cells take typing.
// Shared by the settlement window and its data-sheet view.
#include <QString>

namespace db {
class DataSet;
}

namespace settlement {

// Kinds of FinishWork_QTHZ rows and the fee-detail line each adds into.
inline constexpr int kQTHZVisa = 1, kQTHZChange = 2, kQTHZOther = 3, kQTHZClaim = 4;
int FeeDetailLineOfQTHZ(int kind);  // 1 → 6, 2 → 7, 4 → 8, 3 → 9; others 0

// A hand row of other costs (IsStatus 1) appended and posted under the root navigation row.
void AppendOtherCostRow(db::DataSet& rows, const QString& root, const QString& contract);
// The current row soft-deleted (IsDel -1) and hidden by the filter " IsDel >= 0". False on no row.
bool SoftDeleteQTHZRow(db::DataSet& rows);
// Whether a visible row other than none holds the code (the current one included).
bool QTHZCodeTaken(db::DataSet& rows, const QString& code);
// The cells of other costs that take typing: code and name on hand rows, the amount on named hand
// rows.
bool OtherCostTakesText(const db::DataSet& rows);
bool OtherCostTakesAmount(const db::DataSet& rows);

}  // namespace settlement
