/*
 * Turns changes in an arrow's state into one-shot sounds. Each step compares the arrow's parent
 * and its projectile's flight with what the step before saw, and a clip plays only on a change.
 * The two remembered flags start from the state found in setUp, so an arrow that begins in the
 * hand or in flight makes no sound for it.
 */
#include "combat/ArrowSounds.h"

#include <stdexcept>
#include <string_view>

#include "combat/projectile.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

const bool kRegistered = engine::registerComponent<ArrowSounds>();

// Where the bow sequences put the arrow that is about to be shot.
constexpr std::string_view kHand = "Bip01 R Hand";

}  // namespace

void ArrowSounds::describe(engine::ComponentTypeBuilder<ArrowSounds>& t) {
  t.name("ArrowSounds")
      .field("drawSound", &ArrowSounds::drawSound)
      .field("releaseSound", &ArrowSounds::releaseSound)
      .field("hitSound", &ArrowSounds::hitSound)
      .check(&ArrowSounds::checkContent);
}

void ArrowSounds::checkContent() const {
  if (!object().getComponent<engine::AudioSource>()) {
    throw std::invalid_argument("the arrow's sounds need an AudioSource on its object");
  }
  if (!object().getComponent<projectile>()) {
    throw std::invalid_argument("the arrow's sounds need its projectile");
  }
}

bool ArrowSounds::inHand() const {
  // An arrow without a parent, as after a hit, counts as not in the hand.
  const engine::Transform* parent = transform().parent().tryGet();
  return parent != nullptr && parent->object().name() == kHand;
}

void ArrowSounds::play(const std::shared_ptr<const engine::AudioClip>& clip) {
  engine::AudioSource* source = object().getComponent<engine::AudioSource>().tryGet();
  if (clip && source != nullptr && source->isActiveAndEnabled()) {
    source->playOneShot(clip);
  }
}

void ArrowSounds::setUp() {
  inHand_ = inHand();
  const projectile* arrow = object().getComponent<projectile>().tryGet();
  flying_ = arrow != nullptr && arrow->inFlight();
}

void ArrowSounds::step() {
  const bool hand = inHand();
  if (hand && !inHand_) {
    play(drawSound);
  }
  inHand_ = hand;
  const projectile* arrow = object().getComponent<projectile>().tryGet();
  const bool flying = arrow != nullptr && arrow->inFlight();
  if (flying && !flying_) {
    play(releaseSound);
  } else if (!flying && flying_ && transform().parent().empty()) {
    // A flight that ends with a parent set is a return to the quiver, so it stays silent.
    play(hitSound);
  }
  // Stored last, because both tests above need the previous step's value.
  flying_ = flying;
}
