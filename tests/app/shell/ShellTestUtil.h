#pragma once
// Helpers of the shell tests: a stand-in main window that records the messages it receives, a tab
// host for module windows, and waiting with the event loop running.
#include "app/shell/uMainForm.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "tests/support/ModulePageHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <vector>

struct ReceivedMessage {
  quint32 message = 0;
  sys::WParam wParam = 0;
  sys::LParam lParam = 0;
  TMsgInfoEvent event;  // copied from LParam for messages that carry one
};

// A registered window that keeps what it receives. Payload messages are those sent by SendMsgInfo.
class RecordingWindow : public QWidget {
 public:
  explicit RecordingWindow(const QString& className = QStringLiteral("TfmTestWindow"),
                           std::vector<quint32> payloadMessages = {WM_MSGINFO, WM_MAINENABLE, WM_MAINPROGRESS}) {
    handle = sys::RegisterWindow(
        this,
        [this, payloadMessages](quint32 msg, sys::WParam w, sys::LParam l) -> sys::LResult {
          ReceivedMessage r{msg, w, l, {}};
          for (quint32 p : payloadMessages)
            if (p == msg && l != 0) r.event = MsgInfoFromLParam(l);
          received.push_back(r);
          return 0;
        },
        className);
  }
  std::vector<int> MsgTypesOf(quint32 message) const {
    std::vector<int> types;
    for (const auto& r : received)
      if (r.message == message) types.push_back(r.event.MsgType);
    return types;
  }
  int Count(quint32 message) const {
    int n = 0;
    for (const auto& r : received) n += r.message == message;
    return n;
  }
  sys::WindowHandle handle = 0;
  std::vector<ReceivedMessage> received;
};

// Makes the window the program's main window for the test's lifetime.
class MainFormScope {
 public:
  explicit MainFormScope(QWidget* form, sys::WindowHandle handle) { SetMainForm(form, handle); }
  ~MainFormScope() { SetMainForm(nullptr, 0); }
};

// Runs the event loop until the condition holds or the time is up; true when it held.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// The main window's side: a tab control for the module pages, on the project-information page.
class TabHost : public testsupport::ModulePageHost {
 public:
  TabHost() : ModulePageHost(QStringLiteral("tsGCXX"), 4) {}
};
