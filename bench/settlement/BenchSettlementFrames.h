#pragma once
// The data-sheet view's itemised works of one unit project (see the .cpp).
#include <QString>

namespace bench_settlement {

// On copies of `edited` (the settlement built, u1's items settled and priced): loading the sheet
// and settling every item with a save. Prints the two ratios; 1 when the two sides' totals differ.
int RunFrameSheetBenchmarks(const QString& edited, const QString& billNode);

}  // namespace bench_settlement
