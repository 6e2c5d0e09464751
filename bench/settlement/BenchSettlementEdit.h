#pragma once
// The settlement window's editing of the itemised works of one unit project (see the .cpp).
#include <QString>

namespace bench_settlement {

// On a copy of `built` (the settlement bill built, both unit projects visited) in `work`: the
// whole-sheet recalculation of unit project u1 against a plain loop of the same row routines, and
// one typed settled quantity. Prints the two figures; 1 when the two sides' totals differ.
int RunSheetEditBenchmarks(const QString& built, const QString& work, const QString& billNode, const QString& labourNode);

}  // namespace bench_settlement
