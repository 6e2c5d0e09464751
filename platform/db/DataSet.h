#pragma once
// The common dataset: rows held in memory, a cursor over the visible rows (filtered, sorted), editing
// with cached updates and per-row update status, filters, locate, bookmarks, events and observers.
// db::Query fills it from SQL and writes the cached updates back; db::MemTable has no SQL.
//
// A dataset belongs to one thread at a time; only the connection is shared between threads.
#include "platform/db/Field.h"
#include "platform/db/FilterExpression.h"
#include "platform/db/RowStore.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class DataSetObserver;

enum class DataSetState { Inactive, Browse, Edit, Insert };

// Bookmark (RowStore.h): rows keep theirs across sorting, filtering, edits and ApplyUpdates; a
// deleted row's bookmark is no longer valid.

struct LocateOptions {
  bool caseInsensitive = false;
  bool partialKey = false;  // a text matches when the field's text starts with it
};

class DataSet {
 public:
  using Event = std::function<void(DataSet&)>;

  virtual ~DataSet();
  DataSet(const DataSet&) = delete;
  DataSet& operator=(const DataSet&) = delete;

  const QString& Name() const { return name_; }
  void SetName(const QString& name) { name_ = name; }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  // Opening: AfterOpen, then AfterScroll when there is a row. Closing: BeforeClose, AfterClose; pending
  // edits and cached updates are dropped.
  void Open();
  void Close();
  bool Active() const { return state_ != DataSetState::Inactive; }
  void SetActive(bool active) { active ? Open() : Close(); }
  DataSetState State() const { return state_; }

  // Fields of the open dataset, in column order; names match without regard to case.
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  Field& Fields(int index) const { return *fields_[static_cast<size_t>(index)]; }
  Field* FindField(const QString& name) const;
  // Throws DbError "<dataset>: Field '<name>' not found".
  Field& FieldByName(const QString& name) const;
  int FieldIndex(const QString& name) const;
  // Definitions of the fields (of the open dataset, or of a memory table being defined).
  const std::vector<FieldDef>& FieldDefs() const { return fieldDefs_; }
  QStringList FieldNames() const;

  // Cursor over the visible rows. Every move first posts pending edits (or cancels an untouched
  // insert) and ends with AfterScroll. Next on the last row sets Eof, Prior on the first sets Bof.
  void First();
  void Next();
  void Prior();
  void Last();
  int MoveBy(int distance);  // rows actually moved
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  int RecNo() const { return cur_ + 1; }  // 1-based; 0 when there is no row
  void SetRecNo(int recNo);
  int RecordCount() const { return static_cast<int>(view_.size()); }
  bool IsEmpty() const { return view_.empty(); }

  // Values of any visible row (0-based) without moving the cursor.
  const QVariant& RowValue(int row, int field) const { return view_[static_cast<size_t>(row)]->values[field]; }
  UpdateStatus RowStatus(int row) const { return view_[static_cast<size_t>(row)]->status; }
  Bookmark RowBookmark(int row) const { return view_[static_cast<size_t>(row)]->id; }
  // Display text of a field in any visible row (0-based), through the field's OnGetText, for views
  // that show rows other than the current one. While the handler runs, every field of this dataset
  // reads that row (values, old values, status); the cursor, state and events are left alone, and a
  // handler that tries to set a value gets a DbError.
  QString RowDisplayText(int row, int field) const;
  // Update status of the current row (Unchanged when there is none).
  UpdateStatus CurrentStatus() const;

  // Editing. Edit on an empty dataset inserts, as the old components did. Append adds at the end,
  // Insert before the current row: BeforeInsert, OnNewRecord, AfterInsert, AfterScroll. Post:
  // BeforePost, AfterPost; an edited row that no longer matches the filter leaves the view. Delete:
  // BeforeDelete, AfterDelete, AfterScroll.
  void Edit();
  void Append();
  void Insert();
  void Post();
  void Cancel();
  void Delete();
  // A field was set since Edit/Insert (values set by OnNewRecord do not count).
  bool Modified() const { return modified_; }
  // Posts pending edits when a field was set, otherwise cancels them.
  void CheckBrowseMode();

