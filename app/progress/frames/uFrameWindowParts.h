#pragma once
// The pieces both data-sheet view windows build their navigation from: a panel's vertical column,
// the fixed-width tree panels, the strips of page buttons above the frames.
#include <QIcon>
#include <QStringList>
#include <QStyle>

class QToolButton;
namespace widgets {
class TreeList;
}
class QVBoxLayout;
class QWidget;

// The panel's vertical layout, made without margins the first time.
QVBoxLayout* PanelColumn(QWidget* panel, int margin = 0);
QIcon StandardIcon(QStyle::StandardPixmap pixmap);
// A hidden panel, 200 pixels wide, for a page's tree.
QWidget* TreePanel(const char* name, QWidget* parent);
// A hidden strip of page buttons.
QWidget* PageStrip(const char* name, QWidget* parent);
// A checkable page button at the end of the strip; its "Tag" is the sub-page it stands for (-1 for a
// button that only shows the page).
QToolButton* PageStripButton(const char* name, const char* caption, int tag, QWidget* strip);
// The navigation's pane at least as wide as its widest name, indented, needs beside the room of a
// vertical scroll bar, and its name column as wide as the pane shows: no name cut, no sideways
// scrolling. Called after the navigation is filled and expanded.
void FitNavigationWidth(widgets::TreeList& navigation, QWidget& pane);
// The names the find bar looks the fields up by in a sheet's grid: an unbound sheet names its
// columns after the grid and the field ("gdListFBFX" + "Code").
QStringList FindColumnNames(QWidget& grid, const QStringList& fields);
