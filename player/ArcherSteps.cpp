/*
 * Plays a step sound whenever the archer has covered one stride on the ground. Each step call
 * reads the shared flag FireButtonState::enableHorse, which selects both stride and clip, and
 * passes the current position to the cadence. The cadence decides when a sound is due, so setUp
 * must reset it before the first step.
 */
#include "player/ArcherSteps.h"

#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "state/FireButtonState.h"

namespace {

const bool kRegistered = engine::registerComponent<ArcherSteps>();

}  // namespace

void ArcherSteps::describe(engine::ComponentTypeBuilder<ArcherSteps>& t) {
  t.name("ArcherSteps")
      .field("footStep", &ArcherSteps::footStep)
      .field("hoofBeat", &ArcherSteps::hoofBeat)
      .field("footStride", &ArcherSteps::footStride)
      .field("hoofStride", &ArcherSteps::hoofStride)
      .check(&ArcherSteps::checkContent);
}

void ArcherSteps::checkContent() const {
  if (!object().getComponent<engine::AudioSource>()) {
    throw std::invalid_argument("the steps need an AudioSource on the archer's object");
  }
}

void ArcherSteps::setUp() {
  riding_ = FireButtonState::enableHorse;
  cadence_.reset(transform().position(), riding_ ? hoofStride : footStride);
}

bool ArcherSteps::onGround() const {
  // An object without a CharacterController counts as grounded, so its steps still sound.
  const engine::CharacterController* character =
      object().getComponent<engine::CharacterController>().tryGet();
  return character == nullptr || character->isGrounded();
}

void ArcherSteps::step() {
  const bool riding = FireButtonState::enableHorse;
  const float stride = riding ? hoofStride : footStride;
  if (riding != riding_) {
    // Mounting or dismounting moves the archer by the saddle's height: no step in that.
    riding_ = riding;
    cadence_.reset(transform().position(), stride);
    return;
  }
  if (!onGround()) {
    // The cadence is still given the position in the air, but this branch returns before a sound
    // can play.
    cadence_.follow(transform().position());
    return;
  }
  if (!cadence_.advance(transform().position(), stride)) {
    return;
  }
  const std::shared_ptr<const engine::AudioClip>& clip = riding ? hoofBeat : footStep;
  engine::AudioSource* source = object().getComponent<engine::AudioSource>().tryGet();
  // A missing clip or a disabled source only mutes this step: advance has already run, so the
  // sound is not made up later.
  if (clip && source != nullptr && source->isActiveAndEnabled()) {
    source->playOneShot(clip);
  }
}
