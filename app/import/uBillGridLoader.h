#pragma once
// The bill-item grid of a unit project: divisions, bill items, quotas and resources in one table,
// the row kind telling them apart and the tree keys rebuilding the pricing program's tree.
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <span>

#include "app/import/uBaseGridInfo.h"

enum class TBillColumnType { Text, Number, Integer };
struct TBillColumn {
  const char* Name;
  TBillColumnType Type;
};

// The columns of a bill-type row by name, each in a slot of its own: a row's values copy as one
// shared list, and a reset row takes a prepared list whole.
class TBillValues {
 public:
  QVariant& operator[](int slot) {
    if (slot >= values_.size()) values_.resize(slot + 1);
    return values_[slot];
  }
  QVariant& operator[](const QString& column) { return (*this)[Slot(column)]; }
  QVariant value(int slot) const { return slot < values_.size() ? values_[slot] : QVariant(); }
  QVariant value(const QString& column) const { return value(Slot(column)); }
  bool contains(const QString& column) const;
  void clear() { values_.clear(); }
  void Assign(const QList<QVariant>& values) { values_ = values; }
  const QList<QVariant>& All() const { return values_; }
  // The slot of a column, given on first use and kept.
  static int Slot(const QString& column);
  static int Slot(const char* column) { return Slot(QString::fromLatin1(column)); }

 private:
  QList<QVariant> values_;
};

// Slots of the columns the bill-type loaders read or set for every row, looked up once: a lookup
// by name hashes the name each time.
namespace bill_slot {
inline const int Code = TBillValues::Slot("Code");
inline const int Name = TBillValues::Slot("Name");
inline const int Unit = TBillValues::Slot("Unit");
inline const int GCL = TBillValues::Slot("GCL");
inline const int GGXH = TBillValues::Slot("GGXH");
inline const int CLBJJ = TBillValues::Slot("CLBJJ");
inline const int DJGCWJ = TBillValues::Slot("DJGCWJ");
inline const int QDLB = TBillValues::Slot("QDLB");
inline const int SLJSFS = TBillValues::Slot("SLJSFS");
inline const int QDID = TBillValues::Slot("QDID");
inline const int ZGDJ = TBillValues::Slot("ZGDJ");
inline const int ZGHJ = TBillValues::Slot("ZGHJ");
inline const int RGFTZFL = TBillValues::Slot("RGFTZFL");
inline const int RGFTZDJ = TBillValues::Slot("RGFTZDJ");
inline const int RGFTZHJ = TBillValues::Slot("RGFTZHJ");
}  // namespace bill_slot

// One row of a bill-type grid: the common fields and the table's own columns by name.
struct TBillRow {
  TRowBaseInfo Base;
  int PID = -1;
  TBillValues Values;
  QString QuantityText;  // field 2001 as read, a bracketed text unwrapped

  double Number(const QString& column) const { return Values.value(column).toDouble(); }
  QString Text(const QString& column) const { return Values.value(column).toString(); }
  double Number(int slot) const { return Values.value(slot).toDouble(); }
  QString Text(int slot) const { return Values.value(slot).toString(); }
  // Resets the common fields and gives every column its empty value.
  void Reset(const TZxgcNode& node, TImportContext& context, std::span<const TBillColumn> columns);
  // The common columns, ProType, PID, ProID and the listed columns.
  TStagedRow TableRow(const QString& table, std::span<const TBillColumn> columns) const;
};

// Cells both bill-type grids read alike: code, name, quantity, amounts, marker and the unit-price
// file. False for a field the loader reads itself.
bool ReadSharedBillCell(int field, const QString& text, TBillRow& row);
// The rate and unit price of the labour adjustment in a packed fee-template text.
void ReadLabourAdjust(const QString& text, double& rate, double& price);
// A subtotal row hands its ten totals to its division.
void TakeSubtotal(TBillRow& division, const TBillRow& subtotal);
// A row with a quantity takes its provisional unit price and labour-adjustment total from it.
void PriceByQuantity(TBillRow& row);
// The library codes of bill items and quotas and the mark of resources.
void SetKindColumns(TBillRow& row, int quotaLibrarySlot, const QVariant& resourceMark);

