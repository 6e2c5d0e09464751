#pragma once
// "本期费用汇总" of a period in the data-sheet view: sheets A (what the period's output makes
// payable), B (the deductions) and C (the summary) of the period's fee-summary page, each grid
// fitted to its rows in one scrolling area. The figures are the progress window's period fee
// summary on this frame's own sheets; every change ends in a recalculation that writes them, so
// nothing is left to save when the frame is left.
#include "app/progress/frames/uBaseFarme.h"
#include "app/progress/uProgreFeeSummaryView.h"

#include <memory>

namespace progress {
class TPeriodFeeSummary;
}

class TfmProBQFYHZ : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmProBQFYHZ(QWidget* parent = nullptr);
  ~TfmProBQFYHZ() override;

  db::Query *qryFYHZ, *qryFYHZB, *qryFYHZC;
  progress::TFeeSummaryView View;

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  void SaveData() override;
  bool RowsLocked() const override { return closed_; }

  progress::TPeriodFeeSummary& Summary() const { return *summary_; }
  // The payable mode of sheet A (0 when it shows nothing).
  int Mode() const;
  // The mode applied to every row of sheet A and the sheets recalculated (from loading: only
  // the columns shown and the grids fitted).
  void SetPayMode(int mode, bool fromLoading);
  // "重新计算汇总".
  void Recalculate();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The mode's columns, narrowed to the page where it is too narrow, and the grids fitted.
  void ShowMode(int mode);
  void Fit();

  std::unique_ptr<progress::TPeriodFeeSummary> summary_;
  int mode_ = 0;
  bool closed_ = false;
};
