#pragma once
// "汇总" of a node of the labour or material adjustment tree in the data-sheet view: the node and
// the nodes below it, each with the adjustment money posted for it; read-only, read again on every
// showing.
#include "app/progress/frames/uBaseFarme.h"

namespace widgets {
class GridView;
}

class TfmAdjustOverview : public TfmBaseFarme {
  Q_OBJECT
 public:
  // kind: 2 labour, 5 material.
  TfmAdjustOverview(int kind, const QString& queryName, const QString& gridName, QWidget* parent);
  ~TfmAdjustOverview() override;

  db::Query* qrySumMoney;
  widgets::GridView* gdSumMoney;

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }

 private:
  const int kind_;
};

class TfmProRGFTCPar : public TfmAdjustOverview {
  Q_OBJECT
 public:
  explicit TfmProRGFTCPar(QWidget* parent = nullptr);
};

class TfmCLFTCPar : public TfmAdjustOverview {
  Q_OBJECT
 public:
  explicit TfmCLFTCPar(QWidget* parent = nullptr);
};
