/*
 * Turns the grid of bill divisions, items, quotas and resources into records that are written as
 * table rows. LoadGrid fills one reused row per grid line: the common fields first, then the
 * cells, then the figures derived from them, and last the row's place in the tree. Stored rows lie
 * in records_ under their row number, because later lines still change earlier ones: a subtotal
 * overwrites totals of its division, and a child marks its parent to be written again. Column
 * values are reached by slot numbers that are shared by all tables, and each column list fixes
 * which of them a table writes.
 */
#include "app/import/uBillGridLoader.h"

#include "app/import/uInfoGridLoaders.h"
#include "app/import/uPricingTools.h"
#include "app/tools/uGuid.h"
#include "app/tools/uModCountTools.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTextTools.h"
#include "platform/gcfx/CodeTables.h"
#include "platform/rtl/Numbers.h"

#include <vector>

namespace {

using ColumnType = TBillColumnType;

// The table's own columns in the order they are written.
const TBillColumn kFBFXColumns[] = {
    {"Code", ColumnType::Text},       {"Name", ColumnType::Text},         {"Unit", ColumnType::Text},
    {"Explain", ColumnType::Text},    {"XHL", ColumnType::Number},        {"GCL", ColumnType::Number},
    {"ZHDJ", ColumnType::Number},     {"ZHHJ", ColumnType::Number},       {"DEKBM", ColumnType::Text},
    {"QDLB", ColumnType::Text},       {"Remarks", ColumnType::Text},      {"DERGF", ColumnType::Number},
    {"BaseDERGF", ColumnType::Number}, {"DERGFHJ", ColumnType::Number},   {"BaseDERGFHJ", ColumnType::Number},
    {"DECLF", ColumnType::Number},    {"DECLFHJ", ColumnType::Number},    {"DEJXF", ColumnType::Number},
    {"DEJXFHJ", ColumnType::Number},  {"RGF", ColumnType::Number},        {"RGFHJ", ColumnType::Number},
    {"CLF", ColumnType::Number},      {"CLFHJ", ColumnType::Number},      {"JXF", ColumnType::Number},
    {"JXFHJ", ColumnType::Number},    {"ZHFDJ", ColumnType::Number},      {"ZHFHJ", ColumnType::Number},
    {"ZGDJ", ColumnType::Number},     {"ZGHJ", ColumnType::Number},       {"FYLB", ColumnType::Text},
    {"GCLJSS", ColumnType::Text},     {"CLJSBZGJHJ", ColumnType::Number}, {"RGFTZDJ", ColumnType::Number},
    {"RGFTZHJ", ColumnType::Number},  {"RGFTZFL", ColumnType::Number},    {"DEHJ", ColumnType::Number},
    {"ZJFHJ", ColumnType::Number},    {"DEBH", ColumnType::Text},         {"DEZYLB", ColumnType::Text},
    {"GLCLDM", ColumnType::Text},     {"SLJSFS", ColumnType::Text},       {"GGXH", ColumnType::Text},
    {"JSLB", ColumnType::Text},       {"DEDJ", ColumnType::Number},       {"CLDJ", ColumnType::Number},
    {"CD", ColumnType::Text},         {"PZ", ColumnType::Text},           {"CJ", ColumnType::Text},
    {"ZLDC", ColumnType::Text},       {"JGLY", ColumnType::Text},         {"CLZBFL", ColumnType::Text},
    {"XMTZ", ColumnType::Text},       {"GZNR", ColumnType::Text},         {"CLBJJ", ColumnType::Integer},
    {"QDID", ColumnType::Integer},    {"DJGCWJ", ColumnType::Text},       {"ZZJB", ColumnType::Number},
    {"ZYQD", ColumnType::Integer},
};

// An entry with one column leaves the second pointer null, which SlotsOf turns into slot -1.
struct FieldColumns {
  int Field;
  const char* Columns[2];
};

// Cells taken as they are: numbers (0 when the text is none) or texts, by field number.
const FieldColumns kNumberFields[] = {
    {19, {"XHL"}},    {8, {"ZHDJ"}},    {2004, {"ZHHJ"}},  {11, {"DERGF", "BaseDERGF"}}, {2007, {"DERGFHJ", "BaseDERGFHJ"}},
    {13, {"DECLF"}},  {2009, {"DECLFHJ"}}, {15, {"DEJXF"}}, {2011, {"DEJXFHJ"}}, {12, {"RGF"}}, {2008, {"RGFHJ"}},
    {14, {"CLF"}},    {2010, {"CLFHJ"}}, {16, {"JXF"}},    {2012, {"JXFHJ"}}, {10, {"ZHFDJ"}}, {2006, {"ZHFHJ"}},
    {36, {"ZGHJ"}},   {2002, {"DEHJ"}}, {2003, {"ZJFHJ"}},  {6, {"DEDJ"}},
};
const FieldColumns kTextFields[] = {{5, {"Unit"}}, {17, {"Remarks"}}, {30, {"XMTZ"}}, {28, {"GZNR"}}};

// The totals a subtotal row hands to its division.
const char* const kSubtotalColumns[] = {"ZHHJ", "DERGFHJ", "DECLFHJ", "DEJXFHJ", "RGFHJ",
                                        "CLFHJ", "JXFHJ", "ZHFHJ", "ZGHJ", "RGFTZHJ"};

double Number(const QString& text) { return rtl::StrToFloatDef(text, 0); }

// The whole text must be a number: "12" gives 12, while "12%" and an empty text give 0.
int Integer(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : 0;
}

// Leading blanks stay, so "  010 " becomes "  010".
QString TrimRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1].isSpace()) --end;
  return text.left(end);
}

