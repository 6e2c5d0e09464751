#pragma once
// What the flat and the tree models over a dataset share: the model's columns bound to fields, the
// values read from the dataset's rows (display texts through the fields' OnGetText, in every row),
// editing through the dataset, and the dataset's cursor told to the views (CursorMoved) and taken
// from them (MoveCursorTo).
//
// Editing: a value set on a cell moves the dataset to that row (posting the row left behind), puts
// it in edit state and sets the field: text goes through Field::SetText (so OnSetText handlers
// run), other values through SetValue. The row stays in edit state until the cursor leaves it, as
// the grids of the system always did; Post() ends it explicitly. An error from the dataset (a
// refused value, a failed post) is not thrown into the view: EditFailed carries its message and the
// value or the move does not happen.
#include "platform/db/DataSet.h"
#include "platform/db/DataSetObserver.h"

#include <QAbstractItemModel>
#include <QStringList>

namespace widgets {

enum ModelRole {
  BookmarkRole = Qt::UserRole + 100,  // the row's dataset bookmark (quint64)
  UpdateStatusRole,                   // db::UpdateStatus of the row as int
  DataSetRowRole,                     // the row's position in the dataset's visible rows
};

// A visible row's text for showing, through the field's OnGetText; the stored value's text when the
// handler fails.
QString RowDisplayText(const db::DataSet& dataSet, int row, int field);

class DataSetModelBase : public QAbstractItemModel, protected db::DataSetObserver {
  Q_OBJECT
 public:
  explicit DataSetModelBase(QObject* parent = nullptr);
  ~DataSetModelBase() override;

  // The dataset shown (not owned; it must outlive the model or be detached with nullptr).
  void SetDataSet(db::DataSet* dataSet);
  db::DataSet* DataSet() const { return dataSet_; }

  // One model column per name, bound to the field of that name ("" or an unknown name: a column with
  // no field). With no names set, one column per field of the dataset.
  void SetColumnFields(const QStringList& fieldNames);
  QStringList ColumnFields() const { return columnFields_; }
  int FieldIndexOfColumn(int column) const;
  int ColumnOfField(const QString& fieldName) const;  // -1 when no column shows it

  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool ReadOnly() const { return readOnly_; }

  // Position in the dataset's visible rows of the row an index stands for (-1 for none), and back.
  virtual int DataSetRow(const QModelIndex& index) const = 0;
  virtual QModelIndex IndexOfDataSetRow(int row, int column = 0) const = 0;
  // The index of the dataset's current row as this model last heard of it.
  QModelIndex CurrentIndex(int column = 0) const { return IndexOfDataSetRow(cursor_, column); }
  int CursorRow() const { return cursor_; }
  // Value of a field in the row of an index (null when there is no such row or field).
  QVariant FieldValue(const QModelIndex& index, const QString& fieldName) const;

  // Moves the dataset to the row of the index; false (view put back on the cursor) when the dataset
  // could not leave its row.
  bool MoveCursorTo(const QModelIndex& index);
  // Posts the current row's pending edits; false when the dataset refused.
  bool Post();
  // True while a dataset notification is handled: views must not move the cursor then.
  bool Syncing() const { return syncing_ > 0; }

  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // Sorts the dataset on the column's field (IndexFieldNames); the tree follows the dataset's order.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 signals:
  // The dataset's cursor is on this index now (invalid: no current row).
  void CursorMoved(const QModelIndex& current);
  void EditFailed(const QString& message);

 protected:
  class SyncGuard {
   public:
    explicit SyncGuard(DataSetModelBase& m) : m_(m) { ++m_.syncing_; }
    ~SyncGuard() { --m_.syncing_; }
   private:
    DataSetModelBase& m_;
  };

  bool HasRows() const { return dataSet_ && dataSet_->Active(); }
  int DataSetRowCount() const { return HasRows() ? dataSet_->RecordCount() : 0; }
  void ResolveFields();
  // Takes the cursor from the dataset after a reset and tells the views, whose current index the
  // reset cleared.
  void CursorFromDataSet();
  // Keep CursorRow() on the row last told current while rows come and go; where the cursor ends
  // up is the dataset's to say (CurrentRowMoved follows).
  void CursorRowInserted(int row);
  void CursorRowRemoved(int row);
  void EmitCursor();

  // Called when the dataset (or the column fields) changed as a whole.
  virtual void ResetFromDataSet() = 0;

  void CurrentRowMoved(db::DataSet& dataSet, int oldRow, int newRow) override;
  void DataSetDestroyed(db::DataSet& dataSet) override;

 private:
  bool Fail(const std::exception& e);

  db::DataSet* dataSet_ = nullptr;
  QStringList columnFields_;
  bool explicitColumns_ = false;
  std::vector<int> fieldOfColumn_;
  bool readOnly_ = false;
  int cursor_ = -1;
  db::Bookmark toldRow_ = 0;  // the row the views were last told is current (0: none)
  int syncing_ = 0;
};

}  // namespace widgets
