#pragma once
// "措施项目" of a unit work in the data-sheet view: the lump-sum measures (IsType 0) and the
// unit-price measures (IsType 1) of the contract in one tree, lump-sum first, with the period's
// figures of every row. On a bill item the declared and approved quantity, rate or amount is
// typed; the row follows by the progress window's rule of its kind, the rows below and above it of
// the same kind follow, and the three measure totals go to their variables. A save writes the grid
// and then carries the figures into the resource summary and the unit work's fee summary.
//
// A lump-sum row without a contract quantity is priced by rate on its contract amount. Rows the
// sheet hides stay in the grid out of sight and count; a bill row without a stored row of the period
// becomes one on its first edit.
#include "app/progress/uProSheetFrame.h"

#include <functional>
#include <memory>

class TfmProFYHZ;
class TfmProGLJHZ;
namespace progress {
class TSheetIndex;
}

class TfmProCSXMA : public TfmProSheetFrame {
  Q_OBJECT
 public:
  explicit TfmProCSXMA(QWidget* parent = nullptr);
  ~TfmProCSXMA() override;

  db::Query* qryHTNCSXM;
  TFrameTreeList* gdListCSXM;
  bool Busy = false;
  TSelfData& LumpSumContext() { return FJDZFSelfData.HTNZJCSXM; }
  TSelfData& UnitPriceContext() { return FJDZFSelfData.HTNDJCSXM; }
  TSelfData& SafetyContext() { return FJDZFSelfData.HTNAQWMSGF; }

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  void SaveData() override;
  void AfterSaveTreeList(TFrameTreeList& treeList) override;

  // The row rule of the row at the row cursor, by its kind, for an entry of the field.
  void RecalcField(const QString& field);
  // The cursor row's entry to the rows below it and the sums above it (its kind only), then the
  // three totals.
  void RecalcAll(const QString& field);
  // The lump-sum rows priced again off the totals they take, as the progress window does after an
  // item or unit-price entry, rolled up and totalled.
  void RepriceLumpSums();
  bool EditCell(const widgets::TreeNode& node, const QString& field, const QString& text) override;
  bool CellOpen(const widgets::TreeNode& node, const QString& field) const override;
  progress::TSheetGrid CellsOf(const widgets::TreeNode& node) const override;

  TfmProGLJHZ* ResourceSummaryFrame();
  TfmProFYHZ* FeeSummaryFrame();

 private:
  QString BuildSheetSQL(const db::Params& params) const;
  const progress::TSheetIndex& Index();
  void MeasureTotals();
  // The work with the busy flag on and the grid's updates suspended; the row cursor comes back after,
  // also after an error.
  void Recalculating(const std::function<void(int cursor)>& work);

  std::unique_ptr<progress::TSheetIndex> index_;
};
