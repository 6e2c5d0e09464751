#pragma once
// A flat list over a dataset: one model row per visible dataset row, in the dataset's order. Row
// inserts, removals and value changes reach the views one by one; resets (filter, sort, refresh,
// the end of DisableControls) as one model reset.
#include "platform/widgets/DataSetModelBase.h"

namespace widgets {

class DataSetModel : public DataSetModelBase {
  Q_OBJECT
 public:
  explicit DataSetModel(QObject* parent = nullptr);
  explicit DataSetModel(db::DataSet* dataSet, QObject* parent = nullptr);
  ~DataSetModel() override;

  int DataSetRow(const QModelIndex& index) const override;
  QModelIndex IndexOfDataSetRow(int row, int column = 0) const override;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;

 protected:
  void ResetFromDataSet() override;
  void DataSetChanged(db::DataSet& dataSet) override;
  void RowsReset(db::DataSet& dataSet) override;
  void RowChanged(db::DataSet& dataSet, int row) override;
  void RowInserted(db::DataSet& dataSet, int row) override;
  void RowRemoved(db::DataSet& dataSet, int row) override;

 private:
  int rows_ = 0;
};

}  // namespace widgets
