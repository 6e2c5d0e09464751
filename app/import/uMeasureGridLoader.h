#pragma once
// The measure-item grid of a unit project: total-price measures into CJZDWZJCSXM, unit-price
// measures into CJZDWDJCSXM, the class decided by the division headings; rate-based items priced
// and, among total-price measures, folded into the bill item above them.
#include "app/import/uBillGridLoader.h"

// One measure row as read from the grid.
struct TDWCSXM : TBillRow {
  int CSType = 0;  // 1 total-price, 2 unit-price, 0 none
  bool Folded = false;
  QString FeeText;  // field 42 as read

  void Init(const TZxgcNode& node, TImportContext& context);
  // The row of its class's table (none for a folded total-price row or no class) and its copy.
  TStagedRows Rows() const;
};

class TDWCSXMClass : public TBillTypeGrid<TDWCSXM> {
 public:
  using TBillTypeGrid::TBillTypeGrid;
  bool LoadGrid() override;

  // The fee basis of a rate-based row whose packed text has no fee formula.
  static void DeriveFeeBasis(TDWCSXM& row, const QString& packed);
  // The measure class a division's name opens: 1 total-price, 2 unit-price, 0 neither.
  static int MeasureClassOfName(const QString& name);

 private:
  void ReadCells(const gcfx::GridRow& gridRow, TDWCSXM& row) const;
  void PriceRateRow(TDWCSXM& row, int measureClass);
  void AttachMeasureRow(TDWCSXM& row, int subtotalRow);
  // The name of the highest stored ancestor; empty without one.
  QString TopAncestorName(int parentRow) const;
};
