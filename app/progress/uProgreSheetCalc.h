#pragma once
// The calculations of the progress window's in-contract sheets on its datasets: the row rules on
// the current rows, the roll-ups of the bill trees into their group rows and sheet totals (handed
// to the fee-formula variables), the cell edits, locks and uniform rates, the in-contract fee
// summary and the resource re-sum. Nothing here needs a widget: the window wires its grids and
// commands to it, tests drive it on a window base that is never shown. Nothing of a closed period
// is changed.
#include "app/calc/uProgreRecalcTools.h"
#include "app/progress/uProgreRowRules.h"
#include "app/progress/uProgreSheetWalk.h"
#include "app/shell/uUndo.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class DataSet;
class Query;
}  // namespace db

namespace progress {

class TProgreSheets;
class TPeriodFeeSummary;

// The in-contract sheets by the page index of the window's page control.
enum class TInContractSheet { Items = 0, LumpSum = 1, OtherItems = 2, Resources = 3, Fees = 4, Summary = 5, UnitPrice = 6 };

// What the calculations leave to later parts of the window (empty: nothing happens).
struct TSheetCalcHooks {
  // An approved item figure handed to the labour adjustment.
  TLabourHandOver LabourHandOver;
  // The adjustment fee items of the node recomputed after the items or measures were saved.
  std::function<void(const TSelfData& context)> RecalcLabourAdjustFees;
  // The material adjustment refreshed from the resource rows after they were saved.
  std::function<void(const TSelfData& context)> RefreshMaterialAdjust;
  // The measurement record picker of an item: the chosen record's quantity text and key, false when
  // cancelled.
  std::function<bool(const QString& billRow, QString& quantity, QString& record)> PickMeasurement;
  // The shared progress window: opened with a label and a count, stepped, closed.
  std::function<void(const QString& label, int count)> ProgressOpen;
  std::function<void()> ProgressStep;
  std::function<void()> ProgressClose;
};

class TProgreSheetCalc {
 public:
  explicit TProgreSheetCalc(TProgreSheets& sheets);
  ~TProgreSheetCalc();
  TProgreSheetCalc(const TProgreSheetCalc&) = delete;
  TProgreSheetCalc& operator=(const TProgreSheetCalc&) = delete;

  TProgreSheets& Sheets() const { return s_; }
  TPeriodFeeSummary& FeeSummary() const { return *fees_; }
  TSheetCalcHooks Hooks;
  // Set by the labour adjustment and the resource re-sum; the next save of the items or measures
  // recomputes the adjustment fee items.
  bool AdjustFeesPending = false;
  // Whether a sheet's roll-up is running (the cells of the items sheet are not opened meanwhile).
  bool RollingUp(TInContractSheet sheet) const;

  // ---- row rules on the current row of each sheet ----
  void RecalcFBFXRow(const QString& field);
  void RecalcCSXMRow(const QString& field);
  void RecalcDJCSRow(const QString& field);
  void RecalcQTXMRow(const QString& field);
  void RecalcGLJHZRow(const QString& field);

  // ---- roll-ups from the current row ----
  void RollUpFBFX(const QString& field, bool skipMeasures);
  // An empty field: the sheet totals only.
  void RollUpCSXM(const QString& field, bool skipTotals);
  void RollUpDJCS(const QString& field, bool skipMeasures);
  void RollUpQTXM(const QString& field);
  void SumQTXMCategories();
  void RecalcMeasureItems();
  void SumOwnerSuppliedMaterials();
  // The current outside-contract row's approved amount into its class output, the total into
  // "合同外合价", then the period fee summary.
  void SumOutsideContractItems();
  // After one sheet's dataset was written.
  void AfterSaveSheet(const QString& dataSetName);

  // ---- cell edits ----
  // The text typed into a field of an in-contract sheet's current row; false when the row may not
  // take it (nothing changes then).
  bool EditCell(db::DataSet& sheet, const QString& field, const QString& text);
  // "同": the current item's approved quantity becomes its declared quantity.
  void CopyDeclaredQuantity();
  // The measurement record's quantity as the current item's declared quantity.
  void PickDeclaredQuantity();

