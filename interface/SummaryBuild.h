#pragma once
// The labour, material and machine summary that runs before any document is written: each unit's
// resource summary rebuilt and kept by unit, and the project-wide code list filled from them.
#include <QString>

#include <map>
#include <memory>

#include "interface/CodeList.h"
#include "interface/ProjectModel.h"
#include "interface/ResourceSummary.h"

namespace qvjsjk {

// The unit's id in decimal to its rebuilt summary, and to the grids it was rebuilt from: the
// summary leaves them as they were loaded, so the unit's document is written from them without
// loading them again.
struct UnitDataList {
  std::map<QString, std::unique_ptr<TSCJSGCZJJKRCJData>> Units;
  std::map<QString, std::unique_ptr<TQvysDwgcGrid>> Grids;
  const TSCJSGCZJJKRCJData* Find(int unitId) const;
  TQvysDwgcGrid* GridsOf(int unitId) const;
};

// The project's own grids are loaded into projectGrids on the way and left there for the project's
// document.
bool BuildSummaryList(const TProjectRec& project, TQvysGcglGrid& projectGrids, UnitDataList& units, SummaryList& list);

}  // namespace qvjsjk
