#pragma once
// A tree over a dataset, bound by a key field and a parent field: a row whose parent text equals the
// root value is a top node; so is a row whose parent is not among the visible rows (an orphan), one
// that names itself, and the first row met of a cycle. Children keep the dataset's order, so sorting
// the dataset sorts every level. Where two rows share a key, children go under the first.
//
// Any change of structure (rows inserted, removed, a key or parent edited, filter, sort) rebuilds the
// tree as a layout change: views keep their expanded nodes, selection and current node by row
// bookmark. A value edit that leaves key and parent alone is a plain data change.
//
// Column 0 also carries a check state (Qt::CheckStateRole) per row, kept by bookmark across rebuilds;
// TreeChecks propagates it.
#include "platform/widgets/DataSetModelBase.h"

#include <QHash>
#include <memory>
#include <vector>

namespace widgets {

class DataSetTreeModel : public DataSetModelBase {
  Q_OBJECT
 public:
  explicit DataSetTreeModel(QObject* parent = nullptr);
  ~DataSetTreeModel() override;

  // E.g. ("DataID", "Parent", "00000000"), ("GUIDA", "GUIDB", ""), ("SID", "ParentSID", "0").
  void SetTreeFields(const QString& keyField, const QString& parentField, const QString& rootValue);
  const QString& KeyField() const { return keyField_; }
  const QString& ParentField() const { return parentField_; }
  const QString& RootValue() const { return rootValue_; }

  void SetCheckable(bool checkable) { checkable_ = checkable; }
  bool Checkable() const { return checkable_; }

  // The node whose key text is the given one (the first such row), invalid when none.
  QModelIndex FindKey(const QString& key, int column = 0) const;
  QString KeyOf(const QModelIndex& index) const;

  int DataSetRow(const QModelIndex& index) const override;
  QModelIndex IndexOfDataSetRow(int row, int column = 0) const override;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 protected:
  void ResetFromDataSet() override;
  void DataSetChanged(db::DataSet& dataSet) override;
  void RowsReset(db::DataSet& dataSet) override;
  void RowChanged(db::DataSet& dataSet, int row) override;
  void RowInserted(db::DataSet& dataSet, int row) override;
  void RowRemoved(db::DataSet& dataSet, int row) override;

 private:
  struct Node {
    Node* parent = nullptr;
    std::vector<Node*> children;
    int dataSetRow = 0;
    int rowInParent = 0;
    db::Bookmark bookmark = 0;
    QString key;
    QString parentKey;
  };

  void Build();
  void Relayout();
  QString TextAt(int row, int field) const;
  Node* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOfNode(Node* node, int column) const;

  QString keyField_;
  QString parentField_;
  QString rootValue_;
  int keyIndex_ = -1;
  int parentIndex_ = -1;
  bool checkable_ = false;
  std::vector<std::unique_ptr<Node>> nodes_;  // by dataset row
  std::vector<Node*> roots_;
  QHash<QString, Node*> byKey_;
  QHash<db::Bookmark, Qt::CheckState> checks_;
};

}  // namespace widgets
