#pragma once
// Rewrites the fee formulas (JSJC texts) when fee codes change. A formula is a sequence of
// operands joined by "+", "-", "*" and "/", with brackets; brackets and operators stay where they
// are, so a rewritten formula still computes what it did with the codes that remain.
#include <QString>

class TFormula {
 public:
  // Every operand equal to oldCode, and every child code that begins with oldCode and "." (A.1 for
  // A), gets replacement in oldCode's place; B.10 is no child of B.1 and stays. Case-sensitive.
  void ReplaceOperand(const QString& formula, const QString& oldCode, QString& result,
                      const QString& replacement) const;
  // Only the operands equal to oldCode get replacement; A.1 stays A.1 when A is renamed, where
  // codes are not grouped under their parent.
  void ReplaceWholeOperand(const QString& formula, const QString& oldCode, QString& result,
                           const QString& replacement) const;
  // Drops every operand equal to the text (exact, case-sensitive) with the operator after it, or,
  // when none follows within its bracket, the operator before it. A bracket left empty is dropped
  // the same way.
  void RemoveOperand(const QString& formula, const QString& operand, QString& result) const;
};
