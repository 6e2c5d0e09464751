#pragma once
// The formulas of measured quantities: an arithmetic expression of the evaluator (Part of the
// calculation engine) over numbers and the item's budget and bid-clearing quantities, YSGCL and
// QBGCL. An empty formula stands for 0; a result is rounded with the quantity format.
#include <QString>
#include <QVariant>

namespace measure {

// A formula typed into a stage cell: the evaluator's normal form without any blanks.
QString CellFormula(const QString& typed);

// Evaluates the text (as given) with YSGCL and QBGCL of the item, each 0 when it has no value.
// An empty text is 0. False with the evaluator's messages (";" after each) when it does not
// evaluate.
bool EvaluateItemFormula(const QString& text, const QVariant& ysgcl, const QVariant& qbgcl, double& value,
                         QString& message);

// The value as the quantity text that JieG holds.
QString QuantityText(double value);

}  // namespace measure
