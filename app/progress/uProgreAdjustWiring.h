#pragma once
// The adjustment and outside-contract parts wired to the in-contract calculations of the same
// sheets: an approved item quantity handed to the labour rows, the labour fee items recomputed
// after the items were saved, the materials refreshed from the saved resource summary, and the
// outside-contract total and the period fee summary of the window. The window, its tests and the
// benchmarks wire them alike.
namespace progress {

class TLabourAdjust;
class TMaterialAdjust;
class TOutsideItems;
class TProgreSheetCalc;

void WireAdjustments(TProgreSheetCalc& calc, TLabourAdjust& labour, TMaterialAdjust& material, TOutsideItems& outside);

}  // namespace progress
