#pragma once
// Upgrade scripts of a database: SQL files in blocks after version marks ("--2019-03-01
// 10:00:00.000;"), run on any connection inside the caller's transaction. The main program runs
// them on project databases, the updater on the template database; each keeps its own
// transaction and its own record of the stamp already applied.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// One parsed "ALTER TABLE" statement of an upgrade script.
struct FTableField {
  QString TableName;
  QString FieldName;
  int FieldType = 0;   // 1 INTEGER, 2 VARCHAR, 3 REAL, 4 BLOB, 5 TEXT
  int ChangeType = 0;  // 1 ADD, 2 ALTER, 3 DROP
  int DataSize = 0;
  QString AlterFieldStr;
};

// One parsed "IF NOT EXISTS (...) BEGIN ... END [ELSE ...]" statement of an upgrade script.
struct FInsertRec {
  QString IfSQL;
  QString InsertSQL;
  QString UpdateSQL;
};

namespace db {

class Connection;

// The text of a script file: UTF-8, or the ANSI code page (GBK) that older scripts were written in.
// Empty when the file cannot be read.
QString ReadScriptText(const QString& path);

// The pieces of a script. A piece that begins with "--" or "/*" is a version mark and ends at the
// next ";"; any other ends at the first ";" after which SQLite takes the statement as complete, so
// a ";" inside a quoted text, a quoted name or a trigger's body stays in its statement. Within a
// piece tabs are removed and each line break becomes one blank. Text after the last ";" is a piece
// of its own.
QStringList SplitScript(const QString& text);

// True when the trimmed text starts with "--" or "/*": a version mark.
bool IsScriptDateLine(const QString& text);
// "YYYY-MM-DD", optionally followed by "HH:MM:SS.ZZZ" (seconds and milliseconds may be left out);
// a blank text means `blankDate`. Throws std::invalid_argument for anything else.
QDateTime ParseScriptDate(const QString& text, const QDate& blankDate);

// "ALTER TABLE t ADD [COLUMN] c definition", "ALTER TABLE t ALTER [COLUMN] c definition",
// "ALTER TABLE t DROP [COLUMN] c", read word by word: names may be quoted, and a table whose name
// holds "ADD" is no add. False for other statements.
bool ParseAlterStatement(const QString& statement, FTableField& change);
// "IF NOT EXISTS(condition) BEGIN insert END [ELSE BEGIN update END]"; false for other statements.
bool ParseIfNotExists(const QString& statement, FInsertRec& rec);

// The table's column as the catalogue spells it, matched without regard to case; empty when the
// table or the column is missing.
QString TableColumn(Connection& connection, const QString& table, const QString& column);

// Changes a column's definition the way SQLite documents it: a new table with the revised
// definition and every other column, constraint and key as they were, the rows copied, the old
// table dropped and the new one renamed, then its indexes and triggers made again and the key
// numbering kept. `index` names the temporary table. A primary key column keeps its type.
void RebuildTableWithColumn(Connection& connection, const QString& table, const QString& column,
                            const QString& definition, int index);
// SQLite's own DROP COLUMN, which keeps everything else of the table; indexes made on the column
// go first.
void DropColumn(Connection& connection, const QString& table, const QString& column);

// One statement of a schema script: adding a column the table has is skipped, a type change
// rebuilds the table, a drop of a present column drops it, anything else runs as written.
// `beforeAdd` is told of a column about to be added. True when the statement counts as run
// (rebuilds and drops do not).
bool RunSchemaStatement(Connection& connection, const QString& statement, int index,
                        const std::function<void(const FTableField&)>& beforeAdd = {});
// One statement of a data script: an "IF NOT EXISTS" statement runs its insert when the condition
// finds no row, else its update (when there is one); anything else runs as written. True.
bool RunDataStatement(Connection& connection, const QString& statement);

struct ScriptOutcome {
  int Ran = 0;       // statements that counted as run
  QString LastMark;  // the date of the last version mark, as written
};

// Walks the pieces in order, each written to the debug output as "Run ListStr Index: i Info:
// piece". A version mark starts a block; the block's pieces run only when its date is later than
// `stored` (a blank mark reads as `blankDate`). Errors of `run` and unreadable marks are thrown
// to the caller, whose transaction they end.
ScriptOutcome RunScriptStatements(const QStringList& pieces, const QDateTime& stored, const QDate& blankDate,
                                  const std::function<bool(const QString& statement, int index)>& run);

}  // namespace db
