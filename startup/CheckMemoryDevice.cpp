/*
 * Shows and hides a dialogue in answer to device notices, focus changes and the operations named
 * in describe. onLoad settles which guard stays; setUp then keeps its object across loads and
 * subscribes to low memory. From there OnLowMemory opens the dialogue unless NeverAsk is set.
 */
#include "startup/CheckMemoryDevice.h"

#include <stdexcept>

#include "engine/scene/ActionLauncher.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace {

const bool kRegistered = engine::registerComponent<CheckMemoryDevice>();

}  // namespace

void CheckMemoryDevice::describe(engine::ComponentTypeBuilder<CheckMemoryDevice>& t) {
  t.name("CheckMemoryDevice")
      .field("LowMemoryDialogue", &CheckMemoryDevice::LowMemoryDialogue)
      .operation("OpenStorageSettings", &CheckMemoryDevice::OpenStorageSettings)
      .operation("QuiteApplicationNow", &CheckMemoryDevice::QuiteApplicationNow)
      .operation("NeverAskAgain", &CheckMemoryDevice::NeverAskAgain)
      .operation("CancelDialogue", &CheckMemoryDevice::CancelDialogue)
      .check(&CheckMemoryDevice::checkDialogue);
}

void CheckMemoryDevice::onLoad() {
  // running_ is set only after this loop finds no rival, so the first guard loaded keeps running
  // and a later one leaves with running_ still false.
  for (const engine::Ref<CheckMemoryDevice>& other :
       world().findComponents<CheckMemoryDevice>(true)) {
    if (other.get() != this && other->running_ && !other->retired_) {
      retired_ = true;
      // The whole tree goes, not just this object, because the dialogue may sit elsewhere under
      // the same root.
      engine::SceneObject& root = transform().root().object();
      root.setActive(false);
      world().destroy(root);
      return;
    }
  }
  running_ = true;
}

void CheckMemoryDevice::setUp() {
  world().keepAcrossLoads(object());
  world().device().subscribeLowMemory(*this, [this] { OnLowMemory(); });
}

void CheckMemoryDevice::onFocus(bool focused) {
  if (focused) {
    LowMemoryDialogue->setActive(false);
  }
}

void CheckMemoryDevice::OnLowMemory() {
  if (!NeverAsk) {
    LowMemoryDialogue->setActive(true);
  }
}

void CheckMemoryDevice::OpenStorageSettings() {
  object().getComponentInChildren<engine::ActionLauncher>(true)->Launch();
}

void CheckMemoryDevice::QuiteApplicationNow() {
  world().device().quit();
}

void CheckMemoryDevice::NeverAskAgain() {
  // This silences later notices only; the dialogue already open has to be closed separately.
  NeverAsk = true;
  LowMemoryDialogue->setActive(false);
}

void CheckMemoryDevice::CancelDialogue() {
  LowMemoryDialogue->setActive(false);
}

void CheckMemoryDevice::checkDialogue() const {
  // Tested first because the root comparison below reads through the reference.
  if (LowMemoryDialogue.empty()) {
    throw std::runtime_error("the guard needs its \"LowMemoryDialogue\"");
  }
  // The dialogue opens in later scenes too, so it must be kept with the guard.
  if (&LowMemoryDialogue->transform().root() != &transform().root()) {
    throw std::runtime_error(
        "the \"LowMemoryDialogue\" must sit in the guard's own tree, which outlives scene loads");
  }
}
