#pragma once
// Choosing the part of a contract's priced bill a visa concerns: the whole bill copied from the
// contract bill tables (CJZ*) into datasets laid out as the visa pricing tables, and the ticks of
// bill items and unit-price measures with what follows from them (group headers, resources, unit
// project nodes). Works on the pick window's datasets; nothing here writes the database.
#include "app/contract/uVisaBillPricing.h"

#include <QString>
#include <functional>

class TVisaBillPick {
 public:
  explicit TVisaBillPick(const TVisaBillSheets& sheets) : s_(sheets) {}
  static constexpr int kLoadSteps = 11;

  // GUIDC and Method of every row made.
  QString FeeKey;
  int Source = 1;

  // Appends the contract's bill (its live rows, GUIDD = the contract) to the datasets, which are
  // open and empty: tree, bill items under a header row per unit project, their detail lines,
  // total-price measures (always chosen), unit-price measures under their headers with their
  // lines, other items under a group row per group and unit project, resources and the fee
  // summary with its fees-and-taxes rows. `selection` is the tick of the tree, items, unit-price
  // measures and resources. `step` is called after each of the kLoadSteps blocks.
  void LoadContractBill(const QString& contractKey, int contractNumber, int selection,
                        const std::function<void()>& step = {});

  // Ticks or unticks the current row of the bill items (measures false) or unit-price measures,
  // whose dataset shows one unit project's rows: a header row does the same to every row it
  // shows; an item sets its header from whether any row under it is ticked. The unit's resources
  // and its tree node follow. The dataset's filter and row come back.
  void ToggleSelection(bool measures);
  // A resource of the unit project is ticked exactly when a ticked item or unit-price measure of the
  // unit has a resource line (ProID 3) with its name, model and unit.
  void RefreshResourceSelection(const QString& unit);
  // The unit's tree row is ticked exactly when a bill item or unit-price measure of the unit is.
  void UpdateNodeSelection(const QString& unit);

 private:
  const TVisaBillSheets s_;
};
