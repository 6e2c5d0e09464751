#pragma once
// Fee formulas as the fee summaries write them: operands joined by "+", "-", "*" and "/". Brackets
// are passed over: they neither end an operand nor belong to it.
#include <QString>
#include <functional>
#include <optional>

// Asked once for every non-empty operand, left to right. A text returned takes the operand's place;
// nothing returned leaves the operand as it stands. Setting stop ends the scan after this operand.
using TOperandReplacer = std::function<std::optional<QString>(const QString& operand, bool& stop)>;

// The formula with its operands replaced. An operand split by a bracket ("A(B)") is not found as
// one text in the formula and stays as it is. `stopped` tells whether the replacer ended the scan.
QString ReplaceFormulaOperands(const QString& formula, const TOperandReplacer& replace, bool* stopped = nullptr);
