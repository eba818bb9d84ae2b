#pragma once

#include <string_view>

#include "engine/core/Ref.h"

namespace engine {
class Behaviour;
class World;
}  // namespace engine

class AddsIdsAll;
class TestModesAllNetworks;

// How the ad behaviours find the identifiers and test switches of the ad object. Every look-up
// runs at each use, so a scene that changes them takes effect from the next request. A look-up
// that finds nothing gives an empty reference: the caller logs and skips, it never fails.
namespace ads {

// The nearest one on the behaviour's own object or its ancestors.
engine::Ref<AddsIdsAll> idsAbove(const engine::Behaviour& user);
engine::Ref<TestModesAllNetworks> testModesAbove(const engine::Behaviour& user);
// On the object named "AdCallScriptHolder", wherever it is.
engine::Ref<AddsIdsAll> idsOfAdObject(engine::World& world);
engine::Ref<TestModesAllNetworks> testModesOfAdObject(engine::World& world);

// Test ads unless a test-mode component says otherwise: without the switches a build shows
// no live ads by mistake.
bool testAdsWanted(const engine::Ref<TestModesAllNetworks>& modes);

// What an adapter that starts its network needs when it becomes live: online, the identifiers
// above it. Offline it shows the offline notice, without identifiers it logs that; either way it
// gives an empty reference and the network is not started.
engine::Ref<AddsIdsAll> idsToStartNetwork(const engine::Behaviour& adapter);

// Offline when an adapter became live: the gate's detail text (if the scene has it) says so.
void showOfflineNotice(engine::World& world);
// Writes `text` into the text of the object named `objectName`; a missing object or one
// without a text is skipped.
void setTextOf(engine::World& world, std::string_view objectName, std::string_view text);

// One log line for a look-up that found nothing, naming the behaviour and what it missed.
void logMissing(const engine::Behaviour& user, std::string_view what);

inline constexpr const char* kOfflineDetailObject = "TextInternetDetail";
inline constexpr const char* kOfflineDetailText = "No Internet Connection";

}  // namespace ads
