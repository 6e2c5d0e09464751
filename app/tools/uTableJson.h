#pragma once
// Settings tables carried between projects as JSON template files, and two small table routines
// of the ledgers.
#include <QString>
#include <nlohmann/json.hpp>

namespace db {
class DataSet;
}

// {"Ver":"0.0.0.001","TimeStamp":"yyyyMMddHHmmsszzz","RowList":[{field: value, ...}, ...]}:
// one object per row from the first, every field but SID in field order; integers and floats as
// JSON numbers, Booleans as true/false, everything else as text, null values as null. A number or
// Boolean column's value goes as the row holds it (a text there as text, a fraction as a fraction).
// Written as UTF-8 with a byte-order mark, indented, replacing an existing file. False (logged) when
// a value cannot be written (a number that is not finite) or the file cannot be written.
bool ExportDataSetToJson(db::DataSet& query, const QString& fileName);

// The rows of a dataset as such a JSON array, SID included when asked. A row being edited is posted
// first; the current row and the controls come back. Throws std::out_of_range for a number that is
// not finite.
nlohmann::ordered_json DataSetRowsJson(db::DataSet& query, bool withSID);
// A JSON document written as UTF-8 with a byte-order mark, indented, replacing the file only once the
// new one is complete. False (logged under the routine's name) when it could not be written.
bool WriteJsonFile(const QString& fileName, const nlohmann::ordered_json& root, const QString& routine);
// A JSON file (a byte-order mark allowed). Throws std::exception when it cannot be read or parsed.
nlohmann::ordered_json ReadJsonFile(const QString& fileName);

// Replaces rows of a table by the rows of such a file, in one project transaction: the rows
// matching the where text (all rows when it is empty) are deleted, then each object of "RowList"
// is inserted. The where text is the caller's own fixed condition, never text from a user or a
// file. A path that is not absolute (the flag off, or a relative text) lies in the project's folder
// of the program folder (CheckProjectPath). Nothing happens (false) when the file does not exist.
// Any error rolls the whole import back, is logged, and gives false. When false, `error` (if given)
// receives the reason, for the caller to show.
bool ImportTableFromJson(const QString& tableName, const QString& fileName, bool pathIsAbsolute,
                         const QString& where = QString(), QString* error = nullptr);

// The rows of a JSON array into a table, inside the running project transaction: members whose
// names are columns of the table (any case) and whose values are texts, numbers or Booleans are
// inserted, values bound as parameters; other members are left out, and a row that names columns but
// holds no value for any of them (nulls) gets the table's defaults. Throws for a table that does not
// exist, a row that is not an object or names no column of the table, a number out of range, and
// database errors.
void InsertJsonRows(const QString& tableName, const nlohmann::ordered_json& rows);

// 0 for "FALSE", 1 for "TRUE" (any case), -1 for anything else.
int ParseBoolText(const QString& text);
// The largest AutoID of a table, deleted rows included; 0 for an empty table. Throws db::DbError
// for an unknown table.
int GetMaxAutoID(const QString& tableName);
