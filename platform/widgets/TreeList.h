#pragma once
// A tree list: columns and bands over a tree of nodes, either bound to a dataset by key and parent
// fields (the dataset's cursor is the focused node) or unbound with nodes added by code. An indicator
// column may show row numbers and the focused-row mark; check boxes with partial state propagate up
// and down; node images come from a hook or from a field's values.
//
// Fixed bands are shown as ordinary bands here (tree lists scroll as one piece).
#include "platform/widgets/ColumnView.h"
#include "platform/widgets/TreeNode.h"

#include <QHash>
#include <QIcon>
#include <functional>
#include <vector>

class QTreeView;

namespace db {
class DataSet;
}

namespace widgets {

class CellDelegate;
class CursorLink;
class DataSetTreeModel;
class TreeListModel;

class TreeList : public ColumnView {
  Q_OBJECT
 public:
  explicit TreeList(QWidget* parent = nullptr);
  ~TreeList() override;

  // Bound: ("DataID", "Parent", "00000000"), ("GUIDA", "GUIDB", "") ...; nullptr goes back unbound.
  void SetDataSet(db::DataSet* dataSet, const QString& keyField, const QString& parentField,
                  const QString& rootValue);
  db::DataSet* DataSet() const;
  bool Bound() const;
  DataSetTreeModel* BoundModel() const { return boundModel_; }
  TreeListModel* UnboundModel() const { return unboundModel_; }
  QAbstractItemModel* ItemModel() const override;
  QAbstractItemView* FocusView() const override;
  // The scrolling part; expanding and collapsing here reaches the other parts.
  QTreeView* View() const { return view_; }
  QTreeView* LeftView() const { return left_; }
  QTreeView* RightView() const { return right_; }
  // The part that draws the tree (its expand arrows and indent).
  QTreeView* TreeView() const;

  // Unbound nodes; values by column id.
  TreeNode AddNode(const TreeNode& parent, const QVariantList& values = {});
  TreeNode InsertNode(const TreeNode& parent, int position, const QVariantList& values = {});
  bool DeleteNode(const TreeNode& node);
  // Removes every unbound node.
  void Clear();
  // Unbound: the column whose text is a node's key.
  void SetKeyColumn(const GridColumn* column);

  int Count() const;  // top nodes
  TreeNode TopNode(int i) const;
  int AbsoluteCount() const;  // all nodes
  // Position of the node among all nodes in AllNodes order (-1 for none). Kept until the tree's
  // structure changes, so painting row numbers does not walk the tree for every row.
  int AbsoluteIndex(const TreeNode& node) const;
  // Every node, depth first in display order, collapsed ones included.
  std::vector<TreeNode> AllNodes() const;
  // Walks as AllNodes does; stops when the function returns false.
  void ForEachNode(const std::function<bool(const TreeNode&)>& visit) const;

  TreeNode FocusedNode() const;
  void SetFocusedNode(const TreeNode& node);
  TreeNode FindNodeByKey(const QString& key) const;
  TreeNode FindNodeByText(const GridColumn* column, const QString& text,
                          Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
  TreeNode NodeOf(const QModelIndex& index) const;

  void FullExpand();
  void FullCollapse();
  // A node kept out of sight (it stays a node: walks and counts still see it).
  void SetNodeHidden(const TreeNode& node, bool hidden);
  bool NodeHidden(const TreeNode& node) const;
  // Nodes above the level expanded, the rest collapsed: the tree shows down to that level.
  void ExpandToLevel(int level);
  // The node of the key and everything below it expanded.
  void ExpandBelowKey(const QString& key);

  void SetCheckBoxes(bool on);
  bool CheckBoxes() const { return checkBoxes_; }

  void SetImages(const QList<QIcon>& images);
  // The image shown beside a node: the hook when set, else the map of the field's values, else none.
  std::function<int(const TreeNode& node)> OnGetNodeImageIndex;
  void SetImageIndexByValue(const QString& fieldOrColumnName, const QHash<QString, int>& images);
  int NodeImageIndex(const TreeNode& node) const;

  std::function<void(IndentDrawInfo& info)> OnCustomDrawIndentCell;

  // Stores an open editor's text and posts the focused row (bound); false when refused.
  bool PostEditor();

  // For the cell delegate.
  int PaintDecorations(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
  bool DecorationClicked(const QPoint& pos, const QRect& rect, const QModelIndex& index) override;
  void PaintIndent(QPainter* painter, const QRect& rect, const QModelIndex& index, bool& done) const;
  int TreeColumnId() const;

 signals:
  void FocusedNodeChanged(const widgets::TreeNode& node, const widgets::TreeNode& previous);
  void NodeExpanded(const widgets::TreeNode& node);
  void NodeCollapsed(const widgets::TreeNode& node);
  void NodeCheckChanged(const widgets::TreeNode& node);
  void CellClick(const widgets::TreeNode& node, widgets::GridColumn* column);
  void CellDblClick(const widgets::TreeNode& node, widgets::GridColumn* column);

 protected:
  void ApplyLayout() override;
  void ApplyOptions() override;
  // Values stored in the unbound nodes meanwhile are one view update at the end.
  void UpdatesSuspended(bool suspended) override;
  void FieldsChanged() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QTreeView* MakeView();
  void UseModel(QAbstractItemModel* model);
  QRect CheckRectIn(const QRect& cell) const;
  // A node expanded or collapsed in one part: the same in the others, and one event.
  void FollowExpansion(QTreeView* from, const QModelIndex& index, bool expanded);
  void UpdateMargins();
  QList<QTreeView*> Views() const { return {left_, view_, right_}; }

  DataSetTreeModel* boundModel_;
  TreeListModel* unboundModel_;
  QTreeView* left_ = nullptr;
  QTreeView* view_ = nullptr;
  QTreeView* right_ = nullptr;
  QWidget* indicator_;
  QList<CellDelegate*> delegates_;
  bool followingExpansion_ = false;
  CursorLink* link_ = nullptr;
  bool checkBoxes_ = false;
  QList<QIcon> images_;
  QString imageField_;
  QHash<QString, int> imageByValue_;
  mutable QHash<const void*, int> absoluteIndexes_;
  mutable bool absoluteIndexesValid_ = false;
};

}  // namespace widgets
