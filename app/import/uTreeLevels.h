#pragma once
// Indentation of tree-shaped bill rows in exports and printouts.
#include <QString>

namespace db {
class DataSet;
}

// The depth of the shallowest rows: by CJZLeve and Level for imported bills, else by the DataID
// of the current row. The data set's filter is as before afterwards, on its first row.
int GetTreeBaseLevel(db::DataSet& dataSet);
// Two blanks per level of the current row below the base level.
QString MakeLevelIndent(db::DataSet& dataSet, int baseLevel);
