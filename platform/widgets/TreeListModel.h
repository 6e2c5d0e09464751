#pragma once
// The nodes of an unbound tree list: each node holds one value per column and a check state; nodes
// are added, inserted and removed by code.
#include <QAbstractItemModel>
#include <QVariant>
#include <memory>
#include <vector>

namespace widgets {

class TreeListModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  explicit TreeListModel(int columnCount = 1, QObject* parent = nullptr);
  ~TreeListModel() override;

  void SetColumnCount(int count);
  // Adds a node as the last child of parent (invalid: a top node); values by column.
  QModelIndex AddNode(const QModelIndex& parent, const QVariantList& values = {});
  QModelIndex InsertNode(const QModelIndex& parent, int position, const QVariantList& values = {});
  bool RemoveNode(const QModelIndex& index);
  void Clear();
  void SetCheckable(bool checkable) { checkable_ = checkable; }
  bool Checkable() const { return checkable_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  // The column whose display text is a node's key (FindKey).
  void SetKeyColumn(int column) { keyColumn_ = column; }
  int KeyColumn() const { return keyColumn_; }
  QModelIndex FindKey(const QString& key, int column = 0) const;
  // While held, stored values signal nothing; the release signals one change of every top row, so
  // that a batch of many cells is not one view update each.
  void HoldValueSignals(bool hold);

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct Node {
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    QVariantList values;
    Qt::CheckState check = Qt::Unchecked;
    int row = 0;
  };
  Node* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(Node* node, int column) const;
  static void Renumber(Node& parent, int from);
  int valueSignalsHeld_ = 0;
  bool valueChangedWhileHeld_ = false;

  Node root_;
  int columns_;
  int keyColumn_ = 0;
  bool checkable_ = false;
  bool readOnly_ = false;
};

}  // namespace widgets
