#include "app/calc/uFeeOperands.h"

namespace {

bool IsOperator(QChar c) { return c == u'+' || c == u'-' || c == u'*' || c == u'/'; }
bool IsBracket(QChar c) { return c == u'(' || c == u')'; }

}  // namespace

QString ReplaceFormulaOperands(const QString& formula, const TOperandReplacer& replace, bool* stopped) {
  QString result;
  result.reserve(formula.size() + 16);
  QString operand;
  qsizetype operandStart = -1;  // where the operand's first character went in the result
  bool stop = false;

  // The operand is searched from its own start, so an equal text earlier in the formula (or inside
  // a number put in before) is never the one replaced.
  const auto finishOperand = [&] {
    if (!operand.isEmpty()) {
      const std::optional<QString> text = replace(operand, stop);
      if (text) {
        const qsizetype at = result.indexOf(operand, operandStart);
        if (at >= 0) result.replace(at, operand.size(), *text);
      }
    }
    operand.clear();
    operandStart = -1;
  };

  for (qsizetype i = 0; i < formula.size(); ++i) {
    const QChar c = formula.at(i);
    if (IsOperator(c)) {
      finishOperand();
      if (stop) {
        result += formula.mid(i);
        break;
      }
      result += c;
      continue;
    }
    if (!IsBracket(c)) {
      if (operandStart < 0) operandStart = result.size();
      operand += c;
    }
    result += c;
  }
  if (!stop) finishOperand();
  if (stopped) *stopped = stop;
  return result;
}
