#pragma once
// The rows of a settlement's outside-contract costs (FinishWork_QTHZ) as the pages edit them: a
// row of other costs typed by hand, a deleted row, the code check and which cells take typing.
// Shared by the settlement window and its data-sheet view.
#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}
namespace widgets {
class TreeList;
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
// A row of other costs without a name is never written: the fields its save requires, which are
// also the rows the fee detail counts.
QStringList OtherCostRequiredFields();
// The grid of other costs: code and name open on hand rows, the amount on named hand rows, each
// decided by the cell's row; a zero amount is shown blank.
void BindOtherCostGrid(widgets::TreeList& grid);
// The note under the grid.
inline const QString kOtherCostNameHint = QStringLiteral("提示：费用名称为空将不能被保存。");

}  // namespace settlement
