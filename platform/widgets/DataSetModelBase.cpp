/*
 * Reads and edits a dataset through Qt's item model interface, while derived classes decide how
 * model indexes and dataset rows correspond. ResolveFields turns column names into field indexes
 * at a reset, and reading, flags, editing and sorting go through that table. An edit first moves
 * the dataset's cursor, because field values are written to its current record. cursor_ holds the
 * current row and toldRow_ the bookmark last announced, which lets a mere shift of position pass
 * silently. Exceptions from posting, editing and sorting become EditFailed, since they must not
 * travel through Qt's event handling.
 */
#include "platform/widgets/DataSetModelBase.h"

#include "platform/db/Field.h"

#include <QDebug>
#include <algorithm>

namespace widgets {

QString RowDisplayText(const db::DataSet& dataSet, int row, int field) {
  try {
    return dataSet.RowDisplayText(row, field);
  } catch (const std::exception& e) {
    // A failing text handler must not take the view's painting down; the stored value is still true.
    qWarning().noquote() << dataSet.Name() << dataSet.Fields(field).FieldName() << e.what();
    return db::ValueToText(dataSet.RowValue(row, field));
  }
}

DataSetModelBase::DataSetModelBase(QObject* parent) : QAbstractItemModel(parent) {}

DataSetModelBase::~DataSetModelBase() {
  // No reset from here: the derived part is gone, and a virtual call would not reach it.
  if (dataSet_) dataSet_->RemoveObserver(this);
}

void DataSetModelBase::SetDataSet(db::DataSet* dataSet) {
  if (dataSet_ == dataSet) return;
  if (dataSet_) dataSet_->RemoveObserver(this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->AddObserver(this);
  SyncGuard guard(*this);
  ResetFromDataSet();
}

void DataSetModelBase::DataSetDestroyed(db::DataSet& dataSet) {
  if (dataSet_ != &dataSet) return;
  dataSet_ = nullptr;  // it has already let go of us
  SyncGuard guard(*this);
  // Runs after dataSet_ is cleared, so the reset cannot read a dataset that is being destroyed.
  ResetFromDataSet();
}

void DataSetModelBase::SetColumnFields(const QStringList& fieldNames) {
  // An empty list returns to automatic columns, one for each dataset field.
  explicitColumns_ = !fieldNames.isEmpty();
  columnFields_ = fieldNames;
  SyncGuard guard(*this);
  ResetFromDataSet();
}

void DataSetModelBase::ResolveFields() {
  if (!explicitColumns_) columnFields_ = dataSet_ && dataSet_->Active() ? dataSet_->FieldNames() : QStringList();
  // Explicit columns outlast a closed dataset, with -1 for "no field", while automatic ones
  // disappear. An empty name also keeps -1, which makes an unbound column.
  fieldOfColumn_.assign(static_cast<size_t>(columnFields_.size()), -1);
  if (!dataSet_ || !dataSet_->Active()) return;
  for (int c = 0; c < columnFields_.size(); ++c)
    if (!columnFields_[c].isEmpty()) fieldOfColumn_[static_cast<size_t>(c)] = dataSet_->FieldIndex(columnFields_[c]);
}

int DataSetModelBase::FieldIndexOfColumn(int column) const {
  return column >= 0 && column < static_cast<int>(fieldOfColumn_.size()) ? fieldOfColumn_[static_cast<size_t>(column)]
                                                                         : -1;
}

int DataSetModelBase::ColumnOfField(const QString& fieldName) const {
  for (int c = 0; c < columnFields_.size(); ++c)
    if (columnFields_[c].compare(fieldName, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

QVariant DataSetModelBase::FieldValue(const QModelIndex& index, const QString& fieldName) const {
  const int row = DataSetRow(index);
  if (row < 0 || !HasRows() || row >= dataSet_->RecordCount()) return {};
  const int field = dataSet_->FieldIndex(fieldName);
  return field < 0 ? QVariant() : dataSet_->RowValue(row, field);
}

int DataSetModelBase::columnCount(const QModelIndex& parent) const {
  // By Qt's convention children hang under column 0, so a parent index in another column has none.
  return parent.isValid() && parent.column() != 0 ? 0 : static_cast<int>(columnFields_.size());
}

QVariant DataSetModelBase::data(const QModelIndex& index, int role) const {
  const int row = DataSetRow(index);
  // The model's row count can lag behind the dataset: with 4 records left, a view still asking for
  // row 4 gets an empty value.
  if (row < 0 || !HasRows() || row >= dataSet_->RecordCount()) return {};
  switch (role) {
    case Qt::DisplayRole: {
      const int field = FieldIndexOfColumn(index.column());
      return field < 0 ? QVariant() : QVariant(RowDisplayText(*dataSet_, row, field));
    }
    case Qt::EditRole: {
      const int field = FieldIndexOfColumn(index.column());
      return field < 0 ? QVariant() : dataSet_->RowValue(row, field);
    }
    case BookmarkRole: return QVariant::fromValue(dataSet_->RowBookmark(row));
    case UpdateStatusRole: return static_cast<int>(dataSet_->RowStatus(row));
    case DataSetRowRole: return row;
    default: return {};
  }
}

Qt::ItemFlags DataSetModelBase::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const int field = FieldIndexOfColumn(index.column());
  if (!readOnly_ && field >= 0 && !dataSet_->Fields(field).ReadOnly()) f |= Qt::ItemIsEditable;
  return f;
}

QVariant DataSetModelBase::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  const int field = FieldIndexOfColumn(section);
  if (field >= 0) return dataSet_->Fields(field).DisplayLabel();
  // A column whose field was not found still shows its field name.
  return section < columnFields_.size() ? QVariant(columnFields_[section]) : QVariant();
}

bool DataSetModelBase::Fail(const std::exception& e) {
  emit EditFailed(QString::fromUtf8(e.what()));
  return false;
}

bool DataSetModelBase::MoveCursorTo(const QModelIndex& index) {
  // During a sync, model rows and dataset rows may not match yet, so a row number could name the
  // wrong record.
  if (!HasRows() || syncing_) return false;
  const int row = DataSetRow(index);
  if (row < 0 || row >= dataSet_->RecordCount()) return false;
  // RecNo counts from 1, so row 4 is record 5. Being there already returns before CheckBrowseMode,
  // which leaves an edit in progress unposted.
  if (row == dataSet_->RecNo() - 1) return true;
  // Posting the row left behind may move rows (sorting, filter), so the target goes by bookmark.
  const db::Bookmark target = dataSet_->RowBookmark(row);
  try {
    dataSet_->CheckBrowseMode();
    if (!dataSet_->GotoBookmark(target)) {
      // The target may be gone once the post has refiltered the rows; this tells the views where
      // the cursor really stands.
      EmitCursor();
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    EmitCursor();
    return Fail(e);
  }
}

bool DataSetModelBase::Post() {
  if (!HasRows()) return true;
  try {
    dataSet_->CheckBrowseMode();
    return true;
  } catch (const std::exception& e) {
    return Fail(e);
  }
}

bool DataSetModelBase::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const int field = FieldIndexOfColumn(index.column());
  // The field is looked up before this move because posting another row can reorder the rows and
  // make index stale. From here on the dataset's current record is used instead.
  if (!MoveCursorTo(index)) return false;
  try {
    // A record already being edited or inserted stays in that state, so changes to several of its
    // cells gather until a post.
    if (dataSet_->State() == db::DataSetState::Browse) dataSet_->Edit();
    db::Field& f = dataSet_->Fields(field);
    // Text goes through the field's own text conversion; other types are stored as values.
    if (value.typeId() == QMetaType::QString)
      f.SetText(value.toString());
    else
      f.SetValue(value);
    return true;
  } catch (const std::exception& e) {
    return Fail(e);
  }
}

void DataSetModelBase::sort(int column, Qt::SortOrder order) {
  const int field = FieldIndexOfColumn(column);
  if (field < 0 || !HasRows()) return;
  QString names = dataSet_->Fields(field).FieldName();
  // Sorting a field AMOUNT downwards asks for "AMOUNT DESC".
  if (order == Qt::DescendingOrder) names += QStringLiteral(" DESC");
  try {
    dataSet_->SetIndexFieldNames(names);
  } catch (const std::exception& e) {
    Fail(e);
  }
}

void DataSetModelBase::CursorFromDataSet() {
  // Turns the 1-based RecNo into a row and caps it at the last one: RecNo 6 with 5 records gives
  // row 4. No rows gives -1.
  cursor_ = HasRows() ? std::min(dataSet_->RecNo() - 1, dataSet_->RecordCount() - 1) : -1;
  EmitCursor();
}

void DataSetModelBase::CursorRowInserted(int row) {
  // A row inserted at the cursor's own position pushes it down too: cursor 4 and insert at 4 give
  // 5.
  if (cursor_ >= row) ++cursor_;
}

void DataSetModelBase::CursorRowRemoved(int row) {
  // Removing row 2 moves cursor 4 to 3; removing row 4 itself leaves -1 until a later move or
  // reset sets it again.
  if (cursor_ > row)
    --cursor_;
  else if (cursor_ == row)
    cursor_ = -1;
}

void DataSetModelBase::EmitCursor() {
  // Recorded before the signal, so a slot that moves the dataset again is compared with this row.
  // 0 stands for no row.
  toldRow_ = cursor_ >= 0 && cursor_ < DataSetRowCount() ? dataSet_->RowBookmark(cursor_) : 0;
  emit CursorMoved(CurrentIndex());
}

void DataSetModelBase::CurrentRowMoved(db::DataSet&, int, int newRow) {
  SyncGuard guard(*this);
  // Stored before the early return below, as the position can change, say from 7 to 6, while the
  // bookmark stays the same.
  cursor_ = newRow;
  // The same row at a new position (rows removed before it, a reset already told) is no move for the
  // views: their current index went along with the model's own signals.
  const db::Bookmark current = newRow >= 0 && newRow < DataSetRowCount() ? dataSet_->RowBookmark(newRow) : 0;
  if (current == toldRow_) return;
  EmitCursor();
}

}  // namespace widgets
