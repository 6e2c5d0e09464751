#pragma once
// Schema upgrade scripts of project databases: SQL files of the data folder, split at ";", in
// blocks after version marks ("--2019-03-01 10:00:00.000;"). A block runs when its stamp is later
// than the one recorded for the script in UpgradeList. The scripts come with the installation
// (checked by the updater that installs them); running them is their purpose.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "app/tools/uDefine.h"

// Tabs removed, each line break one blank, split at every ";" (so no literal may hold one).
QStringList SplitUpgradeScript(const QString& text);

// True when the trimmed text starts with "--" or "/*": a version mark.
bool IsSqlCommentLine(const QString& text);
// "YYYY-MM-DD", optionally followed by "HH:MM:SS.ZZZ" (seconds and milliseconds may be left
// out); blank means 2018-01-01. Throws std::invalid_argument for anything else.
QDateTime ParseStampText(const QString& text);

// "ALTER TABLE t ADD [COLUMN] c definition", "ALTER TABLE t ALTER [COLUMN] c definition",
// "ALTER TABLE t DROP [COLUMN] c". Names may be quoted. False for other statements.
bool ParseAlterStatement(const QString& statement, FTableField& change);
// "IF NOT EXISTS(condition) BEGIN insert END [ELSE BEGIN update END]"; false for other statements.
bool ParseIfNotExists(const QString& statement, FInsertRec& rec);

// Runs a schema script on the project database inside the project transaction. Adding a column
// the table has is skipped; a type change rebuilds the table with its rows, indexes, triggers,
// constraints and key numbering; a drop uses the database's own DROP COLUMN. When at least one
// statement ran, a row of UpgradeList records the last mark's stamp. A missing or blank file does
// nothing. On any error the transaction is rolled back, the error is logged and thrown again
// (std::exception), so the caller can refuse the project; no transaction is left open.
void RunUpgradeScript(const QString& scriptPath, int orderA);
// Runs a data script: "IF NOT EXISTS" statements run their insert when the condition finds no row,
// else their update (when there is one); other statements as written. Rows a script brings are no
// reason to refuse a project: on any error the whole script is rolled back and logged, nothing is
// shown or thrown, and the result is false.
bool RunInsertUpgradeScript(const QString& scriptPath, int orderA);
