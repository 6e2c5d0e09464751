/*
 * Lets one set of row rules read and change either a dataset's records or a tree list's nodes. A
 * caller looks up a field's index, reads values by row and index, and brackets a change between
 * Edit and Post. The dataset side moves the cursor and leaves storing to the dataset, while the
 * tree side writes straight into the node and marks it for the next save.
 */
#include "app/progress/uProgreSheetRows.h"

#include "app/progress/frames/uFrameTreeList.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/widgets/GridColumn.h"

namespace progress {

// ---- a dataset ---------------------------------------------------------------------------------------

TDataSetRows::TDataSetRows(db::DataSet& dataSet) : dataSet_(dataSet) {}
TDataSetRows::~TDataSetRows() = default;

int TDataSetRows::Count() const { return dataSet_.Active() ? dataSet_.RecordCount() : 0; }

int TDataSetRows::Field(const QString& name) const { return dataSet_.FieldIndex(name); }

QVariant TDataSetRows::Value(int row, int field) const { return field < 0 ? QVariant() : dataSet_.RowValue(row, field); }

calc::CalcRow& TDataSetRows::Edit(int row) {
  // Rows count from 0 and records from 1, so row 4 is RecNo 5.
  if (dataSet_.RecNo() != row + 1) dataSet_.SetRecNo(row + 1);
  dataSet_.Edit();
  // The wrapper is built from the dataset alone, not from a row, so one object serves later calls
  // too.
  if (!row_) row_ = std::make_unique<calc::DataSetRow>(dataSet_);
  return *row_;
}

void TDataSetRows::Post() { dataSet_.Post(); }

// ---- a tree node -------------------------------------------------------------------------------------

void MarkSheetNodeEdited(TFrameTreeList& treeList, const widgets::TreeNode& node) {
  const widgets::GridColumn* isDrf = FindTreeListColumn(treeList, QStringLiteral("IsDrf"));
  // A missing IsDrf column, an invalid node or any value other than -1 takes the ordinary marking
  // below, as does a second edit of a row already turned to 1.
  if (isDrf && node.Valid() && node.Value(isDrf->Id()).toLongLong() == -1) {
    // The row is stored by the next save, with the keys it was listed with.
    node.SetValue(isDrf->Id(), qint64(1));
    // Set here because this branch returns before the ordinary marking.
    treeList.RowsModified = 1;
    return;
  }
  MarkTreeListNodeEdited(treeList, node);
}

TTreeNodeRow::TTreeNodeRow(TFrameTreeList& treeList, const widgets::TreeNode& node)
    : tree_(treeList), node_(std::make_unique<widgets::TreeNode>(node)) {}
// The header only forward-declares TreeNode, and unique_ptr needs the whole type to delete it.
TTreeNodeRow::~TTreeNodeRow() = default;

QVariant TTreeNodeRow::Read(const QString& field) const {
  const widgets::GridColumn* column = tree_.FieldColumn(field);
  if (!column) throw db::DbError(QStringLiteral("row: Field '%1' not found").arg(field));
  return node_->Value(column->Id());
}

void TTreeNodeRow::Write(const QString& field, const QVariant& value) {
  const widgets::GridColumn* column = tree_.FieldColumn(field);
  if (!column) throw db::DbError(QStringLiteral("row: Field '%1' not found").arg(field));
  node_->SetValue(column->Id(), value);
}

double TTreeNodeRow::Float(const QString& field) const { return Read(field).toDouble(); }
qint64 TTreeNodeRow::Int(const QString& field) const {
  const QVariant v = Read(field);
  bool ok = false;
  const qint64 n = v.toLongLong(&ok);
  // The text "2.7" fails as a whole number, is read as a real and cut to 2; text that is no number
  // gives 0.
  return ok ? n : qint64(v.toDouble());
}
QString TTreeNodeRow::Text(const QString& field) const { return db::ValueToText(Read(field)); }
void TTreeNodeRow::SetFloat(const QString& field, double value) { Write(field, value); }
void TTreeNodeRow::SetInt(const QString& field, qint64 value) { Write(field, value); }
void TTreeNodeRow::SetText(const QString& field, const QString& value) { Write(field, value); }
void TTreeNodeRow::Edit() { MarkSheetNodeEdited(tree_, *node_); }
bool TTreeNodeRow::HasField(const QString& field) const { return tree_.FieldColumn(field) != nullptr; }

// ---- a tree list -------------------------------------------------------------------------------------

TTreeListRows::TTreeListRows(TFrameTreeList& treeList) : tree_(treeList) {}
TTreeListRows::~TTreeListRows() = default;

int TTreeListRows::Count() const { return tree_.NodeCount(); }

int TTreeListRows::Field(const QString& name) const {
  const widgets::GridColumn* column = tree_.FieldColumn(name);
  return column ? column->Id() : -1;
}

QVariant TTreeListRows::Value(int row, int field) const {
  return field < 0 ? QVariant() : tree_.Nodes()[size_t(row)].Value(field);
}

calc::CalcRow& TTreeListRows::Edit(int row) {
  // Each wrapper holds its own copy of one node, so a new one is made per call. The reference from
  // an earlier Edit dies here, even without a Post.
  row_ = std::make_unique<TTreeNodeRow>(tree_, tree_.Nodes()[size_t(row)]);
  row_->Edit();
  return *row_;
}

// The values already went into the node as they were set, so there is no record to post.
void TTreeListRows::Post() { row_.reset(); }

}  // namespace progress
