#pragma once
// The statements that read the settlement sheets of a unit project. Most sheets are the contract
// bill joined with the settlement rows: structure, codes, units and contract figures come from the
// bill, the settled figures from the settlement table. A bill row without a settlement row shows
// with IsDrf -1 (never written by the save) under the bill row's key. Parameters: :c contract,
// :n the unit project's settlement tree row, :u the unit project in the contract tree (CJZTree).
#include <QString>

namespace settlement {

// Itemised works with the bill's item characteristics (XMTZ) and tender-clearing quantity (QBGCLB);
// live, visible rows. With mainMaterials only the rows of main materials (bill ProID 3); withHidden
// also the rows 只显示调整清单 keeps out of sight, for a sheet that hides them in its grid only.
QString JSFBFXSelect(bool mainMaterials = false, bool withHidden = false);
// Total-price measures: every bill row of the unit project, joined with its settlement row.
QString JSCSXMSelect();
// Their main-material rows.
QString JSCSXMMaterialSelect();
// Unit-price measures: the bill rows that have a live, visible settlement row (withHidden: a live one).
QString JSDJCSSelect(bool withHidden = false);
// Other items: the live rows (the sheet is built once, deleted rows count for that: ExtractJSQTXM).
QString JSQTXMSelect();
// Resource summary: every bill row of the unit project by code, joined with its settlement row.
QString JSGLJHZSelect();
// Fee summary: live rows by code.
QString JSFYHZSelect();
// Labour adjustment (:n the labour tree row): each bill item with its own row and its stage rows,
// by the labour rows' SID; items whose labour row is hidden are left out.
QString RGFTCSelect();
// An adjustment fee table (:n the tree row, :k the kind 4 or 6).
QString TCQFBSelect();
// Material adjustment rows of a class (:n the class row); live and visible.
QString CLTCSelect();

// The settlement trees: kind 3 or 4 under a node (:n), the material classes of a node (:n).
QString ChildTreeSelect(int kind);
QString MaterialClassSelect();
// The summary of a project or single project: the node's (:nav) tree rows whose DataID begins with
// :d, with their FYHZ amounts of the kind (3 bill, 4 labour); in table order.
QString SumMoneySelect(int fyhzKind);

}  // namespace settlement
