#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/AnimationClip.h"

namespace engine {

class Animation;

// One clip as an Animation component plays it: named after the clip, with its own wrap mode
// (the clip's to start with), layer, blend weight, speed and time.
//
// Time is seconds of the clip, moved on by the frame time x speed while the state is enabled.
// It is not wrapped: a Loop, PingPong or ClampForever state keeps counting, so normalizedTime
// passes 1 at the end of the first lap and 2 at the end of the second, and writing it back to
// 0 starts over. A Once (or Default) state stops when its time reaches the end: it shows the
// last frame in that frame, then it is disabled, rewound to 0 and given weight 0.
//
// The weight is what the last animation pass (or setWeight) left; Animation's play and
// cross-fade aim it, and the next pass moves it.
class AnimationState {
 public:
  AnimationState(Animation& owner, std::shared_ptr<const AnimationClip> clip);
  ~AnimationState();
  AnimationState& operator=(const AnimationState&) = delete;

  // States made one after another lie side by side, as components do, so the animation pass
  // reads them in order, each one cache line.
  static void* operator new(std::size_t size);
  static void operator delete(void* place, std::size_t size);

  const std::string& name() const { return clip_->name(); }
  const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
  float length() const { return clip_->length(); }  // seconds

  WrapMode wrapMode() const { return wrap_; }
  void setWrapMode(WrapMode wrap) { wrap_ = wrap; }
  // Higher layers take their weight first when states blend; any int, negative ones too.
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }
  float weight() const { return weight_; }
  // Takes the weight now and ends any aim at another. Negative weights count as 0.
  void setWeight(float weight);
  float speed() const { return speed_; }
  void setSpeed(float speed);
  float time() const { return time_; }
  // time / length; 0 for a clip of length 0.
  float normalizedTime() const;
  void setNormalizedTime(float normalizedTime);
  bool enabled() const { return enabled_; }
  // Disabling pauses the state where it is; it neither rewinds nor changes the weight.
  void setEnabled(bool enabled) { setEnabledFlag(enabled); }

  // The time within the clip that this state shows, after its wrap mode (seconds).
  float clipTime() const;

 private:
  friend class Animation;

  // Copies are made by their Animation only, which gives each its new owner at once and
  // counts them.
  AnimationState(const AnimationState&) = default;
  void start() { setEnabledFlag(true); }
  // Every change of enabled_ goes through here: the owner keeps track of its enabled states.
  void setEnabledFlag(bool enabled);
  // Disabled, rewound and weightless, aimed nowhere.
  void stop();
  // From the next pass on, moves the weight toward target at one whole weight per fadeLength
  // seconds, or at once for a fadeLength of 0 or less. With stopAtZero the state stops when
  // its weight gets to 0.
  void aim(float target, float fadeLength, bool stopAtZero);
  // Advances time and weight by deltaTime seconds; true when the state is due to stop after
  // this frame: a Once state at its end, or a state aimed to stop that got to weight 0.
  bool advance(float deltaTime);
  bool accept(float value, const char* what) const;

  Animation* owner_;
  std::uint32_t index_ = 0;  // in the owner's states, which the owner keeps up to date
  std::shared_ptr<const AnimationClip> clip_;
  WrapMode wrap_;
  int layer_ = 0;
  float weight_ = 0;
  float speed_ = 1;
  float time_ = 0;
  bool enabled_ = false;
  bool aimed_ = false;
  bool instant_ = false;
  bool stopAtZero_ = false;
  float target_ = 0;
  float rate_ = 0;  // weight per second
};

}  // namespace engine
