#pragma once

#include <optional>
#include <string_view>

namespace platform {

// Decides from the kernel's memory information when the device is low on memory. It reads
// either the pressure stall figures of /proc/pressure/memory (the share of the last 10 s in
// which some task waited for memory) or, where the kernel has none, /proc/meminfo (the share
// of memory still available). A notice is due once on entering the low state; another only
// after memory has recovered, so a long shortage is one notice, not one per sample.
class MemoryPressureGauge {
 public:
  static constexpr double kStallLow = 10.0;       // percent of time stalled: low from here
  static constexpr double kStallRecovered = 2.0;  // and recovered below this
  static constexpr double kAvailableLow = 0.05;   // share of memory available: low below this
  static constexpr double kAvailableRecovered = 0.10;

  // How pressed memory is in one sample: the stall percentage or the available share, as read;
  // empty when the text holds neither.
  struct Reading {
    enum class Kind { Stall, Available } kind;
    double value;
  };
  static std::optional<Reading> readPressure(std::string_view text);
  static std::optional<Reading> readMemInfo(std::string_view text);

  // Takes one sample; true when a low-memory notice is due now.
  bool sample(const Reading& reading);
  bool low() const { return low_; }

 private:
  bool low_ = false;
};

}  // namespace platform