// The part the bill-type loaders share: their records by row number, which change while later
// rows are read and are written from their last state when their rows are taken.
template <typename Record>
class TBillTypeGrid : public TBaseGridInfo {
 public:
  using TBaseGridInfo::TBaseGridInfo;

  // Every imported row under its row number.
  const QHash<int, Record>& Records() const { return records_; }

  TStagedRows TakeRows(int key) override {
    const auto found = records_.find(key);
    if (found == records_.end()) return {};
    TStagedRows rows = found->Rows();
    if (!keepRecords_) records_.erase(found);
    return rows;
  }

 protected:
  void Store(int rowNo, const Record& row) {
    records_[rowNo] = row;
    StageRowStatement(rowNo, {});
  }

  // A subtotal row hands its totals to its division, which is written again.
  void RollInSubtotal(int divisionRow, const Record& subtotal) {
    const auto division = records_.find(divisionRow);
    if (division == records_.end()) return;
    TakeSubtotal(*division, subtotal);
    StageRowStatement(divisionRow, {});
  }

  // Places a quota-measure row under the nearest bill item above it, which is written again; the
  // item, or nullptr when there is none. A file may link rows in a circle: each ancestor is visited
  // once.
  Record* PlaceUnderNearestItem(Record& row, int subtotalRow) {
    row.PID = row.Base.ParentRow;
    QSet<int> seen;
    for (auto it = records_.find(row.PID); it != records_.end() && !seen.contains(row.PID); it = records_.find(row.PID)) {
      seen.insert(row.PID);
      Record& ancestor = it.value();
      if (ancestor.Base.ProID != 1) {
        row.PID = ancestor.Base.ParentRow;
        continue;
      }
      PlaceUnderItem(row.Base, ancestor.Base, subtotalRow);
      StageRowStatement(row.PID, {});
      return &ancestor;
    }
    return nullptr;
  }

  // Links the row under its parent row (above 1), which is written again, or at the top with the
  // PID topPid. Returns the parent's record, an empty one for a parent row without a record (it
  // has no row of its own), or nullptr when the grid was not loaded.
  const Record* LinkUnderParent(Record& row, int topPid) {
    const int parentRow = row.Base.ParentRow;
    const auto stored = records_.find(parentRow);
    unknownParent_ = Record();
    Record& parent = stored != records_.end() ? stored.value() : unknownParent_;
    int linkedRow = topPid;
    if (!LinkRowToParent(parent.Base, row.Base, linkedRow)) return nullptr;
    row.PID = linkedRow;
    if (parentRow > 1 && stored != records_.end()) StageRowStatement(parentRow, {});
    return &parent;
  }

  QHash<int, Record> records_;

 private:
  Record unknownParent_;
};

// One bill-item row as read from the grid.
struct TFBFX : TBillRow {
  // The reset values of every column; the common fields are reset by their own Init.
  void Init(const TZxgcNode& node, TImportContext& context);
  // The CJZDWFBFX row and the row's copy in GCFX_FileData.
  TStagedRows Rows() const;
};

class TFBFXClass : public TBillTypeGrid<TFBFX> {
 public:
  using TBillTypeGrid::TBillTypeGrid;
  bool LoadGrid() override;

  // RGFTZFL, RGFTZDJ and RGFTZHJ from the packed fee-template text of a row.
  static void ParseLabourAdjust(TFBFX& row, const QString& text);

 private:
  // A quota-measure row goes under the nearest bill item above it.
  void AttachMeasureRow(TFBFX& row, int subtotalRow);
  void ReadCells(const gcfx::GridRow& gridRow, TFBFX& row) const;
};
