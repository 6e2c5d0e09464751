#pragma once
// "风险系数设置": the rise and the fall coefficient (%) of the risk band for the materials of a
// sheet. A fall entered as a positive number gets its minus sign when the edit is left. Progress
// payment, the settlement and the frame-based windows read the two edits after 确定.
#include "app/shell/uBaseForm.h"

class QLineEdit;
class QPushButton;

class TfmProgrePLSZXS : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmProgrePLSZXS(QWidget* parent = nullptr);

  QLineEdit* edtUpXS;
  QLineEdit* edtDownXS;
  QPushButton* btnOK;
  QPushButton* btnExit;

  // Leaving the fall edit: a number above 0 gets "-" in front.
  void edtDownXSExit();
  // The two values as numbers (0 for a text that is none).
  double Rise() const;
  double Fall() const;

  bool CanSaveData() override { return false; }

 protected:
  void showEvent(QShowEvent* event) override;
};
