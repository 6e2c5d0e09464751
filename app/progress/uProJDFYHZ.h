#pragma once
// "进度费用汇总" of the data-sheet view: one row per payment period of a contract with its output,
// payable and cumulative amounts; the remarks are typed here and written (a closed period's row
// stays as it is).
#include "app/progress/frames/uBaseFarme.h"

namespace widgets {
class GridView;
}

class TfmProJDFYHZ : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmProJDFYHZ(QWidget* parent = nullptr);
  ~TfmProJDFYHZ() override;

  db::Query* qryJDFYHZ;
  widgets::GridView* gdJDFYHZ;

  void LoadData(TSelfData context) override;
  void SaveData() override;
  void RefreshData() override;
  bool RowLocked(const db::DataSet& dataSet) const override;
};
