#pragma once
// The name column of a settlement page tree (the bill and labour project trees, the material
// classes), sized once the tree is read so that every name shows whole.

namespace widgets {
class TreeList;
}

namespace settlement {

constexpr int kMinChildTreeNameWidth = 150;
constexpr int kChildTreeNameMargin = 84;     // the node's image and the cell's margins

// As wide as the widest name together with the indent of its level, plus the margin; 150 at the
// least. Returns the width given (150 for a tree without a name column).
int FitChildTreeNameColumn(widgets::TreeList& tree);

}  // namespace settlement
