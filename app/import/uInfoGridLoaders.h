#pragma once
// Loaders of the grids that describe a project, a single item or a unit project rather than its
// bill: the information grids and compilation notes, and the bid summary with the project total.
#include "app/import/uBaseGridInfo.h"

// Information grids: kinds 0, 15, 20 (name in cell 2, content in cell 3) and the compilation
// notes 1, 16, 21, whose texts are gathered into one "编制说明" row.
class TInfoGridInfo : public TBaseGridInfo {
 public:
  using TBaseGridInfo::TBaseGridInfo;
  bool LoadGrid() override;

 private:
  // The information table of the grid kind.
  QString InfoTable() const;
  // The rows of one record as the kind stages them; withInfoRow picks the information row alone
  // for the notes kinds.
  TStagedRows InfoRows(const TRowBaseInfo& row, const QString& name, const QString& content, bool withInfoRow) const;
};
using TProXMXX = TInfoGridInfo;
using TDX_GCXX = TInfoGridInfo;
using TDW_GCXX = TInfoGridInfo;

// The bid summary (kind 4); the last row with a money cell gives the project total.
class TProBJZB : public TBaseGridInfo {
 public:
  using TBaseGridInfo::TBaseGridInfo;
  bool LoadGrid() override;
  double GridTotal() const { return gridTotal_; }

 private:
  double gridTotal_ = 0;
};

// The information columns shared by the project-level rows: keys, tree place and counters.
TStagedRow InfoBaseRow(const QString& table, const TRowBaseInfo& row);
// Their names, one list shared by every row, and their values in that order.
const QStringList& InfoBaseColumns();
void AppendInfoBaseValues(QVariantList& values, const TRowBaseInfo& row);
