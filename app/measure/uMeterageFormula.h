#pragma once
// The formulas of measured quantities: an arithmetic expression of the evaluator (part of the
// calculation engine) over numbers and the item's budget and bid-clearing quantities, YSGCL and
// QBGCL. An empty formula stands for 0; a result is rounded with the quantity format.
#include "app/calc/uMeterageQuantities.h"

#include <QString>
#include <QVariant>

namespace measure {

// A formula typed into a stage cell: the evaluator's normal form without any blanks.
QString CellFormula(const QString& typed);

// The item's formula is evaluated as the recalculation evaluates it.
using calc::EvaluateItemFormula;

// The value as the quantity text that JieG holds.
QString QuantityText(double value);

}  // namespace measure