// A table's entries with the slots of their columns, found once.
struct FieldSlots {
  int Field;
  int Slots[2];
};

// Taking the array by reference lets the compiler deduce its length, so a table can grow without a
// count to keep in step.
template <std::size_t N>
std::vector<FieldSlots> SlotsOf(const FieldColumns (&table)[N]) {
  std::vector<FieldSlots> found;
  for (const FieldColumns& entry : table)
    found.push_back({entry.Field,
                     {entry.Columns[0] != nullptr ? TBillValues::Slot(entry.Columns[0]) : -1,
                      entry.Columns[1] != nullptr ? TBillValues::Slot(entry.Columns[1]) : -1}});
  return found;
}

// The first entry with the field number decides, and all its columns get the same value: a text
// "12.5" in field 11 sets both DERGF and BaseDERGF to 12.5. False means that the table does not
// know the field and the row is unchanged.
bool SetFromTable(const std::vector<FieldSlots>& table, int field, const QString& text, TBillRow& row, bool number) {
  for (const FieldSlots& entry : table) {
    if (entry.Field != field) continue;
    for (int slot : entry.Slots)
      if (slot >= 0) row.Values[slot] = number ? QVariant(Number(text)) : QVariant(text);
    return true;
  }
  return false;
}

}  // namespace

// Slots are numbered 0, 1, 2 and so on in the order in which names are first asked for, so a
// number holds for one run of the program and must not be stored. The map is a local static
// because the bill_slot constants already call this during static initialization, when a map at
// namespace scope might not exist yet.
int TBillValues::Slot(const QString& column) {
  static QHash<QString, int> slotOf;
  const auto found = slotOf.constFind(column);
  if (found != slotOf.constEnd()) return *found;
  const int slot = int(slotOf.size());
  slotOf.insert(column, slot);
  return slot;
}

// Being inside the list is not enough: slots are common to all tables, so a row's list can have
// gaps for columns it never set, and those hold invalid values. An empty text counts as present,
// since a QVariant holding a QString is valid.
bool TBillValues::contains(const QString& column) const {
  const int slot = Slot(column);
  return slot < values_.size() && values_[slot].isValid();
}

// The address of the column list is the key of the prepared values, so a list must be a lasting
// constant array whose content does not change. The common fields are set before the early return,
// as they differ from row to row.
void TBillRow::Reset(const TZxgcNode& node, TImportContext& context, std::span<const TBillColumn> columns) {
  Base.Init(node, context);
  PID = -1;
  QuantityText.clear();
  // The empty values of a column list are made once and shared by every reset row.
  static QHash<const TBillColumn*, TBillValues> emptyByList;
  auto found = emptyByList.find(columns.data());
  if (found != emptyByList.end()) {
    // Replacing the whole list also drops what the previous grid line left in a reused row; the
    // data is shared until the first write to it.
    Values = *found;
    return;
  }
  Values.clear();
  for (const TBillColumn& column : columns) {
    const QString name = QString::fromLatin1(column.Name);
    switch (column.Type) {
      case ColumnType::Text:
        Values[name] = QString();
        break;
      case ColumnType::Number:
        Values[name] = 0.0;
        break;
      case ColumnType::Integer:
        Values[name] = 0;
        break;
    }
  }
  emptyByList.insert(columns.data(), Values);
}

