/*
 * Docks one progress-payment window over the module page and relays to it. ModuleOpened has to
 * create that window first: until then notifications are dropped and messages go to the base
 * class. ModuleWindowHandles.ProgressPayment names the window that receives the module's commands;
 * it is set on docking and again on MSG_SHOWNAGAIN, and cleared on destruction.
 */
#include "app/progress/uProgreMain.h"

#include "app/progress/uProgressPayment.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLayout>

namespace {

// Module commands and the save request belong to the docked window.
bool ForTheModuleWindow(quint32 message) {
  // Both ends of the command range count, so a command added to the module has to be numbered
  // between them.
  return message == WM_SAVEPENDING || (message >= WM_CMD_AddRows && message <= WM_CMD_FJReload);
}

}  // namespace

void RegisterProgressForms() {
  RegisterModuleFormClass(QStringLiteral("TfmProgreMain"), [](QWidget* owner) { return new TfmProgreMain(owner); });
}

TfmProgreMain::TfmProgreMain(QWidget* parent) : TfmBaseClassE(parent) {
  setObjectName(QStringLiteral("TfmProgreMain"));
  setWindowTitle(QStringLiteral("进度支付"));
  pnlLeft->hide();
  SetSplitterVisible(false);
}

TfmProgreMain::~TfmProgreMain() {
  // Cleared only while it still names this window, since another one may have registered itself
  // meanwhile.
  if (payment_ && ModuleWindowHandles.ProgressPayment == payment_->Handle()) ModuleWindowHandles.ProgressPayment = 0;
}

TfmProgressPayment* TfmProgreMain::ProgressPayment() const { return payment_; }

void TfmProgreMain::ModuleOpened() {
  if (payment_) return;
  payment_ = new TfmProgressPayment(pnlMain);
  payment_->FolderText = FolderText;
  // As a plain widget it can sit in the layout. Changing the flags hides a widget, hence show()
  // afterwards, and the handle is taken last.
  payment_->setWindowFlags(Qt::Widget);
  pnlMain->layout()->addWidget(payment_);
  payment_->show();
  ModuleWindowHandles.ProgressPayment = payment_->Handle();
}

void TfmProgreMain::DoMsgInfo(const TMsgInfoEvent& event) {
  if (!payment_) return;
  // Shown again, for the project open now: the module's commands and saves come here again.
  if (event.MsgType == MSG_SHOWNAGAIN) ModuleWindowHandles.ProgressPayment = payment_->Handle();
  payment_->DoMsgInfo(event);
}

sys::LResult TfmProgreMain::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  if (payment_ && ForTheModuleWindow(message)) return payment_->WndProc(message, wParam, lParam);
  return TfmBaseClassE::WndProc(message, wParam, lParam);
}

void TfmProgreMain::showEvent(QShowEvent* event) {
  TfmBaseClassE::showEvent(event);
  // A folder that cannot be prepared is logged and does not keep the page from showing.
  try {
    const QString folder = AnnexSubPath(FolderText + QStringLiteral("\\"));
    if (!folder.isEmpty()) QDir().mkpath(folder);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmProgreMain.FormShow"), ErrorText(e));
  }
}

void TfmProgreMain::closeEvent(QCloseEvent* event) {
  if (payment_) payment_->close();
  TfmBaseClassE::closeEvent(event);
}
