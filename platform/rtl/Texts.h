#pragma once
// Text helpers with the program's own rules: positions are 1-based and count UTF-16 units,
// blanks are the control characters and the space.
#include <QString>
#include <QStringList>

namespace rtl {

QString Trim(const QString& text);
QString TrimLeft(const QString& text);
QString TrimRight(const QString& text);

// Letters a-z / A-Z only; every other character is kept as it is.
QString UpperCase(const QString& text);
QString LowerCase(const QString& text);
// Compares with a-z and A-Z taken as equal.
bool SameText(const QString& a, const QString& b);

// Position of the first occurrence, 1-based; 0 when absent or when sub is empty.
int Pos(const QString& sub, const QString& text);
// The same, searching from position `offset` (1-based); 0 for an offset outside the text.
int PosEx(const QString& sub, const QString& text, int offset);
// `count` units from position `index` (1-based); an index below 1 counts as 1; a negative
// count or an index past the end gives an empty text.
QString Copy(const QString& text, int index, int count);

enum ReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
// Replaces the first occurrence, or all with rfReplaceAll; rfIgnoreCase matches letters a-z
// without regard to case. An empty pattern changes nothing.
QString StringReplace(const QString& text, const QString& oldPattern, const QString& newPattern,
                      int flags);

// Splits at the delimiter. A field that starts with the quote character runs to the matching
// quote (a doubled quote inside is one quote character) and may hold the delimiter. An empty
// text gives no fields; a delimiter at the end gives an empty last field.
QStringList SplitDelimited(const QString& text, QChar delimiter, QChar quote = u'"');

// A message of the system's own followed by the text a library gave (a parser's, the database's,
// the file system's) on a line of its own; line breaks that end the message are dropped first. The
// message alone when the library gave nothing; the library's text alone when there is no message.
QString MessageWithDetail(const QString& message, const QString& detail);

}  // namespace rtl
