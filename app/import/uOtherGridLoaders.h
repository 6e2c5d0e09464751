#pragma once
// The other items of a unit project, each written into the table of the category its headings
// open, and the price-index materials.
#include <QHash>

#include "app/import/uBaseGridInfo.h"

// One other-item row.
struct TQTXM {
  TRowBaseInfo Base;
  bool Heading = false;
  bool Item = false;
  // 0 none, 1 other items, 2 provisional sums, 3 specialist provisional prices, 4 day work,
  // 5 main-contractor service fees
  int Category = 0;
  QString Name;
  QString Unit;
  double Money = 0;
  QString Remarks;
  QString ZBCode;
  QString GCNR;
  double ZGMoney = 0;
  double JSMoney = 0;
  int PID = -1;
  double ZDSL = 0;
  double ZHDJ = 0;
  double ZDHJ = 0;
  double QFJS = 0;
  double FL = 0;
  double SJSL = 0;
  double SJHJ = 0;
  int DayWorkProID = 0;
  QString JSJC;
  QString FWNR;
  QString XMJZ;
  QString PXH;
  QString JSGS;
  QString FYLB;

  // An item row's table row by its category (none for a heading or no category), then its copy.
  TStagedRows Rows() const;
};

// The category a heading's name opens; 0 for none. sets the item flag for the labour heading.
int OtherItemCategory(const QString& name, bool& item);

class TQTXMClass : public TBaseGridInfo {
 public:
  using TBaseGridInfo::TBaseGridInfo;
  bool LoadGrid() override;
  bool ReleaseColumns() override;
  const QHash<int, TQTXM>& Records() const { return records_; }

 private:
  void ReadCells(const gcfx::GridRow& gridRow, TQTXM& row) const;
  QHash<int, TQTXM> records_;
};

// One price-index material.
struct TCBR_JGZS {
  TRowBaseInfo Base;
  QString CLMC;
  QString GGXH;
  QString Unit;
  QString BZQZ;
  double JBJGZS = 0;
  double XHJGZS = 0;
  QString Sixth;

  TStagedRows Rows() const;
};

class TCBR_JGZSClass : public TBaseGridInfo {
 public:
  using TBaseGridInfo::TBaseGridInfo;
  // Throws rtl::ConvertError when a base or current index is not a number.
  bool LoadGrid() override;
  bool ReleaseColumns() override;
  const QHash<int, TCBR_JGZS>& Records() const { return records_; }

 private:
  QHash<int, TCBR_JGZS> records_;
};
