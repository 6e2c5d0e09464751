#pragma once
// What the cell dialog makes of a chosen variable or a typed expression: the cell value
// expression (CellExpression.h), or the reason it cannot be made.
#include <QString>
#include <QStringList>
#include <optional>

class TMathParser;

namespace report {

// The variables a cell dialog offers: names and their codes side by side (" " first: no
// variable), the template's data-source position, and what the automatic number and the
// project-setting items are written with.
struct TCellVariables {
  QStringList names;
  QStringList codes;
  std::optional<int> sourceIndex;  // none: field references cannot be made
  QString numberFormat = QStringLiteral("##");
  QString numberStart = QStringLiteral("1");
  bool printNameColumn = false;  // "列类型" on "打印名称列"
};

// The reference of a listed variable by its code; empty for a name not listed, a code of no kind,
// or a kind that needs the data-source position when there is none.
QString MakeVarReference(const TCellVariables& variables, const QString& name);
// The same for the entry at that place of the list: of two entries of one name, the one meant.
QString MakeVarReferenceAt(const TCellVariables& variables, qsizetype at);

struct TBuiltExpression {
  QString expression;  // empty when it could not be made
  QString error;       // the reason; may be empty too
};
// From the memo text (as typed) or, when it holds nothing but blanks, from the variable chosen at
// that place of the list (-1: none). An arithmetic text is checked with parser.
TBuiltExpression BuildCellExpression(const TCellVariables& variables, const QString& memo, qsizetype chosenAt,
                                     TMathParser& parser);

qsizetype CountCharIn(QChar c, const QString& text);
// Without its U+0020 characters.
QString DeleteSpaces(const QString& text);

}  // namespace report
