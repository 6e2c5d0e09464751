#pragma once
// A vertical grid: rows instead of columns, each with its caption at the left and its value at the
// right. Category rows group the rows below them and expand or collapse; editor rows show a field
// of the dataset's current row (bound) or a value of their own (unbound), edited in place with the
// same editors as the grid views.
#include "platform/widgets/VerticalGridRow.h"

#include <QFrame>
#include <QPersistentModelIndex>
#include <functional>
#include <memory>

class QTreeView;

namespace db {
class DataSet;
}

namespace widgets {

class VerticalGridDelegate;
class VerticalGridModel;

class VerticalGrid : public QFrame {
  Q_OBJECT
 public:
  explicit VerticalGrid(QWidget* parent = nullptr);
  ~VerticalGrid() override;

  // Bound rows show this dataset's current row (not owned; detach with nullptr before it goes).
  void SetDataSet(db::DataSet* dataSet);
  db::DataSet* DataSet() const;

  // New rows at the end of the parent's rows (nullptr: top level).
  VerticalGridRow* AddCategory(const QString& name, const QString& caption, VerticalGridRow* parent = nullptr);
  VerticalGridRow* AddEditorRow(const QString& name, const QString& caption, const QString& fieldName = QString(),
                                VerticalGridRow* parent = nullptr);
  VerticalGridRow* InsertRow(VerticalRowKind kind, const QString& name, const QString& caption,
                             VerticalGridRow* parent, int position);
  bool DeleteRow(VerticalGridRow* row);
  void ClearRows();

  int Count() const;  // top-level rows
  VerticalGridRow* Row(int i) const;
  VerticalGridRow* RowByName(const QString& name) const;
  VerticalGridRow* RowByFieldName(const QString& fieldName) const;
  // Every row, depth first in display order, collapsed and hidden ones included.
  std::vector<VerticalGridRow*> AllRows() const;

  VerticalGridRow* FocusedRow() const;
  void SetFocusedRow(VerticalGridRow* row);
  void FullExpand();
  void FullCollapse();

  // Width of the caption column.
  void SetRowHeaderWidth(int width);
  int RowHeaderWidth() const;
  void SetRowHeight(int height);
  int RowHeight() const;
  // Nothing is edited in place (the rows' values are still set by code).
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return readOnly_; }

  QVariant Value(const VerticalGridRow* row) const;
  bool SetValue(VerticalGridRow* row, const QVariant& value);
  QString DisplayText(const VerticalGridRow* row) const;
  // Stores an open editor's text and posts the dataset's row; false when the dataset refused.
  bool PostEditor();

  // The editor of a row before each edit and paint (after the row's own properties).
  std::function<void(VerticalGridRow& row, EditorProperties& properties)> OnGetEditProperties;
  // A value the dataset refused; by default its message is shown in a warning box.
  std::function<void(const QString& message)> OnEditError;

  QTreeView* View() const { return view_; }
  VerticalGridModel* Model() const { return model_; }
  EditorProperties EditPropertiesOf(VerticalGridRow& row) const;
  bool RowEditable(VerticalGridRow& row) const;

  // Called by the rows and the delegate.
  void RowChanged(VerticalGridRow* row);
  void EmitValueChanged(VerticalGridRow* row) { emit RowValueChanged(row); }
  void EmitButtonClick(VerticalGridRow* row) { emit EditButtonClick(row); }
  void EmitCloseUp(VerticalGridRow* row, const QString& text) { emit EditCloseUp(row, text); }
  void ReportEditError(const QString& message);

 signals:
  void FocusedRowChanged(widgets::VerticalGridRow* row, widgets::VerticalGridRow* previous);
  // An edited value was stored (by the user through an editor or by SetValue).
  void RowValueChanged(widgets::VerticalGridRow* row);
  void EditButtonClick(widgets::VerticalGridRow* row);
  void EditCloseUp(widgets::VerticalGridRow* row, const QString& text);
  void RowClick(widgets::VerticalGridRow* row);
  void RowDblClick(widgets::VerticalGridRow* row);
  void CategoryExpanded(widgets::VerticalGridRow* row);
  void CategoryCollapsed(widgets::VerticalGridRow* row);

 private:
  void ApplyRowState(VerticalGridRow* row);
  bool NameTaken(const QString& name) const;

  std::unique_ptr<VerticalGridRow> root_;
  VerticalGridModel* model_;
  VerticalGridDelegate* delegate_;
  QTreeView* view_;
  QPersistentModelIndex focused_;  // the row FocusedRowChanged last told of
  int rowHeight_ = 0;
  bool readOnly_ = false;
};

}  // namespace widgets
