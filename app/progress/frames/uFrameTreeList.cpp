/*
 * Lets callers use an unbound tree list like a dataset by reading and writing cells by table
 * column name at a row cursor. A name becomes a column through lookup tables built on demand from
 * the TFrameColumn entries, and the cursor becomes a node through a cached list of all nodes.
 * Columns must be set up before FillTreeListFromDataSet runs, because it copies only the fields
 * that columns name. Getters and setters share the one cursor, and the setters mark the row edited
 * before they store a value.
 */
#include "app/progress/frames/uFrameTreeList.h"

#include "app/tools/uTreeListTools.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeListModel.h"

#include <QHash>

using widgets::GridColumn;
using widgets::TreeNode;

TFrameTreeList::TFrameTreeList(QWidget* parent) : widgets::TreeList(parent) {
  QAbstractItemModel* model = UnboundModel();
  // These signals only clear a flag, so inserting 1000 rows does not rebuild the node list 1000
  // times; Nodes() rebuilds it when next asked. Changed cell values are not listened to, since
  // they leave the order of nodes alone.
  connect(model, &QAbstractItemModel::modelReset, this, [this] { StructureChanged(); });
  connect(model, &QAbstractItemModel::layoutChanged, this, [this] { StructureChanged(); });
  connect(model, &QAbstractItemModel::rowsInserted, this, [this] { StructureChanged(); });
  connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { StructureChanged(); });
  connect(model, &QAbstractItemModel::rowsMoved, this, [this] { StructureChanged(); });
  // The cursor follows the focused node, whoever moves it.
  connect(this, &widgets::TreeList::FocusedNodeChanged, this,
          [this](const TreeNode& node) { SetRowCursor(node.Valid() ? AbsoluteIndex(node) : -1); });
}

GridColumn* TFrameTreeList::AddFieldColumn(const QString& name, const QString& caption, const QString& fieldName,
                                           TColumnValueType type, int subTag, int width) {
  GridColumn* column = CreateColumn(name, caption, QString(), width);
  TFrameColumn& props = ColumnProps(*column);
  props.CustomFieldName = fieldName;
  props.CustomSubTag = subTag;
  props.ValueType = type;
  return column;
}

// Makes the entry on first use. Take the reference again for every change of CustomFieldName: this
// call drops the lookup tables, and they may have been rebuilt since an earlier one.
TFrameColumn& TFrameTreeList::ColumnProps(const GridColumn& column) {
  fieldColumnsFor_ = -1;  // the name may change through the reference
  return columns_[column.Id()];
}

GridColumn* TFrameTreeList::FieldColumn(const QString& fieldName) const {
  // Rebuilds when the column count differs or ColumnProps has set the mark to -1, which no count
  // equals. Going from 5 to 6 columns drops both tables, so a miss remembered as -1 cannot hide a
  // column added later.
  if (fieldColumnsFor_ != ColumnCount()) {
    fieldColumns_.clear();
    exactColumns_.clear();
    for (int i = 0; i < ColumnCount(); ++i) {
      const TFrameColumn* props = ColumnPropsOf(*Column(i));
      if (!props || props->CustomFieldName.isEmpty()) continue;
      const QString key = props->CustomFieldName.toCaseFolded();
      // The first column keeps a folded name: with "Code" at index 1 and "CODE" at index 4, the
      // key "code" stays at 1.
      if (!fieldColumns_.contains(key)) fieldColumns_.insert(key, i);
    }
    fieldColumnsFor_ = ColumnCount();
  }
  // Callers ask by a few names over and over: the name as given is found without folding it.
  if (const auto exact = exactColumns_.constFind(fieldName); exact != exactColumns_.constEnd())
    return *exact < 0 ? nullptr : Column(*exact);
  const auto it = fieldColumns_.constFind(fieldName.toCaseFolded());
  const int index = it == fieldColumns_.constEnd() ? -1 : *it;
  exactColumns_.insert(fieldName, index);
  return index < 0 ? nullptr : Column(index);
}

