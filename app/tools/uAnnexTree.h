#pragma once
// Paths of tree rows made of their names: unit-project paths of bill trees, folder paths of
// annex and document trees. A loop in the parent links of a damaged tree ends the path.
#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}
namespace widgets {
class TreeList;
}

// The Name of the row with that AutoID preceded by the names of its ancestors (by PID) below the
// first level, joined without separator; a row of level 1 (field Leve, else CJZLeve, else
// CJZLevel) adds nothing. The dataset's filter and row stay.
QString BuildNodePath(db::DataSet& dataSet, qint64 autoID);
// The Name of the row with that GUIDA preceded by its ancestors' names (by GUIDB), joined with
// "\"; rows whose level (Leve, else CJZLevel) is "1" or empty add nothing. Filter and row stay.
QString BuildTreePathByGUID(db::DataSet& dataSet, const QString& guid);
// The folder of a tree row: its JDPath when the dataset has that field, otherwise the path of its
// parent (BuildTreePathByGUID) + "\" + its Name, or the Name alone. Looked up among the rows the
// dataset shows; empty when none has the GUIDA. Filter and row stay.
QString GetNodeFolder(db::DataSet& dataSet, const QString& guid);

// Texts of the focused node of a tree list and of its ancestors, top first (in the tree column);
// empty when nothing is focused.
QStringList SelectedNodeNames(const widgets::TreeList* tree);
// The same joined with "\".
QString SelectedNodeText(const widgets::TreeList* tree);
