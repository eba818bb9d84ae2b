#pragma once

#include <string>

#include "engine/adclients/admob/FullScreenAd.h"

namespace engine::ads::admob {

// An AdMob interstitial for one ad-unit id, owned by whoever made it; good for one show.
// Events come on the library's worker thread; destroying the ad (or its owner) ends them.
class InterstitialAd : public FullScreenAd {
 public:
  InterstitialAd(MobileAds& ads, std::string adUnitId);
};

}  // namespace engine::ads::admob
