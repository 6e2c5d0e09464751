#pragma once
// Temporary filters of module windows with the filter they replaced kept on a stack, and moving to
// rows by the text of a field.
#include "platform/db/DataSet.h"
#include "platform/db/MemTable.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// Name of the module window the filter stack files entries under: the window on the current row
// of the module-window registry, which installs this source. Without one the name is empty.
using TFormNameSource = std::function<QString()>;
TFormNameSource SetFilterFormNameSource(TFormNameSource source);

// Empties the stack (the program's start-up does).
void ResetFilterStack();

// Filters the dataset for the current window and remembers the filter it replaces. Mode 0
// replaces the filter, 1 joins it with " And ", 2 with " or ", others append the text as it is.
// An empty result switches filtering off and goes back to the row that was current (GUIDA). A
// filter that cannot be applied is logged and shown; the old filter stays and the result is false.
bool BeginFilter(db::DataSet& query, const QString& filter, int mode);
// Puts back the filter the last BeginFilter of this window and dataset replaced and returns to the
// row that was current then. False when there is nothing to put back or it cannot be applied.
bool EndFilter(db::DataSet& query);
inline bool BeginDataSetFilter(db::DataSet& query, const QString& filter, int mode) {
  return BeginFilter(query, filter, mode);
}
inline bool EndDataSetFilter(db::DataSet& query) { return EndFilter(query); }

// A value as a quoted text of a filter expression: quotes and backslashes doubled, so that the
// filter compares exactly the value's text.
QString FilterLiteral(const QVariant& value);

// Moves to the row whose field holds the text, first exactly, then without regard to case; when
// neither finds one the dataset goes back to the row it was on and the result is false.
bool LocateFieldText(db::DataSet& dataSet, const QString& fieldName, const QString& text);
// Moves to the first row, filtered or not, whose fields equal the values (compared as the filter
// compares quoted texts); the dataset keeps its filter. False when none does, or when the kept
// filter hides it; the dataset is then on the first row its filter shows.
bool LocateByFields(db::DataSet& query, const QStringList& fieldNames, const QVariantList& values);
// Locates the text exactly, else the first row whose field text in upper case equals it.
bool LocateMemTableText(db::MemTable& memTable, const QString& fieldName, const QString& text);

// For an open query and a set flag: controls off and on again, so that views repaint.
void TouchDataSetControls(db::DataSet& query, bool flag);
