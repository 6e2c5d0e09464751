/*
 * Matches rows of two trees by writing one shared number into RelationID on both sides, so the
 * tables themselves hold the pairs and last_ holds the last number given out. Linking two rows
 * first frees both, which closes gaps in the numbering, and then takes the next number. Writing by
 * row index moves a table's cursor, so methods that work from the chosen rows save it and put it
 * back. AutoRelate compares FullPath texts, which must be filled beforehand, as FillFullPath does.
 */
#include "app/import/uRelationID.h"

#include "app/import/uImportLog.h"
#include "platform/db/Field.h"

#include <QHash>
#include <QMap>
#include <QSet>

namespace {

const QString kLeve = QStringLiteral("Leve");

// An empty table reads as unpaired, so callers need no separate test before comparing numbers.
int CurrentNumber(const db::DataSet& table) {
  return table.IsEmpty() ? -1 : int(table.FieldByName(kRelationIDField).AsInteger());
}

// A null cell counts as -1, so SetRowNumber leaves it null when asked to write -1.
int RowNumber(const db::DataSet& table, int row, int field) {
  const QVariant& value = table.RowValue(row, field);
  return value.isNull() ? -1 : value.toInt();
}

void SetRowNumber(db::DataSet& table, int row, int field, int value) {
  if (RowNumber(table, row, field) == value) return;
  // Row indexes start at 0 and record numbers at 1, so row 4 is record 5. The cursor stays there
  // afterwards.
  table.SetRecNo(row + 1);
  table.Edit();
  table.Fields(field).SetAsInteger(value);
  table.Post();
}

// Every row carrying the number gets -1.
void ClearNumber(db::DataSet& table, int number) {
  const int field = table.FieldIndex(kRelationIDField);
  for (int r = 0; r < table.RecordCount(); ++r)
    if (RowNumber(table, r, field) == number) SetRowNumber(table, r, field, -1);
}

void SetNumberAt(db::DataSet& table, db::Bookmark row, int value) {
  if (!table.GotoBookmark(row)) return;
  if (CurrentNumber(table) == value) return;
  table.Edit();
  table.FieldByName(kRelationIDField).SetAsInteger(value);
  table.Post();
}

// Holds a table's cursor and display still for one scope, so that loops which write by row index
// can move the cursor freely.
class KeepCurrent {
 public:
  explicit KeepCurrent(db::DataSet& table) : table_(table), mark_(table.GetBookmark()) { table.DisableControls(); }
  ~KeepCurrent() {
    // The cursor goes back before the controls are enabled, so bound views do not see the
    // intermediate positions.
    if (mark_ && table_.BookmarkValid(mark_)) table_.GotoBookmark(mark_);
    table_.EnableControls();
  }

 private:
  db::DataSet& table_;
  db::Bookmark mark_;
};

}  // namespace

TRelationID::TRelationID(db::DataSet& left, db::DataSet& right) : left_(left), right_(right) {}

TRelationID::~TRelationID() { qCDebug(lcImport, "TRelationID.Destroy"); }

void TRelationID::ClearAll() {
  for (db::DataSet* table : {&left_, &right_}) {
    if (!table->Active()) continue;
    KeepCurrent keep(*table);
    const int field = table->FieldIndex(kRelationIDField);
    for (int r = 0; r < table->RecordCount(); ++r) SetRowNumber(*table, r, field, -1);
  }
  last_ = 0;
}

void TRelationID::AutoRelate() {
  ClearAll();
  if (!left_.Active() || !right_.Active()) return;
  {
    const db::ControlsDisabled leftOff(left_);
    const db::ControlsDisabled rightOff(right_);
    const int rightPath = right_.FieldIndex(QStringLiteral("FullPath"));
    QHash<QString, int> firstRightOfPath;
    // Walking backwards lets the lowest row win, since insert replaces an earlier value: with one
    // path on rows 2 and 5, 5 goes in first and 2 overwrites it.
    for (int r = right_.RecordCount() - 1; r >= 0; --r) firstRightOfPath.insert(right_.RowValue(r, rightPath).toString(), r);
    const int leftPath = left_.FieldIndex(QStringLiteral("FullPath"));
    const int leftLeve = left_.FieldIndex(kLeve);
    const int leftNumber = left_.FieldIndex(kRelationIDField);
    const int rightNumber = right_.FieldIndex(kRelationIDField);
    for (int r = 0; r < left_.RecordCount(); ++r) {
      if (left_.RowValue(r, leftLeve).toInt() != 3) continue;
      const auto found = firstRightOfPath.constFind(left_.RowValue(r, leftPath).toString());
      if (found == firstRightOfPath.constEnd()) continue;
      ++last_;
      SetRowNumber(left_, r, leftNumber, last_);
      SetRowNumber(right_, *found, rightNumber, last_);
    }
  }
  // The guards have ended by now, so this move happens with the controls enabled again.
  left_.First();
  right_.First();
}

