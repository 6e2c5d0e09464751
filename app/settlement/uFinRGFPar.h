#pragma once
// The labour adjustment overview of a project or single project in the settlement's data-sheet
// view: the node and every node below it with the adjustment totals posted into their summary rows
// (FYHZ kind 4). Read only.
#include "app/progress/frames/uBaseFarme.h"

namespace widgets {
class GridView;
}

class TfmFinRGFPar : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmFinRGFPar(QWidget* parent = nullptr);
  ~TfmFinRGFPar() override;

  db::Query* qryRGFTCSumMoney;
  widgets::GridView* gdRGFTCMoneyView;

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
};
