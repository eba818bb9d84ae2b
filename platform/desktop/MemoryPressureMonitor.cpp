/*
 * Samples the memory files on a thread of its own, from construction until destruction, and adds
 * one to notices_ whenever the gauge says a notice is due. The first sample is taken at once,
 * before any wait.
 */
#include "platform/desktop/MemoryPressureMonitor.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <utility>

namespace platform {

namespace {

constexpr std::size_t kMaxFileBytes = std::size_t{64} * 1024;  // both files are a few hundred bytes

std::optional<std::string> readSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::string text(kMaxFileBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

}  // namespace

// The thread starts inside the initializer list and uses the other members straight away, so
// thread_ has to be declared after them.
MemoryPressureMonitor::MemoryPressureMonitor(std::string pressureFile, std::string memInfoFile,
                                             int sampleMillis)
    : pressureFile_(std::move(pressureFile)),
      memInfoFile_(std::move(memInfoFile)),
      sampleMillis_(sampleMillis),
      thread_([this] { watch(); }) {}

MemoryPressureMonitor::~MemoryPressureMonitor() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex so that the change can't slip between the watcher's test and its wait,
    // which would delay the join by a whole interval.
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void MemoryPressureMonitor::watch() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    lock.unlock();
    sampleOnce();
    lock.lock();
    wake_.wait_for(lock, std::chrono::milliseconds(sampleMillis_), [this] { return stopping_; });
  }
}

void MemoryPressureMonitor::sampleOnce() {
  std::optional<MemoryPressureGauge::Reading> reading;
  if (std::optional<std::string> text = readSmallFile(pressureFile_)) {
    reading = MemoryPressureGauge::readPressure(*text);
  }
  // Reached with no reading when the pressure file can't be opened or holds no figure.
  if (!reading) {
    if (std::optional<std::string> text = readSmallFile(memInfoFile_)) {
      reading = MemoryPressureGauge::readMemInfo(*text);
    }
  }
  if (reading && gauge_.sample(*reading)) {
    notices_.fetch_add(1);
  }
}

}  // namespace platform
