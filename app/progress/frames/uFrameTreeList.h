#pragma once
// The unbound tree lists of the data-sheet frames and the routines that address them like a
// dataset: every column may name the table column it shows (CustomFieldName) and whether the tree
// list's writer writes it back (CustomSubTag 0); a row cursor (RowCursor, the index of a node among
// all nodes in tree order, collapsed ones included) follows the focused node, and the routines read
// and write values by table column name at the cursor row. No routine raises for a missing column
// or an empty tree list: readers give their defaults, writers do nothing.
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeNode.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

namespace db {
class DataSet;
}
namespace widgets {
class GridColumn;
}

// The value type of a column's data binding.
enum class TColumnValueType { String, Integer, Boolean, Float, Other };

// What a column of a frame's tree list carries beside the platform's properties.
struct TFrameColumn {
  QString CustomFieldName;   // the table column shown; empty: none
  int CustomSubTag = 0;      // 0 written back by the tree-list writer, 1 display only
  int CustomTag = 0;         // reserved
  int CustomChangeTag = 0;   // reserved
  TColumnValueType ValueType = TColumnValueType::String;
};

class TFrameTreeList : public widgets::TreeList {
  Q_OBJECT
 public:
  explicit TFrameTreeList(QWidget* parent = nullptr);

  // A column bound to a table column.
  widgets::GridColumn* AddFieldColumn(const QString& name, const QString& caption, const QString& fieldName,
                                      TColumnValueType type, int subTag = 0, int width = 80);
  // The extra properties of a column of this tree list (made on first use).
  TFrameColumn& ColumnProps(const widgets::GridColumn& column);
  const TFrameColumn* ColumnPropsOf(const widgets::GridColumn& column) const;
  // The first column, in column order, whose CustomFieldName is the name (letter case aside); null
  // when none. Looked up once per name while the columns stay as they are.
  widgets::GridColumn* FieldColumn(const QString& fieldName) const;

  int RowCursor() const { return rowCursor_; }
  // A value of 0 or more is kept as it is; a negative one becomes 0 when there are nodes, and
  // changes nothing when there are none.
  void SetRowCursor(int value);
  // The table written when the writer is given none.
  QString SaveTableName;
  // 1 once a row was marked edited; the writer writes nothing while it is 0.
  int RowsModified = 0;

  // Every node in tree order, collapsed ones included (kept until the tree's structure changes).
  const std::vector<widgets::TreeNode>& Nodes() const;
  int NodeCount() const { return static_cast<int>(Nodes().size()); }
  // The node at the cursor; invalid when there is none.
  widgets::TreeNode CursorNode() const;

 private:
  void StructureChanged() { nodesValid_ = false; }

  QHash<int, TFrameColumn> columns_;
  mutable QHash<QString, int> fieldColumns_;  // folded field name to column index
  mutable QHash<QString, int> exactColumns_;  // names as asked for, -1 for none
  mutable int fieldColumnsFor_ = -1;           // the column count they were made for
  int rowCursor_ = 0;
  mutable std::vector<widgets::TreeNode> nodes_;
  mutable bool nodesValid_ = false;
};

// Fills the tree list from the rows of an open dataset (nothing otherwise): each row becomes the
// last child of the node of its parent key, or a top node when no row read before it has that key;
// a later row with a key already read takes the key over. New nodes are collapsed; the cursor and
// RowsModified stay.
void FillTreeListFromDataSet(TFrameTreeList& treeList, db::DataSet& dataSet, const QString& parentFieldName,
                             const QString& keyFieldName);

// The first column, in column order, whose CustomFieldName is the name (letter case aside).
widgets::GridColumn* FindTreeListColumn(const TFrameTreeList& treeList, const QString& fieldName);

// Values at the cursor row. Defaults: a missing column, no nodes or a null value give 0, 0, empty,
// false and an empty text, except TreeListGetInt, which gives -7 for a missing column.
double TreeListGetFloat(const TFrameTreeList& treeList, const QString& fieldName);
int TreeListGetInt(const TFrameTreeList& treeList, const QString& fieldName);
QString TreeListGetString(const TFrameTreeList& treeList, const QString& fieldName);
bool GetTreeListBool(const TFrameTreeList& treeList, const QString& fieldName);
void GetTreeListValue(const TFrameTreeList& treeList, const QString& fieldName, QVariant& value);
QVariant GetTreeListValue(const TFrameTreeList& treeList, const QString& fieldName);

// Stores a value at the cursor row after marking it edited; nothing for a missing column or no nodes.
void SetTreeListFloat(TFrameTreeList& treeList, const QString& fieldName, double value);
void SetTreeListInteger(TFrameTreeList& treeList, const QString& fieldName, int value);
void SetTreeListString(TFrameTreeList& treeList, const QString& fieldName, const QString& value);
// RowsModified 1 and IsDrf 0 of the cursor row made 2 (other marks stay); nothing without an IsDrf
// column or nodes.
void MarkTreeListRowEdited(TFrameTreeList& treeList);
// The same for any node of the tree list.
void MarkTreeListNodeEdited(TFrameTreeList& treeList, const widgets::TreeNode& node);

int TreeListRecNo(const TFrameTreeList& treeList);
void TreeListFirst(TFrameTreeList& treeList);
void TreeListLast(TFrameTreeList& treeList);
void TreeListNext(TFrameTreeList& treeList);
void TreeListPrior(TFrameTreeList& treeList);
// To row n when it exists, else to row 0.
void TreeListGotoRow(TFrameTreeList& treeList, int n);
void TreeListSyncToFocused(TFrameTreeList& treeList);
// From row 0, the first row whose value equals the given one (as variants compare: numbers by
// value, also when one is a text of a number); false, with the cursor on the last row, when none does.
bool LocateTreeListRow(TFrameTreeList& treeList, const QString& fieldName, const QVariant& value);

// The node of the cursor row's key: the first node, in tree order, whose text in the key column is
// the key (letter case counts); then what app/tools/uTreeListTools does to it.
void RevealTreeListNode(TFrameTreeList& treeList, const QString& keyFieldName);
void ShowTreeListNodeToLevel(TFrameTreeList& treeList, const QString& keyFieldName, int level);
void ExpandTreeListNodeBelowLevel(TFrameTreeList& treeList, const QString& keyFieldName, int level);
