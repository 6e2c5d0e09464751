#pragma once
// Rewrites the date texts that the module tables store in the program's date format. A text that
// reads as no date is kept as the user wrote it and logged; the other rows are still converted.
// A table whose rows cannot be written raises, so the caller's project transaction rolls back.
#include <QString>

namespace calc {

// The standard form of one stored date text: a year alone is December 31, a year and month the
// month's last day; empty stays empty. False, with the text unchanged, when it reads as no date.
bool StandardizeDateText(QString& text);

void StandardizeContractDates();
void StandardizeMeterageDates();
void StandardizeProgreDates();
void StandardizeFinishDates();

}  // namespace calc
