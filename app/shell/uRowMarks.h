#pragma once
// How an edit marks its row (IsDrf), its dataset (Tag) and the project (ProjectModified). The
// module windows and the data-sheet frames mark rows by these routines; the rule for a row shown
// without a stored row (IsDrf -1) is the caller's.
namespace db {
class DataSet;
}

struct TRowMarkRule {
  // At the first edit of a row held back from saving (IsDrf -1, it becomes new: 1) every field is
  // marked changed, so that the row is stored whole. Windows do; frames store only what was typed.
  bool storeHeldRowWhole = true;
};

// A new row: IsDrf 1.
void MarkNewRow(db::DataSet& dataSet);
// A row put in edit or insert state: IsDrf 0 becomes 2, -1 becomes 1; other marks stay.
void MarkEditedRow(db::DataSet& dataSet, const TRowMarkRule& rule);
// A row posted or deleted: the dataset and the project count as changed. After a delete the cursor
// is on another row, which keeps its own mark.
void MarkChangedDataSet(db::DataSet& dataSet);
