#pragma once

#include <string>

#include "engine/adclients/orvia/OrviaTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// The Orvia banner adapter. The library owns the one banner, addressed by the placement id
// `OrviaBannerPlacementID` of the nearest AddsIdsAll; the adapter reports through
// `isBannerLoadedOrvia`. A load error asks for the banner again at once, for as long as errors
// go on: the library answers each request at a later frame, so this is one request per round
// trip to the network, never a call inside a call.
class OrviaAddBannerCall : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<OrviaAddBannerCall>& t);

  void LoadOrviaBanner();
  void ShowOrviaBanner();
  // Takes the banner off screen without destroying it.
  void HideOrviaBanner();

  void OnBannerLoaded();
  void OnBannerError(const std::string& message);

  bool isBannerLoadedOrvia = false;
  engine::ads::orvia::BannerPosition OrviaBannerPosition =
      engine::ads::orvia::BannerPosition::TopCenter;
};
