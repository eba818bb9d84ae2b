#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local date and time of day, to the millisecond, without a time zone: what the device's
// clock shows. Kept as milliseconds since 1970-01-01T00:00:00 on the proleptic Gregorian
// calendar, so that adding spans and comparing are exact.
class DateTime {
 public:
  DateTime() = default;
  // The calendar fields; nothing when a field is out of its range (February 30, hour 24).
  static std::optional<DateTime> fromFields(int year, int month, int day, int hour, int minute,
                                            int second);
  // "YYYY-MM-DDTHH:MM:SS" exactly, years 1970 to 9999; nothing for any other text.
  static std::optional<DateTime> parse(std::string_view text);

  std::int64_t milliseconds() const { return ms_; }
  // Seconds may be fractional; the result keeps whole milliseconds.
  DateTime plusSeconds(double seconds) const;
  // "YYYY-MM-DDTHH:MM:SS", the milliseconds left out.
  std::string toString() const;

  // NOLINTNEXTLINE(modernize-use-nullptr): the check misreads a defaulted <=> (no pointer here)
  friend auto operator<=>(DateTime, DateTime) = default;

 private:
  explicit DateTime(std::int64_t ms) : ms_(ms) {}
  std::int64_t ms_ = 0;
};

}  // namespace engine
