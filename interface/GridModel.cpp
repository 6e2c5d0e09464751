/*
 * Holds the behaviour of grid information, rows and cells. The definitions in the information's
 * FCells are the hub: CopyCells makes a row's cells from them, and a cell finds its grid column
 * through its definition's FColIndex. The field indexes are positions in that list, so they must
 * be rebuilt when it changes. Rows are owned by the grid at column 0 and point to one another with
 * plain pointers, in lists ordered by row number. Load methods store values as they are, while the
 * setters also redraw the cell.
 */
#include "interface/GridModel.h"

#include <new>

#include <algorithm>
#include <limits>
#include <typeinfo>

#include "interface/NumberText.h"

namespace qvjsjk {

namespace {

// The length in front lets the text itself contain the separator: "ab|c" becomes "4|ab|c".
// FormReader::Counted reads it back.
QString Counted(const QString& text) { return QString::number(text.size()) + QLatin1Char('|') + text; }

QString EmptyFlag(bool empty) { return empty ? QStringLiteral("1") : QStringLiteral("0"); }

// Reads the "|"-ended fields of a cell's string form from the start.
class FormReader {
 public:
  // Holds a reference, so the text must outlive the reader.
  explicit FormReader(const QString& text) : text_(text) {}
  bool Int(int& value) {
    QString field;
    if (!Field(field)) return false;
    bool ok = false;
    value = field.toInt(&ok);
    return ok;
  }
  bool Number(double& value) {
    QString field;
    if (!Field(field)) return false;
    return ReadNumber(field, value);
  }
  bool Counted(QString& value) {
    int length = 0;
    if (!Int(length)) return false;
    // A length of zero or less reads as an empty text. A length beyond the end takes what is left,
    // and the position moves by the characters really taken.
    value = length > 0 ? text_.mid(pos_, length) : QString();
    pos_ += value.size();
    return true;
  }

