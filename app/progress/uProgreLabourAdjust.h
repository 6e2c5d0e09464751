#pragma once
// The labour-cost adjustment ("人工费调差") of a period on the window's datasets: a unit project's
// rows (ProgreRGFTC: kind 0 the bill item, kind 1 one adjusted period of it), their edits, the
// item sums and the node's total handed to "调差合价", the fee items charged on it, the roll-up of
// the fee total through the labour tree of FYHZ into the period fee summary, the range of adjusted
// periods turned into rows, and the copy of an approved bill quantity into the rows.
//
// The figures are those of the recalculation (app/calc): its row formula, item sums, fee totals and
// tree roll-up are called here, so a project recalculation finds nothing to change. Nothing of a
// closed period is written. A routine that fails inside another one's transaction throws; the
// commands show the error once, after the rollback.
#include "app/calc/uCalcRow.h"
#include "app/calc/uProgreRecalc.h"
#include "app/tools/uDefine.h"

#include <QString>
#include <functional>

class QWidget;
namespace db {
class DataSet;
class Query;
}  // namespace db

namespace progress {

class TProgreSheets;

// The adjusting period's keys for applying its range without the dialog.
struct TLabourRange {
  QString Contract;   // contract key
  QString PeriodRow;  // the period's ProgreTree key (GUIDB of its page nodes)
  QString Page;       // the period's labour page node (ProgreTree IsType 3)
  int Period = 0;
};

// "设置调差范围" for the period (read-only when closed): true when it was confirmed in an open period
// and stored its range.
bool ChooseLabourRange(QWidget* parent, const QString& contract, const QString& periodRow, int period, bool closed);

// Fee items for the unit projects that have none, the kind-1 rows rebuilt from the stored range
// (one upsert that leaves the rows' own columns, such as Remarks, alone), then the labour pass of
// the recalculation. Runs inside the caller's project transaction; errors propagate.
void ApplyLabourRange(const TLabourRange& range, const TProgreProgress& progress = {});
// Its rows alone: the fee items and the kind-1 rows, without the recalculation.
void WriteLabourRangeRows(const TLabourRange& range, const TProgreProgress& progress = {});

class TLabourAdjust {
 public:
  explicit TLabourAdjust(TProgreSheets& sheets);
  ~TLabourAdjust();
  TLabourAdjust(const TLabourAdjust&) = delete;
  TLabourAdjust& operator=(const TLabourAdjust&) = delete;

  TProgreSheets& Sheets() const { return s_; }
  // The summary page "汇总": the period's tree nodes below the chosen one with their adjustment.
  db::Query* qryRGFTCSumMoney;
  // The period fee summary after a fee total changed; the recalculation's payment sheet unless the
  // window's own summary is wired.
  std::function<void(TSelfData context)> RecalcPeriodFeeSummary;

  // ---- rows ----
  // The row formula of the recalculation on the current row, by the edited field.
  void RecalcLabourAdjustRow(db::DataSet& rows, const QString& field);
  // The edited row's item takes the sums of its live detail rows; the node's total (the bill
  // items) goes to "调差合价" and the fee items are due again.
  void SumLabourAdjustParent(db::DataSet& rows, TSelfData& context);
  // A text typed into JSGCL, OriDERGF, DERGF, JQRGFXS or TZQRGFXS of the current row; false when
  // not taken (closed period, no row, other field).
  bool EditLabourCell(const QString& field, const QString& text);

  // ---- fee items ----
  // A text typed into JSJC or Tax of the current fee item, then the fee items computed.
  bool EditLabourFee(const QString& field, const QString& text);
  // The formula composer on the current fee item's JSJC.
  void EditLabourFeeFormula();
  void RecalcLabourFees();
  // The fee total of the shown unit project into its FYHZ row, its ancestors, the unit's output,
  // "人工费调差合价" and the period fee summary.
  void RollUpLabourAdjustFees();
  // The fee page shown: fee items computed and rolled up when the rows changed since.
  void LabourFeesShown();
  // "重新加载取费项" and "重新计算汇总".
  void ReloadLabourFees();
  void ReSumLabour();

  // ---- the tree ----
  // The node chosen in the labour tree: a project or single project shows its summary, a unit
  // project its rows and fee items. The node's CJZLeve (0 for none).
  int OpenLabourNode();
  void LoadLabourSummary();

  // ---- range ----
  // "设置范围": the range dialog, then, when confirmed in an open period and stored, the range
  // applied (ApplyLabourRange) under the progress window; the sheets read again afterwards (the
  // summary shown: marked for reading, and the node opened again).
  void ApplyLabourAdjustRange(bool summaryShown);

  // ---- hand-overs from the in-contract sheets ----
  // An approved quantity of a bill item (its row: GUIDC, SDL, SD_DERGFMoney) into the kind-1 row
  // of that item for the period itself; true when such a row took it (the fee items are then due,
  // RecalcLabourAdjustFeesOfNode).
  bool SyncLabourAdjustFromBillRow(const calc::CalcRow& bill, const TSelfData& context);
  // The unit project's fee items computed again and rolled up (the sheet's context names the
  // period and the unit project).
  void RecalcLabourAdjustFeesOfNode(const TSelfData& context);

 private:
  bool Closed() const;
  void BindEdits();
  void RollUpFees(db::DataSet& fees, TSelfData context);
  TSelfData NodeContext(const TSelfData& context) const;
  void Guarded(const QString& routine, const std::function<void()>& work);

  TProgreSheets& s_;
  bool editingFee_ = false;
};

}  // namespace progress
