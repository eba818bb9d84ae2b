/*
 * Checks a component that runs a list of named operations once, when its object first becomes
 * live. The operations belong to other components on the same object, and each "ping" leaves a
 * "target ping" line in the world's log, so counting those lines tells how often it ran.
 */
#include "engine/scene/CallOnLive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace test {
namespace {

// A behaviour whose operation fails, beside the one that works.
class Failing : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<Failing>& t) {
    t.name("Failing").operation("fail", &Failing::fail);
  }
  void fail() { throw std::runtime_error("the network is gone"); }
};

class CallOnLiveTest : public EngineFixture {
 protected:
  // Counts whole lines that match exactly, in the log of the world it is given.
  static long pings(engine::World& w) {
    const std::vector<std::string>& lines = w.log().lines();
    return std::count(lines.begin(), lines.end(), "target ping");
  }
};

TEST_F(CallOnLiveTest, RunsTheOperationsInOrderOnceWhenTheObjectFirstBecomesLive) {
  const struct {
    const char* what;
    bool activeAtStart;
  } cases[] = {{"active from the start", true}, {"activated later", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A world of its own gives each case an empty log to count in.
    engine::World w;
    engine::SceneObject& o = w.createObject("Adapters");
    o.setActive(c.activeAtStart);
    o.addComponent<Recorder>("target");
    o.addComponent<engine::CallOnLive>().operations = {"ping", "ping"};
    // The inactive object has to sit through these frames without using up its one run.
    w.runFrames(2, kFrame);
    o.setActive(true);
    w.runFrame(kFrame);
    o.setActive(false);
    w.runFrame(kFrame);
    o.setActive(true);
    w.runFrame(kFrame);
    // Both listed runs, and no more on a later activation.
    EXPECT_EQ(pings(w), 2);
  }
}

TEST_F(CallOnLiveTest, AFailingOperationIsLoggedUnderItsNameAndTheNextStillRuns) {
  engine::SceneObject& o = spawn("Adapters");
  o.addComponent<Failing>();
  o.addComponent<Recorder>("target");
  // The failing operation comes first: if its exception escaped, the ping after it would never
  // run.
  o.addComponent<engine::CallOnLive>().operations = {"fail", "ping"};
  stepFrames(1);
  int failures = 0;
  for (const std::string& l : logLines()) {
    failures +=
        l.find("fail") != std::string::npos && l.find("the network is gone") != std::string::npos;
  }
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(pings(world), 1);
}

}  // namespace
}  // namespace test
