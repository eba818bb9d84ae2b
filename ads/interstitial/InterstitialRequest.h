#pragma once

namespace engine {
class World;
}

namespace ads {

// What a screen does when it asks for an interstitial at a scene change: it looks for the ad
// object "AdCallScriptHolder" among the active objects; online, that object's interstitial
// orchestrator (the behaviour of type "AdCallScriptsInterstitialAll") runs
// "ShowAllInterstitialAds"; offline, one log line says so. No ad object, or one without its
// orchestrator, means no ad: nothing is logged and the caller goes on. What the orchestrator
// throws is logged under its name and does not reach the caller.
//
// The orchestrator is reached by its type and operation names, as content binds controls to
// it, so that callers need nothing of the ad networks but this.
void requestInterstitial(engine::World& world);

inline constexpr const char* kAdObjectName = "AdCallScriptHolder";
inline constexpr const char* kOrchestratorType = "AdCallScriptsInterstitialAll";
inline constexpr const char* kShowOperation = "ShowAllInterstitialAds";
inline constexpr const char* kOfflineNotice = "Put your functionality here";

}  // namespace ads
