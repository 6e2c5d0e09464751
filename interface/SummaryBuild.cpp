/*
 * Loads the project's grids, then loads and sums its live units one after another, feeding each
 * summary into the shared code list, and merges the review materials last. One counter runs
 * through the units and the merge. A failure or an exception makes the result false, and the lists
 * may then be partly filled.
 */
#include "interface/SummaryBuild.h"

#include "interface/GridHolders.h"
#include "interface/LibraryState.h"

namespace qvjsjk {

namespace {

void Progress() { Step(QStringLiteral("正在汇总工料机材料……"), false); }

}  // namespace

const TSCJSGCZJJKRCJData* UnitDataList::Find(int unitId) const {
  const auto at = Units.find(QString::number(unitId));
  return at == Units.end() ? nullptr : at->second.get();
}

TQvysDwgcGrid* UnitDataList::GridsOf(int unitId) const {
  const auto at = Grids.find(QString::number(unitId));
  return at == Grids.end() ? nullptr : at->second.get();
}

bool BuildSummaryList(const TProjectRec& project, TQvysGcglGrid& projectGrids, UnitDataList& units, SummaryList& list) {
  units.Units.clear();
  units.Grids.clear();
  list.Clear();
  bool ok = true;
  try {
    int counter = 1;
    for (const auto& node : project.FZxgcNodes)
      if (node->FTypes == 0 && node->FDeleteState != 1) {
        ok = LoadProjectGrids(projectGrids, project, node->FAuditId, node->FId);
        Progress();
        break;
      }
    if (ok)
      for (const auto& node : project.FZxgcNodes) {
        Progress();
        // After a failure the remaining units are passed over, though progress is still reported
        // for them.
        if (!ok || node->FTypes != 2 || node->FDeleteState == 1) continue;
        auto holder = std::make_unique<TQvysDwgcGrid>();
        if (!LoadUnitGrids(*holder, project, node->FAuditId, node->FId)) {
          ok = false;
          continue;
        }
        auto data = std::make_unique<TSCJSGCZJJKRCJData>(holder.get());
        if (!data->RebuildRCJ(node->FId, node->FAuditId)) {
          ok = false;
          continue;
        }
        AddUnitResources(*data->FGrid, &projectGrids.FZgclGrid, list, counter);
        // The summary keeps a plain pointer to its holder. Moving the unique_ptr does not move the
        // holder itself, so the pointer stays valid as long as Grids keeps the unit.
        units.Units[QString::number(node->FId)] = std::move(data);
        units.Grids[QString::number(node->FId)] = std::move(holder);
      }
    if (ok) MergeReviewMaterials(projectGrids.FPsclGrid, list, counter);
    Progress();
  } catch (...) {
    return false;
  }
  return ok;
}

}  // namespace qvjsjk
