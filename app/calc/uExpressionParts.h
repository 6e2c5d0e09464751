#pragma once
// What the units of the expression evaluator share: character classes, the function table, the
// named values, and the postfix form with its evaluation. Not for the modules: they include
// uExpression.h.
#include <QString>

#include <vector>

namespace calc {

// Ends an evaluation with the messages gathered so far: a number that does not read, a result
// that is not finite.
struct EvaluationFault {};

inline bool IsAsciiLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}
inline bool IsAsciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }
inline bool IsNameChar(QChar c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'_'; }
inline bool IsBlank(QChar c) { return c.unicode() <= u' '; }
inline bool IsBinaryOperator(QChar c) { return c == u'*' || c == u'+' || c == u'-' || c == u'/'; }
inline bool IsOneOf(QChar c, const char16_t* set) {
  for (; *set; ++set)
    if (c == *set) return true;
  return false;
}

// Appends a message and its ";"; false, for the rule that failed.
inline bool Fail(QString& message, const char16_t* text) {
  message += QString::fromUtf16(text);
  message += u';';
  return false;
}

// A letter, then letters, digits and "_".
bool IsValidName(const QString& name);
QString RemoveBlanks(const QString& text);

// The value as its 15-significant-digit text reads back; throws EvaluationFault when it is not
// finite.
double ReduceTo15Digits(double value);

// The function whose upper-cased name equals the token; -1 when there is none.
int FindFunction(const QString& token);
// The number between the item's brackets: 0 any number of arguments, -1 not a number.
int FunctionArity(int index);
// Applies a function to its argument items (at least one). A failed check appends its message
// and gives false; an arithmetic fault throws EvaluationFault.
bool ApplyFunction(int index, const std::vector<double>& items, double& result, QString& message);

struct NamedValue {
  QString name;
  double value = 0;
  QString text;       // what the substitution writes
  double number = 0;  // that text read back
  bool plain = false; // the text is digits with at most one ".", no sign and no exponent
};
// The registered value of that exact name, or null.
const NamedValue* FindNamedValue(const QString& name);

// One item of the postfix form.
struct Token {
  enum class Kind : unsigned char { Number, Slot, Operator, Function, Other };
  Kind kind = Kind::Other;
  char16_t op = 0;    // Operator
  bool bad = false;   // Number: its text does not read as a number
  int index = -1;     // Function: the table index, -1 unknown; Slot: the slot
  double number = 0;  // Number
};

// Marks the unary signs of a checked text and converts it to postfix order. The number that
// starts at slotStarts[k] (ascending offsets) becomes slot k.
std::vector<Token> ToPostfix(const QString& text, const std::vector<int>& slotStarts);
// Evaluates a postfix form, slot k reading slotValues[k]. False with the gathered messages when a
// rule fails; throws EvaluationFault on an arithmetic fault.
bool RunPostfix(const std::vector<Token>& program, const double* slotValues, double& value,
                QString& message);

// The evaluation without the cache of parsed texts; EvaluateExpression gives the same result.
bool EvaluateExpressionUncached(const QString& text, double& value, QString& message);

}  // namespace calc
