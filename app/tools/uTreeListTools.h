#pragma once
// Expanding and revealing nodes of tree lists: to a level, by a column's value, by key.
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeNode.h"

#include <QString>

// The first leaf below a node, following first children (the node itself when it has none).
widgets::TreeNode FirstLeafNode(const widgets::TreeNode& node);

// Collapses the whole tree, then expands the nodes of levels 0..level (levels start at 0).
void ExpandTreeListToLevel(widgets::TreeList& treeList, int level);

// Collapses the whole tree, then expands, from the top, every node whose value in the column
// (an integer; an empty value counts as the limit) is below the limit, looking at the children
// of expanded nodes only. Pending events run at every node.
void ExpandTreeListByColumn(widgets::TreeList& treeList, const QString& columnName, int limit);

// What the routines below do to the node they find; the tree lists of the data-sheet frames find
// theirs by another key and call these directly.
// A collapsed node (one without children counts as collapsed): its collapsed ancestors are expanded
// so that it shows; the node itself stays collapsed.
void RevealTreeNode(const widgets::TreeNode& node);
// For a node at a level up to `level`: an expanded node is collapsed with everything below it, a
// collapsed one is revealed.
void ShowTreeNodeToLevel(const widgets::TreeNode& node, int level);
// A node whose level is below `level` is expanded (not the nodes below it); true when it was.
bool ExpandTreeNodeBelowLevel(const widgets::TreeNode& node, int level);

// When the node of the key is collapsed: its collapsed ancestors are expanded so that it shows;
// the node itself stays collapsed.
void RevealDBTreeNode(widgets::TreeList& treeList, const QString& keyValue);

// For a node of the key at a level up to `level`: an expanded node is collapsed with everything
// below it, a collapsed one is revealed. Run for every row, the tree shows down to `level`.
void ShowDBTreeNodeToLevel(widgets::TreeList& treeList, const QString& keyValue, int level);

// Expands the node of the key (not the nodes below it) when its level is below `level`; true
// when it did.
bool ExpandDBTreeNodeBelowLevel(widgets::TreeList& treeList, const QString& keyValue, int level);

// Whether a node lies under the mouse cursor; click handlers ignore clicks on empty space.
bool IsMouseOverTreeNode(const widgets::TreeList& treeList);
