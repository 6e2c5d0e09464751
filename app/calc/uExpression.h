#pragma once
// The arithmetic expression evaluator of the fee formulas and the measured-quantity formulas:
// + - * / ^ (left-associative), postfix ! and %, unary signs that bind tighter than "^", brackets,
// the 42 built-in functions written in capitals (SQRT(2), MAX(1,2,3)) and named values that stand
// as whole words. Every intermediate result is kept to 15 significant digits. Nothing is thrown:
// a failure is a false result and messages, each followed by ";".
//
// The function table and the named-value table are process-wide and unguarded: one evaluation at
// a time.
#include <QList>
#include <QString>
#include <QStringList>

// True and the value on success; false and the gathered messages (possibly none) on failure. The
// value is written only on success; the message is cleared first.
bool EvaluateExpression(const QString& text, double& value, QString& message);

// The syntax check alone; appends a message for every rule that fails.
bool CheckExpression(const QString& text, QString& message);

// "name=value" items separated by ","; adds or replaces each pair whose name is valid (a letter,
// then letters, digits and "_") and whose value reads as a number. Texts of two characters or
// fewer are ignored. Returns the number of pairs taken.
int ParseNamedValues(const QString& text);
// Adds or replaces the pairs; when any name is invalid, or the two lists differ in length,
// nothing is taken and 0 is returned; otherwise the number of pairs.
int RegisterNamedValues(const QStringList& names, const QList<double>& values);
// Replaces every whole-word occurrence of a registered name by its value's FormulaNumberText,
// names in the order they were registered.
void SubstituteNamedValues(QString& text);

// A number as it goes into a formula text: at most 15 significant digits, never in exponent form
// (the evaluator would read "E" as Euler's number and refuse the text), a negative number in
// brackets. Every number that is put into a formula goes in this form.
QString FormulaNumberText(double value);

// Empties the named values and registers "pi", "PI" (π) and "e", "E" (Euler's number).
void InitExpressionConstants();
// Builds the function table and starts the named values from the constants; run at start-up.
void InitFunctionTable();
