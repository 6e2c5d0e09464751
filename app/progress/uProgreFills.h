#pragma once
// The first-time fills of a period's sheets: the contract's priced bill copied into the period
// tables with the cumulative figures of the previous period, once per period (or once per unit
// work). Fills only insert; a row that exists is never written again, and an inserted row whose key
// is taken makes the fill fail. A closed period is never filled.
//
// Every fill joins an outer project transaction (or runs its own); a failure marks it for rollback
// and reaches the caller as an exception.
#include <QString>
#include <functional>

namespace db {
class DataSet;
}

namespace progress {

// Mode 1: the whole period when the table holds no live row of the contract and period. Mode 0:
// the same, and when the period has rows the unit work (node) when no row at all hangs under it.
enum TFillMode { kFillNode = 0, kFillPeriod = 1 };

// The five table fills; node is the unit work's ProgreChildTree row of the period, unit its key in
// the bill tree (both empty in mode 1). Only the items and measures know a node fill.
void FillItemSheet(const QString& contract, const QString& node, const QString& unit, int period, int mode);
void FillMeasureSheet(const QString& contract, const QString& node, const QString& unit, int period, int mode);
void FillMaterialSheet(const QString& contract, const QString& node, const QString& unit, int period, int mode);
void FillFeeSheet(const QString& contract, const QString& node, const QString& unit, int period, int mode);
void FillLabourSheet(const QString& contract, const QString& node, const QString& unit, int period, int mode);
// The five in mode 1, in their order (items, measures, materials, fees, labour), `step` after each.
void FillPeriodSheets(const QString& contract, int period, const std::function<void()>& step = {});

// The other items of one unit work: six categories, each a header with the bill's rows under it.
// periodKey is the GUIDB of the page node (the period row).
void FillOtherItemSheet(const QString& periodKey, const QString& node, int period, const QString& unit);

// The money rows (FYHZ) of a period's project tree for a page node, once per page node: carried
// from the previous period's rows of the same kind, else the bill's cost summaries. `tree` holds
// the period's ProgreChildTree rows; its position and controls are kept. Kind 1 only for the node
// "合同内" or another period node (ProType 2).
struct TPageNode {
  QString GUIDA;
  int ProType = 0;
  int IsType = 0;
};
void FillTreeSummary(db::DataSet& tree, int kind, const TPageNode& page, const QString& contract, int period);

}  // namespace progress