void TRelationID::RelateCurrent() {
  if (left_.IsEmpty() || right_.IsEmpty()) return;
  // This must come before last_ is raised, because it renumbers. With pairs 1, 2 and 3, linking
  // the left row of 1 to the right row of 3 leaves old pair 2 as number 1, and the new pair
  // becomes 2.
  UnrelateCurrent();
  ++last_;
  SetRelationID(left_, last_);
  SetRelationID(right_, last_);
}

void TRelationID::UnrelateCurrent() {
  if (left_.IsEmpty() || right_.IsEmpty()) return;
  // Both numbers and both bookmarks are taken before anything is written, because the clearing
  // below changes the numbers and moves the cursors.
  const int a = CurrentNumber(left_);
  const int b = CurrentNumber(right_);
  const db::Bookmark leftRow = left_.GetBookmark();
  const db::Bookmark rightRow = right_.GetBookmark();
  {
    KeepCurrent keepLeft(left_);
    KeepCurrent keepRight(right_);
    if (a >= 0) {
      SetNumberAt(left_, leftRow, -1);
      ClearNumber(right_, a);
    }
    // When the two rows were each other's partners, the block above has already cleared both and
    // this one changes nothing.
    if (b >= 0) {
      SetNumberAt(right_, rightRow, -1);
      ClearNumber(left_, b);
    }
    Renumber();
  }
}

void TRelationID::Renumber() {
  KeepCurrent keepLeft(left_);
  KeepCurrent keepRight(right_);
  const int leftField = left_.FieldIndex(kRelationIDField);
  const int rightField = right_.FieldIndex(kRelationIDField);
  // Only left rows feed the map, so a number found solely on the right keeps its value.
  QMap<int, int> renumbered;  // old -> new, in ascending order of the old numbers
  for (int r = 0; r < left_.RecordCount(); ++r) {
    const int number = RowNumber(left_, r, leftField);
    if (number >= 0) renumbered.insert(number, 0);
  }
  int next = 0;
  for (auto it = renumbered.begin(); it != renumbered.end(); ++it) it.value() = ++next;
  // Each row is read and rewritten once, so a new number is not mapped again: 2, 5, 7 become 1, 2,
  // 3, and the 5 that turned into 2 stays 2.
  for (int r = 0; r < left_.RecordCount(); ++r) {
    const auto found = renumbered.constFind(RowNumber(left_, r, leftField));
    if (found != renumbered.constEnd()) SetRowNumber(left_, r, leftField, *found);
  }
  for (int r = 0; r < right_.RecordCount(); ++r) {
    const auto found = renumbered.constFind(RowNumber(right_, r, rightField));
    if (found != renumbered.constEnd()) SetRowNumber(right_, r, rightField, *found);
  }
  last_ = next;
}

bool TRelationID::CanRelate() const {
  if (!left_.Active() || !right_.Active() || left_.IsEmpty() || right_.IsEmpty()) return false;
  if (left_.FieldByName(kLeve).AsInteger() != 3 || right_.FieldByName(kLeve).AsInteger() != 3) return false;
  const int a = CurrentNumber(left_);
  // Two unpaired rows both read -1, and that equality must not count as an existing pair.
  return !(a != -1 && a == CurrentNumber(right_));
}

bool TRelationID::IsRelated() const { return left_.Active() && CurrentNumber(left_) > 0; }

void TRelationID::FillFullPath(db::DataSet& table) {
  if (!table.Active()) return;
  KeepCurrent keep(table);
  const int key = table.FieldIndex(QStringLiteral("Key"));
  const int parent = table.FieldIndex(QStringLiteral("Parent"));
  const int name = table.FieldIndex(QStringLiteral("Name"));
  const int path = table.FieldIndex(QStringLiteral("FullPath"));
  QHash<QString, int> rowOfKey;
  // Filled from the last row up, so a key that occurs twice leads to its first row.
  for (int r = table.RecordCount() - 1; r >= 0; --r) rowOfKey.insert(table.RowValue(r, key).toString(), r);
  QStringList paths;
  for (int r = 0; r < table.RecordCount(); ++r) {
    QStringList names{table.RowValue(r, name).toString()};
    // A parent chain that comes back to a row it passed ends there.
    QSet<int> passed{r};
    // Climbs from parent to parent, putting each name in front: C under B under A gives "A;B;C". A
    // parent key without a row ends the climb.
    for (auto up = rowOfKey.constFind(table.RowValue(r, parent).toString());
         up != rowOfKey.constEnd() && !passed.contains(*up);
         up = rowOfKey.constFind(table.RowValue(*up, parent).toString())) {
      passed.insert(*up);
      names.prepend(table.RowValue(*up, name).toString());
    }
    paths << names.join(u';');
  }
  for (int r = 0; r < table.RecordCount(); ++r) {
    // Rows whose path is already right are not edited.
    if (table.RowValue(r, path).toString() == paths[r]) continue;
    table.SetRecNo(r + 1);
    table.Edit();
    table.Fields(path).SetAsString(paths[r]);
    table.Post();
  }
}

void TRelationID::SetRelationID(db::DataSet& table, int value) {
  if (table.IsEmpty()) return;
  table.Edit();
  table.FieldByName(kRelationIDField).SetAsInteger(value);
  table.Post();
}
