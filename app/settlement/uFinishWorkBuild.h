#pragma once
// The first building of a contract's settlement from its priced contract bill: the settlement copies
// of the contract tree, the itemised works, the measures, the resource summary, the fee summary,
// the other items of a unit project, the labour adjustment rows and the adjustment fee tables.
//
// Building is lazy and one-time: each builder looks whether its part exists (each by its own test)
// and writes only when it does not; nothing here deletes or refreshes a row that exists, so every
// settled figure a user entered survives later openings. Rows are written set-based
// (INSERT ... SELECT) or by one prepared INSERT per table; every key is a bound value. Each builder
// runs inside the project transaction (joining one that runs) and lets a database error reach the
// caller, which rolls the whole build back.
#include <QString>

namespace settlement {

// ---- the settlement method of a measure ----------------------------------------------------------

// What the first initialisation of a measure row looks at.
struct TMeasureMethodRow {
  int IsType = 0;  // 0 total-price, 1 unit-price measure
  int ProID = 0;
  int ByRate = 0;  // the by-rate mark: MID at extraction, the bill's AFLJQ when a sheet is loaded
  QString Name;
  QString FYLB;
};
struct TMeasureMethod {
  QString JSFS;                       // "按实结算", "可调措施" or empty
  bool PriceFromContract = false;     // JSPrice := YSHTDJ
  int ColorID = 0;
};
TMeasureMethod MeasureMethod(const TMeasureMethodRow& row);

// ---- builders ------------------------------------------------------------------------------------

// The contract tree copied under a bill (kind 3) or labour (kind 4) node, each row with its FYHZ twin
// carrying the contract amount of its level. Kind 3 exists when the node has any child row (deleted
// ones included), kind 4 when it has a live row of kind 4. True when it wrote.
bool BuildChildTree(const QString& node, int kind);
// The class root "材料自分类" of the material node (kind 6, IsDel 7) with its FYHZ twin, when the node
// has no live class. True when it wrote.
bool BuildMaterialClassRoot(const QString& node, const QString& contract);

// The contract-wide sheets, for every unit project with a bill-tree row at once.
bool ExtractJSFBFX(const QString& contract);
// Total-price and unit-price measures, then their settlement methods.
bool ExtractJSCSXM(const QString& contract);
bool ExtractJSGLJHZ(const QString& contract);
// Fee summary rows, then the sub-items of "规费".
bool ExtractJSHYHZ(const QString& contract);
// The other items of one unit project (its bill-tree row and CJZTree key), by category.
bool ExtractJSQTXM(const QString& contract, const QString& childRow, const QString& unit);
// Labour adjustment rows: the contract's bill items when it has none, else (unless contractOnly)
// those of the unit project when its labour-tree row has none.
bool ExtractRGFTC(const QString& contract, bool contractOnly, const QString& unit, const QString& labourRow);
// The fee table of an adjustment tree row (kind 4 labour, 6 material) from the fee templates; with
// deleteFirst the row's table is emptied first. The node goes into GUIDE, the contract into GUIDF.
bool CreateTCQFBRows(int kind, const QString& treeRow, bool deleteFirst, const QString& node,
                     const QString& contract);

}  // namespace settlement
