/*
 * Hosts the settlement window inside a page of the main window. ModuleShown creates it once and
 * publishes its handle in ModuleWindowHandles; from then on notifications, module commands and the
 * closing of the page are handed to it. Before that, the page answers by itself or does nothing.
 */
#include "app/settlement/uWorkMain.h"

#include "app/settlement/uFinishWorkMain.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "platform/db/Query.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLayout>

namespace {

// A QPointer turns null by itself when the window is destroyed, so callers never get a dangling
// pointer.
QPointer<TfmFinishWorkMain>& SettlementWindow() {
  static QPointer<TfmFinishWorkMain> window;
  return window;
}

}  // namespace

TfmFinishWorkMain* FinishWorkMainWindow() { return SettlementWindow(); }

void RegisterSettlementForms() {
  RegisterModuleFormClass(QStringLiteral("TfmWorkMain"), [](QWidget* owner) { return new TfmWorkMain(owner); });
}

TfmWorkMain::TfmWorkMain(QWidget* parent) : TfmBaseClassE(parent) {
  setObjectName(QStringLiteral("TfmWorkMain"));
  setWindowTitle(QStringLiteral("竣工结算"));
  pnlLeft->hide();
  SetSplitterVisible(false);
}

TfmWorkMain::~TfmWorkMain() {
  // Cleared only while the handle is still this window's, so that another window registered since
  // keeps its place.
  if (finish_ && ModuleWindowHandles.FinishWorkMain == finish_->Handle()) ModuleWindowHandles.FinishWorkMain = 0;
}

TfmFinishWorkMain* TfmWorkMain::FinishWorkMain() const { return finish_; }

void TfmWorkMain::ModuleShown() {
  if (finish_) return;
  finish_ = new TfmFinishWorkMain(pnlMain);
  finish_->WorkArea = this;
  finish_->FolderText = FolderText;
  // Qt::Widget makes it an embedded child instead of a window of its own. Changing the flags hides
  // a widget, so show() has to follow.
  finish_->setWindowFlags(Qt::Widget);
  pnlMain->layout()->addWidget(finish_);
  SettlementWindow() = finish_;
  finish_->show();
  ModuleWindowHandles.FinishWorkMain = finish_->Handle();
}

void TfmWorkMain::DoMsgInfo(const TMsgInfoEvent& event) {
  if (!finish_) return;
  // Shown again, for the project open now: the module's commands and saves come here again.
  if (event.MsgType == MSG_SHOWNAGAIN) ModuleWindowHandles.FinishWorkMain = finish_->Handle();
  finish_->DoMsgInfo(event);
}

sys::LResult TfmWorkMain::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  // The range includes both ends; other messages, and all of them before the window exists, go to
  // the base.
  const bool forTheWindow = message == WM_SAVEPENDING || (message >= WM_CMD_AddRows && message <= WM_CMD_FJReload);
  if (finish_ && forTheWindow) return finish_->WndProc(message, wParam, lParam);
  return TfmBaseClassE::WndProc(message, wParam, lParam);
}

void TfmWorkMain::TreeViewClick() {
  if (!finish_ || !qryTreeA->Active() || qryTreeA->IsEmpty()) return;
  finish_->OpenNavNode(int(qryTreeA->FieldByName(QStringLiteral("IsType")).AsInteger()));
}

void TfmWorkMain::closeEvent(QCloseEvent* event) {
  // The inner window closes first, while the page around it still stands.
  if (finish_) finish_->close();
  TfmBaseClassE::closeEvent(event);
}
