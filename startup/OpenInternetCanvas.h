#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

// The internet gate of the start scene. It keeps itself and the ad object alive for the rest
// of the process; online it hides the internet-required canvas, activates the ad object and
// moves the start scene on to the menu 3 s later; offline it shows the canvas and switches the
// ad object off. Every focus gain checks again, in any scene, but only the start scene moves on.
//
// One gate and one ad object live per process: a gate loaded while another gate is running
// (the start scene loaded again, by the menu's home button or the last level's clear screen)
// switches off its own tree and its ad object's tree before they become live and has them
// destroyed, and the running gate checks again as a new gate would, so the start scene moves
// on again. Without this each return to the start scene would add one more gate and one more
// ad object, each initialising the ad libraries again.
//
// Without an ad object (AddCallHolder left empty) the gate works the same and skips the ad
// object's steps.
class OpenInternetCanvas : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<OpenInternetCanvas>& t);

  void onLoad() override;
  void onFocus(bool focused) override;

  // In the start scene, schedules the move to the menu scene 3 s ahead; elsewhere nothing.
  // It does not test connectivity.
  void LoadNextSceneButton();
  // Timed callback: loads the menu scene.
  void LoadNextScene();

  engine::Ref<engine::SceneObject> InternetCheckCanvas;  // shown while offline
  engine::Ref<engine::SceneObject> AddCallHolder;        // the ad object, active only online

 private:
  // What a gate does when the start scene becomes live.
  void startSceneLoaded();
  void showOnline(bool online);
  void tellAdObjectStartSceneLoaded();
  void retire();
  void checkCanvas() const;

  bool running_ = false;  // this is the process's gate
  bool retired_ = false;
  // The start scene was loaded again while offline: the ad object hears of it once it is
  // activated there.
  bool startNoticeOwed_ = false;
};
