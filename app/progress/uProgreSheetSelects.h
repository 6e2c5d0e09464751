#pragma once
// The statements that read a unit work's sheets: the contract bill's rows of the unit work joined
// with the period's stored rows, bill columns from the bill and period columns from the period
// table. A bill row without a stored row shows with IsDrf -1, its key in the stored form (the bill
// row's key and the period) and zero figures. Parameters: :c contract, :p period, :pt period as
// text, :n unit-work node, :u unit work in the bill tree. Stored rows are looked up by the bill key
// ("+" keeps SQLite from walking the node's rows by the contract index for every bill row).
#include <QString>
#include <QStringList>

namespace progress {

// Every column of the table but those named, read from the joined stored row "s": its value, or 0
// (an integer column), 0.0 (a real one) or an empty text when there is no stored row.
QString StoredColumns(const QString& table, const QStringList& named);

// Items (分部分项) from CJZDWFBFX and the contract's items table (its name unquoted); rows hidden in
// the period (IsHidden 1) and bill rows without a stored row are left out.
QString ItemSheetSelect(const QString& itemTable);
// The same with every bill row of the unit work: hidden rows and rows without a stored row too
// (the data-sheet view hides the ones hidden and counts them all).
QString ItemSheetSelectAll(const QString& itemTable);
// The items' material rows (ProID 3) with copies of their declared and approved figures.
QString ItemMaterialSelect(const QString& itemTable);
// Total-price measures (总价措施, IsType 0) from CJZDWZJCSXM; no row is hidden.
QString MeasureSheetSelect();
QString MeasureMaterialSelect();
// Unit-price measures (单价措施, IsType 1) from CJZDWDJCSXM; hidden rows left out.
QString UnitMeasureSheetSelect();
// Labour adjustment (人工费调差) from the unit work's bill items.
QString LabourSheetSelect();

// Columns of a sheet select that exist in the bill but not in the period table: shown, never
// written.
QStringList BillOnlyColumns(const QString& sheet);

}  // namespace progress
