#pragma once

// A behaviour of the ad object that acts when the start scene becomes live (the first banner's
// timer). The ad object is kept once per process, so its own set-up covers only the first start
// scene; the internet gate tells it about every later load of the start scene, once the ad
// object is active there.
class StartSceneListener {
 public:
  virtual void startSceneLoadedAgain() = 0;

 protected:
  StartSceneListener() = default;
  StartSceneListener(const StartSceneListener&) = default;
  StartSceneListener& operator=(const StartSceneListener&) = default;
  ~StartSceneListener() = default;
};
