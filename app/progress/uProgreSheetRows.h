#pragma once
// The rows of a sheet as the roll-ups walk them, whoever holds them: the rows of a dataset (the
// progress window's sheets) or the nodes of a data-sheet frame's tree list. Rows are addressed by
// index (a dataset's rows as its view shows them; a tree list's nodes in tree order, collapsed and
// hidden ones included), fields by index; an edited row is a calc::CalcRow, so the row rules and
// roll-ups are the same code for both windows.
#include "app/calc/uCalcRow.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {
class DataSet;
}
namespace widgets {
class TreeNode;
}
class TFrameTreeList;

namespace progress {

class TSheetRows {
 public:
  virtual ~TSheetRows() = default;
  virtual int Count() const = 0;
  // -1 when the sheet has no such field (letter case aside).
  virtual int Field(const QString& name) const = 0;
  // A null value for the field -1.
  virtual QVariant Value(int row, int field) const = 0;
  double Float(int row, int field) const { return Value(row, field).toDouble(); }
  qint64 Int(int row, int field) const { return Value(row, field).toLongLong(); }
  QString Text(int row, int field) const { return Value(row, field).toString(); }
  // The row in edit state as the row rules see it; valid until Post.
  virtual calc::CalcRow& Edit(int row) = 0;
  virtual void Post() = 0;
};

// A dataset's rows. The caller keeps its place and filter (TSheetWalk).
class TDataSetRows : public TSheetRows {
 public:
  explicit TDataSetRows(db::DataSet& dataSet);
  ~TDataSetRows() override;
  int Count() const override;
  int Field(const QString& name) const override;
  QVariant Value(int row, int field) const override;
  calc::CalcRow& Edit(int row) override;
  void Post() override;

 private:
  db::DataSet& dataSet_;
  std::unique_ptr<calc::CalcRow> row_;
};

// One node of a frame's tree list as the row rules see it: fields by the table column each column
// shows. Editing marks the node: unchanged becomes edited, and a bill row listed without a stored
// row of the period (IsDrf -1) becomes a new one, which carries the keys the sheet gave it.
class TTreeNodeRow : public calc::CalcRow {
 public:
  TTreeNodeRow(TFrameTreeList& treeList, const widgets::TreeNode& node);
  ~TTreeNodeRow() override;
  double Float(const QString& field) const override;
  qint64 Int(const QString& field) const override;
  QString Text(const QString& field) const override;
  void SetFloat(const QString& field, double value) override;
  void SetInt(const QString& field, qint64 value) override;
  void SetText(const QString& field, const QString& value) override;
  void Edit() override;
  bool HasField(const QString& field) const override;

 private:
  QVariant Read(const QString& field) const;
  void Write(const QString& field, const QVariant& value);

  TFrameTreeList& tree_;
  std::unique_ptr<widgets::TreeNode> node_;
};

// Marks a node as edited the way TTreeNodeRow does.
void MarkSheetNodeEdited(TFrameTreeList& treeList, const widgets::TreeNode& node);

// A frame tree list's nodes.
class TTreeListRows : public TSheetRows {
 public:
  explicit TTreeListRows(TFrameTreeList& treeList);
  ~TTreeListRows() override;
  int Count() const override;
  int Field(const QString& name) const override;
  QVariant Value(int row, int field) const override;
  calc::CalcRow& Edit(int row) override;
  void Post() override;

 private:
  TFrameTreeList& tree_;
  std::unique_ptr<TTreeNodeRow> row_;
};

}  // namespace progress
