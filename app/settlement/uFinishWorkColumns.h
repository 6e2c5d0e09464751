#pragma once
// The designed columns of the settlement window's grids: captions as the sheets show them, hidden
// key, kind and colour columns that the painting and the commands read. The user's own layouts are
// kept by the column templates of the window.
namespace widgets {
class ColumnView;
}

namespace settlement {

enum class TGridColumns {
  NavBar,          // gdNavBar
  ChildTree,       // gdJSQDTree, gdRGFTree, gdCLFTree
  Items,           // TreeList_JSFBFX, DBGrid1
  Measures,        // TreeList_JSCSXM, DBGrid2
  UnitMeasures,    // gdListJSDJCS, DBGrid3
  BeyondRisk,      // TreeListJSFBFXFXW, gdListDJCSFXW
  OtherItems,      // TreeList_JSQTSM
  Resources,       // TreeList_JSGLJHZ
  Fees,            // TreeList_JSFYHZ
  Summary,         // gdJSSumMoneyView
  AdjustSummary,   // gdRGFTCMoneyView, gdCLFTCMoneyView
  Labour,          // TreeList_RGFTC
  AdjustFees,      // TreeList_RGFTCQF, TreeList_CLTZQF
  MaterialAdjust,  // TreeList_CLTZ
  FeeDetails,      // gdFYMXCK
  LedgerSummary,   // gdQZHZ, gdBGHZ, gdQTHZ, cxDBTreeList1
};

// Creates the columns, each named after the view followed by its field; none is editable here (the
// cell rules of the sheets decide that). The colour-kind column carries Tag 7.
void CreateGridColumns(widgets::ColumnView& view, TGridColumns kind);

}  // namespace settlement
