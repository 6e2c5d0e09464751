#pragma once
// Check boxes of a tree with partial state: checking or unchecking a node does the same to all its
// descendants, and every ancestor becomes checked when all its children are, unchecked when none
// is, partial otherwise. Works on any tree model that stores Qt::CheckStateRole in column 0.
#include <QAbstractItemModel>

namespace widgets {

void SetCheckStatePropagated(QAbstractItemModel& model, const QModelIndex& index, Qt::CheckState state);
Qt::CheckState CheckStateOfNode(const QAbstractItemModel& model, const QModelIndex& index);

}  // namespace widgets
