#pragma once

#include <concepts>
#include <map>
#include <string>

#include "engine/adclients/AdEvent.h"
#include "engine/adclients/AdFormat.h"
#include "engine/adclients/AdLibrary.h"
#include "engine/adclients/orvia/OrviaListeners.h"
#include "engine/scene/Behaviour.h"

namespace engine::ads::orvia {

// The Orvia client library of a world. It answers through listeners, each given together
// with the behaviour that owns it (the overloads taking one object use it as both), on the
// main thread at the ad libraries' fixed point of a later frame (see AdSimulation); never
// inside the call that asked. Every load gets its own answer. Loads before the library has
// started fail with LoadError::Initialize. Ads shown in test mode carry the test mark.
class Orvia : public AdLibrary {
 public:
  explicit Orvia(AdSimulation& simulation);
  static Orvia& of(World& world);

  void initialize(const std::string& gameId, bool testMode, Behaviour& owner,
                  InitializationListener& listener);
  bool isInitialized() const { return initialized_; }
  const std::string& gameId() const { return gameId_; }

  void load(const std::string& placementId, Behaviour& owner, LoadListener& listener);
  bool isLoaded(const std::string& placementId) const;
  void show(const std::string& placementId, Behaviour& owner, ShowListener& listener);

  template <class L>
  requires std::derived_from<L, Behaviour> && std::derived_from<L, InitializationListener>
  void initialize(const std::string& gameId, bool testMode, L& listener) {
    initialize(gameId, testMode, listener, listener);
  }
  template <class L>
  requires std::derived_from<L, Behaviour> && std::derived_from<L, LoadListener>
  void load(const std::string& placementId, L& listener) { load(placementId, listener, listener); }
  template <class L>
  requires std::derived_from<L, Behaviour> && std::derived_from<L, ShowListener>
  void show(const std::string& placementId, L& listener) { show(placementId, listener, listener); }

  // The banner: one at a time, at one position.
  void setBannerPosition(BannerPosition position);
  // The callbacks are heard while the owner lives.
  void loadBanner(const std::string& placementId, Behaviour& owner, BannerLoadOptions options);
  void showBanner(const std::string& placementId, Behaviour& owner, BannerOptions options);
  // Takes the banner off screen; `destroy` also forgets the loaded one.
  void hideBanner(bool destroy = false);

  // A full-screen placement's format, as the network's dashboard knows it: rewarded when its
  // id has "rewarded" in it (in any case), else interstitial. Banners have their own calls.
  static AdFormat formatOf(const std::string& placementId);

  // Counted per request, for the benchmark and the tests: loads not yet answered, of every
  // placement or of one.
  int loadsInFlight() const;
  int loadsInFlight(const std::string& placementId) const;

 private:
  void updateBannerOnScreen();

  bool initialized_ = false;
  bool testMode_ = false;
  std::string gameId_;
  std::map<std::string, bool, std::less<>> loaded_;
  std::map<std::string, int, std::less<>> loadsInFlight_;
  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
  std::map<std::string, bool, std::less<>> bannerLoaded_;
  std::string bannerShown_;                        // placement on screen, empty for none
  AdEvent<> bannerClicked_{"Orvia.Banner.Click"};  // the shown banner's click callback
};

}  // namespace engine::ads::orvia
