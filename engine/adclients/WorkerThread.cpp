/*
 * Runs batches of jobs in order while the caller waits, on an own thread or on the caller's.
 * busy_, guarded by the mutex, passes a batch to the loop and its completion back.
 */
#include "engine/adclients/WorkerThread.h"

namespace engine::ads {

WorkerThread::WorkerThread(Mode mode) : mode_(mode) {
  if (mode_ == Mode::OwnThread) {
    thread_ = std::thread([this] { loop(); });
  }
}

WorkerThread::~WorkerThread() {
  if (!thread_.joinable()) {
    return;
  }
  {
    // Set under the lock so that the loop cannot miss it between its check and its wait.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

// With an own thread, a job must not call this: the worker would wait for itself.
void WorkerThread::runAll(std::vector<std::function<void()>> batch) {
  if (batch.empty()) {
    return;
  }
  if (mode_ == Mode::Caller) {
    runOnCaller(batch);
    return;
  }
  std::unique_lock lock(mutex_);
  batch_ = std::move(batch);
  busy_ = true;
  wake_.notify_one();
  done_.wait(lock, [this] { return !busy_; });
}

bool WorkerThread::isCurrent() const {
  return mode_ == Mode::Caller ? runningOnCaller_ : std::this_thread::get_id() == thread_.get_id();
}

void WorkerThread::runOnCaller(std::vector<std::function<void()>>& batch) {
  // No longer current once the batch is over, also when a job throws out of it.
  struct Current {
    bool& flag;
    explicit Current(bool& f) : flag(f) { flag = true; }
    ~Current() { flag = false; }
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;
  } current(runningOnCaller_);
  for (auto& job : batch) {
    job();
  }
}

void WorkerThread::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return busy_ || stopping_; });
    if (busy_) {
      std::vector<std::function<void()>> batch = std::move(batch_);
      batch_.clear();
      // Jobs run unlocked; busy_ stays true until the last one ends, which holds the caller.
      lock.unlock();
      for (auto& job : batch) {
        job();
      }
      lock.lock();
      busy_ = false;
      done_.notify_one();
    } else {
      return;
    }
  }
}

}  // namespace engine::ads