// Names and values are built in two separate passes that must keep the same order: common columns,
// ProType, PID, ProID, then the listed columns. A change to one needs the same change in the
// other.
TStagedRow TBillRow::TableRow(const QString& table, std::span<const TBillColumn> columns) const {
  // One column list per table, shared by its rows, so the writer finds its statement at once.
  struct Shape {
    QStringList Names;
    QList<int> Slots;
  };
  static QHash<const TBillColumn*, Shape> shapes;
  Shape& shape = shapes[columns.data()];
  // Empty names mean that this list is used for the first time; later rows go straight to the
  // values.
  if (shape.Names.isEmpty()) {
    shape.Names = InfoBaseColumns();
    shape.Names << QStringLiteral("ProType") << QStringLiteral("PID") << QStringLiteral("ProID");
    for (const TBillColumn& column : columns) {
      shape.Names << QString::fromLatin1(column.Name);
      shape.Slots << TBillValues::Slot(shape.Names.last());
    }
  }
  TStagedRow row(table);
  row.Columns = shape.Names;
  row.Values.reserve(shape.Names.size());
  AppendInfoBaseValues(row.Values, Base);
  // These three belong to ProType, PID and ProID in that order, so the node path is what ProType
  // receives.
  row.Values << Base.NodePath << PID << Base.ProID;
  const QList<QVariant>& values = Values.All();
  // A slot beyond the end of the row's list gives an invalid value instead of being left out,
  // which keeps the values after it under their own names.
  for (int slot : std::as_const(shape.Slots)) row.Values << (slot < values.size() ? values[slot] : QVariant());
  return row;
}

// Tries the number table, then the text table, then the fields that need work of their own. True
// tells the caller to leave the cell alone.
bool ReadSharedBillCell(int field, const QString& text, TBillRow& row) {
  static const std::vector<FieldSlots> numberSlots = SlotsOf(kNumberFields);
  static const std::vector<FieldSlots> textSlots = SlotsOf(kTextFields);
  if (SetFromTable(numberSlots, field, text, row, true)) return true;
  if (SetFromTable(textSlots, field, text, row, false)) return true;
  switch (field) {
    case 3:
      row.Values[bill_slot::Code] = TrimRight(text);
      return true;
    case 4: {
      QString name = text.trimmed();
      QString tail;
      // Row type 0 has its name split in two, the second part going to GGXH; other types keep the
      // trimmed text whole. Base.RowType must therefore be filled in before the cells are read.
      if (row.Base.RowType == 0) SplitAtLastSpace(name, tail);
      row.Values[bill_slot::Name] = name;
      if (row.Base.RowType == 0) row.Values[bill_slot::GGXH] = tail;
      return true;
    }
    case 2001:
      // With a bracket in the text the first and last characters are dropped: "[12.5]" has six
      // characters, mid(1, 4) leaves "12.5", and GCL becomes 12.5.
      row.QuantityText = text;
      // A bracketed quantity is a reference; the number is inside.
      if (text.contains(QLatin1Char('['))) row.QuantityText = text.mid(1, text.size() - 2);
      row.Values[bill_slot::GCL] = Number(row.QuantityText);
      return true;
    case 32:
      row.Values[bill_slot::CLBJJ] = text.trimmed().compare(QLatin1String("-"), Qt::CaseInsensitive) == 0 ? 1 : 0;
      return true;
    case 9: {
      // Keeps what stands before the mark, so "A1【x】" gives "A1". Without a mark the column is
      // emptied rather than given the whole text.
      const qsizetype mark = text.indexOf(QStringLiteral("【"));
      row.Values[bill_slot::DJGCWJ] = mark >= 0 ? text.left(mark) : QString();
      return true;
    }
    default:
      return false;
  }
}

