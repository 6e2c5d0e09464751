/*
 * Runs jobs from one queue on a pool of threads that grows on demand and is shared by the whole
 * process. A thread goes back to waiting after its job and ends only when the pool is destroyed.
 */
#include "report/engine/BuildWorkers.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace report {

namespace {

class Workers {
 public:
  ~Workers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  void Run(std::function<void()> job) {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
    // A notified thread counts as idle until it wakes, so the comparison is with all queued jobs:
    // one idle thread and two jobs start another thread.
    if (idle_ < int(jobs_.size()))
      threads_.emplace_back([this] { Loop(); });
    else
      changed_.notify_one();
  }

 private:
  void Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ++idle_;
      changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      --idle_;
      // Stopping alone does not end a thread; jobs already queued are run first.
      if (jobs_.empty()) return;
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      // Destroys what the job captured while the lock is not held.
      job = nullptr;
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  int idle_ = 0;
  bool stopping_ = false;
};

Workers& TheWorkers() {
  static Workers workers;
  return workers;
}

}  // namespace

void RunOnBuildWorker(std::function<void()> job) { TheWorkers().Run(std::move(job)); }

}  // namespace report