const TFrameColumn* TFrameTreeList::ColumnPropsOf(const GridColumn& column) const {
  const auto it = columns_.constFind(column.Id());
  return it == columns_.constEnd() ? nullptr : &*it;
}

// Moves only the cursor, not the focused node. A value past the end is accepted, and CursorNode
// then gives an invalid node: with 5 nodes and a cursor of 7, readers return defaults and writers
// do nothing.
void TFrameTreeList::SetRowCursor(int value) {
  if (value >= 0)
    rowCursor_ = value;
  else if (NodeCount() > 0)
    rowCursor_ = 0;
}

const std::vector<TreeNode>& TFrameTreeList::Nodes() const {
  if (!nodesValid_) {
    nodes_ = AllNodes();
    nodesValid_ = true;
  }
  return nodes_;
}

TreeNode TFrameTreeList::CursorNode() const {
  const std::vector<TreeNode>& nodes = Nodes();
  return rowCursor_ >= 0 && rowCursor_ < int(nodes.size()) ? nodes[size_t(rowCursor_)] : TreeNode();
}

// ---- filling ------------------------------------------------------------------------------------

void FillTreeListFromDataSet(TFrameTreeList& treeList, db::DataSet& dataSet, const QString& parentFieldName,
                             const QString& keyFieldName) {
  if (!dataSet.Active()) return;
  struct TBinding {
    int columnId;
    int field;
    TColumnValueType type;
  };
  std::vector<TBinding> bindings;
  int valueCount = 0;
  for (int i = 0; i < treeList.ColumnCount(); ++i) {
    const GridColumn* column = treeList.Column(i);
    // Values are placed by column id, not by position, so the list must reach the highest id: ids
    // 0, 2 and 5 need 6 slots.
    valueCount = qMax(valueCount, column->Id() + 1);
    const TFrameColumn* props = treeList.ColumnPropsOf(*column);
    if (!props || props->CustomFieldName.isEmpty()) continue;
    const int field = dataSet.FieldIndex(props->CustomFieldName);
    if (field >= 0) bindings.push_back({column->Id(), field, props->ValueType});
  }
  const int parentField = dataSet.FieldIndex(parentFieldName);
  const int keyField = dataSet.FieldIndex(keyFieldName);

  QHash<QString, TreeNode> byKey;
  const db::ControlsDisabled controlsOff(dataSet);
  treeList.BeginUpdate();
  treeList.Clear();
  for (int row = 0; row < dataSet.RecordCount(); ++row) {
    // Only rows already read can be parents, since a row's key is stored after its node is added.
    // With rows (key 1, parent 0), (key 2, parent 1) and (key 3, parent 9), node 2 goes under node
    // 1, while 1 and 3 become top nodes.
    const TreeNode parent =
        parentField >= 0 ? byKey.value(db::ValueToText(dataSet.RowValue(row, parentField))) : TreeNode();
    QVariantList values(valueCount);
    for (const TBinding& b : bindings) {
      const QVariant& v = dataSet.RowValue(row, b.field);
      // Integer and Boolean cells without a value become 0 and false, while Float and Other keep
      // the dataset's value. This matters for IsDrf, where a later edit turns 0 into 2 but leaves
      // a blank alone.
      switch (b.type) {
        case TColumnValueType::String: values[b.columnId] = db::ValueToText(v); break;
        case TColumnValueType::Integer: values[b.columnId] = v.isValid() ? v.toLongLong() : qint64(0); break;
        case TColumnValueType::Boolean: values[b.columnId] = v.isValid() && v.toBool(); break;
        default: values[b.columnId] = v; break;
      }
    }
    const TreeNode node = treeList.AddNode(parent, values);
    if (keyField >= 0) byKey.insert(db::ValueToText(dataSet.RowValue(row, keyField)), node);
  }
  treeList.EndUpdate();
}

// ---- columns and reading --------------------------------------------------------------------------

