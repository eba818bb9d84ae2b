/*
 * Starts the menu tune when its component is set up, after setting the listener volume from the
 * stored sound switch. checkContent() is registered in describe() and demands a clip and an
 * AudioSource on the same object.
 */
#include "menus/MenuMusic.h"

#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "state/PersistedKeys.h"

namespace {

const bool kRegistered = engine::registerComponent<MenuMusic>();

}  // namespace

void MenuMusic::describe(engine::ComponentTypeBuilder<MenuMusic>& t) {
  t.name("MenuMusic").field("music", &MenuMusic::music).check(&MenuMusic::checkContent);
}

void MenuMusic::checkContent() const {
  if (!music) {
    throw std::invalid_argument("music must name the menus' tune");
  }
  if (!object().getComponent<engine::AudioSource>()) {
    throw std::invalid_argument("the menus' tune needs an AudioSource on its object");
  }
}

void MenuMusic::setUp() {
  // Only the exact off text mutes; any other stored text gives full volume.
  const bool soundOff =
      world().store().getString(PersistedKeys::kSoundOn) == PersistedKeys::kSoundOffText;
  // Comes before the early return, so the switch holds even when the source is disabled and no
  // tune starts.
  engine::AudioSystem::of(world()).setListenerVolume(soundOff ? 0.0f : 1.0f);
  engine::AudioSource* source = object().getComponent<engine::AudioSource>().tryGet();
  if (source == nullptr || !source->isActiveAndEnabled()) {
    return;
  }
  source->setClip(music);
  source->setLoop(true);
  source->play();
}
