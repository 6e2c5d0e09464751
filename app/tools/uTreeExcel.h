#pragma once
// A dataset written to an Excel 97 workbook through the columns of the tree list that shows it.
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class DataSet;
}
namespace widgets {
class TreeList;
}
namespace xls {
class Workbook;
}

// Every visible column of the tree (but the tick column IsSel), in the order they are defined,
// over every row of the dataset ordered by DataID and Parent (rows with IsSel 0 are left out when
// the dataset has the field); Name indented two spaces a level below the rows' base level, numbers
// right-aligned and empty when they round to 0 at eight places. The file is replaced whole. False
// with the reason in error (logged) when it could not be written; an existing file that cannot be
// removed is shown as occupied and left as it was. The dataset keeps its filter and current row.
//
// The caption row is as high as the tree's band line (18 pixels when it has none), rows 1 to the
// dataset's row count as the tree's rows. A progress window, when given, is started with the row
// count, stepped once per written row and finished on every way out.
struct TExportProgress {
  std::function<void(int maximum, const QString& text)> start;
  std::function<void()> step;
  std::function<void()> finish;
};
bool UniQuerySaveToExcel(db::DataSet& dataSet, widgets::TreeList& tree, const QString& filePath, bool borders,
                         QString& error, const TExportProgress* progress = nullptr);

// One sheet of a workbook from a dataset shown by a tree: the first sheet written into a fresh
// workbook takes its default sheet, every later one is added; named as given. Every shown column of
// the tree in display order, 1.25 times as wide as on the screen, the captions on top; every row of
// the dataset from the first, each cell by the rules above, each row as high as its cells need.
// False (logged) when the sheet could not be written; the sheets written before stay.
bool WriteTreeSheet(xls::Workbook& book, db::DataSet& dataSet, widgets::TreeList& tree, bool borders,
                    const QString& sheetName);
// The fields WriteTreeSheet reads of a dataset shown by the tree: those of its shown columns, and
// Level and DataID for the indentation. A caller may read only these.
QStringList TreeSheetFields(widgets::TreeList& tree);
