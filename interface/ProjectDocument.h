#pragma once
// Sections of the construction project's document that come from the project model and its
// key/value member alone.
#include <pugixml.hpp>

#include "interface/ProjectModel.h"

namespace qvjsjk {

extern const char* const kBidParametersMember;  // "BidParameters"

// "工程数据结构": single and unit projects below the construction project, in node-list order.
// False when a live single or unit project's parent names no node.
bool WriteProjectStructure(pugi::xml_node root, const TProjectRec& project);
// "招标参数" below the given element, with "规费费率" when the fees are fixed by rates.
bool WriteTenderParameters(pugi::xml_node parent, const TProjectRec& project);
// "系统信息"; false without a construction-project state of the current audit version.
bool WriteSystemInfo(pugi::xml_node root, const TProjectRec& project);

}  // namespace qvjsjk
