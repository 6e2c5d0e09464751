/*
 * Compiles a text formula with + - * /, brackets, numbers and named variables into postfix order
 * and computes it. CompileFormula passes the text through the Tokenizer, FoldSigns, Check and
 * ToPostfix in that order, each relying on the one before. Evaluate then runs the postfix list on
 * a stack and asks a callback for the variables' values. The first error stops the work and is
 * handed back as a text with a start and a length. CheckFormula stops after compiling, while
 * CalcFormula also evaluates, with values given as "name=value" entries.
 */
#include "app/reports/GenFormula.h"

#include "platform/rtl/Numbers.h"

#include <QRegularExpression>

#include <cmath>

namespace {

using Elements = QList<TExp_Element>;
// Appended to the text so that the last word is ended by a separator like the others, and so that
// the character after a word can be read without a bounds check.
constexpr QChar kEndMark = QChar(0x0001);

// Every other character becomes part of a word. Of the blanks only the plain space separates.
bool IsSeparator(QChar c) {
  return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'(' || c == u')' || c == u' ' || c == kEndMark;
}

// Always returns false, so a caller can report and leave in one statement. The record takes the
// length before the start, the reverse of the parameters here.
bool Fail(TFormulaError& error, const QString& text, int start, int length) {
  error = {text, length, start};
  return false;
}

// What a word is as a number: one, one beyond the range of a double, or none.
enum class NumberKind { Number, OutOfRange, None };

// A word that cannot be converted but is written like a number counts as out of range, for example
// "1e999". A word such as "x1" is none and may still be a variable.
NumberKind ReadNumber(const QString& text, double& value) {
  if (rtl::TryStrToFloat(text, value)) return NumberKind::Number;
  static const QRegularExpression syntax(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
  return syntax.match(text).hasMatch() ? NumberKind::OutOfRange : NumberKind::None;
}

bool HasExponentMark(const QString& text) { return text.contains(u'e', Qt::CaseInsensitive); }

// A mantissa and "E" whose signed exponent the split cut off ("1.5E" of "1.5E+3").
bool IsOpenExponent(const QString& text) {
  static const QRegularExpression open(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)[eE]$"));
  return open.match(text).hasMatch();
}

// Keeps references to the variable list and the error record, so both must outlive it; the text is
// its own copy.
class Tokenizer {
 public:
  Tokenizer(const QString& formula, const QStringList& variables, TFormulaError& error)
      : text_(formula + kEndMark), variables_(variables), error_(error) {}

  // Collects characters into a word until a separator comes, hands the word to Word and then
  // treats the separator itself. Positions are 1-based: "a+2" gives a at 1, + at 2 and 2 at 3.
  bool Run(Elements& out) {
    qsizetype i = 0;
    while (i < text_.size() && text_[i] == u' ') ++i;
    QString word;
    qsizetype wordStart = 0;
    for (; i < text_.size(); ++i) {
      const QChar c = text_[i];
      if (!IsSeparator(c)) {
        if (word.isEmpty()) wordStart = i;
        word += c;
        continue;
      }
      if (!word.isEmpty()) {
        qsizetype next = i;
        if (!Word(word, wordStart, next, out)) return false;
        word.clear();
        // In "1.5E+3*2" the word "1.5E" ends at index 4 and next comes back as 6. Setting i to 5
        // lets the loop's own step land on the "*", which is then handled as a separator.
        if (next != i) {
          // The exponent's sign and digits went into the number.
          i = next - 1;
          continue;
        }
      }
      if (c == kEndMark) break;
      if (c == u'(') out.append({c, TExp_Types::etLBrac, int(i) + 1});
      else if (c == u')') out.append({c, TExp_Types::etRBrac, int(i) + 1});
      else if (c != u' ') out.append({c, TExp_Types::etOper, int(i) + 1});
    }
    return true;
  }

 private:
  // The word at start, ended by the separator at next; next moves past a signed exponent.
  bool Word(const QString& word, qsizetype start, qsizetype& next, Elements& out) {
    const int position = int(start) + 1;
    double value = 0;
    const NumberKind kind = ReadNumber(word, value);
    const bool exponent = (kind == NumberKind::Number && HasExponentMark(word)) || IsOpenExponent(word);
    if (exponent && (text_[next] == u'+' || text_[next] == u'-')) {
      qsizetype end = next + 1;
      while (end < text_.size() && !IsSeparator(text_[end])) ++end;
      // The part after the sign has to be a plain whole number to be joined. For "1.5E+3" it is
      // "3", and the joined text becomes one constant of 1500; otherwise the word is judged on its
      // own below.
      const QString digits = text_.mid(next + 1, end - next - 1);
      double ignored = 0;
      if (!digits.isEmpty() && !HasExponentMark(digits) && !digits.contains(u'.') &&
          ReadNumber(digits, ignored) != NumberKind::None) {
        const QString joined = text_.mid(start, end - start);
        switch (ReadNumber(joined, value)) {
          case NumberKind::Number: break;
          case NumberKind::OutOfRange:
            return Fail(error_, QStringLiteral("输入的值超过了允许范围"), position, int(joined.size()));
          case NumberKind::None:
            return Fail(error_, QStringLiteral("输入值超过运算范围"), position, int(joined.size()));
        }
        out.append({joined, TExp_Types::etConst, position, false, value});
        // Tells Run that the text up to here is used up.
        next = end;
        return true;
      }
    }
    if (kind == NumberKind::Number) {
      out.append({word, TExp_Types::etConst, position, false, value});
      return true;
    }
    if (kind == NumberKind::OutOfRange)
      return Fail(error_, QStringLiteral("输入的值超过了允许范围"), position, int(word.size()));
    // Numbers are tried first, so a variable named like a number is not found. The element keeps
    // the spelling of the formula and not that of the list, so the lookup at evaluation has to
    // ignore case too.
    for (const QString& name : variables_) {
      if (name.compare(word, Qt::CaseInsensitive) == 0) {
        out.append({word, TExp_Types::etVar, position});
        return true;
      }
    }
    return Fail(error_, QStringLiteral("未定义的变量【%1】").arg(word), position, int(word.size()));
  }

  const QString text_;
  const QStringList& variables_;
  TFormulaError& error_;
};

bool IsOperand(const TExp_Element& e) {
  return e.Types == TExp_Types::etConst || e.Types == TExp_Types::etVar || e.Types == TExp_Types::etFun;
}
bool IsOper(const TExp_Element& e) { return e.Types == TExp_Types::etOper; }
bool IsSign(const TExp_Element& e) { return IsOper(e) && (e.Value == u"+" || e.Value == u"-"); }

// From the last element to the first: a sign in front of an operand or "(" that stands first or
// after an operator or "(" goes into the element.
void FoldSigns(Elements& list) {
  // Works from right to left and folds at most one sign into an element. "a*-b" becomes a, *, b
  // with Minus set. In "--a" the first sign remains and Check refuses it for want of a left
  // operand. A folded plus simply disappears.
  qsizetype i = list.size() - 1;
  while (i >= 1) {
    TExp_Element& e = list[i];
    const TExp_Element& sign = list[i - 1];
    const bool target = IsOperand(e) || e.Types == TExp_Types::etLBrac;
    // The test for the first place must come first, as there is no element at i - 2 then.
    const bool leading = i - 1 == 0 || IsOper(list[i - 2]) || list[i - 2].Types == TExp_Types::etLBrac;
    if (target && IsSign(sign) && leading) {
      if (sign.Value == u"-") e.Minus = true;
      // Both references point into the list, so they are not used after this removal. The element
      // has moved to i - 1, and stepping back by two goes on with the one before it.
      list.removeAt(i - 1);
      i -= 2;
      continue;
    }
    --i;
  }
}

QString KindWord(const TExp_Element& e) {
  switch (e.Types) {
    case TExp_Types::etVar: return QStringLiteral("变量");
    case TExp_Types::etFun: return QStringLiteral("函数");
    default: return QStringLiteral("常量");
  }
}

// Tests each element against its neighbours and reports the first fault from the left. Folded
// signs are gone by now, so an operator here needs an operand or bracket on both sides. An empty
// list passes.
bool Check(const Elements& list, TFormulaError& error) {
  // The furthest ")" that some "(" has been paired with so far. In "(a))" the bracket at index 0
  // pairs with index 2, so the ")" at index 3 lies beyond it and is reported as unpaired.
  qsizetype highestClose = -1;
  const qsizetype n = list.size();
  for (qsizetype i = 0; i < n; ++i) {
    const TExp_Element& e = list[i];
    const TExp_Element* left = i > 0 ? &list[i - 1] : nullptr;
    const TExp_Element* right = i + 1 < n ? &list[i + 1] : nullptr;
    const int length = int(e.Value.size());
    switch (e.Types) {
      case TExp_Types::etLBrac: {
        // Counts until the brackets balance, which is at this bracket's own partner; running out
        // of elements first means there is none.
        int opens = 1, closes = 0;
        for (qsizetype j = i + 1; j < n && opens != closes; ++j) {
          if (list[j].Types == TExp_Types::etLBrac) ++opens;
          if (list[j].Types == TExp_Types::etRBrac) {
            ++closes;
            highestClose = std::max(highestClose, j);
          }
        }
        if (opens != closes) return Fail(error, QStringLiteral("左括号不配对"), e.Position, 1);
        if (left && !IsOper(*left) && left->Types != TExp_Types::etLBrac)
          return Fail(error, QStringLiteral("左括号左边需要运算符"), e.Position, 1);
        if (right && !IsOperand(*right) && right->Types != TExp_Types::etLBrac)
          return Fail(error, QStringLiteral("左括号右边需要常量或变量"), e.Position, 1);
        break;
      }
      case TExp_Types::etRBrac:
        if (i > highestClose) return Fail(error, QStringLiteral("右括号不配对"), e.Position, 1);
        if (left && !IsOperand(*left) && left->Types != TExp_Types::etRBrac)
          return Fail(error, QStringLiteral("右括号左边需要常量或变量"), e.Position, 1);
        if (right && !IsOper(*right) && right->Types != TExp_Types::etRBrac)
          return Fail(error, QStringLiteral("右括号右边需要运算符"), e.Position, 1);
        break;
      case TExp_Types::etOper:
        if (!left || IsOper(*left) || left->Types == TExp_Types::etLBrac)
          return Fail(error, QStringLiteral("运算符【%1】的左边需要常量或变量").arg(e.Value), e.Position, length);
        if (!right || IsOper(*right) || right->Types == TExp_Types::etRBrac)
          return Fail(error, QStringLiteral("运算符【%1】的右边需要常量或变量").arg(e.Value), e.Position, length);
        break;
      default:
        // Two operands side by side are refused, and so is a bracket without an operator: "2(a)"
        // fails at the 2.
        if (left && !IsOper(*left) && left->Types != TExp_Types::etLBrac)
          return Fail(error, QStringLiteral("%1【%2】左边需要运算符").arg(KindWord(e), e.Value), e.Position, length);
        if (right && !IsOper(*right) && right->Types != TExp_Types::etRBrac)
          return Fail(error, QStringLiteral("%1【%2】右边需要运算符").arg(KindWord(e), e.Value), e.Position, length);
        break;
    }
  }
  return true;
}

// "(" ranks lowest, so no operator takes it off the stack. The sign "~" ranks above * and /, so it
// applies to its operand before they do.
int Priority(const TExp_Element& e) {
  if (e.Types == TExp_Types::etLBrac) return 0;
  if (e.Types == TExp_Types::etRBrac) return 4;
  if (e.Value == u"+" || e.Value == u"-") return 1;
  if (e.Value == u"*" || e.Value == u"/") return 2;
  if (e.Value == u"~") return 3;
  return 5;
}

// Operands go straight to the output, and operators wait on the stack until one of the same or
// lower rank follows. "a-b*-c" becomes a b c ~ * -.
Elements ToPostfix(const Elements& list) {
  Elements output, stack;
  for (const TExp_Element& source : list) {
    // The sign is pushed before its element. For a bracket it therefore lies under the "(" and is
    // put out after the content: "-(a+b)" becomes a b + ~.
    if (source.Minus) stack.append({QStringLiteral("~"), TExp_Types::etOper, source.Position});
    const TExp_Element& e = source;
    switch (e.Types) {
      case TExp_Types::etConst:
      case TExp_Types::etVar:
      case TExp_Types::etFun: output.append(e); break;
      case TExp_Types::etLBrac: stack.append(e); break;
      case TExp_Types::etRBrac:
        while (!stack.isEmpty() && stack.last().Types != TExp_Types::etLBrac) output.append(stack.takeLast());
        if (!stack.isEmpty()) stack.removeLast();
        while (!stack.isEmpty() && stack.last().Value == u"~") output.append(stack.takeLast());
        break;
      // Equal rank also takes the waiting operator off, which gives left to right order: "a-b-c"
      // becomes a b - c -, that is (a-b)-c.
      case TExp_Types::etOper:
        while (!stack.isEmpty() && Priority(stack.last()) >= Priority(e)) output.append(stack.takeLast());
        stack.append(e);
        break;
    }
  }
  while (!stack.isEmpty()) output.append(stack.takeLast());
  return output;
}

// A value on the computation stack with the 1-based span of the text it came from.
struct Operand {
  double value;
  int start;
  int length;
};

}  // namespace

// Returns no value on failure, with error filled in. On success the result holds its own list, so
// the text and the variable names are not needed for evaluating it later.
std::optional<TCompiledFormula> CompileFormula(const QString& formula, const QStringList& variables,
                                               TFormulaError& error) {
  Elements list;
  if (!Tokenizer(formula, variables, error).Run(list)) return std::nullopt;
  FoldSigns(list);
  if (!Check(list, error)) return std::nullopt;
  TCompiledFormula compiled;
  compiled.postfix_ = ToPostfix(list);
  return compiled;
}

// Can be run repeatedly with different lookups, as the postfix list is not changed. result is
// written only on success.
bool TCompiledFormula::Evaluate(const Lookup& lookup, double& result, TFormulaError& error) const {
  const auto expressionError = [&error] { return Fail(error, QStringLiteral("表达式错误"), -1, 0); };
  QList<Operand> stack;
  stack.reserve(postfix_.size());
  for (const TExp_Element& e : postfix_) {
    const int length = int(e.Value.size());
    if (e.Types == TExp_Types::etConst) {
      stack.append({e.Number, e.Position, length});
      continue;
    }
    if (e.Types == TExp_Types::etVar) {
      QString text;
      double value = 0;
      const bool found = lookup(e.Value, text);
      text = text.trimmed();
      // A variable that is found but has an empty or blank text counts as 0. Only an unknown name
      // or a text that is no number is an error.
      if (!found || (!text.isEmpty() && !rtl::TryStrToFloat(text, value)))
        return Fail(error, QStringLiteral("不能获取变量【%1】的值").arg(e.Value), e.Position - 1, length);
      stack.append({value, e.Position, length});
      continue;
    }
    if (e.Value == u"~") {
      if (stack.isEmpty()) return expressionError();
      stack.last().value = -stack.last().value;
      continue;
    }
    if (e.Types != TExp_Types::etOper || stack.size() < 2) return expressionError();
    // The right operand was pushed last and comes off first; swapping the two would turn round -
    // and /.
    const Operand right = stack.takeLast();
    const Operand left = stack.takeLast();
    double value = 0;
    if (e.Value == u"+") value = left.value + right.value;
    else if (e.Value == u"-") value = left.value - right.value;
    else if (e.Value == u"*") value = left.value * right.value;
    else value = left.value / right.value;
    // The span runs from the start of the left operand to the end of the right one. In "10/0" that
    // is 4 + 1 - 1 = 4 characters. The division gives infinity, which the test below catches along
    // with overflow and not-a-number.
    const int spanLength = right.start + right.length - left.start;
    if (!std::isfinite(value))
      return Fail(error, QStringLiteral("计算结果超出范围"), left.start - 1, spanLength);
    stack.append({value, left.start, spanLength});
  }
  // An empty formula compiles to an empty list, leaves nothing on the stack and ends here as an
  // error with start -1.
  if (stack.size() != 1) return expressionError();
  result = stack.first().value;
  return true;
}

// Checks the form alone, so "1/0" passes here and fails in CalcFormula. The three outputs are
// written only when the check fails.
bool CheckFormula(const QString& formula, const QStringList& variables, QString& errorText, int& errorLength,
                  int& errorStart) {
  TFormulaError error;
  if (CompileFormula(formula, variables, error)) return true;
  errorText = error.ErrorText;
  errorLength = error.ErrorLength;
  errorStart = error.ErrorStart;
  return false;
}

// Entries without "=" are ignored, both as names and in the lookup. The first "=" splits an entry,
// so later ones belong to the value.
bool CalcFormula(const QString& formula, const QStringList& values, double& result, QString& errorText,
                 int& errorLength, int& errorStart) {
  QStringList names;
  names.reserve(values.size());
  for (const QString& entry : values)
    if (entry.contains(u'=')) names.append(entry.section(u'=', 0, 0));
  TFormulaError error;
  double value = 0;
  const std::optional<TCompiledFormula> compiled = CompileFormula(formula, names, error);
  // Compares without regard to case, as the Tokenizer does, so "A" in the formula finds "a=5".
  // With repeated names the first entry wins.
  const auto lookup = [&](const QString& name, QString& text) {
    for (const QString& entry : values) {
      const qsizetype equals = entry.indexOf(u'=');
      if (equals < 0 || entry.left(equals).compare(name, Qt::CaseInsensitive) != 0) continue;
      text = entry.mid(equals + 1);
      return true;
    }
    return false;
  };
  // If compiling failed, evaluation is skipped and error still holds the compile error that is
  // passed on below.
  if (compiled && compiled->Evaluate(lookup, value, error)) {
    result = value;
    return true;
  }
  errorText = error.ErrorText;
  errorLength = error.ErrorLength;
  errorStart = error.ErrorStart;
  return false;
}
