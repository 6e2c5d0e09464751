#pragma once
// The codes of the regional standard the package names fees and rows by: fee categories, the
// variable codes inside formulas, sort numbers, library codes and the texts taken from quota rows.
#include <QString>

#include "interface/Grid.h"

namespace qvjsjk {

enum class FeeRowMode { UnitCostSummary, CalculationProgram };

QString FeeCategoryLookup(const QString& text);
QString NormaliseFeeName(const QString& name);
QString FeeRowCategory(const HeadlessGrid& grid, int row, FeeRowMode mode);
QString BillRowCategory(const HeadlessGrid& grid, int row);
QString VariableCode(const QString& name);
QString NormaliseOperand(const QString& operand);
QString ConvertFormula(const QString& expression);
// The base expression of a rate-priced item: without its final "*费率" and the brackets round it.
QString ConvertFormulaWithoutRate(const QString& expression);
// The rate as a fraction, four decimals; a bare number (neither "%" nor "‰") gives 0.
QString EvaluateRate(const QString& formula, const QString& rate);
QString SortNumber(int topNumber, const HeadlessGrid& grid, int row);
QString BillLibraryCode(const HeadlessGrid& grid, int row);
QString QuotaLibraryCode(const HeadlessGrid& grid, int row);
QString ConversionDescription(const HeadlessGrid& grid, int row);
QString QuantityExpression(const HeadlessGrid& grid, int row);
int UnitPriceProgramNumber(const HeadlessGrid& programGrid, const HeadlessGrid& grid, int row);

}  // namespace qvjsjk
