#pragma once
// Dotted version texts ("1.1.1812.31083") of the program, of project databases and of updates.
#include <QString>
#include <QtGlobal>

namespace rtl {

// The leading digits of one dotted part as a number; 0 when there are none.
qint64 VersionPartValue(const QString& part);

// Compares dotted versions part by part as numbers (1.1.1812.9 is older than
// 1.1.1812.31083); a missing part counts as 0. Negative, 0 or positive.
int CompareVersionText(const QString& a, const QString& b);

}  // namespace rtl
