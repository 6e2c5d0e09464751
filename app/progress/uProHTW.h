#pragma once
// "合同外" of a period in the data-sheet view: the contract's ledger entries paid outside the bill,
// each with its declared and approved rate and amount; an approved change reaches the entry's
// payment row, "合同外合价" and the period fee summary at once.
#include "app/progress/frames/uBaseFarme.h"

namespace widgets {
class TreeList;
}

class TfmProHTW : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmProHTW(QWidget* parent = nullptr);
  ~TfmProHTW() override;

  db::Query* qryHTW;
  widgets::TreeList* gdHTW;

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  void SaveData() override;
  bool RowsLocked() const override { return closed_; }

  // A text typed into SBBL, SDBL, SBMoney or SDMoney of the current row; false when not taken.
  bool EditCell(const QString& field, const QString& text);
  // The row rule for a changed field of the current row; the approved total pushed when it moved.
  void RecalcField(const QString& field);
  void PushApprovedTotal();
  // The approved amount of a row as the output value (BQCZ) of the unit-project payment row of the
  // same key; a key without such a row changes nothing.
  static void WriteOutputValue(const QString& key, double amount);

 private:
  bool closed_ = false;
};
