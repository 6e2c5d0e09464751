#pragma once
// Column layouts of the module windows' grids. What the program offers for a grid (its designed
// columns) is kept in the column template file (uFieldHeaderFile.h), rewritten by every window when
// it is created; what the user made of it is kept in the rows of SetgdField, one per column, under
// the form key fmName, the sub-key fmGUID (empty unless a ledger has a layout of its own) and the
// grid's name. When a window shows, each grid is drawn from the template while the user has no rows,
// else from the rows reconciled with the template: columns the program added get rows and appear,
// the rows follow renamed columns and captions, and rows whose column went are marked.
//
// A window calls, for each grid: SaveFieldMoudleJson...(grid, formKey) when it is created, and
// LoadFieldHeader...(grid, formKey, subKey) when it shows. The grid's name is its objectName.
//
// Each operation exists once per grid kind: table view and banded view (widgets::GridView without
// and with bands) and tree list. Results: true when everything went in; failures are logged, and
// those of drawing from the user's rows are also shown.
#include "app/tools/uFieldHeaderView.h"

#include <QString>

namespace db {
class DataSet;
class Query;
}  // namespace db
namespace widgets {
class ColumnView;
class GridView;
class TreeList;
}  // namespace widgets

// Makes the first user rows of a layout from the view's designed columns (as the template does,
// with the view's current widths and captions) when the layout has none; rows already there are
// left alone. Mode 0 writes SetgdField rows of (fmName, fmGUID, grid), mode 1 SetgdFieldMoudle rows
// of (fmName, grid). A tree list with refresh set and rows present instead takes the current band
// places of its columns into their rows. One project transaction; an error rolls it back (logged).
bool BackupsFieldTableView(widgets::GridView& view, const QString& fmName, const QString& fmGUID, int mode);
bool BackupsFieldBandedView(widgets::GridView& view, const QString& fmName, const QString& fmGUID, int mode);
bool BackupsField(widgets::TreeList& treeList, const QString& fmName, const QString& fmGUID, bool refresh, int mode);

// Writes the view's designed columns as its entry of the template file under the form key.
bool SaveFieldMoudleJsonTableView(widgets::GridView& view, const QString& formKey);
bool SaveFieldMoudleJsonBandedView(widgets::GridView& view, const QString& formKey);
bool SaveFieldMoudleJsonTreeList(widgets::TreeList& treeList, const QString& formKey);

// Draws the designed layout of the template: each column of the entry gets its visibility, caption
// (the user caption when not blank, else the system caption) and width, and in the kinds with bands
// its band. Without a template file or entry nothing changes (false).
bool ApplyFieldMoudleJsonTableView(widgets::GridView& view, const QString& formKey);
bool ApplyFieldMoudleJsonBandedView(widgets::GridView& view, const QString& formKey);
bool ApplyFieldMoudleJsonTreeList(widgets::TreeList& treeList, const QString& formKey);

// Draws the view from the user's rows (an open dataset over SetgdField) reconciled with the
// template, and writes the reconciliation (DrawFieldHeaderUser), in one project transaction. A
// template without this grid shows "模板文件被损坏，请重新启动软件！"; any other error is logged and
// shown ("ShowFieldHeaderUser" and the message) and rolls the transaction back.
bool ShowFieldHeaderUserTableView(db::DataSet& rows, widgets::GridView& view, const QString& formKey);
bool ShowFieldHeaderUserBandedView(db::DataSet& rows, widgets::GridView& view, const QString& formKey);
bool ShowFieldHeaderUserTreeList(db::DataSet& rows, widgets::TreeList& treeList, const QString& formKey);

// Draws the user's layout of the grid when there is one, else the template's. A tree list with
// refresh set first takes its current band places into the rows (BackupsField).
bool LoadFieldHeaderTableView(widgets::GridView& view, const QString& fmName, const QString& fmGUID);
bool LoadFieldHeaderBandedView(widgets::GridView& view, const QString& fmName, const QString& fmGUID);
bool LoadFieldHeaderTreeList(widgets::TreeList& treeList, const QString& fmName, const QString& fmGUID, bool refresh);

// The members above for any kind.
bool BackupsFieldHeader(widgets::ColumnView& view, TGridKind kind, const QString& fmName, const QString& fmGUID,
                        bool refresh, int mode);
bool LoadFieldHeader(widgets::ColumnView& view, TGridKind kind, const QString& fmName, const QString& fmGUID,
                     bool refresh);

// Opens the rows of a layout of SetgdField on the project connection, values bound; `tail` is the
// caller's own ordering text (" Order By OrderA"). shownInTemplate keeps to rows matched at the last
// drawing (IsShowMoudle 0). Database errors propagate.
void OpenFieldHeaderRows(db::Query& rows, const QString& fmName, const QString& fmGUID, const QString& gridName,
                         bool shownInTemplate, const QString& tail);

// The reconciliation and drawing inside the caller's project transaction. Every column is hidden;
// then for each column c of the template entry, in its order:
// - the user row with c's field (located by DBFieldName) takes c's component name and system caption
//   when either differs; the column named by the row's former name, else by c's name, showing that
//   field, is drawn from the row (visibility, caption, width, band and place; found only under c's
//   name it takes c's visibility this once); the row's IsShowMoudle becomes 0, or -1 when neither
//   column exists;
// - without such a row, a column the program added gets a row from c (the sub-key of the layout's
//   other rows) and is drawn as designed.
// Rows of fields the template no longer has are left alone; their columns stay hidden. The rows'
// changes are then written. Throws for any error; a missing template entry (the file exists) throws
// with "模板文件被损坏，请重新启动软件！".
void DrawFieldHeaderUser(db::DataSet& rows, widgets::ColumnView& view, TGridKind kind, const QString& formKey);

// The text of a template that has no entry for a grid.
extern const QString kFieldHeaderTemplateDamaged;
