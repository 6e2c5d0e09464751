/*
 * Implements the node handle as a thin layer over a persistent model index and the tree list that
 * owns the view. Structure questions are answered by the index's model, expansion by the view, and
 * values, checks and focus by the list and its item model. Each call tests Valid first, so a
 * handle whose node is gone gives empty results or does nothing. Bound and unbound trees differ
 * here only in field lookup and dataset position.
 */
#include "platform/widgets/TreeNode.h"

#include "platform/widgets/DataSetTreeModel.h"
#include "platform/widgets/TreeChecks.h"
#include "platform/widgets/TreeList.h"

#include <QTreeView>

namespace widgets {

// Kept at column 0, so handles made from different cells of one row compare equal, and children,
// which hang under column 0, are found.
TreeNode::TreeNode(TreeList* list, const QModelIndex& index) : list_(list), index_(index.siblingAtColumn(0)) {}

QModelIndex TreeNode::Index(int column) const {
  return Valid() ? QModelIndex(index_).siblingAtColumn(column) : QModelIndex();
}

int TreeNode::Level() const {
  if (!Valid()) return -1;
  int level = 0;
  for (QModelIndex p = index_.parent(); p.isValid(); p = p.parent()) ++level;
  return level;
}

TreeNode TreeNode::Parent() const { return Valid() ? list_->NodeOf(index_.parent()) : TreeNode(); }

int TreeNode::Count() const { return Valid() ? index_.model()->rowCount(Index()) : 0; }

TreeNode TreeNode::Child(int i) const {
  return Valid() ? list_->NodeOf(index_.model()->index(i, 0, Index())) : TreeNode();
}

int TreeNode::IndexInParent() const { return Valid() ? index_.row() : -1; }

// The first child comes next; without children, the next sibling of the nearest ancestor-or-self
// that has one. With A holding A1, followed by B, A1 has no next sibling, so the loop climbs to A
// and returns B.
TreeNode TreeNode::Next() const {
  if (!Valid()) return {};
  if (Count() > 0) return Child(0);
  for (QModelIndex i = Index(); i.isValid(); i = i.parent()) {
    const QModelIndex sibling = i.sibling(i.row() + 1, 0);
    if (sibling.isValid()) return list_->NodeOf(sibling);
  }
  return {};
}

// Reverse of Next: a first child is preceded by its parent, any other node by the deepest last
// descendant of the sibling above. With A holding A1, followed by B, the node before B is A1, not
// A.
TreeNode TreeNode::Prior() const {
  if (!Valid()) return {};
  if (index_.row() == 0) return Parent();
  TreeNode node = list_->NodeOf(index_.sibling(index_.row() - 1, 0));
  while (node.Count() > 0) node = node.Child(node.Count() - 1);
  return node;
}

bool TreeNode::Expanded() const { return Valid() && list_->View()->isExpanded(Index()); }

void TreeNode::Expand(bool recursive) const {
  if (!Valid()) return;
  if (recursive)
    list_->View()->expandRecursively(Index());
  else
    list_->View()->expand(Index());
}

void TreeNode::Collapse(bool recursive) const {
  if (!Valid()) return;
  if (recursive) {
    // An explicit stack visits the whole subtree, so descendants are collapsed too and do not
    // reappear open when this node is expanded again.
    std::vector<QModelIndex> stack{Index()};
    while (!stack.empty()) {
      const QModelIndex i = stack.back();
      stack.pop_back();
      list_->View()->collapse(i);
      for (int r = 0; r < i.model()->rowCount(i); ++r) stack.push_back(i.model()->index(r, 0, i));
    }
  } else {
    list_->View()->collapse(Index());
  }
}

QVariant TreeNode::Value(int columnId) const { return Valid() ? Index(columnId).data(Qt::EditRole) : QVariant(); }

QVariant TreeNode::Value(const QString& name) const {
  if (!Valid()) return {};
  if (list_->Bound()) {
    const QVariant value = list_->BoundModel()->FieldValue(Index(), name);
    // An invalid value is still the answer when the dataset has such a field. Only a name that is
    // no field goes on to the columns, by field name first and then by column name.
    if (value.isValid() || list_->DataSet()->FindField(name)) return value;
  }
  const GridColumn* column = list_->ColumnByFieldName(name);
  if (!column) column = list_->ColumnByName(name);
  return column ? Value(column->Id()) : QVariant();
}

QString TreeNode::Text(int columnId) const { return Valid() ? list_->DisplayTextOf(Index(columnId)) : QString(); }

bool TreeNode::SetValue(int columnId, const QVariant& value) const {
  return Valid() && list_->ItemModel()->setData(Index(columnId), value, Qt::EditRole);
}

int TreeNode::DataSetRow() const { return Valid() && list_->Bound() ? list_->BoundModel()->DataSetRow(Index()) : -1; }

Qt::CheckState TreeNode::CheckState() const {
  return Valid() ? CheckStateOfNode(*list_->ItemModel(), Index()) : Qt::Unchecked;
}

void TreeNode::SetCheckState(Qt::CheckState state) const {
  if (Valid()) SetCheckStatePropagated(*list_->ItemModel(), Index(), state);
}

bool TreeNode::Focused() const { return Valid() && list_->FocusedNode() == *this; }

void TreeNode::Focus() const {
  if (Valid()) list_->SetFocusedNode(*this);
}

}  // namespace widgets
