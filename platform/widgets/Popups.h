#pragma once
// Popup menus placed at a point or beside a cell. They open without a nested event loop; the chosen
// action's own signal does the work.
#include <QModelIndex>
#include <QPoint>

class QAbstractItemView;
class QMenu;
class QWidget;

namespace widgets {

// At a point on the screen.
void PopupAt(QMenu& menu, const QPoint& globalPos);
// Below a widget point: the widget's coordinates, moved down by dy pixels.
void PopupBelow(QMenu& menu, const QWidget& widget, const QPoint& pos, int dy = 0);
// The screen point beside a cell: its bottom-left corner (its top-right with right set).
QPoint PointBesideCell(const QAbstractItemView& view, const QModelIndex& index, bool right = false);
void PopupBesideCell(QMenu& menu, const QAbstractItemView& view, const QModelIndex& index, bool right = false);

}  // namespace widgets
