#pragma once
// The designed columns of the progress-payment window's grids: captions as the sheets show them,
// hidden key, kind and colour columns that the painting and the commands read. What a user makes of
// them is kept by the column templates of the window.
namespace widgets {
class ColumnView;
}

namespace progress {

enum class TGridColumns {
  NavBar,         // gdNavBar
  PeriodTree,     // gdHTNTree, gdRGFTree, gdCLFTree
  Items,          // gdHTNFBFX, gdHTNDJCS
  Measures,       // gdHTNCSXM
  OtherItems,     // gdViewHTNQTXM
  Materials,      // gdHTNGLJHZ
  UnitFees,       // gdHTNFYHZ
  Summary,        // cxDBTreeList1
  Outside,        // gdHTW
  PaymentRecords, // gdJDFYHZ
  Labour,         // gdRGFTCList
  AdjustFees,     // TreeList_RGFTCQF, TreeList_CLTZQF
  MaterialAdjust, // gdCLTCView
  PayableFees,    // gdFYHZ: sheet A of the period fee summary
  DeductionFees,  // gdFYHZB: sheet B
  SummaryFees,    // gdFYHZC: sheet C
};

// Creates the columns, each named after the view followed by its field; none is editable here (the
// cell rules of the sheets decide that).
void CreateGridColumns(widgets::ColumnView& view, TGridColumns kind);

}  // namespace progress
