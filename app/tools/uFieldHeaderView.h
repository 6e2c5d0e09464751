#pragma once
// Between the views and the stored column layouts: the designed columns of a view as template items,
// and drawing columns (visibility, caption, width, band, order) onto a view. This is the one place
// where the view's own layout (widgets::ColumnLayout) meets the stored form.
#include "app/tools/uFieldHeaderFile.h"

#include <QString>
#include <utility>
#include <vector>

namespace widgets {
class ColumnView;
class GridColumn;
class TreeList;
}  // namespace widgets

// The grid kinds of the column layouts, numbered as the settings dialog numbers them. A grid view
// with bands is a banded view, one without a table view.
enum class TGridKind { TableView = 1, BandedView = 2, TreeList = 3 };
TGridKind GridKindOf(const widgets::ColumnView& view);

// The tree list shows bands and no column headers: its bands are its column headers, so a
// column's caption and visibility go to its band as well.
bool TreeListShowsBandsOnly(const widgets::TreeList& treeList);

// Origin marker of a column's field: the column's own, else that of the field of the view's open
// dataset; empty for a column without a field.
QString ColumnFieldOrigin(const widgets::ColumnView& view, const widgets::GridColumn& column);

// The view's column of that name showing that field (letter case of the field ignored), or nullptr.
widgets::GridColumn* ColumnWithField(const widgets::ColumnView& view, const QString& name, const QString& fieldName);

// The designed columns of the view as template items, in view order: a column whose field has
// Origin "2" or whose tag is 2 is left out, a visible column is shown (IsShow 0), a hidden one is
// offered for adding (-1) when its field has Origin "1" and left out otherwise. Each item gets a
// fresh GUIDA, the form key, the view's name as grid name, the column's caption as system caption
// and OrderA = its index in the view; the band members for the kinds with bands.
std::vector<TFieldHeaderItem> DesignFieldHeaderItems(const widgets::ColumnView& view, TGridKind kind,
                                                     const QString& formKey);

// What a drawing sets on one column.
struct TColumnDraw {
  QString name;  // the view's column
  bool visible = true;
  QString caption;
  int width = 0;
  int bandIndex = -1;  // kinds with bands: the column's band (-1 leaves it)
};

struct TDrawOptions {
  bool hideOthers = false;  // columns that are not drawn are hidden
  bool fromTemplate = false;
};

// Draws the columns onto the view in one update. Afterwards a band is shown exactly when one of its
// columns is visible (a tree list drawn from the template: when its first visible column's field
// has no Origin "2"); in a tree list showing bands only, a drawn column's band takes its caption
// and visibility.
void DrawColumns(widgets::ColumnView& view, TGridKind kind, const std::vector<TColumnDraw>& draws,
                 const TDrawOptions& options);
