#pragma once
// The indicator column of a grid view: a vertical header showing row numbers and the mark of the
// focused row, drawn through the view's indicator hook.
#include <QHeaderView>

namespace widgets {

class ColumnView;

class IndicatorHeader : public QHeaderView {
  Q_OBJECT
 public:
  IndicatorHeader(ColumnView& owner, QWidget* parent);
  QSize sizeHint() const override;
  // True while the focused row holds unposted edits (the mark changes).
  std::function<bool()> RowEditing;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  ColumnView& owner_;
};

}  // namespace widgets
