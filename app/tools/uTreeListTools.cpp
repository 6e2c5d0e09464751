/*
 * Opens and closes tree nodes through TreeNode handles, which the key-based routines get from
 * FindNodeByKey and hand to the node-based ones. The two recursive walks start at the top nodes
 * after a full collapse and go down; revealing goes the other way, along the parents. Nothing is
 * stored here between calls: the expanded state belongs to the tree.
 */
#include "app/tools/uTreeListTools.h"

#include "app/tools/uCommon.h"

#include <QCoreApplication>
#include <QCursor>
#include <QTreeView>

using widgets::TreeNode;

namespace {

// A node without children counts as collapsed, whatever the view remembers for it.
bool IsCollapsed(const TreeNode& node) { return !node.HasChildren() || !node.Expanded(); }

void ExpandNode(const TreeNode& node) {
  if (node.HasChildren()) node.Expand(false);
}

// Nodes at the level itself are opened too: with level 1 the nodes of levels 0 and 1 are expanded,
// so rows of level 2 show.
void ExpandChildrenToLevel(const TreeNode& node, int level) {
  for (int i = 0; i < node.Count(); ++i) {
    const TreeNode child = node.Child(i);
    if (child.Level() > level) continue;
    ExpandNode(child);
    ExpandChildrenToLevel(child, level);
  }
}

void ExpandChildNodesBelow(const TreeNode& node, const QString& columnName, int limit) {
  QCoreApplication::processEvents();
  const QVariant value = node.Value(columnName);
  const int number = VarToStrSafe(value).isEmpty() ? limit : VarToIntDef(value);
  // With limit 3, a value of 2 opens the node and the walk goes on to its children; 3 or an empty
  // cell closes it and its children are not visited.
  if (number >= limit) {
    node.Collapse(false);
    return;
  }
  ExpandNode(node);
  for (int i = 0; i < node.Count(); ++i) ExpandChildNodesBelow(node.Child(i), columnName, limit);
}

void ExpandCollapsedAncestors(const TreeNode& node) {
  for (TreeNode parent = node.Parent(); parent.Valid(); parent = parent.Parent())
    if (IsCollapsed(parent)) ExpandNode(parent);
}

}  // namespace

TreeNode FirstLeafNode(const TreeNode& node) {
  TreeNode leaf = node;
  while (leaf.Valid() && leaf.HasChildren()) leaf = leaf.Child(0);
  return leaf;
}

void ExpandTreeListToLevel(widgets::TreeList& treeList, int level) {
  // ExpandNode only opens, so without this collapse deeper nodes opened earlier would stay open.
  treeList.FullCollapse();
  for (int i = 0; i < treeList.Count(); ++i) {
    const TreeNode node = treeList.TopNode(i);
    if (node.Level() > level) continue;
    ExpandNode(node);
    ExpandChildrenToLevel(node, level);
  }
}

void ExpandTreeListByColumn(widgets::TreeList& treeList, const QString& columnName, int limit) {
  treeList.FullCollapse();
  for (int i = 0; i < treeList.Count(); ++i) ExpandChildNodesBelow(treeList.TopNode(i), columnName, limit);
}

void RevealTreeNode(const TreeNode& node) {
  if (node.Valid() && IsCollapsed(node)) ExpandCollapsedAncestors(node);
}

void ShowTreeNodeToLevel(const TreeNode& node, int level) {
  if (!node.Valid() || node.Level() > level) return;
  // A leaf takes the reveal branch. Over all rows with level 1, parents first: an open level 0
  // node closes, its level 1 child then reopens it, and level 2 rows change nothing.
  if (IsCollapsed(node))
    ExpandCollapsedAncestors(node);
  else
    node.Collapse(true);
}

bool ExpandTreeNodeBelowLevel(const TreeNode& node, int level) {
  if (!node.Valid() || node.Level() >= level) return false;
  ExpandNode(node);
  return true;
}

void RevealDBTreeNode(widgets::TreeList& treeList, const QString& keyValue) {
  RevealTreeNode(treeList.FindNodeByKey(keyValue));
}

void ShowDBTreeNodeToLevel(widgets::TreeList& treeList, const QString& keyValue, int level) {
  ShowTreeNodeToLevel(treeList.FindNodeByKey(keyValue), level);
}

bool ExpandDBTreeNodeBelowLevel(widgets::TreeList& treeList, const QString& keyValue, int level) {
  return ExpandTreeNodeBelowLevel(treeList.FindNodeByKey(keyValue), level);
}

bool IsMouseOverTreeNode(const widgets::TreeList& treeList) {
  // The rows show in every part of the list, fixed bands included.
  for (const QTreeView* view : {treeList.LeftView(), treeList.View(), treeList.RightView()}) {
    if (!view || !view->isVisible()) continue;
    // indexAt expects viewport coordinates, so the cursor position is mapped for each part.
    const QPoint pos = view->viewport()->mapFromGlobal(QCursor::pos());
    if (view->viewport()->rect().contains(pos) && view->indexAt(pos).isValid()) return true;
  }
  return false;
}
