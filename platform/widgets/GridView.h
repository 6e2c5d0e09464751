#pragma once
// A table or banded table over a dataset. Three item views share one model and one selection: the
// left-fixed bands, the scrolling middle and the right-fixed bands; the indicator column (row
// numbers and the focused-row mark) sits at the far left. The focused row is the dataset's cursor.
//
// Filtering here hides rows in the view only, by the values of columns; the dataset's own filter is
// the windows' business.
//
// Grouping by a column sorts the dataset by the column's field (the clicked sort after it, ties in
// their order) and puts a group header above the first row of each run of rows that show the same
// value: the column's caption, the value and the number of rows. The header takes room in that
// row's height, so model rows stay dataset rows.
#include "platform/widgets/ColumnView.h"

#include <QHash>
#include <QStringList>
#include <vector>

class QMenu;
class QTableView;
class QItemSelectionModel;

namespace db {
class DataSet;
}

namespace widgets {

class CellDelegate;
class CursorLink;
class DataSetModel;

class GridView : public ColumnView {
  Q_OBJECT
 public:
  explicit GridView(QWidget* parent = nullptr);
  ~GridView() override;

  void SetDataSet(db::DataSet* dataSet);
  db::DataSet* DataSet() const;
  DataSetModel* Model() const { return model_; }
  QAbstractItemModel* ItemModel() const override;
  QAbstractItemView* FocusView() const override;

  int RowCount() const;
  // The focused row (the dataset's current row), -1 when none.
  int FocusedRow() const;
  void SetFocusedRow(int row);
  // Selected rows in ascending order (the focused row alone unless multi-select is on).
  QList<int> SelectedRows() const;
  void SelectRows(const QList<int>& rows);
  QModelIndex CellIndex(int row, const GridColumn* column) const;
  QVariant Value(int row, const QString& fieldName) const;
  QString DisplayText(int row, const GridColumn* column) const;
  // Stores an open editor's text and posts the focused row; false when the dataset refused.
  bool PostEditor();

  void SetColumnFilter(const GridColumn* column, const QStringList& values);
  void ClearFilters();
  bool RowFilteredOut(int row) const;
  // The distinct display texts of a column, sorted (what the filter menu offers).
  QStringList ColumnValues(const GridColumn* column, int limit = 500) const;

  // Sorts by a column (the dataset's sort order), as a click on its caption does.
  void SortByColumn(const GridColumn* column, Qt::SortOrder order);

  // Groups the rows by the column; nullptr ends the grouping (the dataset goes back to the clicked
  // sort, or to its load order).
  void SetGroupColumn(const GridColumn* column);
  GridColumn* GroupColumn() const;
  // Rows that carry a group header, ascending; empty without grouping.
  const std::vector<int>& GroupStarts() const { return groupStarts_; }
  // The header above the row ("名称: 混凝土 (3)"), empty for a row that carries none.
  QString GroupHeaderText(int row) const;
  int GroupHeaderSpace(const QModelIndex& index) const override;

  QTableView* MainView() const { return main_; }
  QTableView* LeftView() const { return left_; }
  QTableView* RightView() const { return right_; }
  // The delegate of the view holding an open editor (else the scrolling view's).
  CellDelegate* Delegate() const;

 signals:
  void FocusedRowChanged(int row, int previous);
  void SelectionChanged();
  void CellClick(int row, widgets::GridColumn* column);
  void CellDblClick(int row, widgets::GridColumn* column);

 protected:
  void ApplyLayout() override;
  void ApplyOptions() override;
  void FieldsChanged() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QTableView* MakeView(bool fixed);
  void HeaderClicked(int logicalIndex);
  void ShowFilterMenu(QTableView* view, const QPoint& pos);
  void ApplyFilters();
  void UpdateMargins();
  // Puts a fixed part on the model or takes it off; true when it was put on.
  bool AttachPart(QTableView* part, bool shown);
  QList<QTableView*> Views() const { return {left_, main_, right_}; }
  // Sort of the dataset: the group column's field, then the clicked column's.
  void ApplySort();
  // Finds the runs of the group column among the shown rows and gives their first rows the room
  // of their headers.
  void UpdateGroups();
  void SizeGroupRows(int extra);
  void PaintGroupHeaders(QTableView& view) const;
  friend class GridTableView;

  DataSetModel* model_;
  CellDelegate* delegates_[3] = {};
  QTableView* left_ = nullptr;
  QTableView* main_ = nullptr;
  QTableView* right_ = nullptr;
  QItemSelectionModel* selection_;
  CursorLink* link_;
  QHash<int, QStringList> filters_;  // by column id
  bool rowsHidden_ = false;          // some row is hidden by a filter
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  int groupColumn_ = -1;
  std::vector<int> groupStarts_;
  std::vector<int> groupSizes_;  // rows of each group, in the order of groupStarts_
};

}  // namespace widgets
