#pragma once
// Text routines shared by the modules: fields of separated texts, counting, character tests,
// material texts and the column similarity used to match spreadsheet columns.
#include <QChar>
#include <QString>
#include <QStringList>

// Field `index` (from 0) of a text whose fields each end with `separator`. A field that no
// separator closes reads empty.
void SplitPart(const QString& text, QChar separator, int index, QString& part);

// Occurrences of `sub`, overlapping ones included; each search looks at most 9999 characters
// beyond the start of the previous hit.
int CountChar(const QString& sub, const QString& text);
// The same without the 9999-character window.
int CountSubStr(const QString& sub, const QString& text);
// 1-based position of the last occurrence of `sub`; 0 when there is none.
int SumSubStrPositions(const QString& sub, const QString& text);
// The text up to and including its n-th separator, n = the number of "(" in the text, followed
// by the text up to the next separator when one follows. A text with fewer than n separators
// comes back whole.
QString TakeBeforeLastParen(QChar separator, const QString& text);
// Keeps backspace and the digits; any other key becomes NUL (swallowed).
void KeyPressDigitsOnly(QChar& key);
// A character from U+4E00 to U+9FA5.
bool ContainsChineseText(const QString& text);
// 1-based position of the first such character.
bool FindFirstHanChar(const QString& text, int& position);
// After trimming and upper-casing only A..Z (true for an empty text).
bool IsLatinLettersOnly(const QString& text);
// Digits and at most one inner "."; with a "." the integer part starts with 1..9.
bool IsValidDecimalText(const QString& text);
// n times two spaces.
void MakeIndent(int n, QString& text);
// Share of the distinct characters of both texts that occur in both.
double CharSetSimilarity(const QString& a, const QString& b, bool caseSensitive);
// Skips `index` delimited fields and returns the next one, its length and the number of
// characters skipped before it. No length limit.
void GetDelimitedField(const QString& text, QChar delimiter, int index, QString& field,
                       int& fieldLength, int& offset);

// A material text "name model", split at its last blank.
QString SplitNamePart(const QString& text);
QString SplitSpecPart(const QString& text);
bool IsInStringArray(const QString& text, const QStringList& array);
// Case-sensitive: tree keys below another key start with it.
bool IsPrefixOf(const QString& prefix, const QString& text);

// MD5 of the text's GBK bytes as 32 upper-case hexadecimal digits.
void MD5HexOfText(const QString& text, QString& hex);
