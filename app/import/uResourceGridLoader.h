#pragma once
// The labour, material and machine summary of a unit project: every resource into CJZDWGLJHZ and,
// by its flags, into the owner-supplied, price-adjusted and provisional-price materials; a
// resource met again is merged into its first row.
#include <QHash>

#include "app/import/uBaseGridInfo.h"

struct TGLJ {
  TRowBaseInfo Base;
  QString Code;
  QString Name;
  QString GGXH;
  QString DW;
  double SL = 0;
  double DEJ = 0;
  double CLDJ = 0;
  int JSLB = 0;
  QString CLZBFL;
  QString DWXS;
  QString GYFS;
  int ZYCL = 0;
  int ZGCL = 0;
  int DJBYMSHZ = 0;
  int BJSSB = 0;
  QString JGLY;
  QString CD;
  QString CJ;
  QString ZLDC;
  QString PP;
  QString BZ;
  int IsJGCL = 0;
  QString JHFS;
  QString SDDD;
  double FXXS = 0;
  double JZPrice = 0;
  double TBPrice = 0;
  double FCBRQRPrice = 0;
  bool PriceAdjusted = false;

  // The summary row, the rows its flags ask for, then its copy.
  TStagedRows Rows() const;
};

class TGLJClass : public TBaseGridInfo {
 public:
  using TBaseGridInfo::TBaseGridInfo;
  bool LoadGrid() override;
  bool ReleaseColumns() override;
  const QHash<int, TGLJ>& Records() const { return records_; }

 private:
  void ReadCells(const gcfx::GridRow& gridRow, TGLJ& row) const;
  QHash<int, TGLJ> records_;
};
