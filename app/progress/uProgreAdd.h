#pragma once
// "新建一期支付": the name and dates of a new period of a contract, or of the period being edited.
// The proposals and checks are those of the period routines (uProgrePeriods.h); the dialog only
// shows them.
#include "app/shell/uBaseForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class DateEdit;
}

class TfmProgreAdd : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmProgreAdd(QWidget* parent = nullptr);

  // Set by the caller before showing: the contract's root node, the contract, the mode (2 edits the
  // period EditedPeriod, anything else adds one).
  QString RootKey;
  QString ContractKey;
  int Mode = 0;
  QString EditedPeriod;
  bool EditMode() const { return Mode == 2; }

  QLineEdit* edtName;
  widgets::DateEdit* EdtStart;
  widgets::DateEdit* EdtStop;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  // Present and hidden; it has no function.
  QLabel* lblHTQD;
  QComboBox* CbHTQD;

  // The checks in their order; the first failing one is shown and keeps the dialog open.
  void btnOKClick();
  // The proposals of a new period (edit mode keeps what the caller filled).
  void ProposeDefaults();

  bool CanSaveData() override { return false; }  // the caller writes what was confirmed

 protected:
  void showEvent(QShowEvent* event) override;
};
