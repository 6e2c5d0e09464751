#pragma once
// The figures of the two price adjustments over the rows of a sheet, whoever holds them: the
// settlement window's datasets or the nodes of a data-sheet frame (progress::TSheetRows). Labour
// rows (FinishWork_RGFTC: kind 0 the bill item, kind 1 its stages under Parent = its DataID) and
// material rows (FinishWork_CLTC: kind 0 the material, kind 1 its stages under GUIDD = its GUIDA)
// take the sums of their live stages; the sheet's total goes to "调差合价". Also the stage rows a
// labour template gives an item, written by the window into its sheet and by the frame straight
// into the table.
#include "app/calc/uCalcRow.h"
#include "app/tools/uDefine.h"

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

namespace progress {
class TSheetRows;
}

namespace settlement {

inline const QString kRiskBandPricing = QStringLiteral("按风险系数计算");
inline const QString kTypedPricing = QStringLiteral("直接录入");
inline const QString kLabourStageFormula = QStringLiteral("定额人工费合价*(调整系数-基期系数)");

// The sheet's total into the context (JSMoney, a new UpdateA) and the fee variable "调差合价".
void PostAdjustTotal(TSelfData& context, double total);

// ---- labour --------------------------------------------------------------------------------------

// The live rows under the key (Parent) summed into the row whose DataID it is (difference R3,
// quantity R1, share R4); nothing when no row has that DataID.
void SumLabourStages(progress::TSheetRows& rows, const QString& parentKey);
// The difference total of the sheet: the live labour rows of the bill items (ProID 1), which
// carry the sums of their stages.
double LabourAdjustTotal(const progress::TSheetRows& rows);
// Every live stage recalculated from its share (byRatio) or its quantity, and every other row
// given the unrounded sums of its stages (0 without any). A row the sheet lists without a stored
// row (IsDrf -1) is left alone while it has nothing to carry.
void RecalcLabourStages(progress::TSheetRows& rows, bool byRatio);

struct TLabourStage {
  QString sid, key, templateKey, name;  // SID, GUIDA, GUIDB of the template's stage row
  double baseCoefficient = 0, adjustCoefficient = 0;  // JQXS, TZQXS
};
struct TLabourTemplate {
  QString key;  // GUIDA
  std::vector<TLabourStage> stages;
};
// The live template (kind 1) of the name, the first by SID, with its live stages in SID order;
// false when there is none.
bool FindLabourTemplate(const QString& name, TLabourTemplate& found);

// The labour row a stage row is made for.
struct TLabourItem {
  QString key, dataID, unitRow, guidc, guidd, guide;  // GUIDA, DataID, GUIDB (the labour tree row), ...
  double settled = 0, labour = 0, quotaLabour = 0;    // JSGCL, JSDERGFHJ, DERGFHJ
};
// One key per labour row and stage (the item's GUIDA followed by the stage's SID), so that a stage
// chosen again takes its row back.
QString LabourStageKey(const TLabourItem& item, const TLabourStage& stage);
// The columns a stage row gets from its item and stage, without a share yet; then the row rule.
void FillLabourStageRow(calc::CalcRow& row, const TLabourItem& item, const TLabourStage& stage);

// The template chosen for a stored labour row (its GUIDA): the row's stages go (IsDel -1), the
// template's stages are written under their keys (a row of that key taken back), and the row
// carries the template with zero sums. Nothing when the row or the template is missing, or the
// row has the template already. In a project transaction; errors propagate. True when written.
bool WriteLabourTemplate(const QString& labourRow, const QString& templateName);

// ---- material ------------------------------------------------------------------------------------

// Every material with live stages gets their sums (quantity R1, share R4, difference R3) and no
// prices of its own; the total of the live stages' differences is returned.
double RollUpMaterialStages(progress::TSheetRows& rows);
// Every live stage recalculated from its quantity; each material gets the running sums of its
// stages (rounded at each addition) and JPrice 0; then RollUpMaterialStages, whose total is returned.
double RecalcMaterialStages(progress::TSheetRows& rows);
// Every live stage recalculated for a field that changed in it (an import), then
// RollUpMaterialStages, whose total is returned.
double RecalcMaterialField(progress::TSheetRows& rows, const QString& field);
// 风险系数设置 on every row: the band rounded as ratios, its label (fall first) and the row rule
// for JPrice.
void SetMaterialRiskBand(progress::TSheetRows& rows, double up, double down,
                         const std::function<void()>& step = {});
// The label of a band: "5% ; 8%" for a fall of 5 and a rise of 8.
QString RiskBandLabel(double up, double down);
// 结算单价方式 on every row that has another one; a row turned to the risk band is recalculated.
void SetMaterialPricing(progress::TSheetRows& rows, const QString& method, const std::function<void()>& step = {});
// 按比例设置量: every row on a ticked stage (MoBanGUID) takes its share as given and the row rule.
void SetMaterialShares(progress::TSheetRows& rows, const QHash<QString, double>& shares,
                       const std::function<void()>& step = {});

}  // namespace settlement
