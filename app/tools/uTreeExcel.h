#pragma once
// A dataset written to an Excel 97 workbook through the columns of the tree list that shows it.
#include <QString>

namespace db {
class DataSet;
}
namespace widgets {
class TreeList;
}

// Every visible column of the tree (but the tick column IsSel), in the order they are defined,
// over every row of the dataset ordered by DataID and Parent (rows with IsSel 0 are left out when
// the dataset has the field); Name indented two spaces a level below the rows' base level, numbers
// right-aligned and empty when they round to 0 at eight places. The file is replaced whole. False
// with the reason in error (logged) when it could not be written; an existing file that cannot be
// removed is shown as occupied and left as it was. The dataset keeps its filter and current row.
bool UniQuerySaveToExcel(db::DataSet& dataSet, widgets::TreeList& tree, const QString& filePath, bool borders,
                         QString& error);
