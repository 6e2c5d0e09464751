#pragma once
// Rounding and the number texts of the package. Rounding works on the number's shortest decimal
// text so that representation errors of binary floating point do not decide it; every text uses
// "." whatever the locale.
#include <QString>

namespace qvjsjk {

constexpr int kPriceDecimals = 2;
constexpr int kTotalDecimals = 2;
constexpr int kQuantityDecimals = 3;
constexpr int kQuantityDecimalsMax = 6;

// 15 significant digits, no trailing zeros; exponent form ("1.5E-6", "2E15") below 1E-5 and from 1E15.
QString ShortestText(double x);
// The number a text of a pricing file stands for, blanks around it aside: digits with an optional
// sign, point and exponent, as the files write numbers. A group separator ("1,000"), "inf", "nan"
// and a value beyond the double range are no numbers (false, value 0).
bool ReadNumber(const QString& text, double& value);
// 0 for an empty text or one that is not a number.
double TextToNumber(const QString& text);
// Whether the text, blanks around it aside, reads as a number.
bool IsNumberText(const QString& text);
// A Boolean text of the pricing files: "true" in any case, or a number other than 0.
bool ReadsAsTrue(const QString& text);
// The text itself when it reads as a number, else "0".
QString NumberOrZero(const QString& text);
// Half away from zero.
double RoundTo(int decimals, double x);
int DecimalsOf(double x);
// selector 1: price decimals, any other: total decimals.
QString AmountText(int selector, double x);
QString QuantityText(double x);
QString DecimalsText(int decimals, double x);
QString PlainText(double x);
// PlainText of the number the text reads as (0 when it is none).
QString PlainNumberText(const QString& text);
QString TextWithDecimals(int decimals, double x);
QString FixedText(int decimals, double x);
// A final "%" divides by 100, a final "‰" by 1000; false (value 0) when the rest is not a number.
bool PercentageToNumber(const QString& text, double& value);
double UnitPriceFromTotal(double quantity, double total);
QString UnitPriceText(const QString& totalText, const QString& quantityText);
// The running decimals start negative and then hold the largest decimals seen.
void SumWithDecimals(double& sum, int& decimals, double x);
// mode 1 appends the item unless present; any other mode removes every occurrence.
QString ListAddRemove(const QString& item, const QString& list, int mode);

}  // namespace qvjsjk