 private:
  bool Field(QString& field) {
    const qsizetype end = text_.indexOf(QLatin1Char('|'), pos_);
    // A missing bar or an empty field is a failure, and the position then stays where it was.
    if (end < 0 || end == pos_) return false;
    field = text_.mid(pos_, end - pos_);
    pos_ = end + 1;
    return true;
  }
  const QString& text_;
  qsizetype pos_ = 0;
};

// The list must already be in row order. An item goes after those with the same row number: row 5
// put into rows 2, 5, 5, 9 lands at position 3. The position is returned.
template <typename List, typename Item>
int InsertByRow(List& list, Item* item) {
  // rows are read in order, so a new one most often goes last; then no row after it needs a scan
  if (list.empty() || list.back()->FRow <= item->FRow) {
    list.push_back(item);
    return int(list.size()) - 1;
  }
  const auto at = std::find_if(list.begin(), list.end(), [&](const auto* other) { return other->FRow > item->FRow; });
  const int position = int(at - list.begin());
  list.insert(at, item);
  return position;
}

// Looks for the pointer itself, not the row number, and answers its former position, or -1 when it
// is not in the list. The item is not freed.
template <typename List, typename Item>
int RemoveItem(List& list, Item* item) {
  const auto at = std::find(list.begin(), list.end(), item);
  if (at == list.end()) return -1;
  const int position = int(at - list.begin());
  list.erase(at);
  return position;
}

// Needed after row numbers have changed, since InsertByRow relies on the order. Rows with equal
// numbers keep their sequence.
template <typename List>
void SortByRow(List& list) {
  std::stable_sort(list.begin(), list.end(), [](const auto* a, const auto* b) { return a->FRow < b->FRow; });
}

}  // namespace

// Follows one column being moved. From 2 to 5, index 2 becomes 5 and 3, 4, 5 become 2, 3, 4; from
// 5 to 2, index 5 becomes 2 and 2, 3, 4 move up by one. Unbound definitions at -1 lie below the
// range and stay.
void TBaseGridInfo::ChangeColIndex(int fromIndex, int toIndex) {
  const int low = std::min(fromIndex, toIndex);
  const int high = std::max(fromIndex, toIndex);
  for (TCellRec& cell : FCells) {
    if (cell.FColIndex < low || cell.FColIndex > high) continue;
    if (cell.FColIndex == fromIndex)
      cell.FColIndex = toIndex;
    else
      cell.FColIndex += toIndex < fromIndex ? 1 : -1;
  }
}

void TTreeGridInfo::SetLevel(int level) {
  if (level == FLevel) return;
  FLevel = level;
  ChangeFixedColWidth();
}

void TTreeGridInfo::ChangeFixedColWidth() {
  // the level comes from a file: any int, so the width is worked out in 64 bits
  const qint64 width = 8 * qint64(FLevel) + 8;
  if (FAutoWidth && FOwner) FOwner->SetColWidth(0, int(std::clamp<qint64>(width, 24, std::numeric_limits<int>::max())));
}

TBaseGridInfo* GridInfoOf(const HeadlessGrid* grid) {
  if (!grid) return nullptr;
  GridObject* info = grid->GridInfo();
  return info ? info->AsGridInfo() : nullptr;
}

// Maps field number to definition position, field 1 at entry 0, without looking at the group. When
// a field is defined twice the later position stands. Grids without bill information are left
// alone.
void BuildSingleFieldIndex(HeadlessGrid& grid) {
  auto* info = dynamic_cast<TJjbGridInfo*>(grid.GridInfo());
  if (!info) return;
  info->FJjbSingleFieldIndex.assign(kSingleFieldCount, -1);
  for (int i = 0; i < int(info->FCells.size()); ++i) {
    const int field = info->FCells[i].FFieldIndex;
    if (field >= 1 && field <= kSingleFieldCount) info->FJjbSingleFieldIndex[field - 1] = i;
  }
}

// Keeps one buffer for each group number met, with a slot for each field of the group range; -1
// marks a field that the group lacks.
void BuildGroupFieldIndex(HeadlessGrid& grid) {
  auto* info = dynamic_cast<TJjbGridInfo*>(grid.GridInfo());
  if (!info) return;
  info->FGroupFieldIndex.clear();
  for (int i = 0; i < int(info->FCells.size()); ++i) {
    const TCellRec& cell = info->FCells[i];
    if (cell.FFieldIndex < kGroupFieldFirst || cell.FFieldIndex >= kGroupFieldFirst + kGroupFieldCount) continue;
    auto buffer = std::find_if(info->FGroupFieldIndex.begin(), info->FGroupFieldIndex.end(),
                               [&](const TGroupIndexBuf& b) { return b.Index == cell.FGroupIndex; });
    if (buffer == info->FGroupFieldIndex.end()) {
      info->FGroupFieldIndex.push_back({cell.FGroupIndex, std::vector<int>(kGroupFieldCount, -1)});
      // The iterator is fetched anew because push_back may have moved the buffers.
      buffer = info->FGroupFieldIndex.end() - 1;
    }
    buffer->Buff[cell.FFieldIndex - kGroupFieldFirst] = i;
  }
}

// Answers a position in FCells, which is also the position for CellAt, and not a grid column. Bill
// grids use the two indexes, so a field outside both ranges, or an index not yet built, gives -1;
// other grids are searched from the front.
int FindCellColumn(const HeadlessGrid& grid, int fieldIndex, int groupIndex) {
  const TBaseGridInfo* info = GridInfoOf(&grid);
  if (!info) return -1;
  if (const TJjbGridInfo* jjb = info->AsBillInfo()) {
    if (fieldIndex >= 1 && fieldIndex <= kSingleFieldCount)
      return fieldIndex - 1 < int(jjb->FJjbSingleFieldIndex.size()) ? jjb->FJjbSingleFieldIndex[fieldIndex - 1] : -1;
    if (fieldIndex >= kGroupFieldFirst && fieldIndex < kGroupFieldFirst + kGroupFieldCount) {
      for (const TGroupIndexBuf& buffer : jjb->FGroupFieldIndex)
        if (buffer.Index == groupIndex) {
          const int entry = fieldIndex - kGroupFieldFirst;
          return entry < int(buffer.Buff.size()) ? buffer.Buff[entry] : -1;
        }
    }
    return -1;
  }
  for (int i = 0; i < int(info->FCells.size()); ++i)
    if (info->FCells[i].FFieldIndex == fieldIndex && info->FCells[i].FGroupIndex == groupIndex) return i;
  return -1;
}

// Cells.

bool TJjbTextRec::Place(HeadlessGrid*& grid, int& col, int& row) const {
  // Goes from the cell to its row, to the grid, and through the definition to the column. It fails
  // for a cell without a row or grid and for a definition no column is bound to, and then the
  // Display methods do nothing.
  if (!FOwner || !FOwner->FOwner) return false;
  const TBaseGridInfo* info = GridInfoOf(FOwner->FOwner);
  if (!info || FColumnIndex < 0 || FColumnIndex >= int(info->FCells.size())) return false;
  grid = FOwner->FOwner;
  col = info->FCells[FColumnIndex].FColIndex;
  row = FOwner->FRow;
  return col >= 0 && col < grid->ColCount();
}

void TJjbTextRec::Display() {
  HeadlessGrid* grid = nullptr;
  int col = 0;
  int row = 0;
  if (!Place(grid, col, row)) return;
  grid->SetCell(col, row, FText);
  // The footers and the row just above them need a repaint: with 10 rows and 2 footers that is row
  // 7 and below.
  if (grid->FixedFooters > 0 && row >= grid->RowCount() - grid->FixedFooters - 1) grid->Repaint();
}

void TJjbCheckBoxRec::Display() {
  HeadlessGrid* grid = nullptr;
  int col = 0;
  int row = 0;
  if (!Place(grid, col, row)) return;
  // "True" or "False" in any case, or a number (0 false, any other true)
  double number = 0;
  // "0" and " FALSE " show an empty box. A text that reads as neither true nor false removes a
  // check box already there but leaves another graphic alone.
  const bool isNumber = ReadNumber(FText, number);
  const bool isTrue = ReadsAsTrue(FText);
  const bool isFalse = FText.trimmed().compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0 ||
                       (isNumber && number == 0);
  CellGraphic graphic = grid->Graphic(col, row);
  if (isTrue || isFalse) {
    graphic.Kind = CellGraphicKind::CheckBox;
    graphic.Checked = isTrue;
  } else if (graphic.Kind == CellGraphicKind::CheckBox) {
    graphic = CellGraphic();
  }
  grid->SetGraphic(col, row, graphic);
  grid->Repaint();
}

void TJjbButtonRec::Display() {
  HeadlessGrid* grid = nullptr;
  int col = 0;
  int row = 0;
  if (!Place(grid, col, row)) return;
  const CellGraphic graphic = grid->Graphic(col, row);
  // Blank text takes away a button and leaves other graphics as they are.
  if (!FText.trimmed().isEmpty()) {
    if (graphic.Kind != CellGraphicKind::Button) grid->SetGraphic(col, row, {CellGraphicKind::Button, false, FText});
  } else if (graphic.Kind == CellGraphicKind::Button) {
    grid->SetGraphic(col, row, CellGraphic());
  }
  grid->Repaint();
}

void TJjbTextRec::LoadTextValue(const QString& value) {
  if (value == FText) return;
  // Check boxes and buttons show through a graphic that Display sets, and RefreshCell copies just
  // text, so they have to go through SetText. Other cells wait for RefreshCell.
  if (FDataType == jdtCheckBox || FDataType == jdtButton)
    SetText(value);
  else
    FText = value;
}

void TJjbTextRec::SetText(const QString& value) {
  if (value == FText) return;
  FText = value;
  Display();
}

// Copies from this cell into the target, and just the description: text and group of the target
// stay.
void TJjbTextRec::Assign(TJjbTextRec& target) const {
  target.FName = FName;
  target.FDataType = FDataType;
  target.FColumnIndex = FColumnIndex;
}

// The form starts with version 1, the kind and the group, and ends with the counted text: "ab" in
// group 0 gives "1|1|0|2|ab". The kinds are 1 text, 2 quantity, 3 number, 4 check box and 5
// button.
QString TJjbTextRec::SaveToStr() const { return QStringLiteral("1|1|%1|").arg(FGroupIndex) + Counted(FText); }
QString TJjbCheckBoxRec::SaveToStr() const { return QStringLiteral("1|4|%1|").arg(FGroupIndex) + Counted(FText); }
QString TJjbButtonRec::SaveToStr() const { return QStringLiteral("1|5|%1|").arg(FGroupIndex) + Counted(FText); }

// After the group come value, empty flag, decimals and formula mode, then three counted texts.
// LoadFromStr reads them in this same order, so the two have to change together.
QString TJjbGclRec::SaveToStr() const {
  return QStringLiteral("1|2|%1|%2|%3|%4|%5|")
             .arg(FGroupIndex)
             .arg(ShortestText(FValue), EmptyFlag(FEmpty))
             .arg(FDecimal)
             .arg(FUseFormulas) +
         Counted(FFormula) + Counted(FFormulas) + Counted(FText);
}

QString TJjbNumberRec::SaveToStr() const {
  return QStringLiteral("1|3|%1|%2|%3|%4|").arg(FGroupIndex).arg(ShortestText(FValue), EmptyFlag(FEmpty)).arg(FDecimal) +
         Counted(FText);
}

bool TJjbTextRec::LoadFromStr(const QString& value, bool display) {
  // The kind is looked up ahead of the reader because it decides which fields follow the group.
  const qsizetype first = value.indexOf(QLatin1Char('|'));
  const qsizetype second = first < 0 ? -1 : value.indexOf(QLatin1Char('|'), first + 1);
  if (second < 0) return false;
  bool ok = false;
  const int kind = value.mid(first + 1, second - first - 1).toInt(&ok);
  if (!ok || kind < 1 || kind > 5) return false;
  FormReader reader(value);
  int version = 0;
  int readKind = 0;
  int group = 0;
  double number = 0;
  int empty = 0;
  int decimals = 0;
  int mode = 0;
  QString formula;
  QString formulas;
  QString text;
  // The whole text is read into local variables before the cell is touched, so a malformed one
  // answers false and changes nothing. The version must be a number but is not compared.
  if (!reader.Int(version) || !reader.Int(readKind) || !reader.Int(group)) return false;
  const bool numeric = kind == 2 || kind == 3;
  if (numeric && (!reader.Number(number) || !reader.Int(empty) || !reader.Int(decimals))) return false;
  if (kind == 2 && (!reader.Int(mode) || !reader.Counted(formula) || !reader.Counted(formulas))) return false;
  if (!reader.Counted(text)) return false;

  // The kind of the text may differ from the class of the cell. A quantity cell given a number
  // form takes value, empty flag and text but keeps its decimals and formulas.
  if (auto* gcl = dynamic_cast<TJjbGclRec*>(this)) {
    gcl->FGroupIndex = group;
    gcl->FText = text;
    if (kind == 2) {
      gcl->FDecimal = decimals;
      gcl->FUseFormulas = mode;
      gcl->FFormula = formula;
      gcl->FFormulas = formulas;
    }
    if (numeric) {
      gcl->FValue = number;
      gcl->FEmpty = empty > 0;
    }
  } else if (auto* cell = dynamic_cast<TJjbNumberRec*>(this)) {
    cell->FGroupIndex = group;
    cell->FText = text;
    if (numeric) {
      cell->FValue = number;
      cell->FEmpty = empty > 0;
      cell->FDecimal = decimals;
    }
  } else {
    // Cells of the remaining classes take just group and text, whatever numbers the form held.
    FGroupIndex = group;
    FText = text;
  }
  if (display) Display();
  return true;
}

void TJjbGclRec::LoadGclValue(double value, bool empty, int decimals, int useFormulas, const QString& text,
                              const QString& formula, const QString& formulas) {
  // The text is stored as given and not worked out from the value; nothing is redrawn.
  FValue = value;
  FEmpty = empty;
  FDecimal = decimals;
  FUseFormulas = useFormulas;
  FText = text;
  FFormula = formula;
  FFormulas = formulas;
}

void TJjbGclRec::SetGclDecimal(int decimals) {
  if (decimals == FDecimal) return;
  FDecimal = decimals;
  // The text is formed again from the stored value, so digits cut off by fewer decimals come back
  // when the decimals are raised.
  FText = FEmpty ? QString() : FixedText(FDecimal, FValue);
  Display();
}

void TJjbGclRec::SetGclValue(double value, bool isEmpty) {
  if (value == FValue && isEmpty == FEmpty) return;
  FValue = value;
  FEmpty = isEmpty;
  // A directly set value ends the formula mode, though both formula texts are kept. Setting the
  // same value and empty flag returns above and leaves the mode as it was.
  FUseFormulas = 0;
  FText = isEmpty ? QString() : FixedText(FDecimal, value);
  Display();
}

void TJjbGclRec::SetGclFormulas(const QString& formulas, int useFormulas, double value, bool isEmpty) {
  if (useFormulas == 0) return;
  // Mode 1 works with FFormula and mode 2 with FFormulas. The mode and the matching text decide
  // whether something changed; a different value alone does not count.
  const bool changed = useFormulas != FUseFormulas || (useFormulas == 1 && formulas != FFormula) ||
                       (useFormulas == 2 && formulas != FFormulas);
  if (!changed) return;
  FUseFormulas = useFormulas;
  (useFormulas == 1 ? FFormula : FFormulas) = formulas;
  FValue = value;
  FText = isEmpty ? QString() : FixedText(FDecimal, value);
  Display();
}

void TJjbNumberRec::LoadNumberValue(double value, bool empty, int decimals, const QString& text) {
  FValue = value;
  FEmpty = empty;
  FDecimal = decimals;
  FText = text;
}

void TJjbNumberRec::SetValue(bool isEmpty, double value) {
  if (value == FValue && isEmpty == FEmpty) return;
  FValue = value;
  FEmpty = isEmpty;
  const auto* info = FOwner ? dynamic_cast<const TJjbGridInfo*>(GridInfoOf(FOwner->FOwner)) : nullptr;
  // The decimals come from the bill information of the grid, or are 2 without one; the cell's own
  // FDecimal is not used here.
  FText = isEmpty ? QString() : FixedText(info ? info->FDecimal : 2, value);
  Display();
}

// Rows.

TBaseRowStruc::TBaseRowStruc(HeadlessGrid* owner) : FOwner(owner) {
  // The row takes the next number of the grid: a counter at 7 makes this row 8. For a row loaded
  // from a file the number may be replaced later, but the counter stays raised.
  if (TBaseGridInfo* info = GridInfoOf(owner)) FCurIndex = ++info->FMaxRowNum;
}

// Null outside the list. Callers count on this for -1, the mark of an unbound column or a skipped
// file cell.
TJjbTextRec* TBaseRowStruc::CellAt(int position) const {
  return position >= 0 && position < int(FCells.size()) ? FCells[position].get() : nullptr;
}

void CellDeleter::operator()(TJjbTextRec* cell) const {
  // A cell in the row's shared block is destroyed but not freed, because its memory belongs to
  // cellBlock_.
  if (InBlock)
    cell->~TJjbTextRec();
  else
    delete cell;
}

namespace {

// Has to name the same styles and classes as the switch in CopyCells, or a cell could be built in
// too little space. An unknown style takes 0 bytes and gets no cell there.
std::size_t CellSize(TJjbDataType style) {
  switch (style) {
    case jdtGcl: return sizeof(TJjbGclRec);
    case jdtNumber: return sizeof(TJjbNumberRec);
    case jdtText: return sizeof(TJjbTextRec);
    case jdtCheckBox: return sizeof(TJjbCheckBoxRec);
    case jdtButton: return sizeof(TJjbButtonRec);
  }
  return 0;
}

constexpr std::size_t kCellAlign = alignof(std::max_align_t);

// Rounds up to a multiple of the alignment, so that the next cell starts properly: with an
// alignment of 16, 40 becomes 48 and 48 stays.
std::size_t Aligned(std::size_t size) { return (size + kCellAlign - 1) / kCellAlign * kCellAlign; }

}  // namespace

bool TBaseRowStruc::CopyCells() {
  const TBaseGridInfo* info = GridInfoOf(FOwner);
  if (!info) return false;
  // The cells live inside the block, so they must be destroyed before the block is released.
  FCells.clear();
  cellBlock_.reset();
  std::size_t total = 0;
  for (const TCellRec& definition : info->FCells) total += Aligned(CellSize(definition.FFieldStyle));
  if (total == 0) return true;
  // One allocation holds the cells of the row, which spares a separate one for each cell.
  cellBlock_.reset(static_cast<std::byte*>(::operator new(total)));
  // With the room reserved, emplace_back cannot reallocate between constructing a cell and handing
  // it over.
  FCells.reserve(info->FCells.size());
  std::byte* at = cellBlock_.get();
  for (int i = 0; i < int(info->FCells.size()); ++i) {
    const TCellRec& definition = info->FCells[i];
    TJjbTextRec* cell = nullptr;
    switch (definition.FFieldStyle) {
      case jdtGcl: cell = new (at) TJjbGclRec(this); break;
      case jdtNumber: cell = new (at) TJjbNumberRec(this); break;
      case jdtText: cell = new (at) TJjbTextRec(this); break;
      case jdtCheckBox: cell = new (at) TJjbCheckBoxRec(this); break;
      case jdtButton: cell = new (at) TJjbButtonRec(this); break;
      default: continue;
    }
    at += Aligned(CellSize(definition.FFieldStyle));
    FCells.emplace_back(cell, CellDeleter{true});
    cell->FName = definition.FName;
    cell->FGroupIndex = definition.FGroupIndex;
    cell->FFieldIndex = definition.FFieldIndex;
    cell->FDataType = definition.FFieldStyle;
    // This is the position of the definition, not a grid column. It stays valid when columns move,
    // as just FColIndex in the definition changes.
    cell->FColumnIndex = i;
  }
  return true;
}

void TBaseRowStruc::RefreshCell() {
  if (!FOwner) return;
  // Works from the columns, so they must be bound first; an unbound one leaves its grid cell
  // untouched. The text is copied without setting check box or button graphics.
  for (int col = 0; col < FOwner->ColCount(); ++col)
    if (const auto* data = dynamic_cast<const TColumnRec*>(FOwner->ColData(col)))
      if (const TJjbTextRec* cell = CellAt(data->FColumnIndex)) FOwner->SetCell(col, FRow, cell->FText);
}

// The row object hangs on column 0, so a grid needs that column to hold rows at all.
TBaseRowStruc* RowAt(const HeadlessGrid& grid, int row) {
  GridObject* object = grid.Object(0, row);
  return object ? object->AsRow() : nullptr;
}

// Sets just the parent's side of the link; the caller sets the child's FParent. A child added
// twice would be listed twice.
int TTreeRowStruc::AddChildren(TTreeRowStruc* child) { return InsertByRow(FChildren, child); }

int TTreeRowStruc::InsertChildren(int index, TTreeRowStruc* child) {
  // An index out of range appends. The place is not checked against the row number, so SortChild
  // may be needed before AddChildren is used again.
  if (index < 0 || index > int(FChildren.size())) index = int(FChildren.size());
  FChildren.insert(FChildren.begin() + index, child);
  return index;
}

int TTreeRowStruc::DeleteChildren(TTreeRowStruc* child) { return RemoveItem(FChildren, child); }
void TTreeRowStruc::SortChild() { SortByRow(FChildren); }

void TTreeRowStruc::Hide(TTreeRowStruc* row) {
  if (!row || !FOwner) return;
  // The height is kept in the row for Restore. The loops over children skip rows already at height
  // 0, as hiding one again would store 0 as the height to return to.
  row->FCellHeight = FOwner->RowHeight(row->FRow);
  FOwner->SetRowHeight(row->FRow, 0);
}

void TTreeRowStruc::Restore(TTreeRowStruc* row) {
  if (row && FOwner) FOwner->SetRowHeight(row->FRow, row->FCellHeight);
}

void TTreeRowStruc::HideLines(TTreeRowStruc* row) {
  if (auto* bill = dynamic_cast<TJjbRowStruc*>(row))
    for (TTreeRowStruc* line : bill->FPsfLine) Hide(line);
}

void TTreeRowStruc::RestoreLines(TTreeRowStruc* row) {
  if (auto* bill = dynamic_cast<TJjbRowStruc*>(row))
    for (TTreeRowStruc* line : bill->FPsfLine) Restore(line);
}

void TTreeRowStruc::HideSubtree(TTreeRowStruc* x, bool billRow) {
  for (TTreeRowStruc* child : x->FChildren)
    if (FOwner->RowHeight(child->FRow) != 0) {
      Hide(child);
      HideSubtree(child, billRow);
    }
  if (x->FSubtotal) Hide(x->FSubtotal);
  if (billRow) HideLines(x);
}

void TTreeRowStruc::ShowSubtree(TTreeRowStruc* x, bool billRow) {
  // A collapsed row ends the walk, so opening an outer row does not open the collapsed ones inside
  // it.
  if (!x->FExpand) return;
  for (TTreeRowStruc* child : x->FChildren) {
    if (FOwner->RowHeight(child->FRow) == 0) Restore(child);
    ShowSubtree(child, billRow);
    if (child->FSubtotal) Restore(child->FSubtotal);
    if (billRow) RestoreLines(child);
  }
}

void TTreeRowStruc::SetExpand(bool expand) {
  if (expand == FExpand) return;
  FExpand = expand;
  // Without a grid just the flag changes, as there are no heights to set.
  if (!FOwner) return;
  const bool billRow = dynamic_cast<TJjbRowStruc*>(this) != nullptr;
  if (!expand) {
    for (TTreeRowStruc* child : FChildren)
      if (FOwner->RowHeight(child->FRow) != 0) {
        Hide(child);
        HideSubtree(child, billRow);
      }
    // The row's own subtotal stays visible when it is collapsed. Its bill lines are hidden just
    // when it has no subtotal, and the expanding branch below restores them under the same
    // condition.
    if (!FSubtotal && billRow) HideLines(this);
    return;
  }
  for (TTreeRowStruc* child : FChildren) {
    // Children that still have a height are not restored, which would replace it with the stored
    // one.
    if (FOwner->RowHeight(child->FRow) == 0) Restore(child);
    ShowSubtree(child, billRow);
    if (child->FSubtotal) Restore(child->FSubtotal);
    if (billRow) RestoreLines(child);
  }
  if (!FSubtotal && billRow) RestoreLines(this);
}

void TJjbRowStruc::AddPsf(TTreeRowStruc* row) {
  // A line already in the list is not added again, unlike in AddChildren.
  if (std::find(FPsfLine.begin(), FPsfLine.end(), row) != FPsfLine.end()) return;
  InsertByRow(FPsfLine, row);
}

int TJjbRowStruc::DeletePsf(TTreeRowStruc* row) { return RemoveItem(FPsfLine, row); }
void TJjbRowStruc::SortPsf() { SortByRow(FPsfLine); }

}  // namespace qvjsjk
