#pragma once
// "费用明细查看" of the settlement's data-sheet view: the contract's eleven fee-detail lines (the
// settled bill, the adjustments, the outside-contract costs, other fees and the total) beside the
// contract amount. The sheets write their lines; here only 其他费用 and the remarks are typed, and
// the total then goes to the ledger.
#include "app/progress/frames/uBaseFarme.h"

namespace widgets {
class TreeList;
}

class TfmFinFYMXView : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmFinFYMXView(QWidget* parent = nullptr);
  ~TfmFinFYMXView() override;

  db::Query* qryFYMXCK;
  widgets::TreeList* gdFYMXCK;
  // The lines' owner: the contract's 费用明细查看 node (empty: the settlement has none).
  QString FOwner;

  void InitFrame() override;
  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  // The lines written; when 其他费用 was typed the total reaches the ledger too. False when a write
  // failed (the edits stay to be written).
  void SaveData() override { SaveLines(); }
  bool SaveLines();
  // 其他费用 typed: rounded as an amount, the lines added up to 费用合计.
  void qryFYMXCKJSMoneySetText(db::Field& field, const QString& text);

 private:
  bool otherCostsTyped_ = false;
};
