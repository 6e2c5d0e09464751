#pragma once
// "费用汇总表" of a unit project in the settlement's data-sheet view: the unit's fee rows with their
// formulas and rates. A typed rate or formula recomputes every fee row; once written, the unit's
// total (the row "1001") goes into its fee-summary row, up the project tree and into the fee detail.
#include "app/progress/frames/uBaseFarme.h"

namespace widgets {
class TreeList;
}

class TfmFinHTNFYHZ : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmFinHTNFYHZ(QWidget* parent = nullptr);
  ~TfmFinHTNFYHZ() override;

  db::Query* qryJSFYHZ;
  widgets::TreeList* TreeList_JSFYHZ;

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  void SaveData() override;
  void AfterSaveDataSet(db::DataSet& dataSet) override;
  // Every fee row computed again, then written (the sheets below call it after their saves).
  void RecalcAndSave();
  void ReSumFeeSummary();
  void qryJSFYHZFLSetText(db::Field& field, const QString& text);
  void qryJSFYHZJSGSSetText(db::Field& field, const QString& text);

 private:
  void Recalc();
  bool busy_ = false;
};
