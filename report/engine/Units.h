#pragma once
// Unit conversions and small routines shared by every part of the report engine. Lengths are
// integer screen pixels at zoom 100.
#include "platform/paint/LogFont.h"

#include <QString>
#include <cmath>

namespace report {

// Halves to even.
inline int Round(double x) { return int(std::nearbyint(x)); }
// Toward zero.
inline int Trunc(double x) { return int(std::trunc(x)); }
// trunc(x + 0.5): halves up for positive values.
inline int TruncHalfUp(double x) { return int(std::trunc(x + 0.5)); }

// round(mm / 25.4 × dpi); a positive width never becomes 0 pixels.
int MMToPixels(int dpi, double mm);
// The laid-out width of a border: a border of 0 mm is still drawn one pixel wide, so it takes that
// pixel as a new cell's border does; the file keeps only millimetres, and this keeps a read
// template laid out as it was written.
int BorderPixels(int dpi, double mm);
// Margins use the divisor 25: trunc(dpi × mm / 25 + 0.5).
int MarginToPixels(int dpi, double mm);
// Font size in points to lfHeight: −round(points / 72 × dpi).
int PointsToHeight(double points, int dpi);

// Every field equal, the face compared as text (case counts).
bool SameLogFont(const paint::LOGFONTW& a, const paint::LOGFONTW& b);

int DecimalCount(const QString& text);
// count ≤ 0: the shortest general form; else fixed count decimals with a leading digit.
void FormatDecimals(int count, QString& text, double value);

}  // namespace report
