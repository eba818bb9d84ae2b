#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// The test switches of the ad object. `isTestAdds` is read afresh at every load request, so a
// change on a live object counts from the next load.
class TestModesAllNetworks : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<TestModesAllNetworks>& t);

  // Loads the scene with build index 2; an entry point for the scene, nothing calls it.
  void OpenRewardedScene();

  bool isTestAdds = true;  // each network's test ads instead of the build's identifiers
  // Opens AppLovin MAX's mediation debugger once the library is initialised.
  bool ApplovinMediationTest = false;
};

namespace ads {

// Google's published sample ad-unit ids, used while `isTestAdds` is set.
inline constexpr const char* kAdmobSampleBannerId = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* kAdmobSampleInterstitialId = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* kAdmobSampleRewardedId = "ca-app-pub-3940256099942544/5224354917";
inline constexpr const char* kAdmobSampleAppOpenId = "ca-app-pub-3940256099942544/3419835294";

}  // namespace ads
