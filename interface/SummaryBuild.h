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

// The unit's id in decimal to its rebuilt summary.
struct UnitDataList {
  std::map<QString, std::unique_ptr<TSCJSGCZJJKRCJData>> Units;
  const TSCJSGCZJJKRCJData* Find(int unitId) const;
};

bool BuildSummaryList(const TProjectRec& project, UnitDataList& units, SummaryList& list);

}  // namespace qvjsjk
