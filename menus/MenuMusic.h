#pragma once

#include <memory>

#include "engine/assets/AudioClip.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// The menus' tune, played round and round through the AudioSource of its own object from the
// moment the screen is live. The stored sound switch holds here too: with "SoundOn" = "False"
// the listener volume is 0, so that the tune and the clicks are silent, as in the levels.
class MenuMusic : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<MenuMusic>& t);

  std::shared_ptr<const engine::AudioClip> music;

  void setUp() override;

 private:
  void checkContent() const;
};
