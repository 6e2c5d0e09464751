#pragma once
// What item models and other views hear from a dataset. Row numbers are 0-based positions in the
// dataset's visible rows (filtered and sorted). Nothing is sent while the dataset's controls are
// disabled; the final EnableControls sends one RowsReset (or DataSetChanged when the fields changed).

namespace db {

class DataSet;

class DataSetObserver {
 public:
  virtual ~DataSetObserver() = default;
  // The dataset is being destroyed: forget it (it is no longer to be read or told to remove this
  // observer). Sent even while controls are disabled.
  virtual void DataSetDestroyed(DataSet& dataSet) {}
  // Opened, closed or fields replaced: everything, fields included, must be read again.
  virtual void DataSetChanged(DataSet& dataSet) {}
  // Rows were added, removed or reordered in ways not told one by one: read all rows again.
  virtual void RowsReset(DataSet& dataSet) {}
  // One visible row's values changed.
  virtual void RowChanged(DataSet& dataSet, int row) {}
  // A row became visible at this position (rows from there on moved down by one).
  virtual void RowInserted(DataSet& dataSet, int row) {}
  // The row at this position left the view (rows after it moved up by one).
  virtual void RowRemoved(DataSet& dataSet, int row) {}
  // The current row changed: the cursor moved, or another row came under it at the same position
  // (oldRow == newRow after an Insert at the cursor, or after the current row was deleted or left the
  // filter). Sent after the RowInserted/RowRemoved that caused it, so newRow is always where the cursor
  // now is among the visible rows; -1 when there is no current row.
  virtual void CurrentRowMoved(DataSet& dataSet, int oldRow, int newRow) {}
};

}  // namespace db
