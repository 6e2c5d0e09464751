#include "app/tools/uArithmeticText.h"

#include <QRegularExpression>

#include <cmath>
#include <vector>

#include "app/tools/uShowMessage.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Texts.h"

namespace {

bool IsDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }
bool IsOperator(QChar c) { return c == u'+' || c == u'-' || c == u'*' || c == u'/'; }

// While the text is worked on, an exponent's "e-" is written "aa" and "e+" or "e" is written
// "bb", so that its sign is no operator. Results written back into the text are marked too.
QString MarkExponents(QString text) {
  text.replace(QLatin1String("e-"), QLatin1String("aa"));
  text.replace(QLatin1String("e+"), QLatin1String("bb"));
  text.replace(QLatin1String("e"), QLatin1String("bb"));
  return text;
}

QString UnmarkExponents(QString text) {
  text.replace(QLatin1String("aa"), QLatin1String("e-"));
  text.replace(QLatin1String("bb"), QLatin1String("e+"));
  return text;
}

qsizetype OperatorsAfterFirst(const QString& text) {
  qsizetype count = 0;
  for (qsizetype i = 1; i < text.size(); ++i)
    if (IsOperator(text.at(i))) ++count;
  return count;
}

bool IsSign(QChar c) { return c == u'+' || c == u'-'; }

// A bracket's negative value written after a sign leaves two signs side by side ("1--3", "+-4"):
// each run of signs becomes the one sign it amounts to, and a run at the start that amounts to
// "+" goes, so that every operation leaves one operator fewer behind. `written` runs beside the
// part and keeps, for each folded sign, the first sign of its run: the operator as written.
void FoldSigns(QString& part, QString& written) {
  QString folded, foldedWritten;
  folded.reserve(part.size());
  foldedWritten.reserve(part.size());
  for (qsizetype i = 0; i < part.size();) {
    if (!IsSign(part.at(i))) {
      folded += part.at(i);
      foldedWritten += written.at(i++);
      continue;
    }
    qsizetype end = i;
    bool negative = false;
    for (; end < part.size() && IsSign(part.at(end)); ++end) negative ^= part.at(end) == u'-';
    const QChar sign = end - i == 1 ? part.at(i) : negative ? u'-' : i > 0 ? u'+' : QChar();
    if (!sign.isNull()) {
      folded += sign;
      foldedWritten += written.at(i);
    }
    i = end;
  }
  part = folded;
  written = foldedWritten;
}

struct Overflow {};

bool IsNumberText(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)(e[+-]?\\d+)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
  return number.match(text).hasMatch();
}

// An operand or result (exponent marks turned back); false when it is no number. A number beyond
// the range of a double is an overflow, not a 0.
bool ReadNumber(const QString& marked, double& value) {
  const QString text = UnmarkExponents(marked);
  if (rtl::TryStrToFloat(text, value)) return true;
  if (IsNumberText(text)) throw Overflow{};
  value = 0;
  return false;
}

double ReadOperand(const QString& marked) {
  double value = 0;
  ReadNumber(marked, value);
  return value;
}

// Evaluates a text without brackets in place, one operation at a time. Each operation must leave
// fewer operators than before; a text where one does not is no expression (false), never a loop.
bool EvaluatePart(QString& part, QString& lastOperator) {
  QString written = part;
  FoldSigns(part, written);
  for (qsizetype pending = OperatorsAfterFirst(part); pending > 0;) {
    const QChar first = part.at(0);
    if (first == u'*' || first == u'/' || IsOperator(part.back())) return false;
    const bool products = part.contains(u'*') || part.contains(u'/');
    qsizetype op = 1;
    while (products ? (part.at(op) != u'*' && part.at(op) != u'/') : (part.at(op) != u'+' && part.at(op) != u'-'))
      ++op;
    qsizetype leftStart = op;
    while (leftStart > 0 && !IsOperator(part.at(leftStart - 1))) --leftStart;
    if (leftStart == 1 && part.at(0) == u'-') leftStart = 0;
    qsizetype rightEnd = op + 1;
    if (rightEnd < part.size() && (part.at(rightEnd) == u'+' || part.at(rightEnd) == u'-')) ++rightEnd;
    while (rightEnd < part.size() && !IsOperator(part.at(rightEnd))) ++rightEnd;

    const double left = ReadOperand(part.mid(leftStart, op - leftStart));
    const double right = ReadOperand(part.mid(op + 1, rightEnd - op - 1));
    double value = 0;
    switch (part.at(op).unicode()) {
      case u'*': value = left * right; break;
      case u'/': value = right == 0 ? 0 : left / right; break;
      case u'+': value = left + right; break;
      default: value = left - right; break;
    }
    if (!std::isfinite(value)) throw Overflow{};
    lastOperator = written.at(op);
    const QString valueText = MarkExponents(rtl::LowerCase(rtl::FloatToStr(value)));
    part.replace(leftStart, rightEnd - leftStart, valueText);
    written.replace(leftStart, rightEnd - leftStart, valueText);
    FoldSigns(part, written);
    const qsizetype remaining = OperatorsAfterFirst(part);
    if (remaining >= pending) return false;
    pending = remaining;
  }
  return !part.isEmpty();
}

