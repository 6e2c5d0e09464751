#pragma once
// "选用合同清单": ticking the bill items and unit-price measures of a contract's priced bill that a
// visa concerns. The visa contract-bill pricing window fills it with the contract's bill (or its own
// rows, to choose again) and copies the datasets over after "确定"; the progress payment shows the
// chosen rows of a priced visa fee in it and reads the ticked rows. It writes nothing.
#include "app/contract/uVisaBillForm.h"
#include "app/contract/uVisaBillPick.h"

#include <memory>

class QPushButton;

namespace widgets {
class TreeList;
}

class TfmContractQZ_SelCJZInfo : public TfmVisaBillForm {
  Q_OBJECT
 public:
  explicit TfmContractQZ_SelCJZInfo(QWidget* parent = nullptr);
  ~TfmContractQZ_SelCJZInfo() override;

  // Inputs.
  QString FFeeGUID;
  QString FContractGUID;
  int FSource = 1;
  // 1 the contract bill; in LoadSelected the Method read.
  int FLoadMode = 1;
  // 0 from the pricing window; above 0 from the progress payment (the item and measure sheets only).
  int FCallerKind = 0;

  widgets::TreeList *tlFBFX, *tlFBFXMX, *tlDJCS, *tlCSXMMX, *tlZJCS, *tlQTXM, *tlFYHZ;
  widgets::GridView* gdGLJ;
  QPushButton *btnOK, *btnCancel;

  void LoadContractBill(const QString& contractKey, int contractNumber, int selection);
  // The chosen rows of the fee's pricing (Method = the load mode): the tree, the ticked items and
  // unit-price measures, each showing the approved quantity and amount as its quantity and amount.
  void LoadSelected(const QString& feeKey);
  // A tick on the current row of the bill items (measures false) or unit-price measures.
  void ToggleSelection(bool measures);

 protected:
  void showEvent(QShowEvent* event) override;
  QString ItemsFilter(const QString& unit) const override;
  QString UnitMeasuresFilter(const QString& unit) const override;
  QString TotalMeasuresFilter(const QString& unit) const override;
  QString ResourcesFilter(const QString& unit) const override;
  bool RenumberOtherItems() const override { return true; }

 private:
  std::unique_ptr<TVisaBillPick> pick_;
};
