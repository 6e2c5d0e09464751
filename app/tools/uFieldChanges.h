#pragma once
// Fields the user changed, marked on the field, and the names of datasets waiting to be reloaded.
#include "platform/db/DataSet.h"

#include <QString>

// Every field but SID marks itself "1" when its value changes; handlers already there still run.
void TrackFieldChanges(db::DataSet& dataSet);
// Marks every field but SID "1", as if each had been changed.
void MarkAllFieldsChanged(db::DataSet& dataSet);
// Empties the change mark of every field but SID.
void ClearFieldChangeMarks(db::DataSet& dataSet);

// The reload list: entries are the dataset's name followed by "=0", each once.
void RegisterDataSetName(const db::DataSet& dataSet);
// Removes the dataset's entry; true when it was there.
bool UnregisterDataSetName(const db::DataSet& dataSet);
// Empties the list (a project that opens starts with none).
void ClearDataSetNames();
