/*
 * Serves the tree of grid rows to Qt's views; an index carries the pointer of its row, so mapping
 * between the two needs no table. Reads pass through data to RowValue or DisplayText, which take
 * either the row's own value or a field of the dataset's current record. Writes enter at setData:
 * an unbound row stores the value and announces it at once, while a bound one hands it to the
 * dataset, whose observer calls lead back to ValuesChanged. Changes to the tree itself must be
 * bracketed by the matching Begin and End calls.
 */
#include "platform/widgets/VerticalGridModel.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/widgets/DataSetModelBase.h"
#include "platform/widgets/VerticalGridRow.h"

namespace widgets {

VerticalGridModel::VerticalGridModel(VerticalGridRow& root, QObject* parent) : QAbstractItemModel(parent), root_(root) {}

// Detaching takes the model off the dataset's observer list before it goes. With a dataset
// attached this also runs ValuesChanged, which walks root_, so the row tree must still exist here.
VerticalGridModel::~VerticalGridModel() { SetDataSet(nullptr); }

void VerticalGridModel::SetDataSet(db::DataSet* dataSet) {
  // Without this return, setting the same dataset again would remove and re-add the observer and
  // refresh the values for nothing.
  if (dataSet_ == dataSet) return;
  if (dataSet_) dataSet_->RemoveObserver(this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->AddObserver(this);
  ValuesChanged();
}

// RecNo counts from 1 and a value of 0 or less means no current record.
bool VerticalGridModel::HasCurrentRow() const { return dataSet_ && dataSet_->Active() && dataSet_->RecNo() > 0; }

VerticalGridRow* VerticalGridModel::RowOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<VerticalGridRow*>(index.internalPointer()) : nullptr;
}

QModelIndex VerticalGridModel::IndexOf(const VerticalGridRow* row, int column) const {
  // The root and rows outside the tree map to the invalid index, which is how Qt denotes the top
  // level.
  if (!row || row == &root_ || !row->Parent()) return {};
  return createIndex(row->IndexInParent(), column, const_cast<VerticalGridRow*>(row));
}

QVariant VerticalGridModel::RowValue(const VerticalGridRow& row) const {
  if (row.IsCategory()) return {};
  if (!row.Bound()) return row.OwnValue();
  if (!HasCurrentRow()) return {};
  const db::Field* field = dataSet_->FindField(row.FieldName());
  return field ? field->Value() : QVariant();
}

QString VerticalGridModel::DisplayText(const VerticalGridRow& row) const {
  if (!row.Bound() || row.IsCategory()) return db::ValueToText(RowValue(row));
  if (!HasCurrentRow()) return {};
  const db::Field* field = dataSet_->FindField(row.FieldName());
  // The grids' row numbers start at 0, so RecNo 5 reads row 4.
  return field ? RowDisplayText(*dataSet_, dataSet_->RecNo() - 1, field->Index()) : QString();
}

bool VerticalGridModel::RowEditable(const VerticalGridRow& row) const {
  if (readOnly_ || row.IsCategory()) return false;
  // A row with its own value needs no dataset, so it is editable even when none is attached.
  if (!row.Bound()) return true;
  if (!HasCurrentRow()) return false;
  const db::Field* field = dataSet_->FindField(row.FieldName());
  return field && !field->ReadOnly();
}

QModelIndex VerticalGridModel::index(int row, int column, const QModelIndex& parent) const {
  const VerticalGridRow* owner = parent.isValid() ? RowOf(parent) : &root_;
  if (!owner || column < 0 || column > ValueColumn || row < 0 || row >= owner->Count()) return {};
  return createIndex(row, column, owner->Child(row));
}

QModelIndex VerticalGridModel::parent(const QModelIndex& child) const {
  const VerticalGridRow* row = RowOf(child);
  return row ? IndexOf(row->Parent()) : QModelIndex();
}

int VerticalGridModel::rowCount(const QModelIndex& parent) const {
  // Only the caption column has children, as Qt's tree views expect.
  if (parent.column() > 0) return 0;
  const VerticalGridRow* owner = parent.isValid() ? RowOf(parent) : &root_;
  return owner ? owner->Count() : 0;
}

int VerticalGridModel::columnCount(const QModelIndex&) const { return 2; }

QVariant VerticalGridModel::data(const QModelIndex& index, int role) const {
  const VerticalGridRow* row = RowOf(index);
  if (!row) return {};
  if (index.column() == CaptionColumn) {
    if (role == Qt::DisplayRole || role == Qt::EditRole) return row->Caption();
    return {};
  }
  switch (role) {
    case Qt::EditRole: return RowValue(*row);
    case Qt::DisplayRole: {
      QString text = DisplayText(*row);
      // The hook changes a copy of the text for display only; the edit role still delivers the
      // unformatted value.
      if (row->OnGetDisplayText) row->OnGetDisplayText(text);
      return text;
    }
    default: return {};
  }
}

bool VerticalGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  VerticalGridRow* row = RowOf(index);
  if (role != Qt::EditRole || !row || index.column() != ValueColumn || row->IsCategory()) return false;
  if (!row->Bound()) {
    row->StoreOwnValue(value);
    const QModelIndex cell = IndexOf(row, ValueColumn);
    // No dataset reports this change, so the model has to.
    emit dataChanged(cell, cell);
    return true;
  }
  if (!HasCurrentRow()) return false;
  try {
    db::Field& field = dataSet_->FieldByName(row->FieldName());
    // An edit starts only from Browse; in another state the value goes into the record as it
    // stands.
    if (dataSet_->State() == db::DataSetState::Browse) dataSet_->Edit();
    // Typed text goes through the field's set-text rules, as in the grids.
    if (value.typeId() == QMetaType::QString)
      field.SetText(value.toString());
    else
      field.SetValue(value);
    return true;
  } catch (const std::exception& e) {
    // A std::exception from the dataset calls ends here as a signal and a false result, so it does
    // not unwind through Qt's event code.
    emit EditFailed(QString::fromUtf8(e.what()));
    return false;
  }
}

