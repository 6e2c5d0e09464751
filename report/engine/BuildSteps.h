#pragma once
// How a page build's worker hands a step (a callback, an event, a merge, the end of the build) to
// the control's thread and waits for it. The first step after the control's thread went back to
// its event loop travels as a queued call; while steps follow one another closely the control's
// thread stays and takes them straight from here, so a step costs a wake-up, not a round trip
// through the event loop.
#include <QPointer>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace report {

class StepServer;

class BuildSteps : public std::enable_shared_from_this<BuildSteps> {
 public:
  using Step = std::function<void()>;
  // Made on the receiver's thread, and let go there.
  explicit BuildSteps(QObject* receiver);
  ~BuildSteps();
  BuildSteps(const BuildSteps&) = delete;
  BuildSteps& operator=(const BuildSteps&) = delete;

  // Worker: runs step on the receiver's thread and waits for it; what it threw is thrown here.
  // yieldAfter sends the receiver's thread back to its event loop once the step ran. False, with
  // the step not run, once the channel was abandoned.
  bool Run(const Step& step, bool yieldAfter);
  // Worker: the last step, run on the receiver's thread without waiting for it.
  void Post(Step step);

  // Receiver's thread: no step runs any more; a worker waiting for one that has not started
  // wakes at once.
  void Abandon();
  bool Abandoned() const { return abandoned_.load(); }
  // Receiver's thread: true while one of the steps runs.
  bool InStep() const { return inStep_; }

 private:
  friend class StepServer;
  static void Serve(const std::shared_ptr<BuildSteps>& self);
  void Schedule();

  // Takes the queued calls on the receiver's thread; a child of the receiver.
  QPointer<StepServer> server_;
  std::mutex mutex_;
  std::condition_variable changed_;
  const Step* step_ = nullptr;  // waiting to run
  bool yieldAfter_ = false;
  Step last_;
  bool hasLast_ = false;
  bool serving_ = false;  // the receiver's thread takes steps straight from here, or will
  std::exception_ptr error_;
  std::atomic<uint64_t> posted_{0};
  std::atomic<uint64_t> taken_{0};
  std::atomic<uint64_t> done_{0};
  std::atomic<bool> abandoned_{false};
  bool inStep_ = false;
};

}  // namespace report
