#pragma once
// Clearance (清标) of a saved contract bill: cleared quantities and corrected quota labour prices of
// the bill items, the owner-supplied mark of the materials, and the save that writes them and
// carries them into progress payment and settlement. Works on the bill window's datasets; no
// widgets here.
#include "app/contract/uCJZBillData.h"

#include <QHash>
#include <QString>

class TfmShowProgress;
namespace calc {
struct TDriverServices;
}

// What a clearance save does about the corrected labour prices: s 0 leaves the prices in force,
// 1 puts the corrected ones in force, 2 the base ones; f rewrites every affected item; c the
// correction changed.
struct TClearanceSwitch {
  int s = 0;
  bool f = false;
  bool c = false;
  bool operator==(const TClearanceSwitch&) const = default;
};
// From the check box "使用定额人工费纠偏", the state of the correction as the window opened
// (FApplyJP) and whether a corrected price was set or reset since.
TClearanceSwitch ClearanceSwitch(bool ticked, int applyJP, bool jpChanged);

class TCJZClearance {
 public:
  explicit TCJZClearance(TCJZBillData& data);

  // The contract whose bill is cleared.
  QString FHTGUID;
  // 1 when the correction was in force as the window opened; the save stores the new state.
  int FApplyJP = 0;
  bool FJPChanged = false;
  // Row key (GUIDA) -> 1 correction set, 2 correction reset.
  QHash<QString, int> FJPEdits;

  // Only bill items (ProID 1) of the three bill datasets take edits.
  static bool CanEditRow(const db::DataSet& bill);
  // Typed cleared quantity: a text that is no number counts as 0; stored in the quantity format.
  void SetClearedQuantity(db::DataSet& bill, const QString& text);
  // "同": the cleared quantity takes the contract quantity.
  void CopyContractQuantity(db::DataSet& bill);
  // Typed corrected labour price: stored in the price format, its amount from the contract
  // quantity, the item marked as corrected.
  void SetCorrectedPrice(db::DataSet& bill, const QString& text);
  // "重置": the correction of the item is taken back.
  void ResetCorrectedPrice(db::DataSet& bill);
  // The owner-supplied mark (甲供材料) of the current material: 1 moves the material into the
  // employer-supplied materials, 0 into the price-information table; a matching row there comes
  // back before a new one is appended, the row of the other table is marked removed. The filters of
  // both tables are kept; a table that got a new row stays on it.
  void SetOwnerSupplied(const QString& text);

  // The save in one project transaction. On a failure nothing is written, nothing is propagated,
  // FApplyJP stays as it was, the error is shown and the result is false. After the commit the
  // changes are carried into the modules; FApplyJP takes the state of the check box.
  bool Save(bool ticked, TfmShowProgress* progress, const calc::TDriverServices& services);

 private:
  TCJZBillData& data_;
};
