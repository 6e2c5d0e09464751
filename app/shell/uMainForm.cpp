#include "app/shell/uMainForm.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <atomic>

namespace {

QPointer<QWidget> gMainForm;
// Read by worker threads (busy window messages), written on the main thread.
std::atomic<sys::WindowHandle> gMainHandle{0};

}  // namespace

QWidget* MainForm() { return gMainForm.data(); }

sys::WindowHandle MainFormHandle() { return gMainHandle.load(); }

void SetMainForm(QWidget* form, sys::WindowHandle handle) {
  gMainForm = form;
  gMainHandle = handle;
}

void CenterOnMainForm(QWidget& window) {
  if (QWidget* main = MainForm())
    window.move(main->geometry().center() - window.rect().center());
  else if (QScreen* screen = QGuiApplication::primaryScreen())
    window.move(screen->availableGeometry().center() - window.rect().center());
}
