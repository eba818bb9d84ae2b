#pragma once

#include <memory>

#include "engine/assets/AudioClip.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// The sounds of one arrow of the quiver: the bow drawn when the arrow comes into the archer's
// right hand, the release the moment it leaves, and its hit where its flight ends (none when it
// goes back to the quiver instead). Played as one-shots through the AudioSource of the arrow's
// object, from where the arrow is. It only listens to the arrow's projectile: it draws no
// random numbers, schedules nothing and writes no log line.
class ArrowSounds : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<ArrowSounds>& t);

  std::shared_ptr<const engine::AudioClip> drawSound;     // none: a silent draw
  std::shared_ptr<const engine::AudioClip> releaseSound;  // none: a silent release
  std::shared_ptr<const engine::AudioClip> hitSound;      // none: it lands in silence

  void setUp() override;
  void step() override;

 private:
  void checkContent() const;
  bool inHand() const;
  void play(const std::shared_ptr<const engine::AudioClip>& clip);

  bool inHand_ = false;
  bool flying_ = false;
};
