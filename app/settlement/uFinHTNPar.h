#pragma once
// "汇总" of a project or single project in the settlement's data-sheet view: the node and every
// node below it with the contract and settled amounts their fee summaries posted (FYHZ kind 3).
// Read only; nothing of it is written.
#include "app/progress/frames/uBaseFarme.h"

namespace widgets {
class TreeList;
}

class TfmFinHTNPar : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmFinHTNPar(QWidget* parent = nullptr);
  ~TfmFinHTNPar() override;

  db::Query* qryJSSumMoney;
  widgets::TreeList* gdJSSumMoney;

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
};