GridColumn* FindTreeListColumn(const TFrameTreeList& treeList, const QString& fieldName) {
  return treeList.FieldColumn(fieldName);
}

namespace {

// The value at the cursor row; `found` is false for a missing column, `valid` for no row.
QVariant CursorValue(const TFrameTreeList& treeList, const QString& fieldName, bool& found, bool& valid) {
  const GridColumn* column = FindTreeListColumn(treeList, fieldName);
  found = column != nullptr;
  const TreeNode node = treeList.CursorNode();
  valid = found && node.Valid();
  return valid ? node.Value(column->Id()) : QVariant();
}

bool Blank(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Variants compare as the values they hold: a number and a text of a number are equal when the
// numbers are.
bool SameVariant(const QVariant& a, const QVariant& b) {
  if (db::SameValue(a, b)) return true;
  if (Blank(a) || Blank(b)) return false;
  // Numbers come first: 7 and "7.0" match, and so do the texts "01" and "1". When either side is
  // not a number, as with "A1" against 5, the texts are compared and letter case counts.
  bool okA = false, okB = false;
  const double x = a.toDouble(&okA);
  const double y = b.toDouble(&okB);
  if (okA && okB) return x == y;
  return a.toString() == b.toString();
}

}  // namespace

double TreeListGetFloat(const TFrameTreeList& treeList, const QString& fieldName) {
  bool found, valid;
  const QVariant v = CursorValue(treeList, fieldName, found, valid);
  return Blank(v) ? 0 : v.toDouble();
}

int TreeListGetInt(const TFrameTreeList& treeList, const QString& fieldName) {
  bool found, valid;
  const QVariant v = CursorValue(treeList, fieldName, found, valid);
  if (!found) return -7;
  if (Blank(v)) return 0;
  // Text such as "12.7" is not a whole number, so the first conversion fails and the second gives
  // 12.7, cut to 12. Text that is no number at all ends as 0.
  bool ok = false;
  const qint64 n = v.toLongLong(&ok);
  return ok ? int(n) : int(v.toDouble());
}

QString TreeListGetString(const TFrameTreeList& treeList, const QString& fieldName) {
  bool found, valid;
  return db::ValueToText(CursorValue(treeList, fieldName, found, valid));
}

bool GetTreeListBool(const TFrameTreeList& treeList, const QString& fieldName) {
  bool found, valid;
  const QVariant v = CursorValue(treeList, fieldName, found, valid);
  return !Blank(v) && v.toBool();
}

void GetTreeListValue(const TFrameTreeList& treeList, const QString& fieldName, QVariant& value) {
  bool found, valid;
  value = CursorValue(treeList, fieldName, found, valid);
  if (Blank(value)) value = QString();
}

QVariant GetTreeListValue(const TFrameTreeList& treeList, const QString& fieldName) {
  QVariant value;
  GetTreeListValue(treeList, fieldName, value);
  return value;
}

// ---- writing ----------------------------------------------------------------------------------------

namespace {

void SetCursorValue(TFrameTreeList& treeList, const QString& fieldName, const QVariant& value) {
  const GridColumn* column = FindTreeListColumn(treeList, fieldName);
  if (!column || !treeList.CursorNode().Valid()) return;
  // Mark first, then store: when the written column is IsDrf itself, the caller's value lands last
  // and stays.
  MarkTreeListRowEdited(treeList);
  treeList.CursorNode().SetValue(column->Id(), value);
}

}  // namespace

void SetTreeListFloat(TFrameTreeList& treeList, const QString& fieldName, double value) {
  SetCursorValue(treeList, fieldName, value);
}

void SetTreeListInteger(TFrameTreeList& treeList, const QString& fieldName, int value) {
  SetCursorValue(treeList, fieldName, qint64(value));
}

void SetTreeListString(TFrameTreeList& treeList, const QString& fieldName, const QString& value) {
  SetCursorValue(treeList, fieldName, value);
}

void MarkTreeListRowEdited(TFrameTreeList& treeList) { MarkTreeListNodeEdited(treeList, treeList.CursorNode()); }

void MarkTreeListNodeEdited(TFrameTreeList& treeList, const TreeNode& node) {
  const GridColumn* isDrf = FindTreeListColumn(treeList, QStringLiteral("IsDrf"));
  if (!isDrf || !node.Valid()) return;
  // Set even when the row's own mark does not change. A mark of 0 becomes 2, while 1, 2 or a blank
  // stays, so marking a row twice has no further effect.
  treeList.RowsModified = 1;
  const QVariant mark = node.Value(isDrf->Id());
  if (!Blank(mark) && mark.toLongLong() == 0) node.SetValue(isDrf->Id(), qint64(2));
}

// ---- the cursor --------------------------------------------------------------------------------------

int TreeListRecNo(const TFrameTreeList& treeList) { return treeList.RowCursor(); }

void TreeListFirst(TFrameTreeList& treeList) { treeList.SetRowCursor(0); }

void TreeListLast(TFrameTreeList& treeList) {
  if (treeList.NodeCount() > 0) treeList.SetRowCursor(treeList.NodeCount() - 1);
}

// Stops at the last row instead of running past it, so a loop has to count rows, as
// LocateTreeListRow does, and cannot wait for the cursor to leave the range.
void TreeListNext(TFrameTreeList& treeList) {
  if (treeList.RowCursor() + 1 < treeList.NodeCount()) treeList.SetRowCursor(treeList.RowCursor() + 1);
}

void TreeListPrior(TFrameTreeList& treeList) {
  if (treeList.NodeCount() > 0) treeList.SetRowCursor(qMax(treeList.RowCursor() - 1, 0));
}

void TreeListGotoRow(TFrameTreeList& treeList, int n) {
  treeList.SetRowCursor(n >= 0 && n < treeList.NodeCount() ? n : 0);
}

void TreeListSyncToFocused(TFrameTreeList& treeList) {
  const TreeNode focused = treeList.FocusedNode();
  if (focused.Valid()) treeList.SetRowCursor(treeList.AbsoluteIndex(focused));
}

bool LocateTreeListRow(TFrameTreeList& treeList, const QString& fieldName, const QVariant& value) {
  TreeListFirst(treeList);
  for (int i = 0; i < treeList.NodeCount(); ++i) {
    // The value is read at the cursor, so the cursor walks along with i. The old position is lost
    // on a miss too; a caller that needs it must keep RowCursor() beforehand.
    if (SameVariant(GetTreeListValue(treeList, fieldName), value)) return true;
    TreeListNext(treeList);
  }
  return false;
}

// ---- revealing nodes ------------------------------------------------------------------------------------

namespace {

// Takes the key at the cursor but searches from the top, so with duplicate keys the result may be
// an earlier node than the cursor's. A missing column or no matching text gives an invalid node,
// which the routines below pass on as it is.
TreeNode KeyNode(const TFrameTreeList& treeList, const QString& keyFieldName) {
  const QString key = GetTreeListValue(treeList, keyFieldName).toString();
  const GridColumn* column = FindTreeListColumn(treeList, keyFieldName);
  if (!column) return {};
  for (const TreeNode& node : treeList.Nodes())
    if (node.Text(column->Id()) == key) return node;
  return {};
}

}  // namespace

void RevealTreeListNode(TFrameTreeList& treeList, const QString& keyFieldName) {
  RevealTreeNode(KeyNode(treeList, keyFieldName));
}

void ShowTreeListNodeToLevel(TFrameTreeList& treeList, const QString& keyFieldName, int level) {
  ShowTreeNodeToLevel(KeyNode(treeList, keyFieldName), level);
}

void ExpandTreeListNodeBelowLevel(TFrameTreeList& treeList, const QString& keyFieldName, int level) {
  ExpandTreeNodeBelowLevel(KeyNode(treeList, keyFieldName), level);
}
