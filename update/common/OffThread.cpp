#include "update/common/OffThread.h"

#include "update/common/Network.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <exception>

namespace update {

void RunOffThread(const std::function<void()>& work) {
  std::exception_ptr failure;
  QThread* thread = QThread::create([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  QEventLoop loop;
  QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
  thread->start();
  // Once the program is asked to quit no event loop runs any more: the work is waited for.
  while (!thread->isFinished() && !QuitRequested()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  thread->wait();
  delete thread;
  if (failure) std::rethrow_exception(failure);
}

}  // namespace update
