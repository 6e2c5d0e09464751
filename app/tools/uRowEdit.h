#pragma once
// Adding rows to a module window's dataset with new keys and the standard row columns, and
// deleting them softly (IsDel -1) with the dataset filtered to the live rows again. The changes
// stay cached until the window saves.
#include "platform/db/DataSet.h"

#include <QList>
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>

// What these routines need of the grid that shows the dataset.
class RowGridView {
 public:
  virtual ~RowGridView() = default;
  // Painting and layout wait between the two.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // Selected rows as positions among the dataset's visible rows, in ascending order.
  virtual QList<int> SelectedRows() const = 0;
  // Stores an open editor's text into the focused row and posts it.
  virtual bool PostEditor() = 0;
};

// The edit state of a row after an edit, by a user or a recalculation: a stored row (0) becomes
// edited (2), a placeholder (-1) new (1); a new row stays new, so that the next save inserts it.
inline int EditedRowMark(int mark) { return mark == 0 ? 2 : mark == -1 ? 1 : mark; }

// Defaults: each member names a field and gives its value (stored as the field's type; a member
// naming a field the dataset lacks raises the field-not-found error).
using TRowDefaults = nlohmann::ordered_json;

// Every routine leaves an inactive dataset alone. While it works the dataset's controls are off
// and the grid (when given) is in update mode; both are restored also on an error, which then
// propagates after the row being made is dropped.

// n rows appended; each: counter + 1, AutoID := counter. Back on the row that was current.
void AppendRowsAutoID(int& counter, db::DataSet& query, RowGridView* view, int n);
// n rows appended with a new GUIDA, IsDel 0, AutoID := counter (then counter + 1), IsDrf 1 and
// the defaults. Ends on the last new row.
void AppendNewRows(int& counter, db::DataSet& dataSet, RowGridView* view, int n, const TRowDefaults& defaults = {});
// As AppendNewRows, the rows inserted at the current row.
void InsertNewRows(int& counter, db::DataSet& query, RowGridView* view, int n, const TRowDefaults& defaults = {});
// n top-level tree rows appended: new GUIDA, IsDel 0, IsDrf -1, Parent "00000000", defaults. Back
// on the row that was current.
void AppendNewTreeRows(db::DataSet& dataSet, const TRowDefaults& defaults, int n);
// One row inserted for the owner: new GUIDA, IsDel 0, GUIDB := owner, AutoID := counter + 1 (the
// counter follows). Dataset Tag 3 (renumber at the next save); back on the row that was current.
void InsertChildRow(int& counter, db::DataSet& dataSet, RowGridView* view, const QString& owner);
// n rows inserted after the current row, in order: new GUIDA, IsDel 0, defaults. Tag 3; back on
// the row that was current.
void InsertRowsAfter(db::DataSet& query, const TRowDefaults& defaults, int n);
// n rows appended; each: counter + 1, AutoID := counter, IsDel 0, a new GUIDA and Parent
// "00000000" where the fields exist, GUIDB := owner when one is given. Back on the row that was
// current.
void AppendChildRows(int& counter, db::DataSet& dataSet, RowGridView* view, const QString& owner, int n);
// n rows inserted: counter + 1 each (AutoID is not set), new GUIDA, IsDel 0. Tag 3.
void InsertBlankRows(int& counter, db::DataSet& query, RowGridView* view, int n);

// Soft deletion. The final filter is " IsDel >= 0 And " + the kept filter (trimmed), or
// " IsDel >= 0" alone when the kept filter is blank.
// Rows whose GUIDC is the GUID.
void SoftDeleteByGUIDC(db::DataSet& query, const QString& keptFilter, const QString& guid);
// Rows matching the filter text.
void SoftDeleteByFilter(db::DataSet& query, const QString& keptFilter, const QString& filter);
// The grid's selected rows, the last one first (without a grid none); final filter " IsDel >= 0",
// then the first row.
void SoftDeleteSelectedRows(db::DataSet& query, RowGridView* view);
// Every row, hidden ones too; final filter " IsDel >= 0".
void SoftDeleteAllRows(db::DataSet& query, RowGridView* view);

// The grid's selected rows, the last one first; for each, the child rows whose GUIDC is its GUIDA
// (SoftDeleteByGUIDC with the child's kept filter) when a child dataset is given, and, with
// alsoLinked, its rows in the contract bill tables (SoftDeleteLinkedRows by GUIDC), which are
// written at once while the marks wait for the window's save. Final filter " IsDel >= 0 and " +
// the kept filter, or " IsDel >= 0 " when that is blank; then the first row. False when the linked
// rows of a row could not be marked (logged; the other rows are still done). withLinked, when given,
// writes what else goes with a deleted row's key in the same transaction as its linked rows
// (alsoLinked only; raising rolls both back).
bool SoftDeleteSelectedBranch(db::DataSet& dataSet, db::DataSet* childQuery, RowGridView* view, bool alsoLinked,
                              const QString& childKeptFilter, const QString& keptFilter,
                              const std::function<void(const QString& key)>& withLinked = {});
