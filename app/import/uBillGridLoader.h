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
// The library codes of bill items and quotas and the mark of resources.
void SetKindColumns(TBillRow& row, int quotaLibrarySlot, const QVariant& resourceMark);

// One bill-item row as read from the grid.
struct TFBFX : TBillRow {
  // The reset values of every column; the common fields are reset by their own Init.
  void Init(const TZxgcNode& node, TImportContext& context);
  // The CJZDWFBFX row and the row's copy in GCFX_FileData.
  TStagedRows Rows() const;
};

class TFBFXClass : public TBaseGridInfo {
 public:
  TFBFXClass(int gridKind, TZxgcNode& node, TImportContext& context) : TBaseGridInfo(gridKind, node, context) {}
  bool LoadGrid() override;
  bool ReleaseColumns() override;
  TStagedRows TakeRows(int key) override;

  // Every imported row under its row number.
  const QHash<int, TFBFX>& Records() const { return records_; }

  // RGFTZFL, RGFTZDJ and RGFTZHJ from the packed fee-template text of a row.
  static void ParseLabourAdjust(TFBFX& row, const QString& text);

 private:
  // A quota-measure row goes under the nearest bill item above it.
  void AttachMeasureRow(TFBFX& row, int subtotalRow);
  void ReadCells(const gcfx::GridRow& gridRow, TFBFX& row) const;
  void Store(int rowNo, const TFBFX& row);

  QHash<int, TFBFX> records_;
};
