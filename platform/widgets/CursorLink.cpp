/*
 * Passes row changes between a view's selection model and the dataset model without letting one
 * echo back as the other. fromView_ mutes the model's cursor signal while the view is moving the
 * cursor, and applying_ mutes the view's signal while Apply sets the current index.
 */
#include "platform/widgets/CursorLink.h"

#include "platform/widgets/DataSetModelBase.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace widgets {

CursorLink::CursorLink(QAbstractItemView& view, DataSetModelBase& model) : QObject(&view), view_(view), model_(model) {
  // The view must already have its model: setModel installs a new selection model, and this
  // connection stays with the one present now.
  connect(view.selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) { ViewCurrentChanged(current); });
  connect(&model, &DataSetModelBase::CursorMoved, this, &CursorLink::ModelCursorMoved);
  Apply(model.CurrentIndex());
}

void CursorLink::ViewCurrentChanged(const QModelIndex& current) {
  // While the model is syncing, Qt may shift the current index by itself; that is no move by the
  // user.
  if (applying_ || model_.Syncing() || !current.isValid()) return;
  fromView_ = true;
  const bool moved = model_.MoveCursorTo(current);
  fromView_ = false;
  // The model's own CursorMoved was muted by fromView_, so the view is put back here, in the
  // column the user went to.
  if (!moved) Apply(model_.CurrentIndex(current.column()));
}

void CursorLink::ModelCursorMoved(const QModelIndex& index) {
  if (fromView_) return;
  Apply(index);
}

void CursorLink::Apply(const QModelIndex& index) {
  QItemSelectionModel* selection = view_.selectionModel();
  if (!selection) return;
  applying_ = true;
  const QModelIndex current = selection->currentIndex();
  if (!index.isValid()) {
    if (current.isValid()) selection->clearCurrentIndex();
  } else {
    // The cursor knows rows only, so the view keeps its column: current column 3 stays 3 on the
    // new row.
    const QModelIndex target = index.siblingAtColumn(current.isValid() ? current.column() : index.column());
    const bool sameRow = current.isValid() && current.row() == target.row() && current.parent() == target.parent();
    if (!sameRow) {
      const auto flags = multiSelect_ && selection->isRowSelected(target.row(), target.parent())
                             ? QItemSelectionModel::NoUpdate
                             : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
      selection->setCurrentIndex(target.isValid() ? target : index, flags);
    } else if (!selection->isRowSelected(target.row(), target.parent()) && !multiSelect_) {
      selection->select(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    view_.scrollTo(target.isValid() ? target : index);
  }
  applying_ = false;
}

}  // namespace widgets
