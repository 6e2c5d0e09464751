#include "platform/widgets/Popups.h"

#include <QAbstractItemView>
#include <QMenu>

namespace widgets {

void PopupAt(QMenu& menu, const QPoint& globalPos) { menu.popup(globalPos); }

void PopupBelow(QMenu& menu, const QWidget& widget, const QPoint& pos, int dy) {
  PopupAt(menu, widget.mapToGlobal(pos + QPoint(0, dy)));
}

QPoint PointBesideCell(const QAbstractItemView& view, const QModelIndex& index, bool right) {
  const QRect rect = view.visualRect(index);
  const QPoint local = right ? rect.topRight() + QPoint(1, 0) : rect.bottomLeft() + QPoint(0, 1);
  return view.viewport()->mapToGlobal(local);
}

void PopupBesideCell(QMenu& menu, const QAbstractItemView& view, const QModelIndex& index, bool right) {
  PopupAt(menu, PointBesideCell(view, index, right));
}

}  // namespace widgets
