/*
 * Maps dataset rows one to one onto top-level model rows and turns the dataset's notifications
 * into Qt's begin and end calls. rows_ is the count the views have been told; it changes only
 * inside such a pair, so rowCount agrees with the signals even if the dataset is already ahead.
 * The cursor is brought up to date after the pair.
 */
#include "platform/widgets/DataSetModel.h"

namespace widgets {

DataSetModel::DataSetModel(QObject* parent) : DataSetModelBase(parent) {}

DataSetModel::DataSetModel(db::DataSet* dataSet, QObject* parent) : DataSetModelBase(parent) { SetDataSet(dataSet); }

// Detaching here rather than in the base destructor lets SetDataSet still reach this class's
// ResetFromDataSet.
DataSetModel::~DataSetModel() { SetDataSet(nullptr); }

int DataSetModel::DataSetRow(const QModelIndex& index) const {
  return index.isValid() && index.model() == this && index.row() < rows_ ? index.row() : -1;
}

QModelIndex DataSetModel::IndexOfDataSetRow(int row, int column) const {
  return row >= 0 && row < rows_ && column >= 0 && column < columnCount() ? createIndex(row, column) : QModelIndex();
}

QModelIndex DataSetModel::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid()) return {};
  return IndexOfDataSetRow(row, column);
}

QModelIndex DataSetModel::parent(const QModelIndex&) const { return {}; }

int DataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

void DataSetModel::ResetFromDataSet() {
  beginResetModel();
  ResolveFields();
  rows_ = DataSetRowCount();
  endResetModel();
  // Must follow endResetModel, since views can take a current index only once they know the new
  // rows.
  CursorFromDataSet();
}

void DataSetModel::DataSetChanged(db::DataSet&) {
  SyncGuard guard(*this);
  ResetFromDataSet();
}

void DataSetModel::RowsReset(db::DataSet&) {
  SyncGuard guard(*this);
  beginResetModel();
  // Unlike ResetFromDataSet, this leaves the column to field table as it is.
  rows_ = DataSetRowCount();
  endResetModel();
  CursorFromDataSet();
}

void DataSetModel::RowChanged(db::DataSet&, int row) {
  // Without columns there is no valid index to bound the changed range.
  if (row < 0 || row >= rows_ || columnCount() == 0) return;
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DataSetModel::RowInserted(db::DataSet&, int row) {
  SyncGuard guard(*this);
  beginInsertRows(QModelIndex(), row, row);
  ++rows_;
  endInsertRows();
  // Shifts the stored row without a signal; the views moved their own indexes during
  // endInsertRows.
  CursorRowInserted(row);
}

void DataSetModel::RowRemoved(db::DataSet&, int row) {
  SyncGuard guard(*this);
  if (row < 0 || row >= rows_) return;
  beginRemoveRows(QModelIndex(), row, row);
  --rows_;
  endRemoveRows();
  CursorRowRemoved(row);
}

}  // namespace widgets
