#pragma once
// Fee formulas between the pricing program's fee names, the variable codes of the project's fee
// lists (GSCOMLIST) and the fee codes of the regional standard, rewritten operand by operand.
#include <QString>

// The shared fee-code list over GSCOMLIST, opened around a read and freed afterwards.
bool OpenFeeCodeList();
void CloseFeeCodeList();
bool FeeCodeListOpen();

// List kinds: 1 "7.7.2"/IsType 1, 2 "7.7.1"/IsType 0, 3 "7.6.1"/IsType 2; any other matches nothing.
// The trimmed text itself when no row matches; empty for a blank text or no list.
QString FeeCodeToName(const QString& code, int listKind);
QString FeeNameToCode(const QString& name, int listKind);
// Mode 1 codes to names, 2 names to codes; empty for a blank formula or no list.
QString ConvertFeeFormula(const QString& formula, int listKind, int mode);

// Pricing-program fee names in a formula rewritten as variable codes.
QString ParseFeeFormula(const QString& formula);
// The same, without a trailing rate factor "*费率" and one pair of outer brackets.
QString ParseFeeFormulaRate(const QString& formula);

QString FeeNameToVariable(const QString& name);
QString FeeNameToVariableCode(const QString& name);
QString FeeNameToStandardCode(const QString& name);
// Standard fee code of a fee-summary row (mode 1; other modes give empty).
QString FeeItemToStandardCode(int mode, const QString& name, const QString& alternative, int gridKind,
                              const QString& parent, const QString& number);
QString FeeItemToStandardCode2(const QString& name, const QString& alternative, int gridKind);

// The factor of a rate text ("3.5%" → "0.035"); see the rules at the definition.
QString RateTextToFactor(const QString& formula, const QString& rate);
