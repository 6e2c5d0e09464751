/*
 * Turns the dataset's rows into linked nodes by matching each row's parent text with the key text
 * of other rows. Build makes the nodes; ResetFromDataSet runs it inside a model reset, Relayout
 * inside a layout change that carries persistent indexes over by bookmark. Notifications from the
 * dataset choose between the two, or a plain data change, and hold a SyncGuard while views hear of
 * new structure. Model indexes carry raw node pointers, so nodes may be replaced only within one
 * of those two brackets.
 */
#include "platform/widgets/DataSetTreeModel.h"

#include "platform/db/Field.h"

#include <algorithm>

namespace widgets {

DataSetTreeModel::DataSetTreeModel(QObject* parent) : DataSetModelBase(parent) {}

// Detaching here lets virtual calls still reach this class; by the time the base destructor runs,
// ResetFromDataSet is pure virtual again.
DataSetTreeModel::~DataSetTreeModel() { SetDataSet(nullptr); }

void DataSetTreeModel::SetTreeFields(const QString& keyField, const QString& parentField, const QString& rootValue) {
  keyField_ = keyField;
  parentField_ = parentField;
  rootValue_ = rootValue;
  SyncGuard guard(*this);
  ResetFromDataSet();
}

// A negative field index reads as empty text, so a field that was not found gives every row the
// same empty key or parent.
QString DataSetTreeModel::TextAt(int row, int field) const {
  return field < 0 ? QString() : db::ValueToText(DataSet()->RowValue(row, field));
}

// Keeps nodes_[r] as the node of dataset row r, which the row lookups rely on. With root value "0"
// and rows (key 1, parent 0), (2, 1), (3, 9), row 0 is a top node, row 1 its child, and row 2 a
// top node because no row has key 9.
void DataSetTreeModel::Build() {
  nodes_.clear();
  roots_.clear();
  byKey_.clear();
  keyIndex_ = parentIndex_ = -1;
  if (!HasRows()) return;
  keyIndex_ = DataSet()->FieldIndex(keyField_);
  parentIndex_ = DataSet()->FieldIndex(parentField_);
  const int count = DataSet()->RecordCount();
  nodes_.reserve(static_cast<size_t>(count));
  byKey_.reserve(count);
  for (int r = 0; r < count; ++r) {
    auto node = std::make_unique<Node>();
    node->dataSetRow = r;
    node->bookmark = DataSet()->RowBookmark(r);
    node->key = TextAt(r, keyIndex_);
    node->parentKey = TextAt(r, parentIndex_);
    // QHash::insert would replace an earlier entry; the test keeps the first row of a repeated
    // key.
    if (!byKey_.contains(node->key)) byKey_.insert(node->key, node.get());
    nodes_.push_back(std::move(node));
  }
  // Linking needs a second pass, since a parent may come later in the dataset than its children.
  for (auto& owned : nodes_) {
    Node* node = owned.get();
    Node* parent = nullptr;
    if (node->parentKey != rootValue_) {
      parent = byKey_.value(node->parentKey, nullptr);
      if (parent == node) parent = nullptr;
    }
    node->parent = parent;
    if (parent) parent->children.push_back(node);
  }
  // Rows on a cycle reach no top node; the first of each cycle met in dataset order becomes one.
  std::vector<char> reached(nodes_.size(), 0);
  // An explicit stack keeps a long parent chain from using up the call stack.
  std::vector<Node*> stack;
  auto reach = [&](Node* top) {
    stack.push_back(top);
    while (!stack.empty()) {
      Node* n = stack.back();
      stack.pop_back();
      reached[static_cast<size_t>(n->dataSetRow)] = 1;
      for (Node* c : n->children) stack.push_back(c);
    }
  };
  for (auto& owned : nodes_)
    if (!owned->parent) reach(owned.get());
  // For rows A (parent B) and B (parent A) neither is reached yet. A is taken out of B's children
  // and made a top node, then the walk from A marks B, which stays A's child. The link must be cut
  // before the walk, or it would circle without end. An unreached node has a parent, as every
  // parentless one was walked above.
  for (auto& owned : nodes_) {
    Node* node = owned.get();
    if (reached[static_cast<size_t>(node->dataSetRow)]) continue;
    auto& siblings = node->parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), node));
    node->parent = nullptr;
    reach(node);
  }
  // Positions are numbered last, because cutting cycles removes entries from child lists and adds
  // top nodes.
  for (auto& owned : nodes_) {
    Node* node = owned.get();
    if (!node->parent) {
      node->rowInParent = static_cast<int>(roots_.size());
      roots_.push_back(node);
    }
    for (size_t i = 0; i < node->children.size(); ++i) node->children[i]->rowInParent = static_cast<int>(i);
  }
}

// The cursor is taken after endResetModel, when indexes of the new nodes can be handed to views.
void DataSetTreeModel::ResetFromDataSet() {
  beginResetModel();
  ResolveFields();
  Build();
  endResetModel();
  CursorFromDataSet();
}

