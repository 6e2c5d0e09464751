#pragma once
// Dates and times as the program writes, reads and stores them.
#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

namespace rtl {

// Fixed formats of the program and its stamps.
inline const QString kDateFormat = QStringLiteral("yyyy-mm-dd");
inline const QString kTimeFormat = QStringLiteral("hh:mm:ss");
inline const QString kStampFormat = QStringLiteral("YYYYMMDDHHMMSSZZZ");
inline const QString kStampTextFormat = QStringLiteral("YYYY-MM-DD HH:MM:SS.ZZZ");

// One run of a format as FormatDateTime reads it: a field (kind and letter count) or literal text.
struct DateFormatToken {
  char kind = 0;  // 'Y', 'M', 'D', 'H', 'N' (minutes), 'S', 'Z'; 0 for literal text
  int count = 0;
  QString literal;
};
std::vector<DateFormatToken> TokenizeDateFormat(const QString& format);

// Tokens, in any letter case, each a run of one repeated character: yyyy (4 digits; also
// yyy) or yy (2; also y); m / mm month, or minutes when the last letter before was h;
// d / dd day; h / hh hours (24-hour); n / nn minutes; s / ss seconds; z (no padding) / zzz
// milliseconds. A single letter writes no padding, two letters pad to two digits. Text in
// '...' or "..." and every other character is copied; "/" and ":" stay as they are, since
// the program's date and time separators are those. mmm, mmmm, ddd and longer runs write the
// number with two digits and "am/pm" is plain text: the program asks for no names and no
// 12-hour clock.
QString FormatDateTime(const QString& format, const QDateTime& value);
QString FormatDateTime(const QString& format, const QDate& value);
QString FormatDateTime(const QString& format, double days);

// Reads a text written in a format of the same tokens. Numbers may be shorter than their
// token where a separator follows ("2024-3-5" for "yyyy-MM-dd"); two-digit years are taken
// within fifty years of the current one; blanks around the text are ignored and a blank in
// the format matches any run of blanks. The whole text must be consumed and the date and
// time must exist. A format without date tokens gives the time on 1899-12-30.
bool TryParseDateTime(const QString& text, const QString& format, QDateTime& value);
QDateTime ParseDateTime(const QString& text, const QString& format);  // throws ConvertError

// Day numbers: whole days since 1899-12-30, the fraction is the time of day (for days before
// that date the fraction still counts forward from midnight: -1.25 is 1899-12-29 06:00).
// Times are kept to the millisecond. Numbers outside 0001-01-01 .. 9999-12-31 give an invalid
// date.
double DateToDays(const QDate& date);
double DateTimeToDays(const QDateTime& value);  // the date and time as shown, no zone shift
QDate DaysToDate(double days);
QDateTime DaysToDateTime(double days);  // local time

int DaysInMonth(int year, int month);
// Months and years added; the day is clamped to the end of the target month.
QDate IncMonth(const QDate& date, int months = 1);
QDateTime IncMonth(const QDateTime& value, int months = 1);
QDate IncYear(const QDate& date, int years = 1);
QDateTime IncYear(const QDateTime& value, int years = 1);

}  // namespace rtl
