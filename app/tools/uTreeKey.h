#pragma once
// Positional tree keys: DataID is the parent's DataID followed by an eight-digit running number;
// "00000000" is the parent of the top-level rows. Rows are also linked by GUIDB -> GUIDA.
#include <QString>

#include "app/tools/uDefine.h"

namespace db {
class DataSet;
}

// The parent key of top-level rows.
inline const QString kRootDataID = QStringLiteral("00000000");

// Length of DataID / 8, minus 1: top-level rows are level 1.
int DataIDLevel(const QString& dataID);
// The eight-digit running number ("%.8D").
QString DataIDNumber(int number);

// The key of the child at a zero-based position; a blank parent key means "00000000".
void MakeChildDataID(const QString& parentID, int index, TTreeClass& tree);
// The key of a child with the running number given directly.
void MakeSiblingDataID(const QString& parentID, int number, TTreeClass& tree);

// The key of a new row of a table whose parent is given by its SID, on the project database.
// SID -1 (and 0 or below) asks for a top-level key; a top-level key is not recorded anywhere until
// its row is written. A child key raises the parent row's SonCount. An unknown parent SID leaves
// Parent and DataID empty. Throws db::DbError for an unknown table or a database error.
//
// Every routine that hands out numbers below a parent takes the next one after the highest that is
// known: the parent's SonCount (for the top level: the counter row with IsDel -7) or the highest
// number of an existing key below it, deleted rows included. So keys made by different routines
// never meet, whichever of them numbered the table before.
void MakeTreeKeyForParent(int parentSID, const QString& tableName, TTreeClass& tree);

// One key of a series of new children of one parent (see the record's IsNew and Parent). The
// first call of a series reads the parent row, or the counter row for top-level rows (adding the
// counter row when the table has none). After the series the caller runs UpdateSonCount once.
// A named parent that is not in the table is logged ("ParentID 错误") and the series goes on under
// an empty parent key; that call returns false, every other true.
// Throws db::DbError for an unknown table or a database error.
bool GetTreeInfo(TTreeClass& tree, const QString& tableName);
// Records the last number of a series in the parent row (or the counter row).
void UpdateSonCount(const TTreeClass& tree);

// Rebuilds Parent, DataID, Level, SonCount and SonAll of every visible row of an open tree dataset
// from its GUIDA/GUIDB links, parents before children, children numbered in dataset order. Rows
// whose GUIDB is empty or names no visible row become top-level rows numbered by a running counter;
// top-level rows with ProID -1 are numbered by their SID. The edits stay in the dataset's cache.
// Errors are logged and shown; false then.
bool RecGetInfo(db::DataSet& query);

// Sets IsDel -1 in every row below the key (rows whose parent field holds the key, then their
// children by the key field). The key's own row is not touched. The dataset's filter and current
// row are kept.
void MarkSubtreeDeleted(db::DataSet& dataSet, const QString& keyValue, const QString& keyField,
                        const QString& parentField);

// From a row of a tree dataset's view down through first children (by DataID and Parent) to the
// first row whose Level reads "3", or stops at a row with an empty Level or without children; the
// row reached.
int DescendToLevelThree(const db::DataSet& tree, int row);

// The display path of the current row of a tree dataset, from DataID/Parent and Name: mode 0 the
// path of the starting row's parent, mode 1 that path + separator + the row's own Name, other modes
// the Name alone. The kind field decides the starting row: "1" the first row of kind 3, "2" the
// first descendant of level 3, empty: no path, others the current row. Kind-"1" rows end the path
// and give their name only with includeTop. The dataset's filter and current row are kept.
void GetTreeNodePath(db::DataSet& query, int mode, const QString& separator, const QString& kindField,
                     bool includeTop, QString& path);