Qt::ItemFlags VerticalGridModel::flags(const QModelIndex& index) const {
  const VerticalGridRow* row = RowOf(index);
  if (!row) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == ValueColumn && RowEditable(*row)) f |= Qt::ItemIsEditable;
  return f;
}

// Must run before the row enters the tree, with the position it will really get;
// VerticalGridRow::Insert clamps its argument, so an unclamped one would mislead the views.
void VerticalGridModel::BeginInsert(VerticalGridRow* parent, int position) {
  beginInsertRows(IndexOf(parent), position, position);
}

void VerticalGridModel::EndInsert() { endInsertRows(); }

void VerticalGridModel::BeginRemove(VerticalGridRow* parent, int position) {
  beginRemoveRows(IndexOf(parent), position, position);
}

void VerticalGridModel::EndRemove() { endRemoveRows(); }

void VerticalGridModel::BeginResetRows() { beginResetModel(); }

void VerticalGridModel::EndResetRows() { endResetModel(); }

void VerticalGridModel::RowChanged(const VerticalGridRow* row) {
  if (row) emit dataChanged(IndexOf(row, CaptionColumn), IndexOf(row, ValueColumn));
}

void VerticalGridModel::RowChanged(db::DataSet& dataSet, int row) {
  // The observer's row is zero-based: row 4 is the current one when RecNo is 5.
  if (row == dataSet.RecNo() - 1) ValuesChanged();
}

void VerticalGridModel::ValuesChanged() {
  // One range per parent, as views expect.
  std::vector<const VerticalGridRow*> owners{&root_};
  while (!owners.empty()) {
    const VerticalGridRow* owner = owners.back();
    owners.pop_back();
    // An owner without children would give the range 0 to -1, which has no valid indexes.
    if (owner->Count() == 0) continue;
    const QModelIndex parent = IndexOf(owner);
    emit dataChanged(index(0, ValueColumn, parent), index(owner->Count() - 1, ValueColumn, parent));
    for (int i = 0; i < owner->Count(); ++i) owners.push_back(owner->Child(i));
  }
}

}  // namespace widgets