// In the packed text each part ends with the length needed to cut the next one. Take
// "人工费调整2|ab3|10%4|12.50": 2 skips "ab" and leaves 3, the first 3 characters of "10%4" are the
// rate 10 and the rest is 4, and the first 4 + 1 characters of the last part are the price 12.5.
void ReadLabourAdjust(const QString& text, double& rate, double& price) {
  static const QString kKey = QStringLiteral("人工费调整");
  QString source = text;
  // The longer term contains the key, so it is reworded first; otherwise the search could stop
  // inside it.
  source.replace(QStringLiteral("地区人工费调整"), QStringLiteral("地区RGFTZ"));
  const qsizetype at = source.indexOf(kKey);
  const QString s = at >= 0 ? source.mid(at) : source;
  QString field;
  SplitPart(s, QLatin1Char('|'), 0, field);
  const int l1 = Integer(field.mid(kKey.size()));
  SplitPart(s, QLatin1Char('|'), 1, field);
  const int l2 = Integer(field.mid(qMax(l1, 0)));
  SplitPart(s, QLatin1Char('|'), 2, field);
  // QString::left returns the whole text for a negative length, so the length is held at 0 or
  // above; an empty cut then reads as 0.
  rate = Number(field.left(qMax(l2, 0)).remove(QLatin1Char('%')));
  const int l3 = Integer(field.mid(qMax(l2, 0)));
  SplitPart(s, QLatin1Char('|'), 3, field);
  price = Number(field.left(qMax(l3 + 1, 0)));
}

// The totals replace those of the division and are not added to them, so with several subtotal
// rows for one division the last one counts.
void TakeSubtotal(TBillRow& division, const TBillRow& subtotal) {
  static const std::vector<int> subtotalSlots = [] {
    std::vector<int> found;
    for (const char* column : kSubtotalColumns) found.push_back(TBillValues::Slot(column));
    return found;
  }();
  for (int slot : subtotalSlots) division.Values[slot] = subtotal.Values.value(slot);
}

// Runs after all cells are read, because the quantity may come later in the line than the amounts.
// With GCL 20, a ZGHJ of 50 gives ZGDJ 2.5 and an RGFTZDJ of 1.2 gives RGFTZHJ 24. A quantity of 0
// leaves both columns as they are, which also avoids the division by zero.
void PriceByQuantity(TBillRow& row) {
  const double quantity = row.Number(bill_slot::GCL);
  if (quantity == 0) return;
  row.Values[bill_slot::ZGDJ] = row.Number(bill_slot::ZGHJ) / quantity;
  row.Values[bill_slot::RGFTZHJ] = row.Number(bill_slot::RGFTZDJ) * quantity;
}

void SetKindColumns(TBillRow& row, int quotaLibrarySlot, const QVariant& resourceMark) {
  switch (row.Base.ProID) {
    case 1:
      row.Values[bill_slot::QDLB] = gcfx::BillLibraryName(row.Base.DbName);
      break;
    case 2:
      row.Values[quotaLibrarySlot] = gcfx::QuotaLibraryName(row.Base.DbName, row.Base.ZyName);
      break;
    case 3:
      row.Values[bill_slot::SLJSFS] = resourceMark;
      break;
    default:
      break;
  }
}

void TFBFX::Init(const TZxgcNode& node, TImportContext& context) {
  Reset(node, context, kFBFXColumns);
  // The column list would start QDID at 0; -1 stands for no bill item and stays on measure rows,
  // which LoadGrid gives no QDID.
  Values[bill_slot::QDID] = -1;
}

TStagedRows TFBFX::Rows() const { return {TableRow(QStringLiteral("CJZDWFBFX"), kFBFXColumns), Base.FileDataRow()}; }

void TFBFXClass::ParseLabourAdjust(TFBFX& row, const QString& text) {
  double rate = 0;
  double price = 0;
  ReadLabourAdjust(text, rate, price);
  row.Values[bill_slot::RGFTZFL] = rate;
  row.Values[bill_slot::RGFTZDJ] = price;
  // Uses the quantity known at this moment, which is 0 if its cell has not been read yet;
  // PriceByQuantity sets the total again once the line is complete.
  row.Values[bill_slot::RGFTZHJ] = RoundByFormat1(price * row.Number(bill_slot::GCL));
}