// The persistent indexes are listed after layoutAboutToBeChanged, since views may create more of
// them in answer to that signal. Their bookmarks are read before the rebuild, while their nodes
// are still in place.
void DataSetTreeModel::Relayout() {
  emit layoutAboutToBeChanged();
  const QModelIndexList before = persistentIndexList();
  std::vector<db::Bookmark> marks;
  marks.reserve(static_cast<size_t>(before.size()));
  for (const QModelIndex& index : before) {
    Node* node = NodeOf(index);
    marks.push_back(node ? node->bookmark : 0);
  }
  auto oldNodes = std::move(nodes_);  // persistent indexes point into these until remapped
  Build();
  QHash<db::Bookmark, Node*> byMark;
  byMark.reserve(static_cast<int>(nodes_.size()));
  for (auto& n : nodes_) byMark.insert(n->bookmark, n.get());
  QModelIndexList after;
  after.reserve(before.size());
  for (int i = 0; i < before.size(); ++i) {
    // A row no longer visible has no new node, so its persistent indexes become invalid.
    Node* node = byMark.value(marks[static_cast<size_t>(i)], nullptr);
    after.push_back(node ? IndexOfNode(node, before[i].column()) : QModelIndex());
  }
  changePersistentIndexList(before, after);
  emit layoutChanged();
  // Checks of rows gone for good are dropped with them.
  for (auto it = checks_.begin(); it != checks_.end();) {
    // A row out of sight whose bookmark the dataset still accepts keeps its check, and shows it
    // again when the row returns.
    if (!byMark.contains(it.key()) && !(DataSet() && DataSet()->BookmarkValid(it.key())))
      it = checks_.erase(it);
    else
      ++it;
  }
}

// Unlike RowsReset, this drops all checks and every persistent index.
void DataSetTreeModel::DataSetChanged(db::DataSet&) {
  SyncGuard guard(*this);
  checks_.clear();
  ResetFromDataSet();
}

void DataSetTreeModel::RowsReset(db::DataSet&) {
  SyncGuard guard(*this);
  Relayout();
  CursorFromDataSet();
}

// The node still holds the texts of the last build, so comparing them with the dataset's shows
// whether the row has to move in the tree. After Relayout the node pointer is dangling, hence the
// return.
void DataSetTreeModel::RowChanged(db::DataSet&, int row) {
  if (row < 0 || row >= static_cast<int>(nodes_.size())) return;
  Node* node = nodes_[static_cast<size_t>(row)].get();
  if (node->key != TextAt(row, keyIndex_) || node->parentKey != TextAt(row, parentIndex_)) {
    SyncGuard guard(*this);
    Relayout();
    EmitCursor();
    return;
  }
  if (columnCount() > 0) emit dataChanged(IndexOfNode(node, 0), IndexOfNode(node, columnCount() - 1));
}

// The rebuild comes before the cursor update, so that an index made for the cursor's row is looked
// up in the new nodes_.
void DataSetTreeModel::RowInserted(db::DataSet&, int row) {
  SyncGuard guard(*this);
  Relayout();
  CursorRowInserted(row);
}

void DataSetTreeModel::RowRemoved(db::DataSet&, int row) {
  SyncGuard guard(*this);
  Relayout();
  CursorRowRemoved(row);
}

// An index of another model, such as a proxy, has a foreign internal pointer that must not be cast
// to a Node.
DataSetTreeModel::Node* DataSetTreeModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() && index.model() == this ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

QModelIndex DataSetTreeModel::IndexOfNode(Node* node, int column) const {
  return node ? createIndex(node->rowInParent, column, node) : QModelIndex();
}

int DataSetTreeModel::DataSetRow(const QModelIndex& index) const {
  Node* node = NodeOf(index);
  return node ? node->dataSetRow : -1;
}

QModelIndex DataSetTreeModel::IndexOfDataSetRow(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(nodes_.size()) || column < 0 || column >= columnCount()) return {};
  return IndexOfNode(nodes_[static_cast<size_t>(row)].get(), column);
}

QModelIndex DataSetTreeModel::FindKey(const QString& key, int column) const {
  return IndexOfNode(byKey_.value(key, nullptr), column);
}

QString DataSetTreeModel::KeyOf(const QModelIndex& index) const {
  Node* node = NodeOf(index);
  return node ? node->key : QString();
}

// Only column 0 has children; rowCount answers 0 for parents in other columns to match.
QModelIndex DataSetTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column < 0 || column >= columnCount() || row < 0) return {};
  if (parent.isValid() && parent.column() != 0) return {};
  const std::vector<Node*>& list = parent.isValid() ? NodeOf(parent)->children : roots_;
  return row < static_cast<int>(list.size()) ? createIndex(row, column, list[static_cast<size_t>(row)])
                                             : QModelIndex();
}

// The parent is given in column 0, the one column under which index() hands out children.
QModelIndex DataSetTreeModel::parent(const QModelIndex& child) const {
  Node* node = NodeOf(child);
  return node && node->parent ? IndexOfNode(node->parent, 0) : QModelIndex();
}

int DataSetTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(roots_.size());
  if (parent.column() != 0) return 0;
  Node* node = NodeOf(parent);
  return node ? static_cast<int>(node->children.size()) : 0;
}

bool DataSetTreeModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

// Other columns return an invalid value for the check role, so views draw no check box there. A
// bookmark without an entry counts as unchecked.
QVariant DataSetTreeModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::CheckStateRole) {
    Node* node = NodeOf(index);
    if (!checkable_ || !node || index.column() != 0) return {};
    return checks_.value(node->bookmark, Qt::Unchecked);
  }
  return DataSetModelBase::data(index, role);
}

// Checks live in the model alone: setting one neither touches the dataset nor asks ReadOnly.
// Setting the state a row already has succeeds without a signal, which ends loops between
// listeners that set checks in turn.
bool DataSetTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role == Qt::CheckStateRole) {
    Node* node = NodeOf(index);
    if (!checkable_ || !node) return false;
    const auto state = static_cast<Qt::CheckState>(value.toInt());
    if (checks_.value(node->bookmark, Qt::Unchecked) == state) return true;
    checks_.insert(node->bookmark, state);
    const QModelIndex first = IndexOfNode(node, 0);
    emit dataChanged(first, first, {Qt::CheckStateRole});
    return true;
  }
  return DataSetModelBase::setData(index, value, role);
}

Qt::ItemFlags DataSetTreeModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = DataSetModelBase::flags(index);
  if (checkable_ && index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

}  // namespace widgets
