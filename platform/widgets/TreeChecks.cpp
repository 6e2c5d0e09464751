/*
 * Sets a node's check state, copies it down its subtree and then recomputes the ancestors from
 * their children, reading and writing through the model's check role in column 0.
 */
#include "platform/widgets/TreeChecks.h"

#include <vector>

namespace widgets {

Qt::CheckState CheckStateOfNode(const QAbstractItemModel& model, const QModelIndex& index) {
  return static_cast<Qt::CheckState>(model.data(index.sibling(index.row(), 0), Qt::CheckStateRole).toInt());
}

void SetCheckStatePropagated(QAbstractItemModel& model, const QModelIndex& index, Qt::CheckState state) {
  const QModelIndex node = index.sibling(index.row(), 0);
  if (!node.isValid()) return;
  // Down: a partial state set by hand stays on the node only.
  std::vector<QModelIndex> stack{node};
  while (!stack.empty()) {
    const QModelIndex n = stack.back();
    stack.pop_back();
    model.setData(n, state, Qt::CheckStateRole);
    if (state == Qt::PartiallyChecked) break;
    for (int r = model.rowCount(n) - 1; r >= 0; --r) stack.push_back(model.index(r, 0, n));
  }
  // Up.
  for (QModelIndex p = node.parent(); p.isValid(); p = p.parent()) {
    int checked = 0, unchecked = 0;
    const int count = model.rowCount(p);
    for (int r = 0; r < count; ++r) {
      const Qt::CheckState s = CheckStateOfNode(model, model.index(r, 0, p));
      if (s == Qt::Checked) ++checked;
      else if (s == Qt::Unchecked) ++unchecked;
    }
    // With children checked, checked and unchecked, the counts are 2 and 1, neither equals 3, and
    // the parent turns partial. One partial child does the same, as it is in neither count.
    const Qt::CheckState parentState =
        checked == count ? Qt::Checked : (unchecked == count ? Qt::Unchecked : Qt::PartiallyChecked);
    // An ancestor that keeps its state leaves its own parent's counts as they were, so the climb
    // ends.
    if (CheckStateOfNode(model, p) == parentState) break;
    model.setData(p, parentState, Qt::CheckStateRole);
  }
}

}  // namespace widgets
