/*
 * Swaps the consent canvas against the menu canvases and writes consent to the store. Set-up and
 * the done button take the same steps: record consent, hide the canvas, show the menus, check for
 * an offline ad object. The open button reverses the display but leaves the stored value alone, so
 * opening the canvas withdraws nothing.
 */
#include "startup/PrivacyCanvas.h"

#include <stdexcept>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "startup/CheckInternetConnectionScript.h"
#include "state/PersistedKeys.h"
#include "state/Scenes.h"

namespace {

const bool kRegistered = engine::registerComponent<PrivacyCanvas>();

// The ad object as the interstitial callers look it up: found only while active.
constexpr const char* kAdObjectName = "AdCallScriptHolder";
constexpr const char* kOfflineNotice = "Put your functionality here";

}  // namespace

void PrivacyCanvas::describe(engine::ComponentTypeBuilder<PrivacyCanvas>& t) {
  t.name("PrivacyCanvas")
      .field("privacyCanvas", &PrivacyCanvas::privacyCanvas)
      .field("menuCanvases", &PrivacyCanvas::menuCanvases)
      .operation("privacyOpenBtn", &PrivacyCanvas::privacyOpenBtn)
      .operation("privacyDoneBtn", &PrivacyCanvas::privacyDoneBtn)
      .operation("OpenRewardedScene", &PrivacyCanvas::OpenRewardedScene)
      .check(&PrivacyCanvas::checkCanvas);
}

void PrivacyCanvas::setUp() {
  world().store().setString(PersistedKeys::kPrivacy, PersistedKeys::kTrueText);
  privacyCanvas->setActive(false);
  showMenus(true);
  noteOffline();
}

void PrivacyCanvas::privacyOpenBtn() {
  privacyCanvas->setActive(true);
  showMenus(false);
  noteOffline();
}

void PrivacyCanvas::privacyDoneBtn() {
  world().store().setString(PersistedKeys::kPrivacy, PersistedKeys::kTrueText);
  privacyCanvas->setActive(false);
  showMenus(true);
  noteOffline();
}

void PrivacyCanvas::OpenRewardedScene() {
  world().loadScene(Scenes::kPrivacyCanvasRewardedScene);
}

void PrivacyCanvas::showMenus(bool shown) {
  // An empty list leaves nothing to switch. Entries are dereferenced without a test, so each one
  // has to be set.
  for (const engine::Ref<engine::SceneObject>& canvas : menuCanvases) {
    canvas->setActive(shown);
  }
}

void PrivacyCanvas::noteOffline() {
  // The lookup comes first, so connectivity is tested only when an ad object was found.
  if (world().find(kAdObjectName) && !CheckInternetConnectionScript::isInternetConnected(world())) {
    world().log().write(kOfflineNotice);
  }
}

void PrivacyCanvas::checkCanvas() const {
  // Only this reference is required here; menuCanvases may be empty.
  if (privacyCanvas.empty()) {
    throw std::runtime_error("the privacy canvas needs its \"privacyCanvas\"");
  }
}
