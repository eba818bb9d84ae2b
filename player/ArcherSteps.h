#pragma once

#include <memory>

#include "engine/assets/AudioClip.h"
#include "engine/audio/StepCadence.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// The archer's steps on the ground: footsteps on foot and hoofbeats on horseback, one for each
// stride travelled, so that they quicken with the pace; none in the air or standing still.
// Played as one-shots through the AudioSource of its own object. It only listens: it draws no
// random numbers, schedules nothing and writes no log line.
class ArcherSteps : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<ArcherSteps>& t);

  std::shared_ptr<const engine::AudioClip> footStep;  // none: silent on foot
  std::shared_ptr<const engine::AudioClip> hoofBeat;  // none: silent on horseback
  float footStride = 0.8f;                            // metres between footsteps
  float hoofStride = 2.0f;                            // metres of one galloping stride

  void setUp() override;
  void step() override;

 private:
  void checkContent() const;
  bool onGround() const;

  engine::StepCadence cadence_;
  bool riding_ = false;
};
