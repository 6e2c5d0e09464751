#pragma once
// Number format codes of read workbooks: which ones show dates, and the text a cell with a
// number shows through its format ("0.00" shows 12.50, "0%" 12%, yyyy"年"m"月"d"日" 2024年3月5日).
#include <QString>

namespace xls {

// The format code of a built-in number format as a Chinese-locale spreadsheet shows it; empty
// for General and for numbers that have no built-in code.
QString BuiltInFormatCode(int id);

// -1 when the code shows no date or time, else a DateStyle.
int DateStyleOfFormat(const QString& code);

// The value shown through the format code (date codes take serials of the 1900 system);
// General, and codes this reader does not render such as fractions, give GeneralNumberText.
QString FormatNumber(double value, const QString& code);

}  // namespace xls