  // ---- locks and uniform rates on the sheet of a page ----
  // side 1 declared, 2 approved.
  void SetSheetLocks(int pageIndex, int side, int value);
  // The current row's lock of that side; the text of the refusal.
  bool CurrentRowLocked(int pageIndex, int side) const;
  static QString LockedText(int side);
  // Every bill row of the sheet takes the rate; rows locked on that side keep theirs.
  void SetUniformRate(int pageIndex, int side, double rate);
  // Which lump-sum measure takes a uniform rate (a typed one that is no safety fee, or one of the
  // 200201 class), and which has its rates cleared afterwards (the safety fee).
  static bool LumpSumTakesRate(int proID, const QString& name, const QString& calcKind, const QString& feeClass);
  static bool IsSafetyFee(const QString& name);

  // ---- in-contract fee summary ----
  void ReSumInContractFees();
  void RollUpInContractFees(bool force);
  bool InsertInContractFeeRow();
  bool RenameInContractFeeCode(const QString& code);
  void DeleteInContractFeeRow();
  // A rate or formula typed into a fee row: stored, the fee rows computed, the roll-up forced.
  void EditInContractFee(const QString& field, const QString& text);
  void RecalcResourceSummary();

 private:
  struct TRollUp;
  // What makes one bill sheet's roll-up differ from another's.
  struct TBillSheet {
    TInContractSheet kind;
    db::Query* rows;
    db::Query* mirror;  // the sheet's material rows for the material adjustment, or none
    bool byKind;        // rows are split by IsType
    bool lumpSum;
    int moneyCount;
  };
  // A walk over many rows: the sheets' totals wait for its end and are taken once; they come out
  // as after every row, being sums of the rows' final figures. The tree indexes live as long.
  class TBatch {
   public:
    explicit TBatch(TProgreSheetCalc& calc);
    ~TBatch() noexcept(false);
    TBatch(const TBatch&) = delete;
    TBatch& operator=(const TBatch&) = delete;

   private:
    TProgreSheetCalc& calc_;
    int unwinding_;
  };
  bool Closed() const;
  const TSheetIndex& Index(TInContractSheet sheet, db::DataSet& rows, bool byKind, int from);
  void RollUpBill(const TBillSheet& bill, const QString& field);
  void SumPendingAncestors();
  void SetCalcType(const QString& kind);
  void ShowZeroMeasureRows();
  db::Query* SheetOfPage(int pageIndex) const;
  void RollUpSheet(TInContractSheet sheet, const QString& field, bool skip);
  void RunRowRule(TInContractSheet sheet, db::DataSet& rows, const QString& field);
  void RunRowRule(TInContractSheet sheet, calc::CalcRow& row, const QString& field);
  void ItemTotals();
  void LumpSumTotals();
  void UnitPriceTotals();
  void BindCellEdits();
  void AfterSaveFBFX();
  void AfterSaveCSXM();
  void AfterSaveQTXM();
  void AfterSaveGLJHZ();
  void ComputeFeeRows();

  TProgreSheets& s_;
  std::unique_ptr<TPeriodFeeSummary> fees_;
  TUndo undo_{nullptr};
  bool rolling_[7] = {};
  std::unique_ptr<TSheetIndex> indexes_[7];
  QSet<QPair<QString, int>> pendingAncestors_[7];
  std::optional<TBillSheet> pendingBills_[7];
  // The sums each resource row was last computed from, by row; a row computed from the same sums
  // again would come out the same.
  QHash<db::Bookmark, std::pair<progre::TResourceSums, progre::TResourceSums>> resourceInputs_;
  int batch_ = 0;
  bool pendingItems_ = false, pendingUnitPrice_ = false, pendingLumpSum_ = false;
};

}  // namespace progress
