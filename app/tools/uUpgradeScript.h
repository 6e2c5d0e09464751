#pragma once
// Schema upgrade scripts of project databases: SQL files of the data folder in blocks after version
// marks (platform/db/UpgradeScript.h), run inside the project transaction. A block runs when its
// stamp is later than the one recorded for the script in UpgradeList. The scripts come with the
// installation (checked by the updater that installs them); running them is their purpose.
#include <QString>

// A blank stamp of a project script reads as this date.
inline constexpr int kProjectBlankStampYear = 2018;

// Runs a schema script on the project database inside the project transaction. Adding a column
// the table has is skipped; a type change rebuilds the table with its rows, indexes, triggers,
// constraints and key numbering; a drop uses the database's own DROP COLUMN; a column added to the
// progress bill reaches its partition tables. When at least one statement ran, a row of
// UpgradeList records the last mark's stamp. A missing or blank file does nothing. On any error
// the transaction is rolled back, the error is logged and thrown again (std::exception), so the
// caller can refuse the project; no transaction is left open.
void RunUpgradeScript(const QString& scriptPath, int orderA);
// Runs a data script: "IF NOT EXISTS" statements run their insert when the condition finds no row,
// else their update (when there is one); other statements as written. Rows a script brings are no
// reason to refuse a project: on any error the whole script is rolled back and logged, nothing is
// shown or thrown, and the result is false.
bool RunInsertUpgradeScript(const QString& scriptPath, int orderA);
