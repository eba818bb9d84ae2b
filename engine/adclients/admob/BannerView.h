#pragma once

#include <memory>
#include <string>

#include "engine/adclients/AdEvent.h"
#include "engine/adclients/admob/AdMobTypes.h"

namespace engine::ads::admob {

class MobileAds;

// An AdMob banner, owned by whoever made it. It is on screen only while loaded and shown: a
// fresh view waits for show(), so a load alone puts nothing on screen and counts no impression;
// hide() takes it off again. Destroying it (or its owner) takes it away for good, and it raises
// nothing more. Events come on the library's worker thread.
class BannerView {
 public:
  BannerView(MobileAds& ads, std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  AdEvent<>& onAdLoaded() { return state_->loaded; }
  AdEvent<const LoadAdError&>& onAdFailedToLoad() { return state_->failed; }
  // A tap on the banner opens the advertiser's page over the app, and closing it comes back.
  AdEvent<>& onAdOpening() { return state_->opening; }
  AdEvent<>& onAdClosed() { return state_->closed; }

  void loadAd(const AdRequest& request);
  void show();
  void hide();
  void destroy();

  AdSize size() const { return size_; }
  bool isLoaded() const { return state_->isLoaded; }
  // Loaded, shown and not destroyed.
  bool onScreen() const;

 private:
  struct State {
    std::string adUnitId;
    AdPosition position;
    bool isLoaded = false;
    bool hidden = true;  // until show()
    bool destroyed = false;
    AdEvent<> loaded{"BannerView.OnAdLoaded"};
    AdEvent<const LoadAdError&> failed{"BannerView.OnAdFailedToLoad"};
    AdEvent<> opening{"BannerView.OnAdOpening"};
    AdEvent<> closed{"BannerView.OnAdClosed"};
  };
  void refreshScreen();

  MobileAds& ads_;
  AdSize size_;
  std::shared_ptr<State> state_;
};

}  // namespace engine::ads::admob