  // Cached updates.
  bool UpdatesPending() const;
  // Writes the cached updates (a memory table has nowhere to write them and only forgets them).
  // Afterwards every row is unchanged. On failure nothing is written, the statuses stay and the
  // error is raised.
  virtual void ApplyUpdates();
  // Puts every row back as read: edits undone, inserted rows dropped, deleted rows back.
  void CancelUpdates();
  // The cached updates were written by the caller's own statements: every row becomes unchanged
  // and deleted rows go, nothing is written.
  void CommitUpdates();

  // Filter text evaluated on the rows in memory while Filtered is on. Changing either re-evaluates
  // and moves to the first row; an invalid text throws FilterError and leaves the dataset as it was.
  const QString& Filter() const { return filterText_; }
  void SetFilter(const QString& filter);
  bool Filtered() const { return filtered_; }
  void SetFiltered(bool filtered);

  // Sort order: "A;B", a name followed by " DESC" sorts downwards; empty: back to load order. The
  // current row stays current.
  const QString& IndexFieldNames() const { return indexFieldNames_; }
  void SetIndexFieldNames(const QString& names);

  // Moves to the first visible row whose fields ("A" or "A;B;C") equal the values (one value, or a
  // QVariantList with one value per field). Values are compared as the field's type.
  bool Locate(const QString& fieldNames, const QVariant& values, LocateOptions options = {});
  // The first visible row matching, or -1; the cursor does not move.
  int FindRow(const QString& fieldNames, const QVariant& values, LocateOptions options = {}) const;

  Bookmark GetBookmark() const;
  // False, without moving, when the bookmark's row is deleted or not visible.
  bool GotoBookmark(Bookmark bookmark);
  bool BookmarkValid(Bookmark bookmark) const;

  // Observers hear nothing while controls are disabled (nested); the last EnableControls sends one
  // reset.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ > 0; }
  void AddObserver(DataSetObserver* observer);
  void RemoveObserver(DataSetObserver* observer);

  // Reads the rows again (a query re-runs its SQL) and goes back to the row with the same key when
  // there is one. Pending cached updates are dropped. Ends with AfterRefresh.
  void Refresh();

  // Events; to chain, capture the handler that was there before.
  Event AfterOpen, BeforeClose, AfterClose;
  Event OnNewRecord, BeforeInsert, AfterInsert;
  Event BeforeEdit, AfterEdit, BeforePost, AfterPost;
  Event BeforeDelete, AfterDelete;
  Event AfterScroll, AfterRefresh;

 protected:
  using Row = DataRow;

  // keepDeletedRows: deleted rows stay (hidden) until their deletion is applied.
  explicit DataSet(bool keepDeletedRows);

  // Subclasses: set up fields and load rows. OpenData calls SetFieldDefs and AddRow; ReloadData
  // loads the rows again into the same fields.
  virtual void OpenData() = 0;
  virtual void ReloadData() = 0;
  virtual void CloseData() {}
  // Name of the field whose value finds a row again after Refresh (empty: by position).
  virtual QString RefreshKeyField() const;

  // Fields are (re)created from the definitions; base table/column per field may follow.
  void SetFieldDefs(std::vector<FieldDef> defs);
  // A new row in load order; the caller fills FieldCount() values.
  QVariant* AddRow();
  // Room for this many more rows.
  void ReserveRows(size_t count) { rows_.Reserve(count); }
  void ClearRows();

