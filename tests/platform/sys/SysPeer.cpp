// The other program of the two-process tests.
//   hold-mutex NAME        holds the named mutex, prints "held 0|1", waits until stdin closes
//   listen CLASS CAPTION   serves window messages for CLASS, prints each one and each showing of the window,
//                          ends on WM_CLOSE
//   register-message NAME  prints the registered message number of NAME
//   args FILE ARG...       writes the arguments to FILE, one per line, each as hex of its UTF-8 bytes
//   exit CODE              ends with CODE
//   nice FILE              writes its scheduling priority to FILE
// Started with any other first argument and QV_PEER_OUT set, it writes all its arguments to that file (and its
// working folder to the file QV_PEER_CWD names, when set).
#include "platform/sys/MessageChannel.h"
#include "platform/sys/NamedMutex.h"
#include "platform/sys/WindowMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QStringList>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void Say(const QString& line) {
  std::fputs((line + QChar('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

int WriteArguments(const QString& file, const QStringList& arguments) {
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return 2;
  for (const QString& a : arguments) out.write(a.toUtf8().toHex() + '\n');
  return 0;
}

// Stands in for a top-level widget: the slots a program's window is shown through.
class PeerWindow : public QObject {
  Q_OBJECT
 public slots:
  void showMaximized() { Say(QStringLiteral("shown maximized")); }
  void raise() { Say(QStringLiteral("raised")); }
};

int Listen(const QString& className, const QString& caption) {
  PeerWindow window;
  const sys::WindowHandle handle = sys::RegisterWindow(
      &window,
      [](quint32 message, sys::WParam wParam, sys::LParam lParam) -> sys::LResult {
        if (message == sys::WM_COPYDATA) {
          const auto* block = reinterpret_cast<const sys::CopyDataStruct*>(lParam);
          const QByteArray bytes(static_cast<const char*>(block->lpData), block->cbData);
          Say(QStringLiteral("copydata %1 %2 %3")
                  .arg(wParam)
                  .arg(block->dwData)
                  .arg(QString::fromLatin1(bytes.toHex())));
          return block->cbData;
        }
        Say(QStringLiteral("message %1 %2 %3").arg(message).arg(wParam).arg(lParam));
        if (message == sys::WM_CLOSE) QCoreApplication::quit();
        return static_cast<sys::LResult>(wParam) + lParam;
      },
      className, caption);
  sys::MessageListener listener;
  const sys::Status listening = listener.Listen(className, handle);
  if (!listening.Ok()) {
    Say(QStringLiteral("failed ") + listening.Error());
    return 3;
  }
  Say(QStringLiteral("ready"));
  QTimer::singleShot(20'000, [] { QCoreApplication::exit(4); });  // never outlive a broken test
  return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  const QString mode = args.value(0);
  if (mode == QLatin1String("hold-mutex")) {
    sys::NamedMutex mutex(args.value(1));
    if (!mutex.IsHeld()) return 3;
    Say(QStringLiteral("held %1").arg(mutex.AlreadyExisted() ? 1 : 0));
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
  }
  if (mode == QLatin1String("listen")) return Listen(args.value(1), args.value(2));
  if (mode == QLatin1String("register-message")) {
    Say(QString::number(sys::RegisterWindowMessage(args.value(1))));
    return 0;
  }
  if (mode == QLatin1String("args")) return WriteArguments(args.value(1), args.mid(2));
  if (mode == QLatin1String("exit")) return args.value(1).toInt();
  if (mode == QLatin1String("nice")) {
    QFile out(args.value(1));
    if (!out.open(QIODevice::WriteOnly)) return 2;
    // The starter lowers the priority just after the start: give it a moment before reading.
    int priority = ::getpriority(PRIO_PROCESS, 0);
    for (int i = 0; i < 500 && priority == 0; ++i) {
      QThread::msleep(10);
      priority = ::getpriority(PRIO_PROCESS, 0);
    }
    out.write(QByteArray::number(priority));
    return 0;
  }
  if (qEnvironmentVariableIsSet("QV_PEER_CWD")) {
    QFile out(qEnvironmentVariable("QV_PEER_CWD"));
    if (!out.open(QIODevice::WriteOnly)) return 2;
    out.write(QDir::currentPath().toUtf8());
  }
  if (qEnvironmentVariableIsSet("QV_PEER_OUT")) return WriteArguments(qEnvironmentVariable("QV_PEER_OUT"), args);
  return 1;
}

#include "SysPeer.moc"
