#pragma once
// The program's date formats (the tokens rtl::FormatDateTime reads: yyyy, mm, dd, DD ..., "mm"
// after hours being minutes) as the date editors of the widgets layer take them.
#include <QString>

// The same format in Qt's date-time format text; every other character is quoted as literal text.
QString QtDateFormat(const QString& programFormat);
