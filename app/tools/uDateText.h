#pragma once
// Time stamps and date arithmetic on texts. Dates become text in the program's date format
// (SysInfo.Formate).
#include <QDate>
#include <QString>

struct TSelfData;

// "YYYY-MM-DD HH:MM:SS.ZZZ" of the current local time.
QString NowText();
// "YYYYMMDDHHMMSSZZZ" of the current local time: the form of UpdateA fields and file names.
QString NowStamp();
void StampUpdateA(TSelfData& context);

// Units of the date arithmetic.
enum TDateUnit { duYear = 0, duMonth = 1, duWeek = 2, duDay = 3 };

// The date one month later.
void FormatDatePlusMonth(QString& text, const QDate& date);
// Reads a date text of one to three parts (year, month, day, separated by "-", "/", ".", "年",
// "月" or "日"; a missing month is 12, a missing day the month's last) and adds n units; other
// units add nothing. Throws rtl::ConvertError "错误的日期格式 【text】" for another shape or a
// date that does not exist.
QDate AddToDateText(const QString& text, int unit, int n);
// AddToDateText as text; a blank text or any error gives an empty text.
void ShiftDateText(const QString& source, int unit, int n, QString& text);
void ShiftDateToText(int unit, int n, QString& text, const QDate& date);
