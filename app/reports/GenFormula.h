#pragma once
// The small formulas of statistics cells: numbers, named variables, + - * /, brackets and signs.
// A formula is split into elements, their order checked, then turned into postfix order and
// computed from variable values given by name. Failures come back as a message with the place
// and length of the offending part: 1-based for the split and the check, 0-based for the
// computation, −1 (length 0) for "表达式错误".
//
// Nothing here keeps state or reads the locale: the page build calls it on its own thread.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

enum class TExp_Types { etConst, etVar, etOper, etFun, etLBrac, etRBrac };

struct TExp_Element {
  QString Value;  // as written; "~" for an inserted unary minus
  TExp_Types Types = TExp_Types::etConst;
  int Position = 0;  // 1-based
  bool Minus = false;
  double Number = 0;  // of an etConst
};

struct TFormulaError {
  QString ErrorText;
  int ErrorLength = 0;
  int ErrorStart = 0;
};

// A checked formula in postfix order, computed as often as needed without reading it again.
class TCompiledFormula {
 public:
  // Gives a variable's value text by the name as the formula writes it; false when there is none.
  using Lookup = std::function<bool(const QString& name, QString& value)>;
  bool Evaluate(const Lookup& lookup, double& result, TFormulaError& error) const;

 private:
  friend std::optional<TCompiledFormula> CompileFormula(const QString&, const QStringList&, TFormulaError&);
  QList<TExp_Element> postfix_;
};

// Splits, folds signs, checks and orders; nothing on failure, with the error set.
std::optional<TCompiledFormula> CompileFormula(const QString& formula, const QStringList& variables,
                                               TFormulaError& error);

// The outputs stay as they were on success.
bool CheckFormula(const QString& formula, const QStringList& variables, QString& errorText, int& errorLength,
                  int& errorStart);
// values: "name=value" entries; their names are the formula's variables.
bool CalcFormula(const QString& formula, const QStringList& values, double& result, QString& errorText,
                 int& errorLength, int& errorStart);
