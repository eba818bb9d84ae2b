/*
 * Registers the ad object's test switches and one scene-changing operation under text names,
 * through which content can set and trigger them. The switches have no effect here: the ad
 * adapters look them up and act on them.
 */
#include "ads/common/TestModesAllNetworks.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace {

const bool kRegistered = engine::registerComponent<TestModesAllNetworks>();

constexpr int kRewardedSceneIndex = 2;

}  // namespace

void TestModesAllNetworks::describe(engine::ComponentTypeBuilder<TestModesAllNetworks>& t) {
  t.name("TestModesAllNetworks")
      .field("isTestAdds", &TestModesAllNetworks::isTestAdds)
      .field("ApplovinMediationTest", &TestModesAllNetworks::ApplovinMediationTest)
      .operation("OpenRewardedScene", &TestModesAllNetworks::OpenRewardedScene);
}

void TestModesAllNetworks::OpenRewardedScene() {
  world().loadScene(kRewardedSceneIndex);
}
