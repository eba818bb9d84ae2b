/*
 * Keeps the playback of one clip: its time, its weight and whether it is enabled. aim() only
 * records where the weight should go; advance() moves time and weight and returns true when the
 * state is due to stop. The owning Animation poses the bones before it calls stop(), so the last
 * frame still shows.
 */
#include "engine/animation/AnimationState.h"

#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/internal/SlabPool.h"

namespace engine {

// The pool's places of 64 bytes start on cache lines: a state read in a frame is one line (on
// 64-bit machines a state is exactly that; with 32-bit pointers, as in the browser, smaller).
static_assert(sizeof(AnimationState) <= 64);

void* AnimationState::operator new(std::size_t size) {
  return SlabPool::forComponents().allocate(size);
}

void AnimationState::operator delete(void* place, std::size_t size) {
  SlabPool::forComponents().deallocate(place, size);
}

AnimationState::AnimationState(Animation& owner, std::shared_ptr<const AnimationClip> clip)
    : owner_(&owner), clip_(std::move(clip)), wrap_(clip_->wrapMode()) {}

// The owner counts its states again whenever they change.
AnimationState::~AnimationState() = default;

void AnimationState::setEnabledFlag(bool enabled) {
  // countEnabled() toggles a mask bit and steps a counter, so reporting an unchanged flag would
  // put both wrong.
  if (enabled != enabled_) {
    enabled_ = enabled;
    owner_->countEnabled(index_, enabled);
  }
}

bool AnimationState::accept(float value, const char* what) const {
  if (std::isfinite(value)) {
    return true;
  }
  owner_->report("state \"" + name() + "\" ignored a " + what + " that is not a number");
  return false;
}

void AnimationState::setWeight(float weight) {
  if (accept(weight, "weight")) {
    // A weight set by hand cancels a running fade and its stop at zero, so setting 0 here does not
    // end the state.
    weight_ = weight > 0 ? weight : 0;
    aimed_ = false;
    stopAtZero_ = false;
  }
}

void AnimationState::setSpeed(float speed) {
  if (accept(speed, "speed")) {
    speed_ = speed;
  }
}

float AnimationState::normalizedTime() const {
  return length() > 0 ? time_ / length() : 0.0f;
}

void AnimationState::setNormalizedTime(float normalizedTime) {
  if (accept(normalizedTime, "normalised time")) {
    time_ = normalizedTime * length();
  }
}

float AnimationState::clipTime() const {
  const float end = length();
  if (end <= 0) {
    return 0;
  }
  switch (wrap_) {
    case WrapMode::Loop:
      return MathUtil::repeat(time_, end);
    case WrapMode::PingPong: {
      // With a length of 2, a time of 3 is past the turn and reads the clip at 4 - 3 = 1.
      const float t = MathUtil::repeat(time_, 2 * end);
      return t > end ? 2 * end - t : t;
    }
    case WrapMode::Default:
    case WrapMode::Once:
    case WrapMode::ClampForever:
      break;
  }
  return MathUtil::clamp(time_, 0, end);
}

void AnimationState::stop() {
  setEnabledFlag(false);
  time_ = 0;
  weight_ = 0;
  aimed_ = false;
  stopAtZero_ = false;
}

void AnimationState::aim(float target, float fadeLength, bool stopAtZero) {
  aimed_ = true;
  // Written as a negation so that a NaN fade length also counts as instant.
  instant_ = !(fadeLength > 0);
  target_ = target;
  // Weight per second: a fade length of 0.5 gives 2, so going from 0.5 to 1 takes 0.25 seconds.
  rate_ = instant_ ? 0 : 1.0f / fadeLength;
  stopAtZero_ = stopAtZero;
}

bool AnimationState::advance(float deltaTime) {
  time_ += deltaTime * speed_;
  if (aimed_) {
    weight_ = instant_ ? target_ : MathUtil::moveTowards(weight_, target_, rate_ * deltaTime);
    aimed_ = weight_ != target_;
  }
  if (stopAtZero_ && weight_ == 0) {
    return true;
  }
  if (wrap_ == WrapMode::Once || wrap_ == WrapMode::Default) {
    // Backward play ends at the start of the clip; a speed of 0 is tested as forward.
    return speed_ >= 0 ? time_ >= length() : time_ <= 0;
  }
  return false;
}

}  // namespace engine
