#pragma once
// The cost summaries of the construction project and of a single project, and the unit-price
// calculation programs of the construction project.
#include <pugixml.hpp>

#include "interface/GridHolders.h"
#include "interface/ProjectModel.h"

namespace qvjsjk {

bool WriteProjectCostSummary(const TQvysGcglGrid& holder, pugi::xml_node root, const TProjectRec& project);
bool WriteSingleCostSummary(const TQvysGcglGrid& holder, pugi::xml_node root, const TZxgcState& state,
                            const TProjectRec& project);
bool WriteCalculationPrograms(TQvysGcglGrid& holder, pugi::xml_node root);
bool WriteCalculationProgramRows(const HeadlessGrid& grid, pugi::xml_node program);

}  // namespace qvjsjk