void TFBFXClass::ReadCells(const gcfx::GridRow& gridRow, TFBFX& row) const {
  const QList<gcfx::GridCellDefinition>& definitions = Grid().CellDefinitions;
  // A cell finds its meaning through the definition at the same position, so the loop ends with
  // the shorter of the two lists.
  for (qsizetype position = 0; position < gridRow.Cells.size() && position < definitions.size(); ++position) {
    const gcfx::GridCell& cell = gridRow.Cells[position];
    const gcfx::GridCellDefinition& definition = definitions[position];
    // A cell without data is passed over, and its column keeps the value from Init.
    if (!cell.HasData() || definition.Position < 0) continue;
    const int field = definition.FieldIndex;
    if (ReadSharedBillCell(field, cell.Text, row)) continue;
    static const int explain = TBillValues::Slot("Explain");
    static const int quantityFormula = TBillValues::Slot("GCLJSS");
    if (field == 33) row.Values[explain] = cell.Text;
    if (field == 35) row.Values[quantityFormula] = cell.Text;
    if (field == 20) ParseLabourAdjust(row, cell.Text);
  }
}

// The row is stored even when no bill item is found above it; its PID is then the row number where
// the climb ended. Storing comes last because records_ takes a copy, which would miss the new PID.
void TFBFXClass::AttachMeasureRow(TFBFX& row, int subtotalRow) {
  row.Values[bill_slot::GCL] = 1.0;
  row.Values[bill_slot::Unit] = QStringLiteral("项");
  PlaceUnderNearestItem(row, subtotalRow);
  Store(row.Base.RowNo, row);
}

bool TFBFXClass::LoadGrid() {
  if (!TBaseGridInfo::LoadGrid()) return false;
  records_.reserve(Grid().Rows.size());
  int lastBillRow = -1;
  int lastSubtotalRow = 0;
  // One object serves all lines, so Init has to come first in each turn to clear the line before.
  TFBFX row;
  for (const gcfx::GridRow& gridRow : Grid().Rows) {
    row.Init(node_, context_);
    LoadGridRowInfo(gridRow, row.Base);
    ReadCells(gridRow, row);
    // A line without a name is dropped entirely: it is not stored or counted and does not change
    // the last bill or subtotal row.
    if (row.Text(bill_slot::Name).isEmpty()) continue;
    row.Base.RowData = CellJson(gridRow, true);
    PriceByQuantity(row);
    const int rowNo = row.Base.RowNo;
    static const int quotaLibrary = TBillValues::Slot("DEKBM");
    SetKindColumns(row, quotaLibrary, QStringLiteral("2"));
    if (row.Base.ProID == 1) lastBillRow = rowNo;
    const int parentRow = row.Base.ParentRow;
    // A subtotal line gets no record of its own. Its totals reach the division only if that was
    // stored earlier; otherwise RollInSubtotal does nothing.
    if (row.Base.ProID == -2) {
      lastSubtotalRow = rowNo;
      RollInSubtotal(parentRow, row);
    } else if (row.Base.ProID >= -1) {
      const int type = row.Base.RowType;
      if (type == 10 || type == 11) {
        AttachMeasureRow(row, lastSubtotalRow);
      } else if (type != 12) {
        // A bill item has just set lastBillRow to itself, so it carries its own row number: with
        // an item in row 5, the quotas in rows 6 and 7 also get 5.
        row.Values[bill_slot::QDID] = lastBillRow;
        if (const TFBFX* parent = LinkUnderParent(row, -1)) {
          // The parent is read before Store, since inserting into the hash can move its records
          // and leave the pointer dangling. The new kind must also be set first to get into the
          // stored copy.
          if (row.Base.ProID == 1 && type == 2 && parent->Base.ProID == 1) row.Base.ProID = 2;
          Store(rowNo, row);
        }
      }
    }
    // Also reached by subtotals and by rows of type 12, which are not stored, and placed after the
    // linking so that a changed kind is the one passed on.
    CountRowKind(row.Base, context_.ModCount != nullptr ? context_.ModCount->FFBFXModCount : nullptr);
  }
  return true;
}
