/*
 * Keeps a tree of value lists in memory and serves it to Qt views. Each model index carries a
 * pointer to its node, and root_, which is never shown, stands for the invalid index; NodeOf and
 * IndexOf translate between the two. An index is built from the row number stored in the node, so
 * inserting and removing must renumber the siblings before the change is announced as finished.
 * Edits go through setData, whose signals HoldValueSignals can merge into one.
 */
#include "platform/widgets/TreeListModel.h"

#include "platform/db/Field.h"

#include <algorithm>
#include <utility>

namespace widgets {

TreeListModel::TreeListModel(int columnCount, QObject* parent) : QAbstractItemModel(parent), columns_(columnCount) {}

TreeListModel::~TreeListModel() = default;

void TreeListModel::SetColumnCount(int count) {
  if (count == columns_) return;
  beginResetModel();
  // The nodes' value lists are left alone: values beyond a smaller count stay stored and show
  // again when the count grows.
  columns_ = count;
  endResetModel();
}

TreeListModel::Node* TreeListModel::NodeOf(const QModelIndex& index) const {
  // An index of another model also maps to the root, so its pointer is not read as a Node; data,
  // setData and RemoveNode refuse the root.
  return index.isValid() && index.model() == this ? static_cast<Node*>(index.internalPointer())
                                                  : const_cast<Node*>(&root_);
}

QModelIndex TreeListModel::IndexOf(Node* node, int column) const {
  return node && node != &root_ ? createIndex(node->row, column, node) : QModelIndex();
}

void TreeListModel::Renumber(Node& parent, int from) {
  for (size_t i = static_cast<size_t>(from); i < parent.children.size(); ++i) parent.children[i]->row = static_cast<int>(i);
}

QModelIndex TreeListModel::AddNode(const QModelIndex& parent, const QVariantList& values) {
  return InsertNode(parent, rowCount(parent.sibling(parent.row(), 0)), values);
}

QModelIndex TreeListModel::InsertNode(const QModelIndex& parentIndex, int position, const QVariantList& values) {
  const QModelIndex parent0 = parentIndex.isValid() ? parentIndex.sibling(parentIndex.row(), 0) : QModelIndex();
  Node* parent = NodeOf(parent0);
  // Clamped before the rows are announced: with 3 children, 9 becomes 3 and -1 becomes 0.
  position = std::clamp(position, 0, static_cast<int>(parent->children.size()));
  beginInsertRows(parent0, position, position);
  auto node = std::make_unique<Node>();
  node->parent = parent;
  node->values = values;
  Node* raw = node.get();
  parent->children.insert(parent->children.begin() + position, std::move(node));
  // Sets the new node's own row as well as the later ones: inserting at 1 among 3 turns old rows 1
  // and 2 into 2 and 3. Views may ask for indexes as soon as endInsertRows signals, so the rows
  // must be right by then.
  Renumber(*parent, position);
  endInsertRows();
  return IndexOf(raw, 0);
}

bool TreeListModel::RemoveNode(const QModelIndex& index) {
  Node* node = NodeOf(index);
  if (node == &root_) return false;
  // The erase below frees the node with its whole subtree, so parent and row are read first.
  Node* parent = node->parent;
  const int row = node->row;
  beginRemoveRows(IndexOf(parent, 0), row, row);
  parent->children.erase(parent->children.begin() + row);
  Renumber(*parent, row);
  endRemoveRows();
  return true;
}

void TreeListModel::Clear() {
  beginResetModel();
  root_.children.clear();
  endResetModel();
}

// Depth first, with children pushed last to first so that they are popped in display order. For A
// with children A1 and A2, then B, the order is A, A1, A2, B, and the first match wins when keys
// repeat.
QModelIndex TreeListModel::FindKey(const QString& key, int column) const {
  std::vector<const Node*> stack;
  for (auto it = root_.children.rbegin(); it != root_.children.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    const Node* n = stack.back();
    stack.pop_back();
    if (db::ValueToText(n->values.value(keyColumn_)) == key) return IndexOf(const_cast<Node*>(n), column);
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(it->get());
  }
  return {};
}

QModelIndex TreeListModel::index(int row, int column, const QModelIndex& parent) const {
  // Children hang under column 0 only, the same rule as in rowCount.
  if (column < 0 || column >= columns_ || row < 0 || (parent.isValid() && parent.column() != 0)) return {};
  Node* p = NodeOf(parent);
  return row < static_cast<int>(p->children.size()) ? createIndex(row, column, p->children[static_cast<size_t>(row)].get())
                                                     : QModelIndex();
}

QModelIndex TreeListModel::parent(const QModelIndex& child) const {
  Node* node = NodeOf(child);
  return node == &root_ ? QModelIndex() : IndexOf(node->parent, 0);
}

int TreeListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() && parent.column() != 0) return 0;
  return static_cast<int>(NodeOf(parent)->children.size());
}

int TreeListModel::columnCount(const QModelIndex&) const { return columns_; }

QVariant TreeListModel::data(const QModelIndex& index, int role) const {
  Node* node = NodeOf(index);
  if (node == &root_) return {};
  switch (role) {
    case Qt::DisplayRole: return db::ValueToText(node->values.value(index.column()));
    case Qt::EditRole: return node->values.value(index.column());
    case Qt::CheckStateRole: return checkable_ && index.column() == 0 ? QVariant(node->check) : QVariant();
    default: return {};
  }
}

bool TreeListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  Node* node = NodeOf(index);
  if (node == &root_) return false;
  if (role == Qt::CheckStateRole) {
    if (!checkable_) return false;
    node->check = static_cast<Qt::CheckState>(value.toInt());
  } else if (role == Qt::EditRole) {
    while (node->values.size() <= index.column()) node->values.append(QVariant());
    // The list has been padded up to this column: writing column 3 of a node with one value first
    // appends three invalid ones.
    node->values[index.column()] = value;
  } else {
    return false;
  }
  if (valueSignalsHeld_ > 0)
    valueChangedWhileHeld_ = true;
  else
    emit dataChanged(index, index, {role});
  return true;
}

void TreeListModel::HoldValueSignals(bool hold) {
  if (hold) {
    ++valueSignalsHeld_;
    return;
  }
  // Holds nest: after two holds the first release only counts down from 2 to 1, and the second may
  // signal. The changed flag is read and cleared only when the count reaches 0, so an inner
  // release does not lose it. A release without a hold does nothing.
  if (valueSignalsHeld_ == 0 || --valueSignalsHeld_ > 0 || !std::exchange(valueChangedWhileHeld_, false)) return;
  const int rows = rowCount();
  if (rows > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
}

Qt::ItemFlags TreeListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Read-only affects just this flag; setData does not look at it, so code can still store values.
  if (!readOnly_) f |= Qt::ItemIsEditable;
  if (checkable_ && index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

}  // namespace widgets
