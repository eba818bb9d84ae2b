#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using engine::Ref;
using engine::Routine;
using test::EngineFixture;

namespace {

// Logs everything it is called for, so a run through a stale handle shows.
class Victim : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<Victim>& t) {
    t.name("Victim").operation("ping", &Victim::ping);
  }
  void ping() { world().log().write("victim ping"); }
  Routine everyFrame() {
    for (;;) {
      co_await engine::nextFrame();
      world().log().write("victim resumed");
    }
  }
};

// Destroys the victim's object and creates a fresh one with a new Victim at once. The handle
// slots the old one freed are taken again, with new generations.
class Replacer : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<Replacer>& t) {
    t.name("Replacer").operation("replace", &Replacer::replace);
  }
  void replace() {
    world().destroyNow(victim->object());
    world().log().write("replaced");
    replacement = world().createObject("victim").addComponent<Victim>();
  }
  Ref<Victim> victim;
  Ref<Victim> replacement;
};

enum class Trigger { TimedCallback, LowMemoryNotice };

class SchedulerTest : public EngineFixture, public ::testing::WithParamInterface<Trigger> {};

// Whatever the destroyed behaviour had pending (a callback due in the same frame, a repeating
// one, a routine, a low-memory handler) never runs, neither on it nor on its replacement.
TEST_P(SchedulerTest, ADestroyedBehavioursPendingWorkNeverRuns) {
  auto& replacer = spawn("replacer").addComponent<Replacer>();
  auto& victim = spawn("victim").addComponent<Victim>();
  replacer.victim = victim;
  stepFrames(1);

  if (GetParam() == Trigger::TimedCallback) {
    replacer.schedule("replace", 0.5f);
  } else {
    world.device().subscribeLowMemory(replacer, [&] { replacer.replace(); });
  }
  victim.schedule("ping", 0.5f);
  victim.scheduleRepeating("ping", 0.5f, 0.5f);
  victim.startRoutine(victim.everyFrame());
  world.device().subscribeLowMemory(victim, [&] { world.log().write("victim low memory"); });
  if (GetParam() == Trigger::LowMemoryNotice) {
    stepSeconds(0.25);
    world.device().raiseLowMemory();
  }
  stepSeconds(1);
  world.device().raiseLowMemory();
  stepSeconds(1);

  const std::vector<std::string>& lines = logLines();
  const auto replaced = std::find(lines.begin(), lines.end(), "replaced");
  ASSERT_NE(replaced, lines.end());
  EXPECT_EQ(std::count(lines.begin(), replaced, "victim ping"), 0);
  EXPECT_GT(std::count(lines.begin(), replaced, "victim resumed"), 0);
  const std::vector<std::string> after(replaced + 1, lines.end());
  EXPECT_TRUE(std::none_of(after.begin(), after.end(),
                           [](const std::string& l) { return l.starts_with("victim "); }))
      << after.size() << " lines after the replacement";
  ASSERT_TRUE(replacer.replacement);
  EXPECT_FALSE(replacer.replacement->isScheduled("ping"));
}

INSTANTIATE_TEST_SUITE_P(DestroyedBy, SchedulerTest,
                         ::testing::Values(Trigger::TimedCallback, Trigger::LowMemoryNotice),
                         [](const ::testing::TestParamInfo<Trigger>& p) {
                           return p.param == Trigger::TimedCallback ? "ACallback"
                                                                    : "ALowMemoryHandler";
                         });

}  // namespace
