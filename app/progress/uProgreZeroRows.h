#pragma once
// Bill rows of a period whose declared and approved quantities are both zero (or empty) kept out of
// the items and unit-price measures sheets (IsHidden 1). Clearing brings back only the rows that
// were hidden; rows with quantities never change state.
#include <QString>

namespace progress {

// Every such row of the contract's period (itemTable is the contract's items table, unquoted);
// with a unit-work node only the rows under it.
void SetZeroRowsHidden(const QString& itemTable, const QString& contract, int period, bool hide,
                       const QString& unitNode = QString());
void HideZeroItemRows(const QString& itemTable, const QString& contract, int period, bool hide, const QString& unitNode);
void HideZeroMeasureRows(const QString& contract, int period, bool hide, const QString& unitNode);

}  // namespace progress
