/*
 * Checks ads::requestInterstitial against an ad object in different states, with the device online
 * or offline. Each case builds the object, sets the reachability, makes one request and then
 * compares the shows counted by a fake orchestrator and the lines logged. The fake is registered
 * under the real orchestrator's name, so it is found without the ad networks being involved. No
 * frame is stepped after the request, so its whole effect has to happen within the call.
 */
#include "ads/interstitial/InterstitialRequest.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Device.h"
#include "support/EngineFixture.h"

namespace test {
namespace {

// Stands in for the ad object's interstitial orchestrator: it counts the shows asked of it.
class FakeOrchestrator : public engine::Behaviour {
 public:
  // The request has to find the fake by these two strings, since it shares no C++ type with the
  // real orchestrator. They must match the names that the request uses.
  static void describe(engine::ComponentTypeBuilder<FakeOrchestrator>& t) {
    t.name("AdCallScriptsInterstitialAll")
        .operation("ShowAllInterstitialAds", &FakeOrchestrator::ShowAllInterstitialAds);
  }
  void ShowAllInterstitialAds() {
    // Counted before the throw, so the failing case still reports one show.
    ++shows;
    if (fails) {
      throw std::runtime_error("the network library is gone");
    }
  }
  int shows = 0;
  bool fails = false;
};

// Another behaviour on the ad object, which is not the orchestrator.
class OtherAdPart : public engine::Behaviour {};

enum class Holder { None, Inactive, Bare, OtherPartOnly, WithOrchestrator, FailingOrchestrator };

struct RequestCase {
  const char* what;
  // What the scene holds under the name "AdCallScriptHolder".
  Holder holder;
  bool online;
  int shows;
  // The exact lines expected; not compared for FailingOrchestrator, which has its own checks.
  std::vector<std::string> log;
};

class InterstitialRequestTest : public EngineFixture,
                                public ::testing::WithParamInterface<RequestCase> {};

TEST_P(InterstitialRequestTest, AsksTheOrchestratorOnlyWhenTheAdObjectIsThereAndOnline) {
  const RequestCase& c = GetParam();
  FakeOrchestrator* orchestrator = nullptr;
  if (c.holder != Holder::None) {
    engine::SceneObject& holder = spawn("AdCallScriptHolder");
    holder.setActive(c.holder != Holder::Inactive);
    if (c.holder == Holder::OtherPartOnly) {
      holder.addComponent<OtherAdPart>();
    }
    if (c.holder == Holder::WithOrchestrator || c.holder == Holder::FailingOrchestrator ||
        c.holder == Holder::Inactive) {
      // Added ahead of the orchestrator, so a lookup that merely took the object's first behaviour
      // would miss it.
      holder.addComponent<OtherAdPart>();
      orchestrator = &holder.addComponent<FakeOrchestrator>();
      orchestrator->fails = c.holder == Holder::FailingOrchestrator;
    }
  }
  world.device().setReachability(c.online
                                     ? engine::NetworkReachability::ReachableViaCarrierDataNetwork
                                     : engine::NetworkReachability::NotReachable);

  // An exception that escaped from the orchestrator would fail the test here.
  ads::requestInterstitial(world);

  // Without an orchestrator there is nothing to count, which is taken as zero shows.
  EXPECT_EQ(orchestrator != nullptr ? orchestrator->shows : 0, c.shows) << c.what;
  std::vector<std::string> log = logLines();
  // The full wording of the error line is left open: it must be a single line that names the
  // operation and carries the exception's message.
  if (c.holder == Holder::FailingOrchestrator) {
    ASSERT_EQ(log.size(), 1u) << c.what;
    EXPECT_NE(log[0].find("ShowAllInterstitialAds"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("the network library is gone"), std::string::npos) << log[0];
  } else {
    // An empty expected log also proves that no error was written.
    EXPECT_EQ(log, c.log) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Callers, InterstitialRequestTest,
    ::testing::Values(
        RequestCase{"no ad object: nothing at all", Holder::None, true, 0, {}},
        RequestCase{"an inactive ad object is not found", Holder::Inactive, true, 0, {}},
        RequestCase{"online: one show", Holder::WithOrchestrator, true, 1, {}},
        RequestCase{"offline: the notice instead",
                    Holder::WithOrchestrator,
                    false,
                    0,
                    {"Put your functionality here"}},
        RequestCase{
            "an ad object without its orchestrator: no ad, no error", Holder::Bare, true, 0, {}},
        RequestCase{"only other ad parts: no ad, no error", Holder::OtherPartOnly, true, 0, {}},
        RequestCase{"offline without an orchestrator: the notice",
                    Holder::Bare,
                    false,
                    0,
                    {"Put your functionality here"}},
        RequestCase{"a failing orchestrator is logged and does not reach the caller",
                    Holder::FailingOrchestrator,
                    true,
                    1,
                    {}}));

}  // namespace
}  // namespace test
