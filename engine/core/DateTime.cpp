/*
 * Converts between calendar fields, fixed-shape text and a count of milliseconds since 1970.
 * parse() checks only the shape and leaves the ranges to fromFields(), which counts the days with
 * daysFromCivil(); toString() goes back through civilFromDays(). Both day conversions start their
 * years on 1 March, so that a leap day comes last in its year, and work in eras of 400 years,
 * which are 146097 days each.
 */
#include "engine/core/DateTime.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a civil date (H. Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  // January and February belong to the year that began the March before.
  y -= m <= 2 ? 1 : 0;
  // Integer division truncates towards zero, so negative years are shifted to round down: -1 gives
  // era -1 and yoe 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // The month term is the number of days before the month, counted from March: 2 / 5 = 0 for
  // March, 155 / 5 = 31 for April.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day number of 1970-01-01 counted from 0000-03-01, so that date comes out as 0.
  return era * 146097 + doe - 719468;
}

struct Civil {
  std::int64_t year;
  int month;
  int day;
};

Civil civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term matters on an era's final day:
  // 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month must be 1 to 12, as it indexes the table; fromFields() tests the month before it
  // calls this.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<DateTime> DateTime::fromFields(int year, int month, int day, int hour, int minute,
                                             int second) {
  if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > daysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59) {
    return std::nullopt;
  }
  const std::int64_t seconds = daysFromCivil(year, month, day) * 86'400 +
                               std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
  return DateTime(seconds * 1000);
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
  // Positions of the digits in "YYYY-MM-DDTHH:MM:SS".
  constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
  if (text.size() != kShape.size()) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    // A 'd' in the shape stands for a digit; any other character there must match itself.
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) {
      return std::nullopt;
    }
  }
  auto number = [&](std::size_t at, std::size_t length) {
    int n = 0;
    for (std::size_t i = at; i < at + length; ++i) {
      n = n * 10 + (text[i] - '0');
    }
    return n;
  };
  return fromFields(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2),
                    number(17, 2));
}

DateTime DateTime::plusSeconds(double seconds) const {
  // Rounds to the nearest millisecond: 1.2346 seconds adds 1235.
  return DateTime(ms_ + static_cast<std::int64_t>(std::llround(seconds * 1000.0)));
}

std::string DateTime::toString() const {
  std::int64_t days = ms_ / kMsPerDay;
  std::int64_t rest = ms_ % kMsPerDay;
  // Division truncates towards zero, so a time before 1970 leaves a negative rest. For -1 ms, days
  // goes from 0 to -1 and rest becomes 86399999, which prints as 1969-12-31T23:59:59.
  if (rest < 0) {
    rest += kMsPerDay;
    --days;
  }
  const Civil c = civilFromDays(days);
  const std::int64_t s = rest / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02lld:%02lld:%02lld",
                static_cast<long long>(c.year), c.month, c.day, static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return text;
}

}  // namespace engine
