#pragma once
// A handle on one node of a tree list (bound or unbound). Cheap to copy; it stays valid while its
// node exists (across rebuilds of a bound tree, which keep nodes by row bookmark).
#include <QMetaType>
#include <QPersistentModelIndex>
#include <QString>
#include <QVariant>

namespace widgets {

class TreeList;

class TreeNode {
 public:
  TreeNode() = default;
  TreeNode(TreeList* list, const QModelIndex& index);

  bool Valid() const { return list_ && index_.isValid(); }
  explicit operator bool() const { return Valid(); }
  QModelIndex Index(int column = 0) const;
  TreeList* List() const { return list_; }

  // Depth: top nodes are at level 0.
  int Level() const;
  TreeNode Parent() const;
  int Count() const;  // children
  bool HasChildren() const { return Count() > 0; }
  TreeNode Child(int i) const;
  int IndexInParent() const;
  // The next node in display order counting collapsed nodes (depth first); invalid after the last.
  TreeNode Next() const;
  // The node before it in that order; invalid before the first.
  TreeNode Prior() const;

  bool Expanded() const;
  void Expand(bool recursive = false) const;
  void Collapse(bool recursive = false) const;

  // Value in a column (by column id), or of a field of the node's dataset row / column by field or name.
  QVariant Value(int columnId) const;
  QVariant Value(const QString& fieldOrColumnName) const;
  // The text shown (display hooks included).
  QString Text(int columnId) const;
  bool SetValue(int columnId, const QVariant& value) const;
  // Position of a bound node's row in the dataset's visible rows (-1 unbound).
  int DataSetRow() const;

  Qt::CheckState CheckState() const;
  // Propagated down to the descendants and up to the ancestors.
  void SetCheckState(Qt::CheckState state) const;

  bool Focused() const;
  void Focus() const;

  bool operator==(const TreeNode& other) const { return list_ == other.list_ && Index() == other.Index(); }
  bool operator!=(const TreeNode& other) const { return !(*this == other); }

 private:
  TreeList* list_ = nullptr;
  QPersistentModelIndex index_;
};

}  // namespace widgets

Q_DECLARE_METATYPE(widgets::TreeNode)
