#pragma once
// "合同内 汇总" of the data-sheet view: a node of the period's project tree and every node below
// it with the declared, approved, cumulative, remaining and contract amounts the period's fee
// summaries posted (FYHZ kind 1). Read only; nothing of it is written.
#include "app/progress/frames/uBaseFarme.h"

namespace widgets {
class TreeList;
}

class TfmProHTNPar : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmProHTNPar(QWidget* parent = nullptr);
  ~TfmProHTNPar() override;

  db::Query* qryHTNParMoney;
  widgets::TreeList* gdHTNPar;

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
};
