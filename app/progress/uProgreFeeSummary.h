#pragma once
// The period fee summary "本期费用汇总": sheet A (what the period's output makes payable, by rate
// or by fee class), sheet B (the deductions) and sheet C (the summary that the contract's payment
// record takes). The three datasets of whoever shows it (the progress window or the data-sheet
// view) are the payment sheet of the recalculation (app/calc/uProgrePaySheet.h), read and written
// through that holder's routines, so the figures are computed by one set of routines. Nothing of a
// closed period is written.
#include "app/tools/uDefine.h"
#include "platform/db/Connection.h"

#include <QString>
#include <functional>
#include <memory>

class TPaySheetGroups;
namespace db {
class Query;
}

namespace progress {

class TProgreSheets;

// The period a summary is shown for.
struct TFeePeriod {
  QString Contract;
  int Period = 0;
  int IsEnd = 0;     // 1: the period is closed
  QString NavGUIDA;  // the navigation node shown (the period's fee-summary page)
  QString NavGUIDB;  // its period row
};

// What the summary needs of its holder: the three sheets, how they are opened (changed rows
// written first), written into ProgreFYHZ and read again, and the period shown. Open and Write
// throw TWriteFailed when the holder could not write.
struct TFeeSummaryHost {
  db::Query* Items = nullptr;       // A
  db::Query* Deductions = nullptr;  // B
  db::Query* Lines = nullptr;       // C
  std::function<void(db::Query& sheet, const QString& sql, const db::Params& params)> Open;
  std::function<void(db::Query& sheet)> Write;
  std::function<void(db::Query& sheet)> Reopen;
  std::function<TFeePeriod()> Period;
};

// The payable modes of sheet A, as the mode combo lists them.
inline const QStringList kPayableModes{QStringLiteral("本期产值*支付比例"), QStringLiteral("累计产值*支付比例-累计已付")};
inline const QString kClassRateLabel = QStringLiteral("分类设置支付比例");

// Whether an earlier period of the contract has a fee-summary node: the payable mode is chosen only
// in the contract's first period with one.
bool EarlierPeriodHasFeeSummary(const QString& contract, int period);

class TPeriodFeeSummary {
 public:
  explicit TPeriodFeeSummary(TFeeSummaryHost host);
  // On the progress window's sheets.
  explicit TPeriodFeeSummary(TProgreSheets& sheets);
  ~TPeriodFeeSummary();
  TPeriodFeeSummary(const TPeriodFeeSummary&) = delete;
  TPeriodFeeSummary& operator=(const TPeriodFeeSummary&) = delete;

  // The fee-summary context: the node, its period row, the contract and the period.
  TSelfData Context;
  // The window's part: the mode shown in the combo with its columns, the grids fitted to their rows.
  std::function<void(int mode)> ShowMode;
  std::function<void()> FitGrids;

  // Opens the three sheets of a fee-summary node, making the fixed rows of an empty sheet and
  // carrying the cumulative figures over from the latest earlier period.
  void LoadPeriodFeeSummary(const QString& node);
  // Recomputes and writes the summary of the window's period (the context gives the keys).
  void RecalcPeriodFeeSummary(TSelfData context);
  // The payable figures of the current A row by its mode.
  void CalcPayableRow();
  void SumPeriodFeeSummary();
  // The mode of sheet A (0 when none is open).
  int Mode() const;
  void ApplyPayableMode(int mode, bool fromLoading);

  // ---- commands and field edits ----
  void AddDeductionRow();
  // A sub-row under the current deduction, written at once and then the current row.
  void AddDeductionChildRow();
  void DeleteDeductionRow();
  void ReSum();
  void EditRate(const QString& text);
  void EditDeduction(const QString& text);
  // False, with the row unchanged, when the code is refused.
  bool EditDeductionCode(const QString& text);

  // The rate of sheet A as its label shows it ("100", "80.5").
  static QString RateLabel(double rate);
  TPaySheetGroups& Groups() const { return *groups_; }
  const TFeeSummaryHost& Host() const { return host_; }
  TFeePeriod PeriodShown() const { return host_.Period(); }
  bool Closed() const;

 private:
  void BindEdits();
  bool OpenOn(const QString& node) const;
  void SaveSheets();
  // Sheets read inside a project transaction that is rolled back hold rows the database never
  // kept: they are closed then, and the next use reads them again.
  void ForgetIfRolledBack();

  TFeeSummaryHost host_;
  std::unique_ptr<TPaySheetGroups> groups_;
  QString loadedNode_;
  bool editing_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace progress
