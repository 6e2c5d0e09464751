#pragma once
// The page "进度支付" of the main window: it creates the progress-payment window, docks it over its
// whole client area, hands it the module's commands and notifications and closes it with itself.
// The base's own tree stays hidden and carries no behaviour.
#include "app/shell/uBaseClassE.h"

#include <QPointer>

class TfmProgressPayment;

class TfmProgreMain : public TfmBaseClassE {
  Q_OBJECT
 public:
  explicit TfmProgreMain(QWidget* parent = nullptr);
  ~TfmProgreMain() override;

  // The module's folder text as the main window gives it.
  QString FolderText = QStringLiteral("进度支付");
  TfmProgressPayment* ProgressPayment() const;

  // Creates and docks the progress-payment window and makes it the target of the module's
  // commands.
  void ModuleOpened() override;
  // Passes the notifications on; shown again (2081, as for the next project opened), it makes the
  // docked window the target of the module's commands again.
  void DoMsgInfo(const TMsgInfoEvent& event) override;
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) override;
  bool CanSaveData() override { return false; }  // nothing of its own to write

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QPointer<TfmProgressPayment> payment_;
};

// Registers "TfmProgreMain" for OpenModuleForm.
void RegisterProgressForms();
