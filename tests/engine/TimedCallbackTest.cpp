/*
 * Tests how the scheduler runs a behaviour's named operations later: how often, in which order,
 * and what time scale, inactivity, cancelling and destruction do to them. A test schedules "ping"
 * on a Recorder, steps simulated time, then counts or compares the lines written to the world's
 * log. callbackEntries() shows when repeats of one call share an entry instead of taking new ones.
 * Time is stepped a little past each due moment, so that the result does not hang on a single
 * frame.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scheduler.h"
#include "support/EngineFixture.h"

using test::EngineFixture;
using test::Recorder;

namespace {

// Its call cancels the rest of its own runs.
class OneShot : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<OneShot>& t) {
    // The text given here is the name that schedule and cancel look the operation up by.
    t.name("OneShot").operation("fire", &OneShot::fire);
  }
  void fire() {
    world().log().write("fire");
    cancel("fire");
  }
};

// Registration happens while static objects are initialised, before any test runs; the result is
// kept so that a test can assert on it.
const bool kOneShotRegistered = engine::registerComponent<OneShot>();

class TimedCallbackTest : public EngineFixture {
 protected:
  // The Recorder is made on first use and the pointer kept, so this must not be called again once
  // its object has been destroyed.
  Recorder& recorder() {
    if (r_ == nullptr) {
      r_ = &spawn("timer").addComponent<Recorder>("t");
      stepFrames(1);  // live
    }
    return *r_;
  }
  std::size_t pings() { return world.log().count("t ping"); }

  Recorder* r_ = nullptr;
};

TEST_F(TimedCallbackTest, RunsOnceWhenDueAndAsOftenAsScheduled) {
  recorder().schedule("ping", 0.5f);
  recorder().schedule("ping", 0.5f);
  stepSeconds(0.4);
  EXPECT_EQ(pings(), 0u);
  stepSeconds(0.2);
  EXPECT_EQ(pings(), 2u);
  stepSeconds(2);
  EXPECT_EQ(pings(), 2u);
}

TEST_F(TimedCallbackTest, RunsAfterTheStepsAndBeforeAfterStep) {
  recorder().schedule("ping", 0);
  // Clearing after schedule() means that a ping run on the spot would be lost from the log, so the
  // order below also proves that a zero delay waits for the frame.
  world.log().clear();
  stepFrames(1);
  EXPECT_EQ(linesStartingWith("t ")[0], "t step");
  EXPECT_EQ(linesStartingWith("t ")[1], "t ping");
  EXPECT_EQ(linesStartingWith("t ")[2], "t afterStep");
}

TEST_F(TimedCallbackTest, TimeScaleZeroHoldsThem) {
  recorder().schedule("ping", 0.1f);
  world.time().setTimeScale(0);
  stepSeconds(5);
  EXPECT_EQ(pings(), 0u);
  world.time().setTimeScale(1);
  // The five seconds at scale zero used up none of the delay: the 0.1 s still has to pass before
  // the ping.
  stepSeconds(0.2);
  EXPECT_EQ(pings(), 1u);
}

TEST_F(TimedCallbackTest, DroppedWithTheirObject) {
  recorder().schedule("ping", 0.1f);
  recorder().scheduleRepeating("ping", 0.1f, 0.1f);
  world.destroyNow(recorder().object());
  stepSeconds(1);
  EXPECT_EQ(pings(), 0u);
}

TEST_F(TimedCallbackTest, RepeatingRunsEveryIntervalButNotWhileInactive) {
  recorder().scheduleRepeating("ping", 1.0f, 1.0f);
  stepSeconds(3.05);  // due at 1, 2, 3
  EXPECT_EQ(pings(), 3u);

  recorder().object().setActive(false);
  stepSeconds(2);
  EXPECT_EQ(pings(), 3u);
  recorder().object().setActive(true);
  // The clock now stands near 6.05. The runs due at 4 and 5 fell in the inactive time and are not
  // made up, so only the one due at 6 is added.
  stepSeconds(1);
  EXPECT_EQ(pings(), 4u);
  EXPECT_TRUE(recorder().isScheduled("ping"));
}

TEST_F(TimedCallbackTest, ASingleCallbackRunsEvenWhileItsObjectIsInactive) {
  recorder().schedule("ping", 0.5f);
  // Unlike the repeating call above, a single one is not held back by inactivity.
  recorder().object().setActive(false);
  stepSeconds(1);
  EXPECT_EQ(pings(), 1u);
}

TEST_F(TimedCallbackTest, CancelStopsPendingRunsOfThatName) {
  recorder().schedule("ping", 0.5f);
  recorder().scheduleRepeating("ping", 0.5f, 0.5f);
  EXPECT_TRUE(recorder().isScheduled("ping"));
  // One cancel by name removes both the single call and the repeating one.
  recorder().cancel("ping");
  EXPECT_FALSE(recorder().isScheduled("ping"));
  stepSeconds(2);
  EXPECT_EQ(pings(), 0u);
}

TEST_F(TimedCallbackTest, UnknownOperationOrBadIntervalIsLoggedNotScheduled) {
  recorder().schedule("nothing", 0.1f);
  // With an interval of zero the call would fall due again at the same moment, so it is refused.
  recorder().scheduleRepeating("ping", 0.1f, 0);
  EXPECT_TRUE(world.log().contains("Recorder has no operation nothing to schedule"));
  EXPECT_FALSE(recorder().isScheduled("ping"));
}

// Due callbacks run in due order; equal times keep the order they were scheduled in.
TEST_F(TimedCallbackTest, DueOrderThenSchedulingOrder) {
  auto& a = spawn("a").addComponent<Recorder>("a");
  auto& b = spawn("b").addComponent<Recorder>("b");
  stepFrames(1);
  // The later call is scheduled first, so order of scheduling alone would give the wrong result.
  // At 0.1 s a goes before b because it was scheduled first.
  b.schedule("ping", 0.2f);
  a.schedule("ping", 0.1f);
  a.schedule("named", 0.2f);  // cannot be scheduled: it takes an argument
  b.schedule("ping", 0.1f);
  EXPECT_TRUE(world.log().contains("Recorder cannot schedule named: it takes an argument"));
  world.log().clear();
  stepSeconds(0.25);
  const auto pingsInOrder = [&] {
    std::vector<std::string> out;
    for (const auto& l : logLines()) {
      if (l.ends_with(" ping")) {
        out.push_back(l);
      }
    }
    return out;
  }();
  EXPECT_EQ(pingsInOrder, (std::vector<std::string>{"a ping", "b ping", "b ping"}));
}

// The same call scheduled again for the same due time takes no new entry, yet runs as often as
// it was scheduled, in the order of scheduling: a call scheduled for that time in between keeps
// its place.
struct RepeatCase {
  // Also turned into the test's name, so it must differ between cases.
  const char* what;
  std::vector<std::string> schedules;  // "a" or "b": the behaviour that schedules its ping
  // For a, a, b, a this is 3: the first two share an entry, b takes its own, and the last a cannot
  // join the first entry without overtaking b.
  std::size_t entries;
};

class RepeatedCallTest : public TimedCallbackTest,
                         public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatedCallTest, SharesAnEntryAndRunsAsOftenInOrder) {
  const RepeatCase& c = GetParam();
  auto& a = spawn("a").addComponent<Recorder>("a");
  auto& b = spawn("b").addComponent<Recorder>("b");
  stepFrames(1);
  // Time stands still: every schedule below is due at the same moment, over several frames.
  world.time().setTimeScale(0);
  for (const std::string& who : c.schedules) {
    (who == "a" ? a : b).schedule("ping", 1.0f);
    stepFrames(1);
  }
  EXPECT_EQ(world.scheduler().callbackEntries(), c.entries);
  world.log().clear();
  world.time().setTimeScale(1);
  stepSeconds(1.1);
  std::vector<std::string> ran;
  for (const std::string& l : logLines()) {
    if (l.ends_with(" ping")) {
      ran.push_back(l.substr(0, 1));
    }
  }
  // Each line starts with its behaviour's one-letter name, so the runs can be compared directly
  // with the list of schedules.
  EXPECT_EQ(ran, c.schedules);
  EXPECT_EQ(world.scheduler().callbackEntries(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Schedules, RepeatedCallTest,
                         ::testing::Values(RepeatCase{"one call three times", {"a", "a", "a"}, 1},
                                           RepeatCase{
                                               "another call in between", {"a", "a", "b", "a"}, 3},
                                           RepeatCase{"two calls in turn", {"a", "b", "a", "b"}, 4},
                                           RepeatCase{"two runs of each", {"a", "a", "b", "b"}, 2}),
                         [](const auto& p) {
                           std::string name;
                           for (const char* ch = p.param.what; *ch != '\0'; ++ch) {
                             // Test names may not hold spaces, so "one call three times" becomes
                             // one_call_three_times. The cast is needed because isalnum is
                             // undefined for negative char values.
                             name += std::isalnum(static_cast<unsigned char>(*ch)) != 0 ? *ch : '_';
                           }
                           return name;
                         });

TEST_F(TimedCallbackTest, ARunThatCancelsItsCallEndsTheRunsItShared) {
  ASSERT_TRUE(kOneShotRegistered);
  auto& shot = spawn("shot").addComponent<OneShot>();
  stepFrames(1);
  world.time().setTimeScale(0);
  // The three calls share one entry that stands for three runs; the cancel in the first run must
  // drop the other two.
  for (int i = 0; i < 3; ++i) {
    shot.schedule("fire", 0.5f);
  }
  ASSERT_EQ(world.scheduler().callbackEntries(), 1u);
  world.time().setTimeScale(1);
  stepSeconds(1);
  EXPECT_EQ(world.log().count("fire"), 1u);
}

TEST_F(TimedCallbackTest, ARepeatingCallScheduledTwiceRunsTwiceEachIntervalFromOneEntry) {
  recorder().scheduleRepeating("ping", 1.0f, 1.0f);
  recorder().scheduleRepeating("ping", 1.0f, 1.0f);
  recorder().schedule("ping", 1.0f);  // once: an entry of its own
  EXPECT_EQ(world.scheduler().callbackEntries(), 2u);
  stepSeconds(2.05);  // due at 1 and 2
  // Two runs and the single one at 1 s, then two more at 2 s, make 5. Only the repeating entry is
  // left afterwards.
  EXPECT_EQ(pings(), 5u);
  EXPECT_EQ(world.scheduler().callbackEntries(), 1u);
}

}  // namespace
