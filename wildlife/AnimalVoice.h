#pragma once

#include <memory>

#include "engine/assets/AudioClip.h"
#include "engine/audio/StepCadence.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// An animal's voice and tread: its call the moment it wakes (its combat behaviour is switched
// on), and its steps while it charges, one for each stride it runs. A killed animal, whose
// combat is switched off, falls quiet. Played as one-shots through the AudioSource of its own
// object. It only listens: it draws no random numbers, schedules nothing and writes no log line.
class AnimalVoice : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<AnimalVoice>& t);

  std::shared_ptr<const engine::AudioClip> wakeCall;    // none: it wakes in silence
  std::shared_ptr<const engine::AudioClip> chargeStep;  // none: it runs in silence
  float stride = 2.0f;                                  // metres between steps at a run

  void step() override;

 private:
  void checkContent() const;
  void play(const std::shared_ptr<const engine::AudioClip>& clip);

  engine::StepCadence cadence_;
  bool charging_ = false;
};
