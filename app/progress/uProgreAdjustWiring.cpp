/*
 * Fills the callback slots through which the sheet calculations, the labour and material
 * adjustments and the outside-contract items call each other. The closures hold references to the
 * arguments, so all four objects must outlive the last call through them.
 */
#include "app/progress/uProgreAdjustWiring.h"

#include "app/progress/uProgreFeeSummary.h"
#include "app/progress/uProgreLabourAdjust.h"
#include "app/progress/uProgreMaterialAdjust.h"
#include "app/progress/uProgreOutsideItems.h"
#include "app/progress/uProgreSheetCalc.h"
#include "app/progress/uProgreSheets.h"

namespace progress {

void WireAdjustments(TProgreSheetCalc& calc, TLabourAdjust& labour, TMaterialAdjust& material, TOutsideItems& outside) {
  TProgreSheets& sheets = calc.Sheets();
  calc.Hooks.LabourHandOver = [&calc, &labour, &sheets](calc::CalcRow& row) {
    // The flag is raised on a true result and left as it is otherwise, so a later row cannot
    // withdraw an earlier row's request.
    if (labour.SyncLabourAdjustFromBillRow(row, sheets.SelfData.HTNFBFX)) calc.AdjustFeesPending = true;
  };
  calc.Hooks.RecalcLabourAdjustFees = [&labour](const TSelfData& context) { labour.RecalcLabourAdjustFeesOfNode(context); };
  calc.Hooks.RefreshMaterialAdjust = [&material](const TSelfData& context) { material.RefreshMaterialAdjust(context); };
  // Takes the context by value: the summary works on a copy, and the caller's context stays as it
  // was.
  const auto feeSummary = [&calc](TSelfData context) { calc.FeeSummary().RecalcPeriodFeeSummary(context); };
  labour.RecalcPeriodFeeSummary = feeSummary;
  material.RecalcPeriodFeeSummary = feeSummary;
  outside.SumOutsideContractItems = [&calc] { calc.SumOutsideContractItems(); };
}

}  // namespace progress
