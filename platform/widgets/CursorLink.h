#pragma once
// Keeps a view's current row and the dataset's cursor in step, both ways: the dataset moving (code,
// inserts, deletes, filters) moves the view's current row and selects it; the user moving in the
// view moves the dataset, which posts the row left behind. When the dataset refuses to leave its row
// the view goes back to it.
#include <QModelIndex>
#include <QObject>

class QAbstractItemView;

namespace widgets {

class DataSetModelBase;

class CursorLink : public QObject {
  Q_OBJECT
 public:
  CursorLink(QAbstractItemView& view, DataSetModelBase& model);
  // Rows the user selects beside the current one stay selected when the dataset follows.
  void SetMultiSelect(bool multiSelect) { multiSelect_ = multiSelect; }

 private:
  void ViewCurrentChanged(const QModelIndex& current);
  void ModelCursorMoved(const QModelIndex& index);
  void Apply(const QModelIndex& index);

  QAbstractItemView& view_;
  DataSetModelBase& model_;
  bool fromView_ = false;
  bool applying_ = false;
  bool multiSelect_ = false;
};

}  // namespace widgets
