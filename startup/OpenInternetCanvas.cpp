/*
 * Tests connectivity when the gate loads and at each focus gain, then uses the answer to switch
 * the canvas and the ad object in opposite directions and, in the start scene, to time the scene
 * change. onLoad first settles which instance runs: a newcomer that finds a running gate retires
 * and hands its work to that one. The two share startNoticeOwed_, which holds the ad object's
 * notice back until a check succeeds. showOnline runs before that notice on both paths, so the
 * listeners hear it after the ad object has been activated.
 */
#include "startup/OpenInternetCanvas.h"

#include <stdexcept>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "startup/CheckInternetConnectionScript.h"
#include "startup/StartSceneListener.h"
#include "state/Scenes.h"

namespace {

const bool kRegistered = engine::registerComponent<OpenInternetCanvas>();

constexpr float kMoveOnSeconds = 3.0f;

}  // namespace

void OpenInternetCanvas::describe(engine::ComponentTypeBuilder<OpenInternetCanvas>& t) {
  t.name("OpenInternetCanvas")
      .field("InternetCheckCanvas", &OpenInternetCanvas::InternetCheckCanvas)
      .field("AddCallHolder", &OpenInternetCanvas::AddCallHolder)
      .operation("LoadNextSceneButton", &OpenInternetCanvas::LoadNextSceneButton)
      .operation("LoadNextScene", &OpenInternetCanvas::LoadNextScene)
      .check(&OpenInternetCanvas::checkCanvas);
}

void OpenInternetCanvas::onLoad() {
  for (const engine::Ref<OpenInternetCanvas>& other :
       world().findComponents<OpenInternetCanvas>(true)) {
    if (other.get() != this && other->running_ && !other->retired_) {
      retire();
      // Must be set before the next call, which reads it: online the notice goes out at once,
      // offline the flag stays set for onFocus.
      other->startNoticeOwed_ = true;
      other->startSceneLoaded();
      return;
    }
  }
  // Reached only when no running gate was found. startNoticeOwed_ is still false here, so the
  // first start scene sends no notice.
  running_ = true;
  world().keepAcrossLoads(object());
  if (AddCallHolder) {
    world().keepAcrossLoads(*AddCallHolder);
  }
  startSceneLoaded();
}

void OpenInternetCanvas::startSceneLoaded() {
  const bool online = CheckInternetConnectionScript::isInternetConnected(world());
  showOnline(online);
  if (online) {
    if (startNoticeOwed_) {
      tellAdObjectStartSceneLoaded();
    }
    LoadNextSceneButton();
  }
}

void OpenInternetCanvas::onFocus(bool focused) {
  if (!focused) {
    return;
  }
  const bool online = CheckInternetConnectionScript::isInternetConnected(world());
  showOnline(online);
  // LoadNextSceneButton tests the scene as well; the test here keeps the notice from being sent in
  // another scene.
  if (online && world().activeSceneIndex() == Scenes::kStartScene) {
    if (startNoticeOwed_) {
      tellAdObjectStartSceneLoaded();
    }
    LoadNextSceneButton();
  }
  if (online) {
    // Activated outside the start scene, an ad object starts no first-banner timer.
    startNoticeOwed_ = false;
  }
}

void OpenInternetCanvas::showOnline(bool online) {
  InternetCheckCanvas->setActive(!online);
  if (AddCallHolder) {
    AddCallHolder->setActive(online);
  }
}

void OpenInternetCanvas::LoadNextSceneButton() {
  if (world().activeSceneIndex() == Scenes::kStartScene) {
    // The text matches the operation name registered in describe.
    schedule("LoadNextScene", kMoveOnSeconds);
  }
}

void OpenInternetCanvas::LoadNextScene() {
  world().loadScene(Scenes::kAfterSplash);
}

void OpenInternetCanvas::tellAdObjectStartSceneLoaded() {
  // Cleared before the test for an ad object, so the debt ends even when there is nobody to tell.
  startNoticeOwed_ = false;
  if (!AddCallHolder) {
    return;
  }
  for (const engine::Ref<engine::Behaviour>& b :
       AddCallHolder->getComponentsInChildren<engine::Behaviour>(true)) {
    // StartSceneListener is not a Behaviour, so the search collects all behaviours and the cast
    // picks out those that also implement it.
    if (auto* listener = dynamic_cast<StartSceneListener*>(b.get())) {
      world().guarded(*b, "startSceneLoadedAgain", [&] { listener->startSceneLoadedAgain(); });
    }
  }
}

void OpenInternetCanvas::retire() {
  retired_ = true;
  engine::SceneObject& root = transform().root().object();
  root.setActive(false);
  world().destroy(root);
  if (AddCallHolder) {
    engine::SceneObject& adRoot = AddCallHolder->transform().root().object();
    // A root already kept across loads is spared, so a reference leading to the surviving ad
    // object does not destroy it.
    if (!adRoot.keptAcrossLoads()) {
      adRoot.setActive(false);
      world().destroy(adRoot);
    }
  }
}

void OpenInternetCanvas::checkCanvas() const {
  // Tested first because the root comparison below dereferences the canvas.
  if (InternetCheckCanvas.empty()) {
    throw std::runtime_error("the gate needs its \"InternetCheckCanvas\"");
  }
  // The gate shows the canvas in later scenes too, so it must be kept with the gate.
  if (&InternetCheckCanvas->transform().root() != &transform().root()) {
    throw std::runtime_error(
        "the \"InternetCheckCanvas\" must sit in the gate's own tree, which outlives scene loads");
  }
}
