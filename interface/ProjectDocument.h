#pragma once
// Sections of the construction project's document that come from the project model and its
// key/value member alone.
#include <pugixml.hpp>

#include <QString>
#include <QStringList>

#include "interface/CodeList.h"
#include "interface/GridHolders.h"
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

// The construction project's document "Project" in the work folder.
bool WriteProjectDocument(TQvysGcglGrid& holder, const QString& memberName, const SummaryList& materials,
                          const TProjectRec& project, const QString& workFolder);
// One document per live single project; false when one could not be loaded or written.
bool WriteSingleProjectDocuments(TQvysGcglGrid& holder, const QString& workFolder, const TProjectRec& project);
// The whole package of the opened project: the material summary, the documents written into the
// work folder, packed into the target (an old target removed first) and removed again.
bool ExportProject(const TProjectRec& project, const QString& workFolder, const QString& target);
// The written documents packed into the target by the archive library.
bool PackPackage(const QString& target, const QString& workFolder, const QStringList& documents);
// The plain text of a compilation-notes cell: rich text becomes its visible text.
QString PlainFormOf(const QString& text);
bool WriteCompilationNotes(pugi::xml_node root, const HeadlessGrid& notes);
bool WriteReviewMaterials(pugi::xml_node root, const HeadlessGrid& reviewGrid, const SummaryList& materials);

}  // namespace qvjsjk
