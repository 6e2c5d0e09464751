#pragma once
// The unit-project documents of a cost-data package: one per live unit project, its sections
// written from the unit's grids, its resources referred to by the project-wide material codes.
#include <QHash>
#include <QString>

#include <pugixml.hpp>

#include "interface/CodeList.h"
#include "interface/GridHolders.h"
#include "interface/ProjectModel.h"
#include "interface/SummaryBuild.h"

namespace qvjsjk {

// What every section writer of one unit reads.
struct UnitContext {
  const TQvysGcglGrid& ProjectGrids;
  TQvysDwgcGrid& Grids;
  const SummaryList& Materials;
  const HeadlessGrid& Resources;  // the unit's rebuilt resource summary
  const TProjectRec& Project;
  QString CaptionPath;
  bool QuotaPricing = false;

  struct LabourAdjustment {
    double Rate = 0;
    double UnitAmount = 0;
    QString UnitText = QStringLiteral("0");
    bool Found = false;
  };
  // The labour adjustment of each calculation program text met, read once per unit.
  QHash<QString, LabourAdjustment> Adjustments;
};

// One document per live unit project into the work folder; false when any unit failed.
bool WriteUnitProjectFiles(const TQvysGcglGrid& projectGrids, const SummaryList& materials, const UnitDataList& units,
                           const TProjectRec& project, int adjustmentMethod, const QString& workFolder);
// The whole document of one unit whose grids are loaded; false when a section failed.
bool WriteUnitDocument(UnitContext& unit, const TZxgcState& state, pugi::xml_node root, int adjustmentMethod);

// Sections of the unit document.
bool WriteUnitInfo(const UnitContext& unit, pugi::xml_node root);
bool WriteUnitCostSummary(const UnitContext& unit, pugi::xml_node root);
bool WriteBillItems(UnitContext& unit, pugi::xml_node root);
bool WriteMeasureList(UnitContext& unit, pugi::xml_node root);
bool WriteOtherItems(UnitContext& unit, pugi::xml_node root);
bool WriteFeesAndTaxes(const UnitContext& unit, pugi::xml_node root);
bool WriteResourceSummary(const UnitContext& unit, pugi::xml_node root);
bool WriteEmployerMaterials(const UnitContext& unit, pugi::xml_node root);
bool WriteCostInfoAdjustment(const UnitContext& unit, pugi::xml_node root);
bool WritePriceIndexAdjustment(const UnitContext& unit, pugi::xml_node root);
bool WriteReviewMaterialConsumption(const UnitContext& unit, pugi::xml_node root);
bool WriteProvisionalMaterials(const UnitContext& unit, pugi::xml_node parent);

// Row writers shared by the bill, measure and other-item sections.
bool WriteBillGroup(UnitContext& unit, const HeadlessGrid& grid, int row, pugi::xml_node parent);
bool WriteBillItem(UnitContext& unit, const HeadlessGrid& grid, int row, pugi::xml_node parent);
bool WriteQuotaItem(UnitContext& unit, const HeadlessGrid& grid, int row, pugi::xml_node parent);
bool WriteRateMeasureItem(UnitContext& unit, const HeadlessGrid& grid, int row, pugi::xml_node parent);
UnitContext::LabourAdjustment LabourAdjustmentOf(UnitContext& unit, const HeadlessGrid& grid, int row);
void WriteGroupCosts(UnitContext& unit, const HeadlessGrid& grid, int labourRow, int valueRow, pugi::xml_node element);
void WriteFeatures(pugi::xml_node item, const HeadlessGrid& grid, int row);
// A fee-table row's name, rate and amount as the summaries write them.
QString FeeRowName(const HeadlessGrid& grid, int row);
QString FeeRowRate(const HeadlessGrid& grid, int row);
QString FeeRowAmount(const HeadlessGrid& grid, int row);
// The last row a group's walk visits: its block's last row, unless that is the group's subtotal.
int GroupWalkEnd(const HeadlessGrid& grid, int row);
// 材料名称 and 规格型号 of a resource name.
void SplitResourceName(const QString& name, QString& material, QString& model);
int ResourceCategory(const HeadlessGrid& grid, int row);

}  // namespace qvjsjk
