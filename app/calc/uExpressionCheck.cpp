// The syntax check of the expression evaluator: six stages, each stopping the check when it fails.
#include "app/calc/uExpression.h"
#include "app/calc/uExpressionParts.h"

namespace calc {
namespace {

// Stage 1: the postfix operators are checked as the products they stand for.
QString Prepared(const QString& text) {
  // Works on a copy, so the caller's text keeps its blanks and operators. The replacements end in
  // ")", so stage 4 refuses an operand straight after a postfix operator: "5%3" becomes
  // "5/(100)3", and ")" before a digit fails.
  QString s;
  s.reserve(text.size() + 16);
  for (QChar c : text) {
    if (IsBlank(c)) continue;
    if (c == u'%')
      s += u"/(100)";
    else if (c == u'^')
      s += u'*';
    else if (c == u'!')
      s += u"*(1*1)";
    else
      s += c;
  }
  return s;
}

// Stage 2: each function call is checked as "(1)*" times its bracket, its commas as products.
bool CheckFunctionNames(QString& s, QString& message) {
  bool ok = true;
  qsizetype i = 0;
  while (i < s.size()) {
    if (!IsAsciiLetter(s.at(i)) && s.at(i) != u'_') {
      ++i;
      continue;
    }
    // The name runs up to the next "(", whatever lies between. Named values must be substituted
    // before the check: "PI*SQRT(4)" gives the name "PI*SQRT", which earns both messages.
    const qsizetype open = s.indexOf(u'(', i);
    if (open < 0) break;  // letters without a bracket fail as invalid characters
    const QString name = s.mid(i, open - i);
    for (QChar c : name)
      if (!IsNameChar(c)) {
        Fail(message, u"函数名有误");
        ok = false;
        break;
      }
    const int function = FindFunction(name);
    if (function < 0) {
      Fail(message, u"无法识别的函数名！");
      ok = false;
      // Going on behind the bracket lets calls inside the arguments add their own messages.
      i = open + 1;
      continue;
    }
    int depth = 0;
    int commas = 0;
    qsizetype close = -1;
    // Only commas at depth 1 belong to this call. In MAX(1,MIN(2,3)) the first becomes "*" now and
    // the second when the scan reaches MIN. A comma in a plain bracket stays and fails in stage 3.
    for (qsizetype j = open; j < s.size() && close < 0; ++j) {
      const QChar c = s.at(j);
      if (c == u'(') {
        ++depth;
      } else if (c == u')') {
        if (--depth == 0) close = j;
      } else if (c == u',' && depth == 1) {
        s[j] = u'*';
        ++commas;
      }
    }
    const int arity = FunctionArity(function);
    // SQRT() passes here, since no comma counts as one argument; stage 4 then refuses the "("
    // followed by ")".
    if (close < 0 || (arity != 0 && commas + 1 != arity)) {
      Fail(message, u"函数参数个数不符！");
      ok = false;
      i = open + 1;
      continue;
    }
    // The bracket at the front makes stage 4 demand an operator before a call: "2SQRT(4)" becomes
    // "2(1)*(4)" and fails. The text is four characters long, so the step below lands on the
    // call's own bracket.
    s.replace(i, open - i, QStringLiteral("(1)*"));
    i += 4;
  }
  return ok;
}

// Stage 3.
bool CheckCharacters(const QString& s, QString& message) {
  for (QChar c : s)
    if (!IsAsciiDigit(c) && !IsOneOf(c, u"().*+-/")) {
      Fail(message, u"表达式中有无效字符");
      return false;
    }
  return true;
}

// Stage 4.
bool CheckBrackets(const QString& s, QString& message) {
  const qsizetype n = s.size();
  bool ok = true;
  int count = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = s.at(i);
    if (c == u'(') ++count;
    if (c == u')') --count;
    // The count stays at -1 after the break, so the pairing message below follows this one.
    if (count < 0) {
      Fail(message, u"表达式中括弧有误！");
      ok = false;
      break;
    }
    int failed = 0;
    if (c == u'(') {
      if (i > 0 && !IsBinaryOperator(s.at(i - 1)) && s.at(i - 1) != u'(') ++failed;
      // A number behind "(" must begin with a digit, so "(.5)" is refused.
      if (i < n - 1 && !IsAsciiDigit(s.at(i + 1)) && !IsOneOf(s.at(i + 1), u"(+-")) ++failed;
    } else if (c == u')') {
      if (i > 0 && !IsAsciiDigit(s.at(i - 1)) && s.at(i - 1) != u')') ++failed;
      if (i < n - 1 && !IsBinaryOperator(s.at(i + 1)) && s.at(i + 1) != u')') ++failed;
    }
    // One message for each bad side: "2()" gets two at its "(".
    for (int k = 0; k < failed; ++k) Fail(message, u"表达式中括弧前后有误！");
    if (failed > 0) {
      ok = false;
      break;
    }
  }
  if (count != 0) {
    Fail(message, u"表达式中括弧配对有误！");
    ok = false;
  }
  return ok;
}

// Stage 5.
bool CheckOperators(const QString& s, QString& message) {
  const qsizetype n = s.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = s.at(i);
    if (!IsBinaryOperator(c)) continue;
    // Signs may open a text or follow another operator, products may not: "2*-3" passes, "2-*3"
    // fails.
    const bool product = c == u'*' || c == u'/';
    bool failed = false;
    if (product && i == 0) {
      Fail(message, u"表达式中首字符有误！");
      failed = true;
    }
    if (i == n - 1) {
      Fail(message, u"表达式中尾字符有误！");
      failed = true;
    }
    if (i > 0 && i < n - 1) {
      const QChar before = s.at(i - 1);
      const bool badAfter = IsOneOf(s.at(i + 1), u")*./");
      const bool badBefore =
          before == u'.' || (product && (IsBinaryOperator(before) || before == u'('));
      if (badBefore || badAfter) {
        Fail(message, u"表达式中运算符前后有误！");
        failed = true;
      }
    }
    if (failed) return false;
  }
  return true;
}

// Stage 6.
bool CheckDecimalPoints(const QString& s, QString& message) {
  const qsizetype n = s.size();
  qsizetype previous = -1;
  for (qsizetype i = 0; i < n; ++i) {
    if (s.at(i) != u'.') continue;
    bool failed = false;
    if (i == 0 || i == n - 1) {
      Fail(message, u"表达式中小数点出现在首尾！");
      failed = true;
    }
    if (previous >= 0 && previous == i - 1) {
      Fail(message, u"表达式中小数点相邻有误！");
      failed = true;
    } else if (previous >= 0) {
      // Two points with nothing but digits between them lie in one number: "1.2.3" fails, while
      // the "+" in "1.2+3.4" separates them.
      bool digitsOnly = true;
      for (qsizetype j = previous + 1; j < i && digitsOnly; ++j) digitsOnly = IsAsciiDigit(s.at(j));
      if (digitsOnly) {
        Fail(message, u"表达式中小数点有误！");
        failed = true;
      }
    }
    if (failed) return false;
    previous = i;
  }
  return true;
}

}  // namespace
}  // namespace calc

bool CheckExpression(const QString& text, QString& message) {
  using namespace calc;
  QString s = Prepared(text);
  // An empty text fails without a message.
  if (s.isEmpty()) return false;
  // The order matters: stage 2 rewrites s, and the later stages know neither names nor commas.
  return CheckFunctionNames(s, message) && CheckCharacters(s, message) && CheckBrackets(s, message) &&
         CheckOperators(s, message) && CheckDecimalPoints(s, message);
}
