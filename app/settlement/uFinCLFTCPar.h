#pragma once
// The material adjustment overview of a class with sub-classes in the settlement's data-sheet
// view: the class and every class below it with the adjustment totals of their summary rows (FYHZ
// kind 6). Read only.
#include "app/progress/frames/uBaseFarme.h"

namespace widgets {
class GridView;
}

class TfmFinCLFTCPar : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmFinCLFTCPar(QWidget* parent = nullptr);
  ~TfmFinCLFTCPar() override;

  db::Query* qryCLFTCSumMoney;
  widgets::GridView* gdCLFTCMoneyView;

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
};
