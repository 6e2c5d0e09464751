#pragma once
// The page "竣工结算" of the main window: it creates the settlement window, docks it over its whole
// client area, makes it the target of the module's commands, passes the notifications on to it and
// closes it with itself. The base's own tree stays hidden and carries no behaviour.
#include "app/shell/uBaseClassE.h"

#include <QPointer>

class TfmFinishWorkMain;

class TfmWorkMain : public TfmBaseClassE {
  Q_OBJECT
 public:
  explicit TfmWorkMain(QWidget* parent = nullptr);
  ~TfmWorkMain() override;

  // The module's folder text as the main window gives it.
  QString FolderText = QStringLiteral("竣工结算");
  TfmFinishWorkMain* FinishWorkMain() const;

  // Creates and docks the settlement window.
  void ModuleShown() override;
  // Passes the notifications on; shown again (2081, as for the next project opened), it makes the
  // settlement window the target of the module's commands again.
  void DoMsgInfo(const TMsgInfoEvent& event) override;
  // The module's commands and the save request go on to the settlement window.
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) override;
  bool CanSaveData() override { return false; }  // nothing of its own to write
  // The hidden tree's row clicked: its node opened in the settlement window.
  void TreeViewClick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QPointer<TfmFinishWorkMain> finish_;
};

// The settlement window the work area made; nullptr while there is none.
TfmFinishWorkMain* FinishWorkMainWindow();

// Registers "TfmWorkMain" for OpenModuleForm.
void RegisterSettlementForms();
