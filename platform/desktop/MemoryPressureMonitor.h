#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/desktop/MemoryPressureGauge.h"

namespace platform {

// Watches the kernel's memory information on a thread of its own, so the frame never waits on
// a file read; the frame asks takeNotice() once and raises the device's low-memory notice.
// Where the system offers neither file it stays silent.
class MemoryPressureMonitor {
 public:
  static constexpr int kSampleMillis = 2000;

  // The two files are parameters so tests can hand it files of their own.
  explicit MemoryPressureMonitor(std::string pressureFile = "/proc/pressure/memory",
                                 std::string memInfoFile = "/proc/meminfo",
                                 int sampleMillis = kSampleMillis);
  ~MemoryPressureMonitor();
  MemoryPressureMonitor(const MemoryPressureMonitor&) = delete;
  MemoryPressureMonitor& operator=(const MemoryPressureMonitor&) = delete;

  // True once for each notice that fell due since the last call.
  bool takeNotice() { return notices_.exchange(0) > 0; }

 private:
  void watch();
  void sampleOnce();

  std::string pressureFile_;
  std::string memInfoFile_;
  int sampleMillis_;
  MemoryPressureGauge gauge_;  // only the watching thread touches it
  std::atomic<int> notices_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform
