#pragma once
// The arithmetic text evaluator of the visa pricing and the pricing-project reader: + - * / with
// brackets and numbers in exponent form, evaluated on the text itself (innermost bracket first,
// "*" and "/" before "+" and "-", each left to right; signs side by side count as the one sign they
// amount to). It knows no functions and no variables:
// ReplaceFormulaVariable puts a variable's value into the formula beforehand.
#include <QString>

// The factor text that puts no factor in front of the expression (compared in capitals).
inline const QString kNoFactorText = QStringLiteral("MORVANTEK");

// True and the result text on success. A factor other than kNoFactorText multiplies the leading
// term ("0" when empty). lastOperator receives the operator of the last operation performed, as
// written: "5-(1-3)" ends with "-" (5 minus -2), not the "+" its signs amount to. An overflow,
// a number beyond the range of a double too, shows "计算错误！请检查数据是否超大！" and gives false
// with the result "0".
bool EvaluateArithmeticText(const QString& factor, const QString& expression, QString& result,
                            QString& lastOperator);

// Replaces every operand of the formula (the texts between "(", ")", "+", "-", "*" and "/") that
// equals the name, compared without "." and without regard to case, by the replacement text. A
// name that reads as a number leaves the formula as it is. No length limit.
void ReplaceFormulaVariable(const QString& formula, const QString& name, const QString& replacement,
                            QString& result);

// The trimmed text without "[" and "]" read as a number; 0 when it is empty or no number.
double BracketTextToFloat(const QString& text);
