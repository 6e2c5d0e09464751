#pragma once
// "支付比例设置方式(合同内)": one payment rate for an output row of the period fee summary, or rates
// by fee class with the items of the row's fee kind assigned to the classes; and "产值分类", the
// contract's class list of a kind. The assignments and classes are the routines of
// uProgreFeeClasses.h; the dialogs only show them.
#include "app/shell/uBaseForm.h"

class QPushButton;
class QRadioButton;
namespace widgets {
class GridView;
class TreeList;
}  // namespace widgets

namespace progress {
class TPeriodFeeSummary;
}

class TfmFYDivide : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmFYDivide(QWidget* parent = nullptr);

  // Set by the caller before showing; RateMode is the user's choice after OK (0 one rate, 1 by class).
  QString ContractGUID;
  int Period = 0;
  int RateMode = 0;
  int FeeKind = 0;

  QWidget* plLeft;
  QRadioButton* rbAll;
  QRadioButton* rbDivide;
  QWidget* plClass;
  widgets::TreeList* gdTree;
  db::Query* qryTree;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  // The items of the kind with their classes, and the class choices of the combo.
  void LoadItems();
  QStringList ClassChoices() const { return choices_; }
  // A choice of the current item's class combo.
  void ChooseClass(const QString& choice);
  void btnOKClick();
  bool CanSaveData() override { return false; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void EditClasses();
  QStringList choices_;
};

class TfmFYClassEdit : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmFYClassEdit(QWidget* parent = nullptr);

  int FeeKind = 0;
  int Period = 0;
  QString ContractGUID;

  widgets::GridView* gdList;
  db::Query* qryTree;
  QPushButton* btnAdd;
  QPushButton* cxButton1;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  void LoadClasses();
  void btnOKClick();
  bool CanSaveData() override { return false; }
};

// The class list of a kind edited in its dialog, shown modally and freed.
void ShowFeeClassEditor(int kind, int period, const QString& contract, QWidget* parent = nullptr);

namespace progress {
// The rate button of the current output row of sheet A: the dialog, its choice applied on OK, then
// the summary recomputed (also after cancel).
void ChoosePaymentRates(TPeriodFeeSummary& fees, QWidget* parent);
}  // namespace progress
