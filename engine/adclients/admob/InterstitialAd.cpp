/*
 * Sets up the shared full-screen ad with the interstitial format and the "InterstitialAd"
 * event-name prefix.
 */
#include "engine/adclients/admob/InterstitialAd.h"

#include <memory>

namespace engine::ads::admob {

InterstitialAd::InterstitialAd(MobileAds& ads, std::string adUnitId)
    : FullScreenAd(ads, AdFormat::Interstitial,
                   std::make_shared<State>(std::move(adUnitId), "InterstitialAd")) {}

}  // namespace engine::ads::admob
