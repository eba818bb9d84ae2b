/*
 * Turns the text of the kernel's two memory files into a Reading and runs the readings through a
 * two-threshold switch. The parsers keep no state and return nothing for text they cannot use, so
 * a caller can try one and then the other. Only sample() changes low_, which both kinds of reading
 * share.
 */
#include "platform/desktop/MemoryPressureGauge.h"

#include <charconv>

namespace platform {

namespace {

// The number after `key` in text (up to the next space or line end), if it parses whole.
std::optional<double> numberAfter(std::string_view text, std::string_view key) {
  const std::size_t at = text.find(key);
  if (at == std::string_view::npos) {
    return std::nullopt;
  }
  std::size_t begin = at + key.size();
  while (begin < text.size() && text[begin] == ' ') {
    ++begin;
  }
  std::size_t end = begin;
  while (end < text.size() && text[end] != ' ' && text[end] != '\n') {
    ++end;
  }
  double value = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  // The whole word has to be a number: "1.53" passes, "1.5x" and an empty word do not.
  if (ec != std::errc() || ptr != last || first == last || value < 0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<MemoryPressureGauge::Reading> MemoryPressureGauge::readPressure(
    std::string_view text) {
  // The first line is "some avg10=... avg60=... avg300=... total=...".
  if (text.rfind("some ", 0) != 0) {
    return std::nullopt;
  }
  // Cut to the first line, so an avg10 of a later line is never taken for this one.
  const std::string_view line = text.substr(0, text.find('\n'));
  if (std::optional<double> stall = numberAfter(line, "avg10="); stall && *stall <= 100) {
    return Reading{Reading::Kind::Stall, *stall};
  }
  return std::nullopt;
}

std::optional<MemoryPressureGauge::Reading> MemoryPressureGauge::readMemInfo(
    std::string_view text) {
  const std::optional<double> total = numberAfter(text, "MemTotal:");
  const std::optional<double> available = numberAfter(text, "MemAvailable:");
  if (!total || !available || *total <= 0 || *available > *total) {
    return std::nullopt;
  }
  // Both figures carry the same unit, so it cancels out: 640 of 16000 gives 0.04, which is below
  // kAvailableLow.
  return Reading{Reading::Kind::Available, *available / *total};
}

bool MemoryPressureGauge::sample(const Reading& reading) {
  const bool stall = reading.kind == Reading::Kind::Stall;
  // Between the thresholds neither flag holds and the state stays. Stalls of 12, 5, 1 and 11
  // return true, false, false and true: the 1 re-arms the notice.
  const bool pressed = stall ? reading.value >= kStallLow : reading.value < kAvailableLow;
  const bool recovered =
      stall ? reading.value < kStallRecovered : reading.value >= kAvailableRecovered;
  if (!low_ && pressed) {
    low_ = true;
    return true;
  }
  if (low_ && recovered) {
    low_ = false;
  }
  return false;
}

}  // namespace platform
