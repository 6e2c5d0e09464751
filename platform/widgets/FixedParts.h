#pragma once
// Views split into fixed parts and one scrolling part over one model (grid views, tree lists): the
// parts share the selection and the vertical position, and the fixed parts leave room at the bottom
// for the scrolling part's horizontal bar so that their rows stay level with its rows.
#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <type_traits>

namespace widgets {

template <class View>
class PartView : public View {
 public:
  using View::View;
  void SetBottomMargin(int margin) {
    if (bottom_ == margin) return;
    bottom_ = margin;
    updateGeometries();
  }
  void Relayout() { updateGeometries(); }
  // The layout a model change left pending, done now (nothing when none is pending).
  void LayOutPending() { this->executeDelayedItemsLayout(); }

 protected:
  // The item views set their margins for their headers here and clear the bottom one.
  void updateGeometries() override {
    if (relaying_) return;
    relaying_ = true;
    View::updateGeometries();
    QMargins margins = this->viewportMargins();
    if (margins.bottom() != bottom_) {
      margins.setBottom(bottom_);
      this->setViewportMargins(margins);
      if constexpr (std::is_base_of_v<QTableView, View>) {
        QHeaderView* rows = this->verticalHeader();
        rows->setGeometry(rows->x(), rows->y(), rows->width(), this->viewport()->height());
      }
    }
    relaying_ = false;
  }

 private:
  int bottom_ = 0;
  bool relaying_ = false;
};

// The fixed part takes the scrolling part's selection model (both already show the same model).
inline void ShareSelection(QAbstractItemView& scrolling, QAbstractItemView& fixed) {
  QItemSelectionModel* own = fixed.selectionModel();
  if (own == scrolling.selectionModel()) return;
  fixed.setSelectionModel(scrolling.selectionModel());
  delete own;
}

// Both parts scroll together vertically, whichever of them is scrolled. The part that follows lays
// out first what a model change left pending: a tree part reads the rows it laid out when its
// position moves, and those may be rows the model has dropped since.
template <class View>
void FollowVertically(PartView<View>& scrolling, PartView<View>& fixed) {
  const auto follow = [](PartView<View>& part) {
    return [&part](int value) {
      part.LayOutPending();
      part.verticalScrollBar()->setValue(value);
    };
  };
  QObject::connect(fixed.verticalScrollBar(), &QScrollBar::valueChanged, &scrolling, follow(scrolling));
  QObject::connect(scrolling.verticalScrollBar(), &QScrollBar::valueChanged, &fixed, follow(fixed));
}

// The height the scrolling part's horizontal bar takes (0 while it is not shown).
inline int HorizontalBarHeight(const QAbstractItemView& scrolling) {
  const QScrollBar* bar = scrolling.horizontalScrollBar();
  const bool shown =
      bar->maximum() > bar->minimum() && scrolling.horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
  return shown ? bar->sizeHint().height() : 0;
}

}  // namespace widgets
