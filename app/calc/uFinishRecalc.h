#pragma once
// Recalculation of the completion settlement: the settlement tree of one contract (or of every
// contract) is walked node by node, and each node's sheets are recomputed from the project
// database in a fixed order (bill rows, divisions, beyond-range detail rows, variables of the unit
// projects, fee summaries, adjustment and extra-contract summaries), the settled total ending in
// the fee-detail lines and the ledger. Nothing is kept between calls.
//
// The callers hold the project transaction: a failed write or statement ends the recalculation
// with an exception and the caller's transaction rolls back.
#include "app/tools/uDefine.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

// The unit projects of a settlement node: unit node GUIDA -> the node's context with TreeGUIDA/B/C
// of the unit. Sums reach the fee-formula variables only for units of this map.
using TFinishUnits = QMap<QString, TSelfData>;

// Advances the progress window by the given amount; empty: no window.
using TFinishProgress = std::function<void(int step)>;

// The settlement of the contract (every contract for an empty key). The mode travels in
// cond.IsType: modJGRGFTC, modJGCLFTC and modSetQF skip the bill nodes, only modAll runs other
// items and the extra-contract summaries, and the partial modes read only the stamped bill rows.
void RecalcFinishTree(TCalcCond cond, const QString& contractGUID, const TFinishProgress& progress = {});

// One bill node (kind 3): the sheets of its unit projects. context: NavBarTreeGUIDA the node,
// NavBarTreeGUIDB the settlement root, HTGUID the contract.
void RecalcFinishQDTree(TSelfData context, TCalcCond cond, const TFinishProgress& progress = {});
// One labour node (kind 4): the labour adjustment by stages and its fee summary. Callers other
// than the tree walk fill NavBarTreeGUIDA/B from the labour node and HTGUID with the contract. The
// form with state tells the caller whether anything was recalculated: 1 when the node has live
// unit projects, 0 when it has none and nothing was touched.
void RecalcFinishSubTree(TSelfData context, TCalcCond cond, const TFinishProgress& progress = {});
void RecalcFinishSubTree(TSelfData context, TCalcCond cond, int& state, const TFinishProgress& progress = {});

// Sheet steps of a bill node.
void RecalcFinishFBFX(TSelfData context, const TFinishUnits& units, const TCalcCond& cond);
void RecalcFinishCSXM(TSelfData context, const TFinishUnits& units, const TCalcCond& cond);
void RecalcFinishQTXM(TSelfData context, const TFinishUnits& units, const TCalcCond& cond);
void RecalcFinishGLJHZ(TSelfData context, const TFinishUnits& units, const TCalcCond& cond);
void RecalcFinishFeeSummary(TSelfData context, const TFinishUnits& units, const TCalcCond& cond);
// The labour adjustment rows of the contract (context of the labour node).
void RecalcFinishRGFTC(TSelfData context, const TFinishUnits& units, const TCalcCond& cond);

// Node steps: the labour fee tables, the material adjustment of a kind-5 node (and of one
// material node, the context's TreeGUIDA), the four extra-contract summaries.
void RecalcFinishRGFTCFee(TSelfData context, const TFinishUnits& units, const TCalcCond& cond);
void RecalcFinishCLTCNode(TSelfData context, const TCalcCond& cond, const TFinishProgress& progress = {});
void RecalcFinishCLTC(TSelfData context);
void RecalcFinishCLTCFee(TSelfData context);
void RecalcFinishVisaSummary(TSelfData context);
void RecalcFinishChangeSummary(TSelfData context);
void RecalcFinishClaimSummary(TSelfData context);
void RecalcFinishOtherSummary(TSelfData context);
// The frame views' roll-ups. Labour: the unit's labour rows (all of them, any filter) summed into
// their labour rows, the unit's variable, fee table, fee-summary row and line "B.1"; the row set
// ends filtered to live rows. Material: every material of the contract takes its settled quantity
// from the resource summary, its node's variable, fee table and fee-summary row follow, then line
// "B.2". A material without node is told and nothing is written.
void RollUpFinishRGFTC(db::DataSet& labourRows, TSelfData& context);
void SyncFinishCLTCList(const TSelfData& context);
// The two halves of it. Quantities: each material (those whose FinishMaterialKey is listed, or
// every one) takes its settled quantity from the contract's resource summary and its stages their
// shares of it; a material no resource row names is left alone. Fees: the classes' variables, fee
// tables and fee-summary rows (the listed class rows, or every class with materials), then line
// "B.2". The caller holds the project transaction.
// The adjustment node's fee-table total (the row labelled "合计": its Money as the node's SBMoney,
// stamped) as its approved fee-summary amount of that kind (4 labour, 6 material) and period,
// summed up the settlement's fee-summary tree; false, with nothing written, without that row. The
// fee rows keep their position.
bool PostFinishAdjustTotal(db::DataSet& fees, TSelfData& node, int kind, int period);
// The settlement node's fee-summary total of that kind (3 bill, 4 labour, 6 material: the live top
// rows of the context's NavBarTreeGUIDA) as fee-detail line "A", "B.1" or "B.2": the line
// unrounded, the total rounded, the ledger left alone.
void PostFinishFYHZLine(const TSelfData& context, int kind);
// A unit's fee summary (the row labelled "1001": its JSMoney as the node's SDMoney) as its fee-summary
// row of kind 3, summed up the tree and into line "A"; false, with nothing written, without that
// row. The fee rows keep their position; the caller holds the project transaction.
bool PostFinishFeeSummaryTotal(db::DataSet& fees, TSelfData& node);
QString FinishMaterialKey(const QString& name, const QString& model, const QString& unit);
void SyncFinishCLTCQuantities(const TSelfData& context, const QStringList* materialKeys = nullptr);
void RollUpFinishCLTCFees(const TSelfData& context, const QStringList* classRows = nullptr);
