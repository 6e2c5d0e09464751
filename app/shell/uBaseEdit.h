#pragma once
// The base of the edit dialogs (contract, correspondence and visa records, new ledger, visa
// exchange, contract choice): "确定" checks and saves through the descendant's operations and
// closes the dialog with OK only when the save succeeded; "取消" closes it.
#include "app/shell/uBaseForm.h"

class QCheckBox;
class QFrame;
class QPushButton;

class TfmBaseEdit : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmBaseEdit(QWidget* parent = nullptr);

  db::Query* qryList;
  QFrame* plD;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QCheckBox* chkGoOn;  // "持续录入", hidden
  QAction* actOK;
  QAction* actExit;

  // The operations, after those of the window base. A save that fails says why and returns false;
  // the dialog then stays open.
  virtual bool ValidateEdit() { return true; }
  virtual bool SaveEdit() { return false; }
  // Runs on every show, after the window base's show handling (which loads the data).
  virtual void LoadEdit() {}

  // "确定": nothing when the check fails; closes with OK when the save succeeds.
  void Confirm();

 protected:
  void showEvent(QShowEvent* event) override;
};
