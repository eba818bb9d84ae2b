/*
 * Sets three reachability values in turn on the fixture's device and compares the static check's
 * answer for that world: no network must give false, while carrier data and a local area network
 * must both give true.
 */
#include "startup/CheckInternetConnectionScript.h"

#include <gtest/gtest.h>

#include "engine/scene/Device.h"
#include "support/EngineFixture.h"

namespace test {
namespace {

using engine::NetworkReachability;

class CheckInternetConnectionScriptTest : public EngineFixture {};

TEST_F(CheckInternetConnectionScriptTest, EitherKindOfNetworkCountsAsConnected) {
  const struct {
    NetworkReachability reachability;
    bool connected;
  } cases[] = {{NetworkReachability::NotReachable, false},
               {NetworkReachability::ReachableViaCarrierDataNetwork, true},
               {NetworkReachability::ReachableViaLocalAreaNetwork, true}};
  for (const auto& c : cases) {
    world.device().setReachability(c.reachability);
    EXPECT_EQ(CheckInternetConnectionScript::isInternetConnected(world), c.connected);
  }
}

}  // namespace
}  // namespace test
