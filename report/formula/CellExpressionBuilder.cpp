/*
 * Turns a memo text, or the variable chosen in the list, into one cell value expression or an
 * error text. BuildCellExpression cleans the memo, then takes one of four paths: nothing typed,
 * operands joined by "&&", arithmetic, or a single value. Listed variables get their references
 * through MakeVarReferenceAt, names between "%" through CustomReference. The arithmetic path
 * writes two texts side by side, one for the parser to check and one for the cell. The parser
 * belongs to the caller, and its ParseString is overwritten.
 */
#include "report/formula/CellExpressionBuilder.h"

#include <QLocale>

#include "report/formula/CellExpression.h"
#include "report/formula/Parser.h"

namespace report {

namespace {

const QString kPercentUnpaired = QStringLiteral("自定义变量的标示符号%不配对");
const QString kMixed = QStringLiteral("字符串加操作不能和四则运算混合使用");
const QString kLineBreak = QStringLiteral("#13#10");
const QString kJoin = QStringLiteral("&&");
const QString kNameMark = QStringLiteral("※");

QString Invalid(const QString& name) { return QStringLiteral("变量[") + name + QStringLiteral("]是无效变量"); }

QString Expression(const QString& shown, const QString& kind, const QString& body) {
  return shown + kShownTextEnd + kind + kKindEnd + body;
}

QString CustomReference(const QString& name) { return MakeVariableReference(name, QStringLiteral("005")); }

// Padded to three digits because the parts of a code are found by position: 7 gives "007".
QString Index(int index) { return QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0')); }

bool IsOperator(QChar c) { return c == u'(' || c == u')' || c == u'*' || c == u'+' || c == u'-' || c == u'/'; }

// Each pair of "%" from the left is a custom variable: in the body its reference, in the text to
// check "1". The text outside the pairs stays.
void ReplaceCustomVariables(const QString& text, QString* check, QString* body) {
  // With "a%b%c" the check text gets "a1c" and the body "a", the reference of b, "c". Either
  // output may be null.
  qsizetype at = 0;
  while (at < text.size()) {
    const qsizetype open = text.indexOf(u'%', at);
    const qsizetype close = open < 0 ? -1 : text.indexOf(u'%', open + 1);
    if (close < 0) {
      if (check) *check += text.mid(at);
      if (body) *body += text.mid(at);
      return;
    }
    if (check) *check += text.mid(at, open - at) + QLatin1Char('1');
    if (body) *body += text.mid(at, open - at) + CustomReference(text.mid(open + 1, close - open - 1));
    at = close + 1;
  }
}

// The C locale keeps "." as the decimal point whatever the user's settings are.
bool IsNumber(const QString& token) {
  bool ok = false;
  QLocale::c().toDouble(token, &ok);
  return ok;
}

}  // namespace

qsizetype CountCharIn(QChar c, const QString& text) { return text.count(c); }

QString DeleteSpaces(const QString& text) {
  QString result = text;
  result.remove(QLatin1Char(' '));
  return result;
}

QString MakeVarReference(const TCellVariables& v, const QString& name) { return MakeVarReferenceAt(v, v.names.indexOf(name)); }

QString MakeVarReferenceAt(const TCellVariables& v, qsizetype at) {
  // The two lists may differ in length, so the place must exist in both.
  if (at < 0 || at >= v.names.size() || at >= v.codes.size()) return QString();
  const QString& name = v.names[at];
  const QString& code = v.codes[at];
  const QString kind = code.left(3);
  // The automatic number comes before the sourceIndex test because it needs no data source. The
  // defaults give "003##", U+001E, "1".
  if (kind == u"003") return MakeVariableReference(name, QStringLiteral("003") + v.numberFormat + kNumberStart + v.numberStart);
  if (!v.sourceIndex) return QString();
  const QString index = Index(*v.sourceIndex);
  // The data-source position replaces the code's characters 4 to 6: "000000012" with sourceIndex 2
  // becomes "000002012".
  if (kind == u"000" || kind == u"001") return MakeVariableReference(name, kind + index + code.mid(6, 3));
  if (kind == u"002") return MakeVariableReference(name, QStringLiteral("002") + index);
  if (kind == u"004")
    return MakeVariableReference(
        name, QStringLiteral("004") + index + (v.printNameColumn ? QStringLiteral("004") : QStringLiteral("003")) + code.mid(6));
  return QString();
}

TBuiltExpression BuildCellExpression(const TCellVariables& v, const QString& memo, qsizetype chosenAt,
                                     TMathParser& parser) {
  const QString chosen = chosenAt >= 0 ? v.names.value(chosenAt) : QString();
  QString t = DeleteSpaces(memo);
  // Spaces are already gone, so a placeholder typed with blanks inside is recognised too. An
  // inserted "&&" sends the text down the joined path.
  t.replace(QStringLiteral("[换行]"), kLineBreak, Qt::CaseInsensitive);
  t.replace(QStringLiteral("[连接]"), kJoin, Qt::CaseInsensitive);
  // The arithmetic pass relies on this: with an even count each opening "%" has a closing one.
  if (CountCharIn(u'%', t) % 2 != 0) return {QString(), kPercentUnpaired};

  if (t.isEmpty()) {
    const QString reference = MakeVarReferenceAt(v, chosenAt);
    if (reference.isEmpty()) return {QString(), Invalid(chosen)};
    return {Expression(chosen, kKindReference, reference), QString()};
  }

  const bool joined = t.contains(kJoin);
  const bool arithmetic = t.contains(u'+') || t.contains(u'-') || t.contains(u'*') || t.contains(u'/');
  // A "/" is no conflict here; it stays in its operand as plain text.
  if (joined && (t.contains(u'+') || t.contains(u'-') || t.contains(u'*'))) return {QString(), kMixed};

  if (joined) {
    // The operands in their order, each a reference or, when it has none, its own text.
    QString body;
    // The "&&" themselves are dropped: "A&&,&&B" gives the reference of A, a comma and the
    // reference of B when only A and B are listed.
    QString rest = t;
    qsizetype p = rest.indexOf(kJoin);
    while (p >= 0) {
      const QString operand = rest.left(p);
      // The size test keeps a lone "%", as in "%&&%", from counting as both ends of a pair.
      QString piece = operand.size() >= 2 && operand.startsWith(u'%') && operand.endsWith(u'%')
                          ? CustomReference(operand.mid(1, operand.size() - 2))
                          : MakeVarReference(v, operand);
      body += piece.isEmpty() ? operand : piece;
      rest = rest.mid(p + 2);
      p = rest.indexOf(kJoin);
    }
    if (!rest.isEmpty()) {
      const QString reference = MakeVarReference(v, rest);
      body += reference.isEmpty() ? rest : reference;
    }
    return {Expression(memo, kKindJoined, body), QString()};
  }

  if (arithmetic) {
    // One pass over the text: custom variables, numbers and variables between the operators; each
    // variable's reference goes where the pass finds it.
    QString check;  // what the parser checks: "1" for every variable
    QString body;
    // The current operand twice: as the parser will see it and as the cell will hold it.
    QString tokenCheck, tokenBody;
    // Closes the operand and returns an empty text on success, otherwise the message. An empty
    // operand is fine, as before "(" or a leading minus; the parser judges the order.
    const auto endToken = [&]() -> QString {
      const QString token = tokenCheck;
      QString error;
      if (token.isEmpty() || IsNumber(token)) {
        check += tokenCheck;
        body += tokenBody;
      } else {
        const qsizetype at = v.names.indexOf(token);
        if (at < 0) return Invalid(token);
        // The type is read from the list's code, since in a finished reference the data-source
        // position may stand at these characters.
        if (v.codes.value(at).mid(3, 3) != u"000")
          return QStringLiteral("四则运算中[") + token + QStringLiteral("]变量不是数字型数据无法参与运算");
        const QString reference = MakeVarReference(v, token);
        if (reference.isEmpty()) return Invalid(token);
        check += QLatin1Char('1');
        body += reference;
      }
      tokenCheck.clear();
      tokenBody.clear();
      return QString();
    };
    for (qsizetype i = 0; i < t.size(); ++i) {
      const QChar c = t[i];
      if (c == u'%') {
        const qsizetype close = t.indexOf(u'%', i + 1);
        tokenCheck += QLatin1Char('1');
        tokenBody += CustomReference(t.mid(i + 1, close - i - 1));
        // The loop's own increment then steps past the closing "%".
        i = close;
        continue;
      }
      // While the operand holds exactly one "※", an operator belongs to the name: "※a-b※+1" splits
      // only at the "+".
      if (IsOperator(c) && CountCharIn(kNameMark[0], tokenCheck) != 1) {
        const QString error = endToken();
        if (!error.isEmpty()) return {QString(), error};
        check += c;
        body += c;
        continue;
      }
      tokenCheck += c;
      tokenBody += c;
    }
    const QString error = endToken();
    if (!error.isEmpty()) return {QString(), error};
    // IsNumber also accepts "1e5"; its "e" stops it here, with both result texts empty.
    static const QString allowed = QStringLiteral("+-*/().0123456789 ");
    for (const QChar c : check)
      if (!allowed.contains(c)) return {};
    // Only success matters, not the value: "(%x%+2)*3" is checked as "(1+2)*3". A value error such
    // as "5/0" refuses the text like a syntax error.
    parser.ParseString = check;
    parser.Parse();
    if (parser.ParseError) return {};
    return {Expression(memo, kKindArithmetic, body), QString()};
  }

  if (!t.contains(u'%')) {
    const QString reference = MakeVarReference(v, t);
    if (reference.isEmpty()) return {QString(), Invalid(t)};
    return {Expression(t, kKindReference, reference), QString()};
  }
  QString body;
  ReplaceCustomVariables(t, nullptr, &body);
  return {Expression(memo, kKindReference, body), QString()};
}

}  // namespace report
