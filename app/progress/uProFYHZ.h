#pragma once
// "费用汇总" of a unit work in the data-sheet view: the period's fee rows of the unit work, whose
// formula and rate the user may change. Its amounts are computed when another sheet of the unit work
// saved (RecalcAndSave); every save carries the unit work's total into the period's fee tree, the
// payment items and the variables.
#include "app/progress/frames/uBaseFarme.h"

class QMenu;
namespace widgets {
class TreeList;
}

class TfmProFYHZ : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmProFYHZ(QWidget* parent = nullptr);
  ~TfmProFYHZ() override;

  db::Query* qryHTNFYHZ;
  widgets::TreeList* gdHTNFYHZ;
  QMenu* pmHTNFYHZ;
  QAction* actHTNFYHZ_ReSum;

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  void SaveData() override;
  void AfterSaveDataSet(db::DataSet& dataSet) override;
  bool RowsLocked() const override { return closed_; }

  // The unit work's total (row "1001") into the fee tree, the payment items and the variables; an
  // error rolls back and is shown.
  void ReSumFeeSummary();
  // The fee rows computed from the variables and saved, the total carried on.
  void RecalcAndSave();

 private:
  bool closed_ = false;
  bool resummed_ = false;
};
