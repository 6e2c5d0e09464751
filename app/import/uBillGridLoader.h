#pragma once
// The bill-item grid of a unit project: divisions, bill items, quotas and resources in one table,
// the row kind telling them apart and the tree keys rebuilding the pricing program's tree.
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include "app/import/uBaseGridInfo.h"

// One row of a bill-type grid: the common part and the table's own columns by name.
struct TBillRow {
  TRowBaseInfo Base;
  int PID = -1;
  QHash<QString, QVariant> Values;

  double Number(const QString& column) const { return Values.value(column).toDouble(); }
  QString Text(const QString& column) const { return Values.value(column).toString(); }
};

// One bill-item row as read from the grid.
struct TFBFX : TBillRow {
  // The reset values of every column; the common part is reset by its own Init.
  void Init(const TZxgcNode& node, TImportContext& context);
  // The CJZDWFBFX row and the row's copy in GCFX_FileData.
  TStagedRows Rows() const;
};

class TFBFXClass : public TBaseGridInfo {
 public:
  TFBFXClass(int gridKind, TZxgcNode& node, TImportContext& context) : TBaseGridInfo(gridKind, node, context) {}
  bool LoadGrid() override;
  bool ReleaseColumns() override;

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
