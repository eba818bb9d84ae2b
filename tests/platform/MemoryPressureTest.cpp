/*
 * Covers the path from the kernel's memory figures to a low-memory notice. The gauge's two static
 * readers turn file text into a reading or refuse it, its sample method remembers whether memory
 * is already low and so decides when a notice is due, and the monitor does this on a thread of its
 * own for files given by path. The monitor tests write those files first and then poll for the
 * notice, which is used up by taking it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/MemoryPressureGauge.h"
#include "platform/desktop/MemoryPressureMonitor.h"
#include "support/TempDir.h"

namespace {

using platform::MemoryPressureGauge;
using platform::MemoryPressureMonitor;
using Kind = MemoryPressureGauge::Reading::Kind;

struct ReadCase {
  const char* name;
  bool pressureFile;  // else meminfo
  std::string text;
  // An empty value means that the text must be refused.
  std::optional<double> value;
};

TEST(MemoryPressureGaugeTest, ReadsTheKernelsFiguresAndRefusesAnythingElse) {
  // A stall is the avg10 figure of the "some" line in percent, so the first case gives 12.5 and
  // ignores the "full" line. Available memory is a fraction of the total: 40 / 1000 = 0.04.
  // Figures outside the possible range, such as 250 % or 20 of 10 kB, count as unreadable and are
  // not clamped.
  const std::vector<ReadCase> cases = {
      {"stall", true,
       "some avg10=12.50 avg60=3.00 avg300=1.00 total=1234\n"
       "full avg10=1.00 avg60=0.00 avg300=0.00 total=99\n",
       12.5},
      {"no stall", true, "some avg10=0.00 avg60=0.00 avg300=0.00 total=0\n", 0.0},
      {"only the full line", true, "full avg10=50.00 avg60=0 avg300=0 total=1\n", std::nullopt},
      {"garbled stall", true, "some avg10=lots avg60=0\n", std::nullopt},
      {"stall over 100 %", true, "some avg10=250.00\n", std::nullopt},
      {"empty pressure file", true, "", std::nullopt},
      {"memory available", false,
       "MemTotal:       1000 kB\nMemFree:  10 kB\nMemAvailable:     40 kB\n", 0.04},
      {"no MemAvailable", false, "MemTotal: 1000 kB\nMemFree: 10 kB\n", std::nullopt},
      {"zero total", false, "MemTotal: 0 kB\nMemAvailable: 0 kB\n", std::nullopt},
      {"more available than there is", false, "MemTotal: 10 kB\nMemAvailable: 20 kB\n",
       std::nullopt},
      {"negative", false, "MemTotal: 10 kB\nMemAvailable: -2 kB\n", std::nullopt},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reading = c.pressureFile ? MemoryPressureGauge::readPressure(c.text)
                                        : MemoryPressureGauge::readMemInfo(c.text);
    // This must be an ASSERT: it ends the test on a mismatch, before the expected value is
    // dereferenced below.
    ASSERT_EQ(reading.has_value(), c.value.has_value());
    if (reading) {
      EXPECT_EQ(reading->kind, c.pressureFile ? Kind::Stall : Kind::Available);
      EXPECT_DOUBLE_EQ(reading->value, *c.value);
    }
  }
}

// One notice on entering the low state; none while it lasts or while memory sits between the
// two bounds; the next only after a recovery.
TEST(MemoryPressureGaugeTest, ALongShortageIsOneNoticeAndARecoveryRearmsIt) {
  struct Step {
    Kind kind;
    double value;
    bool notice;
  };
  // A stall of 10 enters the low state. At 5 it has not recovered, so 12 stays silent; at 1 it
  // has, so 11 gives notice again. The two kinds share that state: 0.5 available ends the shortage
  // that the stall of 11 began. Then 0.04 gives notice, 0.07 lies between the bounds, and 0.10
  // rearms the gauge for 0.049.
  const std::vector<Step> steps = {
      {Kind::Stall, 0.0, false},      {Kind::Stall, 10.0, true},
      {Kind::Stall, 40.0, false},     {Kind::Stall, 5.0, false},
      {Kind::Stall, 12.0, false},     {Kind::Stall, 1.0, false},
      {Kind::Stall, 11.0, true},      {Kind::Available, 0.5, false},
      {Kind::Available, 0.04, true},  {Kind::Available, 0.07, false},
      {Kind::Available, 0.03, false}, {Kind::Available, 0.10, false},
      {Kind::Available, 0.049, true},
  };
  // One gauge takes all the steps in order, since an answer depends on the samples before it.
  MemoryPressureGauge gauge;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_EQ(gauge.sample({steps[i].kind, steps[i].value}), steps[i].notice);
  }
}

// The temporary stream closes before the function returns, so a monitor started afterwards finds
// the complete text.
void write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

// Polls every 5 ms and returns as soon as a notice arrives, using it up. A false result costs the
// whole wait, so the checks that expect silence use short waits. The steady clock keeps changes of
// the system time out of the deadline.
bool noticeWithin(MemoryPressureMonitor& monitor, std::chrono::milliseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < until) {
    if (monitor.takeNotice()) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// The watching thread reads the pressure file, falls back to meminfo where there is none, and
// hands each notice over once.
TEST(MemoryPressureMonitorTest, RaisesOneNoticeFromTheFilesItWatches) {
  test::TempDir dir;
  write(dir / "pressure", "some avg10=30.00 avg60=0 avg300=0 total=5\n");
  {
    // The second path does not exist, so the notice can only come from the pressure file.
    MemoryPressureMonitor monitor((dir / "pressure").string(), (dir / "missing").string(), 10);
    EXPECT_TRUE(noticeWithin(monitor, std::chrono::seconds(5)));
    // The file still reports a stall of 30, yet a lasting shortage must not produce a second
    // notice.
    EXPECT_FALSE(noticeWithin(monitor, std::chrono::milliseconds(100)));
  }
  write(dir / "meminfo", "MemTotal: 100 kB\nMemAvailable: 1 kB\n");
  {
    // Here the pressure file is absent and meminfo gives 1 / 100 = 0.01 available, which is low
    // enough for a notice.
    MemoryPressureMonitor monitor((dir / "missing").string(), (dir / "meminfo").string(), 10);
    EXPECT_TRUE(noticeWithin(monitor, std::chrono::seconds(5)));
  }
  {
    // With neither file there is no reading, and that must not pass for a shortage.
    MemoryPressureMonitor monitor((dir / "missing").string(), (dir / "missing2").string(), 10);
    EXPECT_FALSE(noticeWithin(monitor, std::chrono::milliseconds(100)));
  }
}

}  // namespace
