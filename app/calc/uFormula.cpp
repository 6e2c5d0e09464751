/*
 * Cuts a formula into operands, operators and brackets, changes the pieces and joins them again;
 * nothing is evaluated or checked for syntax. The two replace methods share one routine and differ
 * in whether child codes follow, while removal also takes an operator along. The result is
 * assigned last from a new string, so the caller may pass one string as both formula and result.
 */
#include "app/calc/uFormula.h"

#include <vector>

namespace {

struct Piece {
  enum class Kind { Operand, Operator, Open, Close };
  Kind kind;
  QString text;
};

// Any character that is no operator or bracket belongs to an operand, blanks included: "A + B"
// gives the operands "A " and " B", which do not equal "A" and "B".
std::vector<Piece> Split(const QString& formula) {
  std::vector<Piece> pieces;
  for (QChar c : formula) {
    Piece::Kind kind = Piece::Kind::Operand;
    if (c == u'+' || c == u'-' || c == u'*' || c == u'/')
      kind = Piece::Kind::Operator;
    else if (c == u'(')
      kind = Piece::Kind::Open;
    else if (c == u')')
      kind = Piece::Kind::Close;
    if (kind == Piece::Kind::Operand && !pieces.empty() && pieces.back().kind == Piece::Kind::Operand)
      pieces.back().text += c;
    else
      pieces.push_back({kind, QString(c)});
  }
  return pieces;
}

QString Join(const std::vector<Piece>& pieces) {
  QString text;
  for (const Piece& piece : pieces) text += piece.text;
  return text;
}

// An index past the end gives false, so a caller may ask about the piece after the last one.
bool IsOperator(const std::vector<Piece>& pieces, size_t i) {
  return i < pieces.size() && pieces[i].kind == Piece::Kind::Operator;
}

// Removes pieces [first, last] with the operator after them, else the one before them; returns
// where the removed pieces began.
size_t RemoveWithOperator(std::vector<Piece>& pieces, size_t first, size_t last) {
  // "A+B*C" without B loses "B*" and becomes "A+C"; in "(A+B)*C" a bracket follows B, so "+" goes
  // and "(A)*C" stays.
  if (IsOperator(pieces, last + 1))
    ++last;
  else if (first > 0 && IsOperator(pieces, first - 1))
    --first;
  pieces.erase(pieces.begin() + std::ptrdiff_t(first), pieces.begin() + std::ptrdiff_t(last) + 1);
  return first;
}

QString Replaced(const QString& formula, const QString& oldCode, const QString& replacement, bool withChildren) {
  std::vector<Piece> pieces = Split(formula);
  if (!oldCode.isEmpty())
    for (Piece& piece : pieces) {
      if (piece.kind != Piece::Kind::Operand) continue;
      // The size test comes first, so that at() stays inside the text.
      const bool child = withChildren && piece.text.size() > oldCode.size() && piece.text.startsWith(oldCode) &&
                         piece.text.at(oldCode.size()) == u'.';
      if (piece.text == oldCode || child) piece.text.replace(0, oldCode.size(), replacement);
    }
  return Join(pieces);
}

}  // namespace

void TFormula::ReplaceOperand(const QString& formula, const QString& oldCode, QString& result,
                              const QString& replacement) const {
  result = Replaced(formula, oldCode, replacement, true);
}

void TFormula::ReplaceWholeOperand(const QString& formula, const QString& oldCode, QString& result,
                                   const QString& replacement) const {
  result = Replaced(formula, oldCode, replacement, false);
}

void TFormula::RemoveOperand(const QString& formula, const QString& operand, QString& result) const {
  std::vector<Piece> pieces = Split(formula);
  size_t i = 0;
  while (i < pieces.size()) {
    if (pieces[i].kind != Piece::Kind::Operand || pieces[i].text != operand) {
      ++i;
      continue;
    }
    // The index stays where the removed pieces began, as the next piece has moved there. "A+(B)*C"
    // without B first leaves "A+()*C"; the loop then drops "()" with "*", giving "A+C".
    i = RemoveWithOperator(pieces, i, i);
    // A bracket that held nothing else goes too.
    while (i > 0 && i < pieces.size() && pieces[i - 1].kind == Piece::Kind::Open &&
           pieces[i].kind == Piece::Kind::Close)
      i = RemoveWithOperator(pieces, i - 1, i);
  }
  result = Join(pieces);
}
