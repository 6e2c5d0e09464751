#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

namespace systest {

// One application object for the whole test binary; the message tests need its event loop.
inline QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "test_sys";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app =
      QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
  return *app;
}

// A name no other test run uses, so runs in parallel do not meet.
inline QString UniqueName(const QString& stem) {
  return stem + QChar('_') + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// Runs the event loop until `done` holds or the time is up.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// The second program of the two-process tests.
class Peer {
 public:
  explicit Peer(const QStringList& arguments) {
    process_.setProgram(QStringLiteral(QV_SYS_PEER));
    process_.setArguments(arguments);
    process_.start();
  }
  ~Peer() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(3000);
    }
  }
  bool Started() { return process_.waitForStarted(5000); }
  // The next line it prints, or an empty text after the time-out.
  QString ReadLine(int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!process_.canReadLine()) {
      if (deadline.hasExpired() ||
          !process_.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) {
        if (!process_.canReadLine()) return {};
      }
    }
    return QString::fromUtf8(process_.readLine()).trimmed();
  }
  void CloseInput() { process_.closeWriteChannel(); }
  void Kill() {
    process_.kill();
    process_.waitForFinished(5000);
  }
  bool WaitForExit(int timeoutMs = 5000) { return process_.waitForFinished(timeoutMs); }
  int ExitCode() const { return process_.exitCode(); }

 private:
  QProcess process_;
};

}  // namespace systest
