#pragma once
// What the import wizards guess and count: which sheet column holds which expected field, and how
// many matched or imported rows hang below each row of a target tree.
#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

// For each target name the 1-based sheet column that looks most like it, as "name=column" in name
// order (-1 when no column of the chosen row resembles the name). Of the first rowsToScan rows the
// one where most names found a column wins, ties by the higher sum of scores, then the earlier row.
// Empty when no row matched anything. The sheet's current row is left on the last row scanned.
QStringList GuessColumnMatches(db::DataSet& sheet, const QStringList& targetNames, int rowsToScan);

// Tree tables have the text columns Key, Parent (the parent's Key) and Foreignkey; source rows
// carry Foreignkey and ProID. Both roll-ups set countField of every tree row to the number of
// source rows that name it, added up the Parent chain; both tables keep their current rows.
// Matched rows (ProID 2): returns how many tree rows got a count of their own.
int CountMatchedRowsToTree(db::DataSet& tree, db::DataSet& source, const QString& countField);
// Bill rows (ProID 1): returns the sum of the counts the tree rows got of their own.
int CountBillRowsToTree(db::DataSet& tree, db::DataSet& source, const QString& countField);

// Adds delta to countField of the current tree row and of every ancestor; the current row stays.
void AddCountToTreePath(db::DataSet& tree, const QString& countField, int delta);
