#include "app/settlement/uChildTreeNameWidth.h"

#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QFontMetrics>
#include <QTreeView>
#include <algorithm>

namespace settlement {

int FitChildTreeNameColumn(widgets::TreeList& tree) {
  widgets::GridColumn* name = tree.ColumnByFieldName(QStringLiteral("Name"));
  if (!name) return kMinChildTreeNameWidth;
  // A name is as wide as its text and the indent of its level: the deepest rows are the unit
  // projects, whose names would be cut by a width taken from the longest text alone.
  const QFontMetrics metrics(tree.View()->font());
  const int indent = tree.TreeView()->indentation();
  int widest = 0;
  tree.ForEachNode([&](const widgets::TreeNode& node) {
    const int level = node.Level() + 1;
    widest = std::max(widest, metrics.horizontalAdvance(node.Value(QStringLiteral("Name")).toString()) + indent * level);
    return true;
  });
  const int width = std::max(kMinChildTreeNameWidth, widest + kChildTreeNameMargin);
  name->SetWidth(width);
  return width;
}

}  // namespace settlement
