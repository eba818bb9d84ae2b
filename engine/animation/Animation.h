#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationState.h"
#include "engine/assets/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/core/SmallVector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace engine {

class AnimationSystem;
class BonePose;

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
// A frame's pose is held back until one of the bones is read or written (through its
// Transform, which settles it first): a bone then gets the poses held back since it was last
// read, blended from the clips' times and weights of the frames that made them, in the order
// the Animations posed, exactly as if they had been written at once. Bones nobody reads cost
// nothing to pose.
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
  ~Animation() override;
  Animation& operator=(const Animation&) = delete;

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

  // For read-ahead through a Ref (ComponentType.h): stage 0 the look-up table, stage 1 the
  // states.
  void prefetchForUse(int stage) const noexcept;

  // One frame: moves every enabled state on by deltaTime seconds, then poses the bones.
  void advance(float deltaTime);

  void setUp() override;

 private:
  friend class AnimationState;
  friend class AnimationSystem;
  friend class BonePose;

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
    std::vector<std::int32_t> boneOf;     // per binding, its bone of the clip, or -1
  };
  // What a look-up by name reads of a state, kept with the Animation: the state itself is
  // read only for a match (and its clip only for a long name).
  struct Slot {
    NameKey nameKey;
    AnimationState* state;
  };
  struct Binding {
    std::string path;
    Ref<Transform> bone;
    bool found;
    BonePose* pose;  // the bone's pose source, while the bone is bound
  };
  // A state as the held-back pose blends it: its entry and what it showed in that frame.
  struct Held {
    std::uint32_t entry;
    int layer;
    float weight;
    float clipTime;  // seconds
  };
  // What each frame's pose makes and drops again, shared by the Animations of a thread.
  struct Scratch;
  static Scratch& scratch();

  AnimationState* find(std::string_view name) const;
  Entry* findEntry(std::string_view name);
  Entry makeEntry(std::shared_ptr<const AnimationClip> clip);
  // After a change of entries_: the states' places, the slots and the count of enabled ones.
  void reindex();
  // The state at index turned enabled or disabled.
  void countEnabled(std::uint32_t index, bool enabled);
  // Calls f with the index of each enabled state, in entry order.
  template <class F>
  void forEachEnabled(F&& f) const;
  // Asks for the memory of the states a frame will read (a hint; changes nothing).
  void prefetchEnabledStates() const;
  void report(const std::string& what) const;
  void aimAll(AnimationState& target, float fadeLength, PlayMode mode);
  Ref<Transform> lookUp(const std::string& path) const;
  std::uint32_t bindingFor(const std::string& path);
  void bind();
  void unbind();
  void attach(std::uint32_t binding, Transform& bone);
  void refreshBones();
  void pose();
  // Whether the pose next writes every bone property that held_ writes.
  bool covers(const std::vector<Held>& next) const;
  // Every bone gets the poses held back for it.
  void settleAll();
  // Blends the held-back pose into one bone, as the frame that made it would have.
  void poseBone(std::uint32_t binding, Transform& bone) const;

  // What a frame reads comes first, next to the component's own fields.
  //
  // States of entries_ that are enabled, kept by the states themselves: a frame with none has
  // nothing to move or pose, and the AnimationSystem does not read the Animation at all.
  std::uint32_t enabledStates_ = 0;
  // In the AnimationSystem's list of those with enabled states.
  bool listed_ = false;
  static constexpr std::size_t kInlineStates = 5;  // as many as an animal has on its own object
  SmallVector<Slot, kInlineStates> slots_;         // per entry
  // Of the states with an index below kMaskedStates, the enabled ones: while there are no
  // other states, a frame reads no state that is not enabled.
  static constexpr std::size_t kMaskedStates = 64;
  std::uint64_t enabledLow_ = 0;
  AnimationSystem* system_;
  // Tracked::retirements() when the bones were last checked for ones destroyed.
  std::uint64_t bonesChecked_ = 0;
  // The pose held back, highest layer first, and its place in the world's order of poses (0
  // for none yet).
  std::uint64_t heldPose_ = 0;
  static constexpr std::size_t kInlineHeld = 2;
  SmallVector<Held, kInlineHeld> held_;
  bool bound_ = false;
  // A bone was read since the bones were last marked stale: the next pose marks them again.
  bool boneRead_ = true;

  std::uint64_t made_ = 0;  // the order in which the world's Animations were made

  bool playAutomatically_ = true;
  std::vector<std::shared_ptr<const AnimationClip>> clips_;
  std::shared_ptr<const AnimationClip> clip_;
  std::vector<Entry> entries_;
  std::vector<Binding> bindings_;
};

}  // namespace engine
