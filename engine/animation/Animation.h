#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationState.h"
#include "engine/assets/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace engine {

// Which other states a play or a cross-fade stops.
enum class PlayMode { StopSameLayer, StopAll };

// Plays clips on a model by name; each clip has a state named after it (AnimationState). The
// world's AnimationSystem moves every enabled Animation on an active object on once a frame,
// after afterStep(), by the frame time (so time scale 0 holds it), and poses the bones below
// the object from the clips' curves.
//
// play() and crossFade() enable a state and aim its weight at 1, and the weights of the other
// playing states of its layer (or of every layer) at 0; play() at once, crossFade() at one
// whole weight per fade length. Weights move when the frame's animation runs (until then
// weight() and isPlaying() tell of the frame before), and each other state stops when its
// weight gets to 0. A call re-aims every state it touches, so calling a
// cross-fade again every frame does not slow it, and with the stop-all mode the last play or
// cross-fade of a frame is the one that takes the model over, whatever came before it in the
// frame. Neither rewinds a state that plays already; stop() acts at once.
//
// Blending, per bone property: layers from the highest down take weight first, each at most
// what the layers above left (states of one layer that together ask for more share it in
// proportion); the weights a bone gets are then normalised, so a lone state shows fully at any
// weight above 0. Bone properties that no playing state drives keep their values.
//
// Bones are looked up by path at the first pose and kept. A missing bone is skipped without a
// message, as content carries partial skeletons; it is looked up again after a change of
// clips. A bound bone that is destroyed is looked up again by itself.
//
// A name without a state writes one log line per play, crossFade or stop and changes nothing;
// operator[] throws MissingReference for it, so the calling behaviour's callback ends with the
// engine's usual log line. isPlaying() and state() answer false and null without a message.
class Animation : public Behaviour {
 public:
  static constexpr float kDefaultFadeLength = 0.3f;  // seconds

  Animation();
  Animation(const Animation& other);

  static void describe(ComponentTypeBuilder<Animation>& t);

  const std::vector<std::shared_ptr<const AnimationClip>>& clips() const { return clips_; }
  // Replaces the clips; states whose clip stays keep their settings and times. Empty entries
  // are left out with a log line.
  void setClips(std::vector<std::shared_ptr<const AnimationClip>> clips);
  // A clip of a name that has a state already gives that name a fresh state.
  void addClip(std::shared_ptr<const AnimationClip> clip);
  // The clip of play() without a name and of playAutomatically; it joins the clips.
  const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
  void setClip(std::shared_ptr<const AnimationClip> clip);
  // Plays the default clip when the component first becomes live.
  bool playAutomatically() const { return playAutomatically_; }
  void setPlayAutomatically(bool play) { playAutomatically_ = play; }

  AnimationState* state(std::string_view name);
  const AnimationState* state(std::string_view name) const;
  AnimationState& operator[](std::string_view name);
  std::size_t stateCount() const { return entries_.size(); }

  // Each returns false, with a log line, when there is nothing of that name to play.
  bool play(PlayMode mode = PlayMode::StopSameLayer);
  bool play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
  // A fade length of 0 or less plays at once.
  bool crossFade(std::string_view name, float fadeLength = kDefaultFadeLength,
                 PlayMode mode = PlayMode::StopSameLayer);
  void stop();
  void stop(std::string_view name);
  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;

  // One frame: moves every enabled state on by deltaTime seconds, then poses the bones.
  void advance(float deltaTime);

  void setUp() override;

 private:
  friend class AnimationState;

  // The first bytes and the length of a name: equal for equal names, and for names of up to
  // kKeyedLength bytes equal only for equal names.
  struct NameKey {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    bool operator==(const NameKey&) const = default;
  };
  static constexpr std::size_t kKeyedLength = 15;
  static NameKey keyOf(std::string_view name);

  struct Entry {
    std::unique_ptr<AnimationState> state;
    std::vector<std::uint32_t> bindings;  // per bone of the clip, an index into bindings_
    // Of the state's name: a look-up by name reads the state and its clip only for a match
    // of a long name.
    NameKey nameKey;
  };
  struct Binding {
    std::string path;
    Ref<Transform> bone;
    bool found;
  };
  // One bone's blend of the frame being posed; index 0 position, 1 rotation, 2 scale.
  struct Pose {
    Transform* bone;
    float remaining[3];
    float layerSum[3];
    float weight[3];
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };

  Entry* find(std::string_view name);
  const Entry* find(std::string_view name) const;
  Entry makeEntry(std::shared_ptr<const AnimationClip> clip);
  void report(const std::string& what) const;
  void aimAll(AnimationState& target, float fadeLength, PlayMode mode);
  Ref<Transform> lookUp(const std::string& path) const;
  std::uint32_t bindingFor(const std::string& path);
  void bind();
  void refreshBones();
  void pose();
  void blendLayer(std::size_t begin, std::size_t end);

  // States of entries_ that are enabled, kept by the states themselves: a frame with none has
  // nothing to move or pose, and reads no state. Declared before entries_, which outlives it
  // otherwise while its states go.
  std::size_t enabledStates_ = 0;
  std::vector<std::shared_ptr<const AnimationClip>> clips_;
  std::shared_ptr<const AnimationClip> clip_;
  bool playAutomatically_ = true;
  std::vector<Entry> entries_;

  bool bound_ = false;
  std::vector<Binding> bindings_;
  // Scratch of each frame, kept to spare allocations.
  std::vector<Pose> poses_;
  std::vector<std::uint32_t> active_;  // entries to blend, highest layer first
  std::vector<float> clipTimes_;       // of each active entry, seconds
  std::vector<std::uint32_t> ending_;
};

}  // namespace engine
