#pragma once
// Window messages between the programs of one user: update notices to the main window "TfmNewMain", the
// copy-data message that hands the designer "QvRepDesign" a template, the updater's "Tf_UP" notices.
//
// A receiving window listens on a local socket in the per-user runtime folder named after its window class;
// only processes of the same user can connect. A message carries its number, two integers and optionally a
// copy-data block (an integer and bytes). The receiver's handler gets the block as a CopyDataStruct behind
// lParam, as WM_COPYDATA handlers expect.
#include "platform/sys/Result.h"
#include "platform/sys/WindowMessages.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace sys {

class NamedMutex;

struct CopyData {
  quintptr dwData = 0;
  QByteArray bytes;
};

struct RemoteMessage {
  quint32 message = 0;
  WParam wParam = 0;
  LParam lParam = 0;  // replaced by the CopyDataStruct's address at the receiver when copyData is set
  std::optional<CopyData> copyData;
};

// Receives the messages sent to a window class and hands them to a window of this process. Posted messages
// run from the event loop in arrival order; a sent message runs at once and its result goes back.
class MessageListener : public QObject {
  Q_OBJECT
 public:
  explicit MessageListener(QObject* parent = nullptr);
  ~MessageListener() override;

  // Fails when another live program already listens for the class; a socket left by a crashed one is
  // replaced.
  Status Listen(const QString& className, WindowHandle window);
  void Close();
  bool IsListening() const;
  const QString& ClassName() const { return className_; }
  WindowHandle Window() const { return window_; }

  // Runs one message on the window as if it had come from outside (also used for senders in this process).
  LResult Deliver(const RemoteMessage& message);

 private:
  void Accept();
  void Serve(QLocalSocket* socket);

  std::unique_ptr<NamedMutex> classLock_;  // held while listening: one receiver per class
  std::unique_ptr<QLocalServer> server_;
  QString className_;
  WindowHandle window_ = 0;
};

// Path of the socket of a window class for the current user.
QString MessageSocketPath(const QString& className);

// Queues a message with the window of the class. Fails when no window of the class listens.
Status PostMessageToClass(const QString& className, const RemoteMessage& message, int timeoutMs = 2000);

// Runs a message on the window of the class and returns the handler's result. Fails when no window of the
// class listens or no answer comes within the time-out.
Result<LResult> SendMessageToClass(const QString& className, const RemoteMessage& message, int timeoutMs = 5000);

// Shows the window of the class maximised and brings it forward, as the platform does to another program's
// window: the receiving program shows its window object itself (a top-level widget) and the window's handler
// never sees a message. Fails when no window of the class listens or it is no widget that can be shown.
Status ShowClassWindowMaximized(const QString& className, int timeoutMs = 2000);

// True when a window of the class listens (and, when `caption` is not empty, has that caption). A message for
// the window of a class with a given caption is posted after this check.
bool WindowClassExists(const QString& className, const QString& caption = {}, int timeoutMs = 2000);

}  // namespace sys
