#pragma once
// "计算": the formula editor of a stage quantity. The caller fills the variables and the formula,
// shows it modally and on OK reads FormulaValue and AcceptedFormula of the frame. OK closes only
// after the formula evaluated.
#include "app/measure/uTFrmCalc.h"
#include "app/shell/uBaseForm.h"

class TfmMeterageCalc : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmMeterageCalc(QWidget* parent = nullptr);

  TFrmCalc* FrmCalc1;

  // "确定": the dialog closes with OK once the formula evaluated, else the error is shown.
  void FrmCalc1btnOKClick();
};
