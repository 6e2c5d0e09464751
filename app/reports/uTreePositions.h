#pragma once
// Where a data builder stands in a project tree (GUIDA, DataID, Parent, Level, SonCount, Name;
// level 1 the project, 2 a single project, 3 a unit project) and the names it prints. The
// restoring ones put the tree's filter, filtering switch and focused row back, also after a
// failure; the others leave the filter they set. A routine that reads an empty Level gives an
// empty text.
#include <QString>

namespace db {
class DataSet;
}

// Down through first children (filter " Parent=") until a row of Level 3 (the number; the text
// with an empty Level ending it too).
void FirstLevel3Below(db::DataSet& tree);
void FirstLevel3BelowText(db::DataSet& tree);
// Down through first children until a row without children.
void DescendToFirstLeaf(db::DataSet& tree);
// The row of a DataID (filter " DataID="): its Name after the path of its parent and "\", unless it
// is of Level 1 or has no parent.
QString NamePathByDataID(db::DataSet& tree, const QString& dataId);
QString NamePathByDataIDText(db::DataSet& tree, const QString& dataId);
// Kind 1: the first row of Level 1; kind 2: from a project the first single project, from a unit
// project its single project; kind 3: from a project the first unit project, from a single
// project its first unit project below.
void PositionAtLevel(db::DataSet& tree, int kind);

// Restoring.
QString FirstLeafName(db::DataSet& tree);
QString FirstLeafNamePath(db::DataSet& tree);
// The project (Level 1) of the current row; the tree's first one when the row has none.
QString TreeNodeNamePath(db::DataSet& tree);
QString SingleProjectName(db::DataSet& tree);
QString UnitProjectName(db::DataSet& tree);
// Mode 0: project\single project of the unit project reached; mode 1: with "\" and its name.
QString UnitProjectPath(db::DataSet& tree, int mode);

// The system fields of the tree's current node for a report about a level (1 project, 2 single
// project, 3 unit project): "工程项目", then "单项工程" and "单项工程全路径", then "单位工程" and
// "单位工程全路径". A node above the level is resolved as the name routines do.
void SetUnitNodeSysFields(db::DataSet& tree, int level);
// "材料分类" and "材料分类全路径" of the material class tree's current node (its first leaf).
void SetMaterialSysFields(db::DataSet& tree);
