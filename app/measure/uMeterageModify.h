#pragma once
// The item dialog of a measurement bill: code, name, unit, budget and bid-clearing quantities,
// features and remarks; the total is shown only.
#include "app/measure/uMeterageBillRows.h"
#include "app/shell/uBaseForm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TMeterageModify : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TMeterageModify(QWidget* parent = nullptr);

  // Shows the values under the title; on OK they come back edited (the bid-clearing quantity
  // rounded with the quantity format).
  int Execute(measure::TBillRowValues& values, const QString& caption);
  // The dialog's fields from the values and back.
  void ShowValues(const measure::TBillRowValues& values);
  measure::TBillRowValues Values() const;

  QLabel* lblTitle;
  QLineEdit* edtCode;
  QLineEdit* edtName;
  QLineEdit* edtUnit;
  QLineEdit* edtYSGCL;
  QLineEdit* edtQBGCL;
  QLineEdit* edtSumGCL;
  QPlainTextEdit* memXMTZ;
  QPlainTextEdit* memRemarks;
  QPushButton* btnSave;
  QPushButton* btnCancel;

 private:
  QVariant sum_;
};
