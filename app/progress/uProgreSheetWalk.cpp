/*
 * Guards a dataset's state while code steps through it, and answers questions about the row tree
 * from hash tables built beforehand. TSheetWalk and TKeptRow save state when made and put it back
 * when destroyed, so they must outlive the cursor moves they cover. TSheetIndex copies keys and
 * row numbers, so it holds only until rows are added, removed, reordered or given other keys.
 */
#include "app/progress/uProgreSheetWalk.h"

#include "app/progress/uProgreSheetRows.h"
#include "app/shell/uBaseForm.h"

namespace progress {

void WriteSheet(TfmBaseForm& form, db::DataSet& sheet, const QString& table) {
  if (!form.ZCSaveData(&sheet, table)) throw TWriteFailed();
}

// Whatever work had left to do after the failed write is skipped. Exceptions of other types still
// reach the caller.
void RunToldOnce(const std::function<void()>& work) {
  try {
    work();
  } catch (const TWriteFailed&) {
  }
}

TSheetWalk::TSheetWalk(db::DataSet& sheet) : sheet_(sheet), active_(sheet.Active()) {
  if (!active_) return;
  sheet_.DisableControls();
  sheet_.CheckBrowseMode();
  if (!sheet_.IsEmpty()) {
    bookmark_ = sheet_.GetBookmark();
  }
  filter_ = sheet_.Filter();
  filtered_ = sheet_.Filtered();
  if (filtered_) sheet_.SetFiltered(false);
  // Taking the filter off can move the cursor, so the place is set again before its number is
  // read: row 2 under the filter may be row 7 without it.
  if (bookmark_) sheet_.GotoBookmark(bookmark_);
  startRow_ = sheet_.IsEmpty() ? -1 : sheet_.RecNo() - 1;
}

TSheetWalk::~TSheetWalk() {
  if (!active_) return;
  try {
    sheet_.CheckBrowseMode();
  } catch (...) {
    // An exception must not leave a destructor, so a row that cannot be posted loses its changes.
    sheet_.Cancel();
  }
  if (filtered_) {
    sheet_.SetFilter(filter_);
    sheet_.SetFiltered(true);
  }
  // Comes after the filter, whose return can move the cursor. The walk may have removed the row,
  // hence the test.
  if (bookmark_ && sheet_.BookmarkValid(bookmark_)) sheet_.GotoBookmark(bookmark_);
  sheet_.EnableControls();
}

void TSheetWalk::Edit(int row) {
  if (sheet_.RecNo() != row + 1) sheet_.SetRecNo(row + 1);
  sheet_.Edit();
}

TKeptRow::TKeptRow(db::DataSet& sheet) : sheet_(sheet), active_(sheet.Active()) {
  if (!active_) return;
  sheet_.DisableControls();
  if (!sheet_.IsEmpty()) bookmark_ = sheet_.GetBookmark();
}

TKeptRow::~TKeptRow() {
  if (!active_) return;
  try {
    sheet_.CheckBrowseMode();
  } catch (...) {
    sheet_.Cancel();
  }
  if (bookmark_ && sheet_.BookmarkValid(bookmark_)) sheet_.GotoBookmark(bookmark_);
  sheet_.EnableControls();
}

// The temporary wrapper lives until the other constructor returns, which is enough because the
// index keeps no reference to it.
TSheetIndex::TSheetIndex(const db::DataSet& sheet, const QString& kindField)
    : TSheetIndex(TDataSetRows(const_cast<db::DataSet&>(sheet)), kindField) {}  // read only

TSheetIndex::TSheetIndex(const TSheetRows& sheet, const QString& kindField) : byKind_(!kindField.isEmpty()) {
  const int count = sheet.Count();
  const int dataID = sheet.Field(QStringLiteral("DataID"));
  const int parent = sheet.Field(QStringLiteral("Parent"));
  const int kind = byKind_ ? sheet.Field(kindField) : -1;
  dataIDs_.resize(count);
  parents_.resize(count);
  kinds_.resize(count);
  rows_.reserve(count);
  for (int row = 0; row < count; ++row) {
    dataIDs_[row] = sheet.Text(row, dataID);
    parents_[row] = sheet.Text(row, parent);
    kinds_[row] = kind >= 0 ? int(sheet.Int(row, kind)) : 0;
    rows_.insert(Key(dataIDs_[row], kinds_[row]), row);  // the last of a key, as a scan from the top finds it
    children_[Key(parents_[row], kinds_[row])].push_back(row);
  }
  // A locate finds the first row of a key.
  for (int row = count - 1; row >= 0; --row) rows_[Key(dataIDs_[row], kinds_[row])] = row;
}

// The separator keeps value and kind apart: "1" with kind 21 and "12" with kind 1 would otherwise
// both read "121". Without a kind field the kind passed in is ignored.
QString TSheetIndex::Key(const QString& value, int kind) const {
  return byKind_ ? value + QLatin1Char('\x1f') + QString::number(kind) : value;
}

int TSheetIndex::Row(const QString& dataID, int kind) const { return rows_.value(Key(dataID, kind), -1); }

const QVector<int>& TSheetIndex::Children(const QString& parent, int kind) const {
  static const QVector<int> none;
  const auto it = children_.constFind(Key(parent, kind));
  return it == children_.cend() ? none : *it;
}

// Uses a stack and pushes children last first, so they come off in sheet order: if row 0 has
// children 1 and 4, and row 1 has child 2, the result is 1, 2, 4. A row with an empty DataID gets
// none, since every row with an empty Parent would match it.
QVector<int> TSheetIndex::Descendants(int row) const {
  QVector<int> found;
  if (dataIDs_[row].isEmpty()) return found;
  QVector<int> pending{row};
  while (!pending.isEmpty()) {
    const int at = pending.takeLast();
    const QVector<int>& below = Children(dataIDs_[at], kinds_[at]);
    for (auto it = below.crbegin(); it != below.crend(); ++it) {
      // A row whose Parent is its own DataID is listed among its own children and would be pushed
      // again without end.
      if (*it == at) continue;
      pending.push_back(*it);
    }
    if (at != row) found.push_back(at);
  }
  return found;
}

int TSheetIndex::Kind(int row) const { return kinds_[row]; }

double FloatAt(const db::DataSet& sheet, int row, int field) { return sheet.RowValue(row, field).toDouble(); }
qint64 IntAt(const db::DataSet& sheet, int row, int field) { return sheet.RowValue(row, field).toLongLong(); }
QString TextAt(const db::DataSet& sheet, int row, int field) { return sheet.RowValue(row, field).toString(); }

}  // namespace progress
