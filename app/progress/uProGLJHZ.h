#pragma once
// "工料机汇总" of a unit work in the data-sheet view: one row per resource of the contract, its
// declared and approved figures added up from the resource rows under the itemised works (the "_FB"
// part) and under the measures (the "_CS" part), each part taken over when its sheet was saved and
// the other kept. The client-supplied materials' total goes to "甲供材料费"; a save refreshes the
// quantities of the period's material adjustment.
#include "app/progress/frames/uBaseFarme.h"
#include "app/progress/uProgreBillRollUp.h"

class QMenu;
class TFrameTreeList;
namespace widgets {
class TreeList;
}

class TfmProGLJHZ : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmProGLJHZ(QWidget* parent = nullptr);
  ~TfmProGLJHZ() override;

  db::Query* qryHTNGLJHZ;
  widgets::TreeList* gdHTNGLJHZ;
  QMenu* pmHTNGLJHZ;
  QAction* act_GLJHZ_ReSum;

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  void SaveData() override;
  void AfterSaveDataSet(db::DataSet& dataSet) override;
  void AfterSaveDataSetRow(db::DataSet& dataSet) override { Q_UNUSED(dataSet); }
  bool RowsLocked() const override { return closed_; }

  // Mode 2 only gathers the part; any other mode gathers and then recalculates the totals.
  void TakeOverItemisedWorks(int mode, TFrameTreeList& treeList);
  void TakeOverMeasures(int mode, TFrameTreeList& treeList);
  void TakeOverItemisedWorkRows(int mode, db::DataSet& rows);
  void TakeOverMeasureRows(int mode, db::DataSet& rows);
  // Every row's figures from its two parts, and the client-supplied materials' total.
  void RecalcTotals();
  // The row rule of the current row.
  void RecalcField(const QString& field);
  // "重新计算汇总": both parts from the stored sheets (rows not shown included).
  void act_GLJHZ_ReSumExecute();

  // The client-supplied materials' total handed on.
  TSelfData& SummaryContext() { return FJDZFSelfData.HTNGLJHZ_JGCLF; }

 private:
  void TakeOver(const progress::TResourceSumsByKey& sums, const char* suffix, int mode);

  bool closed_ = false;
};
