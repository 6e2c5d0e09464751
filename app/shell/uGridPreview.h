#pragma once
// The live preview of the grid settings dialog: a fresh view of the grid's kind built from the shown
// rows of the dialog's list (SetgdField rows filtered to IsShow=0), in the list's order. Each row
// that the column template still has becomes a column named as the row, showing its field under
// the user caption (the system caption when that is blank) in the row's width; a row the template
// no longer has (same system caption and field, letter case ignored) gets IsShow -2 and so leaves
// the list. Without a template entry a warning is shown and the preview stays empty. The list keeps
// its current row.
#include <QString>

namespace db {
class DataSet;
}
namespace widgets {
class GridView;
class TreeList;
}  // namespace widgets

// `preview` is a new view without columns; the source gives the header settings and bands.
void CreateFieldHeaderTableView(db::DataSet& rows, const widgets::GridView& source, widgets::GridView& preview,
                                const QString& gridName, const QString& fmName);
// Bands: those of the source; each column goes to its row's band. A band with columns shows, one
// without is hidden.
void CreateFieldHeaderBandedView(db::DataSet& rows, const widgets::GridView& source, widgets::GridView& preview,
                                 const QString& gridName, const QString& fmName);
// As the banded view; with refresh set each column gets a band of its own (the row's band caption
// and fixed kind). A source showing bands only gives each column's caption to its band.
void CreateFieldHeaderTreeList(db::DataSet& rows, const widgets::TreeList& source, widgets::TreeList& preview,
                               const QString& gridName, const QString& fmName, bool refresh);
