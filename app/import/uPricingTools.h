#pragma once
// Small tools of the pricing-project reader: rounding through the number's own text, tree keys,
// packed cell texts and the kind of a resource row.
#include <QString>

// Rounds at the decimal exponent (-4: four decimals) with the rounding digit (5: half away from
// zero), each step on the shortest decimal text so representation noise never tips a half.
double RoundHalfAway(int exponent, int roundingDigit, double value);
// The shortest text of the value rounded half away to the decimals.
QString FormatRoundedNumber(int decimals, double value);

// The child key: the parent's DataID and the child number (index + 1) in eight digits.
QString AppendDataIDLevel(const QString& parentDataID, int childIndex);
// prefix + "." + (index + 1), or the number alone without a prefix.
QString MakeOutlineNumber(const QString& prefix, int index);

// A piece of a packed text "k1,l1;k2,l2;....<pieces>"; empty when the key is missing or a pair is
// malformed.
QString TakeKeyedPiece(int key, const QString& packed);
// Splits "name tail" at the last blank from the second character on.
void SplitAtLastSpace(QString& text, QString& tail);
// 1 labour, 2 material, 3 machine.
int MaterialKindOf(const QString& code, const QString& unit, const QString& name);
int MaterialKindOfUnit(const QString& unit, const QString& name);
// With a delimiter: the part after its first occurrence up to the next; without: the part before
// the first of "@~!&".
QString ExtractBetween(const QString& delimiter, const QString& text);
bool IsFeeOrMachineCode(const QString& code);
// The number of the leading digits and points; 1 when there are none.
double LeadingNumber(const QString& text);

// The library names of the tables for a name from a file; an unknown name says so (information)
// and gives the empty text.
QString NormalizeBillLibraryName(const QString& name);
QString NormalizeQuotaLibraryName(const QString& name);
