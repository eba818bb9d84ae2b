/*
 * Runs batches on one thread: runAll hands over the jobs and blocks until loop clears busy_, both
 * under mutex_.
 */
#include "engine/ads/WorkerThread.h"

namespace engine::ads {

WorkerThread::WorkerThread() : thread_([this] { loop(); }) {}

WorkerThread::~WorkerThread() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void WorkerThread::runAll(std::vector<std::function<void()>> batch) {
  if (batch.empty()) {
    return;
  }
  std::unique_lock lock(mutex_);
  batch_ = std::move(batch);
  busy_ = true;
  wake_.notify_one();
  done_.wait(lock, [this] { return !busy_; });
}

void WorkerThread::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return busy_ || stopping_; });
    // Tested before the stop case, so a batch already handed over still runs.
    if (busy_) {
      std::vector<std::function<void()>> batch = std::move(batch_);
      batch_.clear();
      // Jobs run without the mutex, which is taken again before busy_ changes.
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
