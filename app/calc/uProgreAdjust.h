#pragma once
// Labour (ProgreRGFTC) and material (ProgreCLTC) price adjustments of a progress period: the row
// formulas, and the roll-ups of the frame-based window into the adjustment fee tables
// (ProgreTCQFB), the fee summary (FYHZ kinds 2 and 5), the unit projects' output and the payment
// sheet. A closed period is left as it is. A failed write throws; the caller's project transaction
// rolls back then.
#include "app/calc/uCalcRow.h"
#include "app/tools/uDefine.h"

#include <QMap>
#include <QString>

namespace db {
class DataSet;
}

// Labour row: period quantity and the labour cost it contains, adjustment money from the
// coefficients, and for items (IsType 0) the cumulative columns.
void CalcProgreRGFTCRow(calc::CalcRow& row, const QString& field);
// The same for the frame-based window: marks the row edited, no cumulative columns.
void CalcProgreRGFTCFrameRow(calc::CalcRow& row, const QString& field);
// Material row: by risk coefficient the settlement price follows the band around the contract and
// base prices (entries JPrice, TZFW, CGPrice); a price entered directly stands. Then the price
// difference, the adjustment money and the cumulative columns.
void CalcProgreCLTCRow(calc::CalcRow& row, const QString& field);
// A labour item (IsType 0) takes the sums of its detail rows: quantity and money rounded by their
// formats, and the cumulative columns.
void SumProgreRGFTCItem(calc::CalcRow& item, double quantity, double money);
void CalcProgreRGFTCRow(db::DataSet& dataSet, const QString& field);
void CalcProgreRGFTCFrameRow(db::DataSet& dataSet, const QString& field);
void CalcProgreCLTCRow(db::DataSet& dataSet, const QString& field);

// The node's labour rows (all of them, any filter): items take the sums of their detail rows,
// the node's adjustment total goes through its fee table to the fee summary and the payment
// sheet. The dataset is left filtered to the live rows on the row it was on; its edits are the
// caller's to save.
void RollUpProgreRGFTC(db::DataSet& labour, TSelfData& context);
// The period's material rows take their quantities from the approved resource summary of the
// periods the adjustment covers; every row's adjustment money counts to its node. A row whose
// node the period does not have is told ("联系开发[JDZFSynCLFTCList]") and nothing is changed.
void JDZFSynCLFTCList(TSelfData& context);
// Fee tables and fee summary per material node; without node records, one per material node of
// the period with the sum of its live rows' adjustment money.
void RollUpProgreCLTC(TSelfData& context, const QMap<QString, TSelfData>* nodes = nullptr);
