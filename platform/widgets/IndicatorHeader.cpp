#include "platform/widgets/IndicatorHeader.h"

#include "platform/widgets/ColumnView.h"

#include <QAbstractItemView>
#include <QPainter>

namespace widgets {

IndicatorHeader::IndicatorHeader(ColumnView& owner, QWidget* parent) : QHeaderView(Qt::Vertical, parent), owner_(owner) {
  setSectionResizeMode(QHeaderView::Fixed);
  setSectionsClickable(true);
  setHighlightSections(false);
}

QSize IndicatorHeader::sizeHint() const {
  // Only the width is asked of a row header; the base measures the texts of two hundred rows for a
  // height nobody uses, after every reset of the rows.
  return QSize(owner_.IndicatorWidth(), defaultSectionSize());
}

void IndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  auto* view = qobject_cast<QAbstractItemView*>(parentWidget());
  const QModelIndex current = view && view->selectionModel() ? view->selectionModel()->currentIndex() : QModelIndex();
  IndicatorDrawInfo info;
  info.painter = painter;
  info.rect = rect;
  info.index = model() ? model()->index(logicalIndex, 0) : QModelIndex();
  // A group header above the row runs through the indicator column as well.
  if (const int space = owner_.GroupHeaderSpace(info.index); space > 0) {
    const QRect head(rect.left(), rect.top(), rect.width(), space);
    painter->fillRect(head, palette().color(QPalette::Button));
    painter->save();
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(head.bottomLeft(), head.bottomRight());
    painter->restore();
    info.rect.setTop(rect.top() + space);
  }
  info.row = logicalIndex;
  info.text = QString::number(logicalIndex + 1);
  info.font = font();
  info.current = current.isValid() && current.row() == logicalIndex;
  info.selected = view && view->selectionModel() && view->selectionModel()->isRowSelected(logicalIndex, QModelIndex());
  info.editing = info.current && RowEditing && RowEditing();
  info.background = palette().color(QPalette::Button);
  info.textColor = palette().color(QPalette::ButtonText);
  owner_.PaintIndicator(info);
}

}  // namespace widgets
