#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::ads {

// A thread of an ad library's own, on which it raises its events. The caller hands over a
// batch and waits until the thread has run all of it, in order, so that what the events do
// (log lines, posts to a main-thread executor) comes in the same order on every run.
class WorkerThread {
 public:
  WorkerThread();
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  void runAll(std::vector<std::function<void()>> batch);
  // Whether the calling thread is this worker.
  bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::function<void()>> batch_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine::ads
