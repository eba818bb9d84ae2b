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
  // Where the batches run: on the worker's own thread, or on the calling thread with the
  // worker current meanwhile, which gives the same order of what the events do and keeps
  // isCurrent() telling the worker's events from the main thread's work. The caller runs them
  // where there are no threads: a browser build without shared memory, which a page that is not
  // cross-origin isolated does not get.
  enum class Mode { OwnThread, Caller };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  static constexpr Mode kDefaultMode = Mode::Caller;
#else
  static constexpr Mode kDefaultMode = Mode::OwnThread;
#endif

  explicit WorkerThread(Mode mode = kDefaultMode);
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  void runAll(std::vector<std::function<void()>> batch);
  // Whether the calling thread is this worker: its own thread, or the caller while it runs a
  // batch.
  bool isCurrent() const;

 private:
  void runOnCaller(std::vector<std::function<void()>>& batch);
  void loop();

  const Mode mode_;
  bool runningOnCaller_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::function<void()>> batch_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;  // started only for Mode::OwnThread
};

}  // namespace engine::ads
