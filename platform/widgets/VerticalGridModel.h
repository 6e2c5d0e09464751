#pragma once
// The item model behind a vertical grid: one model row per grid row, as a tree (categories hold
// their rows), column 0 the caption and column 1 the value. Bound rows read and write the fields of
// the dataset's current row; the model follows the dataset's cursor and edits through its observers.
#include "platform/db/DataSetObserver.h"

#include <QAbstractItemModel>

namespace db {
class DataSet;
}

namespace widgets {

class VerticalGridRow;

class VerticalGridModel : public QAbstractItemModel, private db::DataSetObserver {
  Q_OBJECT
 public:
  enum Column { CaptionColumn = 0, ValueColumn = 1 };

  VerticalGridModel(VerticalGridRow& root, QObject* parent = nullptr);
  ~VerticalGridModel() override;

  // Not owned: it must outlive the model or be detached with nullptr.
  void SetDataSet(db::DataSet* dataSet);
  db::DataSet* DataSet() const { return dataSet_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

  VerticalGridRow* RowOf(const QModelIndex& index) const;
  QModelIndex IndexOf(const VerticalGridRow* row, int column = CaptionColumn) const;
  // The value a row shows (null for categories and for bound rows without a current row).
  QVariant RowValue(const VerticalGridRow& row) const;
  bool RowEditable(const VerticalGridRow& row) const;
  // The value's text before the row's own display hook: a bound row's through the field's OnGetText.
  QString DisplayText(const VerticalGridRow& row) const;

  // Rows added, removed or changed by the grid.
  void BeginInsert(VerticalGridRow* parent, int position);
  void EndInsert();
  void BeginRemove(VerticalGridRow* parent, int position);
  void EndRemove();
  void BeginResetRows();
  void EndResetRows();
  void RowChanged(const VerticalGridRow* row);

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // The dataset refused a value.
  void EditFailed(const QString& message);

 private:
  void DataSetChanged(db::DataSet&) override { ValuesChanged(); }
  void DataSetDestroyed(db::DataSet& dataSet) override {
    if (dataSet_ != &dataSet) return;
    dataSet_ = nullptr;
    ValuesChanged();
  }
  void RowsReset(db::DataSet&) override { ValuesChanged(); }
  void RowChanged(db::DataSet& dataSet, int row) override;
  // Rows coming and going elsewhere leave the current row's values alone; when another row comes
  // under the cursor the dataset tells it as a move.
  void CurrentRowMoved(db::DataSet&, int, int) override { ValuesChanged(); }
  // Every value cell may show something else now.
  void ValuesChanged();
  bool HasCurrentRow() const;

  VerticalGridRow& root_;
  db::DataSet* dataSet_ = nullptr;
  bool readOnly_ = false;
};

}  // namespace widgets
