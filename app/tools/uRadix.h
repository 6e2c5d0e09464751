#pragma once
// Rounding by the project's number formats (RadixFormat): 1 quantities, 2 unit prices,
// 3 amounts, 4 ratios, and a fixed eight-place mask. A value is first reduced to 15
// significant digits, then formatted with the kind's mask, halves rounding away from zero.
#include <QString>

namespace db {
class DataSet;
}

double RoundByFormat1(double value);
double RoundByFormat2(double value);
double RoundByFormat3(double value);
double RoundByFormat4(double value);
double RoundTo8Places(double value);

void RoundTextByFormat1(QString& text, double value);
void RoundTextByFormat2(QString& text, double value);
void RoundTextByFormat3(QString& text, double value);
void RoundTextByFormat4(QString& text, double value);
void RoundTextTo8Places(QString& text, double value);

// A text that is not a number counts as 0.
double StrRoundByFormat1(const QString& text);
double StrRoundByFormat2(const QString& text);
double StrRoundByFormat3(const QString& text);
double StrRoundByFormat4(const QString& text);
double StrRoundTo8Places(const QString& text);

void StrRoundTextByFormat1(const QString& source, QString& text);
void StrRoundTextByFormat2(const QString& source, QString& text);
void StrRoundTextByFormat3(const QString& source, QString& text);
void StrRoundTextByFormat4(const QString& source, QString& text);
void StrRoundTextTo8Places(const QString& source, QString& text);

// "0." and one "#" per decimal; "0" for none.
void BuildDecimalFormat(int decimals, QString& mask);
// Rounds with a mask of the given decimals; the one procedure behind the entry points above.
QString RoundTextByMask(const QString& mask, double value);
// A number in exponent form rewritten with (decimals + 1) places; other texts unchanged.
void ExpandExponentNumber(const QString& text, int decimals, QString& result);
// False for blanks, for "0", for a text that is not a number and for any text whose value is 0.
bool IsNonZeroText(const QString& text);
// Grid display of rates: kind 4 appends "%" to a non-zero rate; kinds other than 1..4 empty a
// zero text; kinds 1..3 leave the text alone.
void FormatRateText(QString& text, int kind);

// Sets the field of the parent row to the amount-rounded sum of its children's (rows whose GUIDB
// is the parent), then does the same for every ancestor. `extraFilter` narrows every filter.
// Returns the first level's sum; the dataset is left filtered as the last step left it.
double RollUpTotalToParents(db::DataSet& dataset, const QString& fieldName,
                            const QString& parentGUID, const QString& extraFilter);