  // Rows in load order, deleted ones included (for writing the cached updates).
  const std::vector<Row*>& AllRows() const { return rows_.rows; }
  // The type of a field whose column declared none, once its values are known.
  void ResolveFieldType(int index, FieldType type);
  std::vector<FieldDef>& MutableFieldDefs() { return fieldDefs_; }
  // The current row (nullptr when none), and telling observers it was read again.
  Row* CurrentRow() const { return cur_ >= 0 ? view_[static_cast<size_t>(cur_)] : nullptr; }
  void CurrentRowReloaded();
  // Rows were added with AddRow to an open dataset: the view takes them in, the cursor stays.
  void RowsAdded();
  // Removes every row of an open dataset.
  void RemoveAllRows();

 private:
  friend class Field;

  // The row fields read: the one whose text is being read, else the current row (nullptr: none).
  const Row* ReadRow() const {
    if (textRow_) return textRow_;
    return cur_ >= 0 && cur_ < static_cast<int>(view_.size()) ? view_[static_cast<size_t>(cur_)] : nullptr;
  }
  const QVariant& CurrentValue(int field) const;
  QVariant CurrentOldValue(int field) const;
  void SetFieldValue(Field& field, const QVariant& value);
  void RequireActive() const;
  void BuildFieldIndex();
  Row* NewRow();
  void EraseRow(Row* row);

  void BeginInsert(bool append);
  void CancelEdits();
  void RemoveFromView(int index);
  void RebuildView(const Row* keep);
  bool Matches(const Row& row) const;
  void SortView();
  void ParseSort();
  void ApplyFilterState(const QString& text, bool filtered);
  void PrepareFilter(const QString& text, bool filtered);
  int ViewIndexOf(const Row* row) const;
  int ViewIndexOf(Bookmark bookmark) const;
  void MoveTo(int index);
  void Scrolled();
  void Fire(const Event& event) { if (event) event(*this); }

  void NotifyDataSetChanged();
  void NotifyRowsReset();
  void NotifyRowChanged(int row);
  void NotifyRowInserted(int row);
  void NotifyRowRemoved(int row);
  void NotifyCurrent(int oldRow);
  void NotifyCurrentReplaced(int oldRow);

  bool keepDeletedRows_;
  QString name_;
  int tag_ = 0;
  DataSetState state_ = DataSetState::Inactive;

  std::vector<FieldDef> fieldDefs_;
  std::vector<std::unique_ptr<Field>> fields_;
  QHash<QString, int> exactIndex_;
  QHash<QString, int> foldedIndex_;

  RowStore rows_;
  std::vector<Row*> view_;
  int cur_ = -1;
  bool eof_ = true;
  bool bof_ = true;
  Bookmark nextId_ = 1;

  // Edit/insert state.
  std::unique_ptr<QVariant[]> editBackup_;
  Row* insertRow_ = nullptr;
  Bookmark beforeInsert_ = 0;
  bool modified_ = false;
  // Set while RowDisplayText runs a field's text handler on another row.
  mutable const Row* textRow_ = nullptr;

  QString filterText_;
  bool filtered_ = false;
  FilterExpression filter_;
  bool filterActive_ = false;  // filtered_ with a parsed, non-empty filter
  std::vector<int> filterColumns_;  // fields the filter reads

  struct SortKey {
    int field;
    bool descending;
  };
  QString indexFieldNames_;
  std::vector<SortKey> sortKeys_;

  int disableCount_ = 0;
  bool pendingReset_ = false;
  bool pendingStructure_ = false;
  std::vector<DataSetObserver*> observers_;
};

// Controls off for the life of the guard, on again however the scope ends.
class ControlsDisabled {
 public:
  explicit ControlsDisabled(DataSet& dataSet) : dataSet_(dataSet) { dataSet_.DisableControls(); }
  ~ControlsDisabled() { dataSet_.EnableControls(); }
  ControlsDisabled(const ControlsDisabled&) = delete;
  ControlsDisabled& operator=(const ControlsDisabled&) = delete;

 private:
  DataSet& dataSet_;
};

}  // namespace db
