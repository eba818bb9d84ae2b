/*
 * Turns the enabled state of the combat behaviour into sound. Each step compares it with the state
 * kept from the step before: off to on plays the wake call, and while it stays on, the distance
 * covered times the footsteps. Both sounds pass through play, which drops them when the clip or an
 * active source is missing.
 */
#include "wildlife/AnimalVoice.h"

#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "wildlife/MarineTroopHitDownToRun.h"

namespace {

const bool kRegistered = engine::registerComponent<AnimalVoice>();

}  // namespace

void AnimalVoice::describe(engine::ComponentTypeBuilder<AnimalVoice>& t) {
  t.name("AnimalVoice")
      .field("wakeCall", &AnimalVoice::wakeCall)
      .field("chargeStep", &AnimalVoice::chargeStep)
      .field("stride", &AnimalVoice::stride)
      .check(&AnimalVoice::checkContent);
}

void AnimalVoice::checkContent() const {
  if (!object().getComponent<engine::AudioSource>()) {
    throw std::invalid_argument("the animal's voice needs an AudioSource on its object");
  }
  if (!object().getComponent<MarineTroopHitDownToRun>()) {
    throw std::invalid_argument("the animal's voice needs its MarineTroopHitDownToRun");
  }
}

void AnimalVoice::play(const std::shared_ptr<const engine::AudioClip>& clip) {
  engine::AudioSource* source = object().getComponent<engine::AudioSource>().tryGet();
  if (clip && source != nullptr && source->isActiveAndEnabled()) {
    source->playOneShot(clip);
  }
}

void AnimalVoice::step() {
  const MarineTroopHitDownToRun* combat = object().getComponent<MarineTroopHitDownToRun>().tryGet();
  const bool charging = combat != nullptr && combat->enabled();
  if (charging && !charging_) {
    play(wakeCall);
    // Starts the measure at the waking place, so ground covered on patrol does not count toward
    // the first step.
    cadence_.reset(transform().position(), stride);
  }
  // Stored after the test, so the call sounds once per waking.
  charging_ = charging;
  if (charging && cadence_.advance(transform().position(), stride)) {
    play(chargeStep);
  }
}
