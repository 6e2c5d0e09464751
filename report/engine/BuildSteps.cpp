#include "report/engine/BuildSteps.h"

#include "platform/sys/DailyLog.h"

#include <QMetaObject>
#include <vector>
#include <chrono>
#include <thread>

namespace report {

namespace {

// Steps and the work between them take microseconds: a short spin saves two sleeps per step.
constexpr auto kSpinTime = std::chrono::microseconds(200);
// How long the receiver's thread stays for the next step before going back to its event loop.
constexpr auto kStayForNextStep = std::chrono::milliseconds(20);

template <typename Ready>
void Spin(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + kSpinTime;
  for (int i = 1; !ready(); ++i) {
    if (i % 32 == 0 && std::chrono::steady_clock::now() > until) return;
    std::this_thread::yield();
  }
}

}  // namespace

// The queued call carries nothing: the channel it serves is handed over under a lock both
// threads take, so every hand-over between them is one the thread checker can follow.
class StepServer : public QObject {
  Q_OBJECT

 public:
  explicit StepServer(QObject* parent) : QObject(parent) {}

  void Add(std::shared_ptr<BuildSteps> steps) {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.push_back(std::move(steps));
  }

  Q_INVOKABLE void ServeWaiting() {
    std::vector<std::shared_ptr<BuildSteps>> now;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      now.swap(waiting_);
    }
    for (const std::shared_ptr<BuildSteps>& steps : now) BuildSteps::Serve(steps);
  }

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<BuildSteps>> waiting_;
};

BuildSteps::BuildSteps(QObject* receiver) : server_(new StepServer(receiver)) {}

BuildSteps::~BuildSteps() {
  if (server_) server_->deleteLater();
}

void BuildSteps::Schedule() {
  // Called with mutex_ held: one queued call at a time.
  if (serving_) return;
  serving_ = true;
  StepServer* server = server_.data();
  if (!server) return;
  server->Add(shared_from_this());
  QMetaObject::invokeMethod(server, "ServeWaiting", Qt::QueuedConnection);
}

bool BuildSteps::Run(const Step& step, bool yieldAfter) {
  uint64_t seq = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (abandoned_.load()) return false;
    step_ = &step;
    yieldAfter_ = yieldAfter;
    error_ = nullptr;
    seq = posted_.load() + 1;
    posted_.store(seq);
    Schedule();
  }
  changed_.notify_all();
  Spin([&] { return done_.load() >= seq || abandoned_.load(); });
  std::unique_lock<std::mutex> lock(mutex_);
  // A step already running finishes first: it works on what this thread holds.
  changed_.wait(lock, [&] { return done_.load() >= seq || (abandoned_.load() && taken_.load() < seq); });
  if (done_.load() < seq) {
    step_ = nullptr;
    return false;
  }
  if (std::exception_ptr error = std::exchange(error_, nullptr)) std::rethrow_exception(error);
  return true;
}

void BuildSteps::Post(Step step) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (abandoned_.load()) return;
    last_ = std::move(step);
    hasLast_ = true;
    Schedule();
  }
  changed_.notify_all();
}

void BuildSteps::Abandon() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    abandoned_.store(true);
    hasLast_ = false;
    last_ = nullptr;
  }
  changed_.notify_all();
}

void BuildSteps::Serve(const std::shared_ptr<BuildSteps>& self) {
  BuildSteps& s = *self;
  std::unique_lock<std::mutex> lock(s.mutex_);
  for (;;) {
    if (s.abandoned_.load() || (!s.step_ && !s.hasLast_)) {
      s.serving_ = false;
      return;
    }
    if (!s.step_) {
      Step last = std::move(s.last_);
      s.hasLast_ = false;
      s.serving_ = false;
      lock.unlock();
      s.inStep_ = true;
      try {
        last();
      } catch (const std::exception& error) {
        sys::DailyLog(QStringLiteral("BuildSteps"), QString::fromUtf8(error.what()));
      } catch (...) {
        sys::DailyLog(QStringLiteral("BuildSteps"), QStringLiteral("the last step of a build failed"));
      }
      s.inStep_ = false;
      return;
    }
    const Step* step = s.step_;
    const bool yieldAfter = s.yieldAfter_;
    const uint64_t seq = s.posted_.load();
    s.step_ = nullptr;
    s.taken_.store(seq);
    lock.unlock();
    std::exception_ptr error;
    s.inStep_ = true;
    try {
      (*step)();
    } catch (...) {
      error = std::current_exception();
    }
    s.inStep_ = false;
    lock.lock();
    s.error_ = error;
    s.done_.store(seq);
    lock.unlock();
    s.changed_.notify_all();
    if (!yieldAfter) Spin([&] { return s.posted_.load() > seq || s.abandoned_.load(); });
    lock.lock();
    if (yieldAfter) {
      // Back to the event loop; a step the worker handed over meanwhile follows as a queued call.
      s.serving_ = false;
      if (s.step_ || s.hasLast_) s.Schedule();
      return;
    }
    if (!s.changed_.wait_for(lock, kStayForNextStep, [&] { return s.step_ || s.hasLast_ || s.abandoned_.load(); })) {
      s.serving_ = false;
      return;
    }
  }
}

}  // namespace report

#include "BuildSteps.moc"
