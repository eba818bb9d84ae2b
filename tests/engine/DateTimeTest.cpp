/*
 * Checks the text form and arithmetic of local date-times, and a device clock that moves with the
 * frames. Parsing yields an optional, so a refused text is an empty result and accepted ones are
 * dereferenced. The clock test sets a start time and then counts frames, 60 to a second.
 */
#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "support/EngineFixture.h"

namespace test {
namespace {

using engine::DateTime;

TEST(DateTimeTest, ParsesAndWritesLocalDatesAndTimes) {
  for (const char* text : {"1970-01-01T00:00:00", "2026-12-23T10:00:00", "2024-02-29T23:59:59",
                           "2000-03-01T12:30:05", "9999-12-31T23:59:59"}) {
    const auto t = DateTime::parse(text);
    ASSERT_TRUE(t) << text;
    EXPECT_EQ(t->toString(), text);
  }
}

TEST(DateTimeTest, RefusesAnythingButTheOneShape) {
  // 2025 has no 29 February, while 2024 above does. The last text has the right length but a sign
  // where a digit must stand, which a lenient number reader would take as year 26.
  for (const char* text : {"", "2026-12-23", "2026-12-23 10:00:00", "2026-13-01T00:00:00",
                           "2025-02-29T00:00:00", "2026-12-23T24:00:00", "2026-12-23T10:60:00",
                           "1969-12-31T23:59:59", "2026-12-23T10:00:00Z", "+026-12-23T10:00:00"}) {
    EXPECT_FALSE(DateTime::parse(text)) << text;
  }
}

TEST(DateTimeTest, SpansCrossDaysMonthsAndYears) {
  const DateTime t = *DateTime::parse("2026-12-31T22:00:00");
  EXPECT_EQ(t.plusSeconds(4 * 3600).toString(), "2027-01-01T02:00:00");
  EXPECT_EQ(t.plusSeconds(-22 * 3600).toString(), "2026-12-31T00:00:00");
  EXPECT_LT(t, t.plusSeconds(0.001));
}

class DeviceClockTest : public EngineFixture {};

TEST_F(DeviceClockTest, RunsWithFrameTimeWithoutDriftAndCanBeSet) {
  world.device().setLocalTime(*DateTime::parse("2026-12-23T13:57:00"));
  world.time().setTimeScale(0);  // the clock is real time, not game time
  // 7200 frames are 120 seconds, so 13:57 must become exactly 13:59 even after that many small
  // additions.
  stepFrames(60 * 120);
  EXPECT_EQ(world.device().localTime().toString(), "2026-12-23T13:59:00");
  stepFrames(60 * 60);
  EXPECT_EQ(world.device().localTime().toString(), "2026-12-23T14:00:00");
}

}  // namespace
}  // namespace test
