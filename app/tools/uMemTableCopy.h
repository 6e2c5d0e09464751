#pragma once
// Snapshots of datasets in memory tables, and edits that touch every row of a dataset.
#include "platform/db/DataSet.h"
#include "platform/db/MemTable.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// A new, open, empty memory table with one field per definition (name, type, size); none for an
// empty list.
std::unique_ptr<db::MemTable> CreateMemTableFromFields(const std::vector<db::FieldDef>& fields);

// For an open dataset: (re)creates the memory table with the dataset's fields and appends its
// visible rows. The dataset keeps its filter and current row. Errors are logged and shown; false.
bool CopyKbmTable(std::unique_ptr<db::MemTable>& memTable, db::DataSet& dataSet);
// Appends the visible rows of an open dataset; with create the table is first made as
// CopyKbmTable makes it. Errors are logged and shown as information; false.
bool AppendToKbmTable(std::unique_ptr<db::MemTable>& memTable, db::DataSet& dataSet, bool create);

// Sets the field in every visible row of an open dataset, posting each row.
void SetFieldForAllRecords(db::DataSet& dataSet, const QString& fieldName, const QVariant& value);
// Sets the field to null in every row the filter shows; the filter (trimmed) and current row stay.
void ClearFieldForAllRecords(db::DataSet& dataSet, const QString& fieldName);
// When the dataset shows rows: removes its filter and deletes every row.
void DeleteAllRecords(db::DataSet& dataSet);

// Field types of a dataset already stay as they are when the same dataset is reopened with
// another SQL text, so there are no type rules to add; returns the dataset.
db::DataSet& AddDataTypeMapRules(db::DataSet& dataSet);

// After-open handler of project queries: the field SID, when there is one, is read-only.
void MakeSIDReadOnly(db::DataSet& dataSet);
