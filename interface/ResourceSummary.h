#pragma once
// A unit project's labour, material and machine summary: each distinct resource of its bill,
// measure, other-item and claim grids once, with its total quantity, prices, price differences and
// the attributes the unit's material table holds for it, in a hidden grid laid out like that table.
#include <QString>

#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "interface/CodeList.h"
#include "interface/Grid.h"
#include "interface/GridHolders.h"

namespace qvjsjk {

class TPhbclMx {
 public:
  QString FMc, FGgXh, FDw, FDj, FOldYl = QStringLiteral("0"), FOldBh, FNewBh, FTj;
  QString GetMC() const;
};

// A material made of others (a mix ratio or a machine shift).
class TPhbcl : public GridObject {
 public:
  std::vector<std::unique_ptr<TPhbclMx>> FList;
  QString FPhbh, FDbName, FMc, FDw, FGlclbh, FJj;
  void clear() { FList.clear(); }
  // Components from the pricing program's library nodes: consumptions and codes first, then names,
  // units and prices matched by code or by name, model, unit and quota price.
  void GenPhbhMx(pugi::xml_node phbNode, pugi::xml_node rcjNode);
  QString GenPhbOldYl(const QString&, const QString&) const { return QString(); }
};

class TSCJSGCZJJKRCJData {
 public:
  static constexpr int kMarkerColumn = 30;

  explicit TSCJSGCZJJKRCJData(TQvysDwgcGrid* holder) : FQvysDwgcGrid(holder) {}
  ~TSCJSGCZJJKRCJData();
  TSCJSGCZJJKRCJData(const TSCJSGCZJJKRCJData&) = delete;
  TSCJSGCZJJKRCJData& operator=(const TSCJSGCZJJKRCJData&) = delete;

  void InitGrid(const QString& formName, int zxgcId, int auditId);
  // The summary rebuilt from the holder's grids; false (summary incomplete) when anything failed.
  bool RebuildRCJ(int zxgcId, int auditId);
  void UpDateFxxs(const QString& clmc, const QString& cldw, const QString& cljj, const QString& fxxs,
                  const QString& jzdj, const QString& qrdj, const QString& bzqz, const QString& jbjgzs,
                  const QString& xxjgzs, const QString& jhfs, const QString& sddz);
  static void GenPhbhMx(TPhbcl& material) { material.clear(); }

  int FZxgcId = 0;
  std::unique_ptr<HeadlessGrid> FGrid;
  TQvysDwgcGrid* FQvysDwgcGrid;
};

// The mixture object of a summary row, null for a plain resource.
const TPhbcl* MixtureOf(const HeadlessGrid& summaryGrid, int row);

}  // namespace qvjsjk