// Steps 1 to 5: the text to evaluate, or false when it is no valid expression.
bool Prepare(const QString& factor, const QString& expression, QString& s, bool& done) {
  s = rtl::LowerCase(expression);
  done = false;
  const qsizetype n = s.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (s.at(i) == u'(' && i > 0 && (IsDigit(s.at(i - 1)) || s.at(i - 1) == u'.')) return false;
    if (s.at(i) == u')' && i < n - 1 && (IsDigit(s.at(i + 1)) || s.at(i + 1) == u'.')) return false;
  }
  if (s.contains(u'a') || s.contains(u'b')) return false;
  for (qsizetype i = 0; i < n; ++i)
    if (s.at(i) == u'e' && (i == 0 || !IsDigit(s.at(i - 1)))) return false;
  s = MarkExponents(s);

  const QString usedFactor = factor.isEmpty() ? QStringLiteral("0") : factor;
  if (s.isEmpty()) {
    s = usedFactor;
    done = true;
    return true;
  }
  if (rtl::UpperCase(usedFactor) != kNoFactorText)
    s = (IsOperator(s.at(0)) ? usedFactor : usedFactor + u'*') + s;

  if (s.contains(QLatin1String(".."))) return false;
  for (qsizetype i = 0; i < s.size(); ++i)
    if (s.at(i) == u'.' && (i == 0 || !IsDigit(s.at(i - 1)))) s.insert(i++, u'0');

  int balance = 0;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s.at(i);
    if (!IsDigit(c) && !QStringView(u"+-*/().ab").contains(c)) return false;
    const auto joining = [](QChar x) { return IsOperator(x) || x == u'.'; };
    if (i > 0 && joining(c) && joining(s.at(i - 1))) return false;
    balance += c == u'(' ? 1 : c == u')' ? -1 : 0;
  }
  return balance == 0;
}

}  // namespace

bool EvaluateArithmeticText(const QString& factor, const QString& expression, QString& result,
                            QString& lastOperator) {
  result.clear();
  lastOperator.clear();
  QString s;
  bool done = false;
  if (!Prepare(factor, expression, s, done)) return false;
  if (done) {
    result = s;
    return true;
  }
  try {
    for (;;) {
      const qsizetype open = s.lastIndexOf(u'(');
      const qsizetype close = open < 0 ? -1 : s.indexOf(u')', open + 1);
      if (open >= 0 && close < 0) return false;
      QString part = open < 0 ? s : s.mid(open + 1, close - open - 1);
      if (part.isEmpty() || !EvaluatePart(part, lastOperator)) return false;
      if (open < 0) {
        double value = 0;
        if (!ReadNumber(part, value)) return false;
        result = UnmarkExponents(part);
        return true;
      }
      const bool productBefore = open > 0 && !IsOperator(s.at(open - 1)) && s.at(open - 1) != u'(';
      const bool productAfter = close < s.size() - 1 && !IsOperator(s.at(close + 1)) && s.at(close + 1) != u')';
      s = s.left(open) + (productBefore ? QStringLiteral("*") : QString()) + part +
          (productAfter ? QStringLiteral("*") : QString()) + s.mid(close + 1);
    }
  } catch (const Overflow&) {
    result = QStringLiteral("0");
    lastOperator.clear();
    ShowMessageBox(QStringLiteral("计算错误！请检查数据是否超大！"), 4);
    return false;
  }
}

void ReplaceFormulaVariable(const QString& formula, const QString& name, const QString& replacement,
                            QString& result) {
  result = formula;
  double number = 0;
  if (rtl::TryStrToFloat(name, number)) return;
  const auto withoutPoints = [](QString text) { return text.remove(u'.'); };
  const QString key = withoutPoints(name);
  struct Operand {
    qsizetype offset;
    qsizetype length;
  };
  std::vector<Operand> matches;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= formula.size(); ++i) {
    if (i < formula.size() && !QStringView(u"()+-*/").contains(formula.at(i))) continue;
    const QString operand = formula.mid(start, i - start);
    if (!operand.isEmpty() && !rtl::TryStrToFloat(operand, number) &&
        rtl::SameText(withoutPoints(operand), key))
      matches.push_back({start, i - start});
    start = i + 1;
  }
  // From the last to the first, so the offsets before stay valid.
  for (auto it = matches.rbegin(); it != matches.rend(); ++it) result.replace(it->offset, it->length, replacement);
}

double BracketTextToFloat(const QString& text) {
  QString plain = rtl::Trim(text);
  plain.remove(u'[');
  plain.remove(u']');
  return rtl::StrToFloatDef(plain, 0);
}
