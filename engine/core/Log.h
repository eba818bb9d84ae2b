#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine log: single plain lines with no levels. Lines are kept in memory for tests and
// handed to an optional sink, which the program uses to write them out as they come.
//
// Any thread may write (the ad libraries raise events on worker threads): a line goes to the
// sink and the memory whole, in the order the writes took the lock. Reading the kept lines,
// clearing them and setting the sink are for the main thread while no other thread writes.
class Log {
 public:
  using Sink = std::function<void(const std::string&)>;

  void write(std::string line);
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view line) const;
  std::size_t count(std::string_view line) const;
  void clear() { lines_.clear(); }
  void setSink(Sink sink) { sink_ = std::move(sink); }
  // Keeps memory bounded in long runs; the sink still sees every line.
  void setKeepInMemory(bool keep) { keep_ = keep; }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  Sink sink_;
  bool keep_ = true;
};

}  // namespace engine
