#include "engine/animation/Animation.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/internal/BonePose.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Tracked.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<Animation>();

constexpr int kPosition = 0;
constexpr int kRotation = 1;
constexpr int kScale = 2;

// The target is left out of its own scope, so playing a state again does not stop it. StopAll
// reaches across layers; other modes stay within the target's layer.
bool inScope(const AnimationState& other, const AnimationState& target, PlayMode mode) {
  return &other != &target && (mode == PlayMode::StopAll || other.layer() == target.layer());
}

}  // namespace

struct Animation::Scratch {
  std::vector<std::uint32_t> active;  // entries to blend, highest layer first
  std::vector<Held> next;             // the pose being made
  std::vector<std::uint32_t> ending;  // states due to stop after the frame's pose
};

// One set of buffers per thread, shared by the animations it runs, so their capacity is reused
// from frame to frame. The contents mean nothing after the call that filled them, and advance()
// can keep ending across pose() because pose() uses only the other two.
Animation::Scratch& Animation::scratch() {
  thread_local Scratch shared;
  return shared;
}

Animation::Animation() : system_(&AnimationSystem::of(world())) {
  system_->add(*this);
}

Animation::Animation(const Animation& other)
    : Behaviour(other),
      system_(&AnimationSystem::of(world())),
      playAutomatically_(other.playAutomatically_),
      clips_(other.clips_),
      clip_(other.clip_) {
  system_->add(*this);
  entries_.reserve(other.entries_.size());
  for (const Entry& e : other.entries_) {
    // The state is copied with its playback values, but the bindings are left empty because they
    // refer to the bones of the other object.
    Entry copy{std::unique_ptr<AnimationState>(new AnimationState(*e.state)), {}, {}};
    copy.state->owner_ = this;
    entries_.push_back(std::move(copy));
  }
  // Comes after system_->add(), since a copied state that is enabled makes this call wake() for
  // the new component.
  reindex();
}

// Components go with their objects, and the bones below with them: a pose still held back
// has no one left to read it.
Animation::~Animation() {
  unbind();
  system_->remove(*this);
}

void Animation::describe(ComponentTypeBuilder<Animation>& t) {
  t.name("Animation")
      .property("clips", &Animation::setClips)
      .property("clip", &Animation::setClip)
      .property("playAutomatically", &Animation::setPlayAutomatically);
}

// ---------------------------------------------------------------- clips and states

namespace {

// Up to 8 bytes, byte k in bits 8k to 8k+7, read in at most two loads.
std::uint64_t packed(const char* bytes, std::size_t count) {
  // For counts 4 to 7 the two loads overlap, which is harmless under OR: with 6 bytes, high starts
  // at byte 2 and is shifted by 16 bits, so bytes 2 and 3 land on the bits they already hold. The
  // layout relies on a little-endian machine.
  if (count >= 4) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    std::memcpy(&low, bytes, sizeof low);
    std::memcpy(&high, bytes + count - 4, sizeof high);
    return std::uint64_t{low} | std::uint64_t{high} << (8 * (count - 4));
  }
  if (count == 0) {
    return 0;
  }
  auto at = [&](std::size_t k) {
    return std::uint64_t{static_cast<unsigned char>(bytes[k])} << (8 * k);
  };
  // Covers 1 to 3 bytes without a branch: count 1 reads byte 0 three times, count 2 reads 0, 1, 1,
  // and count 3 reads 0, 1, 2.
  return at(0) | at(count / 2) | at(count - 1);
}

}  // namespace

// The first 15 bytes, then the length's low byte.
Animation::NameKey Animation::keyOf(std::string_view name) {
  const std::size_t kept = std::min(name.size(), kKeyedLength);
  const std::size_t head = std::min<std::size_t>(kept, 8);
  NameKey key;
  // A 10-byte name puts bytes 0 to 7 in head, bytes 8 and 9 in the low bits of tail, and the
  // length 10 in its top byte. The tail takes at most 7 bytes, so the text does not reach the
  // length.
  key.head = packed(name.data(), head);
  key.tail = packed(name.data() + head, kept - head) |
             std::uint64_t{static_cast<unsigned char>(name.size() & 0xff)} << 56;
  return key;
}

Animation::Entry Animation::makeEntry(std::shared_ptr<const AnimationClip> clip) {
  return Entry{std::make_unique<AnimationState>(*this, std::move(clip)), {}, {}};
}

void Animation::reindex() {
  slots_.clear();
  // The count and the mask have to start from zero, because countEnabled() below flips bits and
  // adds to what is there.
  enabledStates_ = 0;
  enabledLow_ = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    AnimationState& s = *entries_[i].state;
    s.index_ = static_cast<std::uint32_t>(i);
    slots_.push_back(Slot{keyOf(s.name()), &s});
    if (s.enabled_) {
      countEnabled(s.index_, true);
    }
  }
}

// Call this only when a state's enabled flag really changes: the mask bit is flipped, not set, so
// a repeated call would clear it and skew the count. Going from 0 to 1 enabled states wakes the
// system.
void Animation::countEnabled(std::uint32_t index, bool enabled) {
  if (index < kMaskedStates) {
    enabledLow_ ^= std::uint64_t{1} << index;
  }
  if (!enabled) {
    --enabledStates_;
  } else if (enabledStates_++ == 0) {
    system_->wake(*this);
  }
}

template <class F>
void Animation::forEachEnabled(F&& f) const {
  if (slots_.size() <= kMaskedStates) {
    // Clearing the lowest set bit each round visits the states in index order: 0b1010 gives 1,
    // then 3. The loop runs on a copy of the mask, so f may disable states on the way.
    for (std::uint64_t rest = enabledLow_; rest != 0; rest &= rest - 1) {
      f(static_cast<std::uint32_t>(std::countr_zero(rest)));
    }
    return;
  }
  // The mask does not reach all slots here, so each state's own flag is read.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].state->enabled()) {
      f(static_cast<std::uint32_t>(i));
    }
  }
}

// Only a hint to the cache, with no effect on results. It is skipped when the mask cannot cover
// all the slots.
void Animation::prefetchEnabledStates() const {
  if (slots_.size() > kMaskedStates) {
    return;
  }
  for (std::uint64_t rest = enabledLow_; rest != 0; rest &= rest - 1) {
    // A state fills one cache line of its pool.
    __builtin_prefetch(slots_[std::countr_zero(rest)].state);
  }
}

void Animation::prefetchForUse(int stage) const noexcept {
  if (stage == 0) {
    prefetchLines(this, &enabledLow_);
    return;
  }
  if (slots_.size() > kInlineStates) {
    prefetchEnabledStates();
    return;
  }
  // A use by name may play, stop or set any of a few states.
  for (const Slot& s : slots_) {
    __builtin_prefetch(s.state);
  }
}

void Animation::setClips(std::vector<std::shared_ptr<const AnimationClip>> clips) {
  settleAll();  // the held pose reads the entries
  std::vector<Entry> old = std::move(entries_);
  entries_.clear();
  clips_.clear();
  for (std::shared_ptr<const AnimationClip>& c : clips) {
    if (!c) {
      report("an empty entry of the clip list is left out");
      continue;
    }
    // A clip that was already in the list keeps its state, and so its playback. Entries moved out
    // earlier have a null state, which the test skips when the same clip is listed twice.
    auto kept = std::find_if(old.begin(), old.end(),
                             [&](const Entry& e) { return e.state && e.state->clip() == c; });
    // If the name is already taken in the new list, addClip() replaces that entry, so the last of
    // two clips with one name wins.
    if (kept != old.end() && findEntry(c->name()) == nullptr) {
      entries_.push_back(std::move(*kept));
      clips_.push_back(std::move(c));
    } else {
      addClip(std::move(c));
    }
  }
  // Keeps play() without a name working when the new list leaves the default clip's name out; the
  // clip then goes to the end.
  if (clip_ && findEntry(clip_->name()) == nullptr) {
    addClip(clip_);
  }
  old.clear();  // the states left out go before the rest are counted
  reindex();
  bound_ = false;
}

void Animation::addClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) {
    report("an empty clip cannot be added");
    return;
  }
  settleAll();  // the held pose reads the entries
  bound_ = false;
  // A clip with a known name takes over the same position, which keeps entries_ and clips_ in
  // step. Its state is a new one, so the time and weight of the replaced state are lost.
  if (Entry* same = findEntry(clip->name())) {
    const auto i = static_cast<std::size_t>(same - entries_.data());
    entries_[i] = makeEntry(clip);
    clips_[i] = std::move(clip);
  } else {
    entries_.push_back(makeEntry(clip));
    clips_.push_back(std::move(clip));
  }
  reindex();
}

void Animation::setClip(std::shared_ptr<const AnimationClip> clip) {
  clip_ = std::move(clip);
  if (clip_) {
    const Entry* e = findEntry(clip_->name());
    // A state of the same name that plays a different clip is replaced too. An empty clip just
    // clears the default and leaves the states alone.
    if (e == nullptr || e->state->clip() != clip_) {
      addClip(clip_);
    }
  }
}

AnimationState* Animation::find(std::string_view name) const {
  const NameKey key = keyOf(name);
  for (const Slot& s : slots_) {
    // Names of up to kKeyedLength bytes fit in the key whole, so the string compare is skipped.
    // Two 20-byte names that differ only in their last byte share a key, and for those the compare
    // decides.
    if (s.nameKey == key && (name.size() <= kKeyedLength || s.state->name() == name)) {
      return s.state;
    }
  }
  return nullptr;
}

// While the entries change, before the slots follow them.
Animation::Entry* Animation::findEntry(std::string_view name) {
  for (Entry& e : entries_) {
    if (e.state->name() == name) {
      return &e;
    }
  }
  return nullptr;
}

AnimationState* Animation::state(std::string_view name) {
  return find(name);
}

const AnimationState* Animation::state(std::string_view name) const {
  return find(name);
}

AnimationState& Animation::operator[](std::string_view name) {
  if (AnimationState* s = state(name)) {
    return *s;
  }
  throw MissingReference("the Animation on \"" + object().path() + "\" has no state \"" +
                         std::string(name) + "\"");
}

void Animation::report(const std::string& what) const {
  world().log().write("Animation on \"" + object().path() + "\": " + what);
}

// ---------------------------------------------------------------- playing

bool Animation::play(PlayMode mode) {
  if (!clip_) {
    report("there is no default clip to play");
    return false;
  }
  return play(clip_->name(), mode);
}

bool Animation::play(std::string_view name, PlayMode mode) {
  AnimationState* target = find(name);
  if (target == nullptr) {
    report("there is no state \"" + std::string(name) + "\" to play");
    return false;
  }
  // Playing is a cross-fade of length 0.
  aimAll(*target, 0, mode);
  return true;
}

bool Animation::crossFade(std::string_view name, float fadeLength, PlayMode mode) {
  AnimationState* target = find(name);
  if (target == nullptr) {
    report("there is no state \"" + std::string(name) + "\" to cross-fade");
    return false;
  }
  aimAll(*target, fadeLength, mode);
  return true;
}

void Animation::aimAll(AnimationState& target, float fadeLength, PlayMode mode) {
  // The states it stops are among the enabled ones.
  forEachEnabled([&](std::uint32_t i) {
    AnimationState& other = *slots_[i].state;
    if (inScope(other, target, mode)) {
      other.aim(0, fadeLength, true);
    }
  });
  // Started after the scan, which therefore meets only states that were enabled before this call.
  // For crossFade("run", 0.3) while "walk" plays on the same layer, walk gets aim(0, 0.3, true)
  // and run gets aim(1, 0.3, false).
  target.start();
  target.aim(1, fadeLength, false);
}

void Animation::stop() {
  for (Entry& e : entries_) {
    e.state->stop();
  }
}

void Animation::stop(std::string_view name) {
  AnimationState* s = find(name);
  if (s == nullptr) {
    report("there is no state \"" + std::string(name) + "\" to stop");
    return;
  }
  s->stop();
}

bool Animation::isPlaying() const {
  return enabledStates_ > 0;
}

bool Animation::isPlaying(std::string_view name) const {
  const AnimationState* s = find(name);
  return s != nullptr && s->enabled();
}

void Animation::setUp() {
  if (playAutomatically_ && clip_) {
    play(clip_->name());
  }
}

// ---------------------------------------------------------------- frames

void Animation::advance(float deltaTime) {
  if (enabledStates_ == 0) {
    return;  // nothing moves, and pose() would find nothing to blend
  }
  std::vector<std::uint32_t>& ending = scratch().ending;
  ending.clear();
  forEachEnabled([&](std::uint32_t i) {
    if (slots_[i].state->advance(deltaTime)) {
      ending.push_back(i);
    }
  });
  // States that have ended are stopped after this call, because pose() looks at enabled states
  // only and would otherwise drop their last frame.
  pose();
  for (std::uint32_t i : ending) {
    slots_[i].state->stop();
  }
}

Ref<Transform> Animation::lookUp(const std::string& path) const {
  return path.empty() ? Ref<Transform>(transform()) : transform().find(path);
}

std::uint32_t Animation::bindingFor(const std::string& path) {
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    if (bindings_[i].path == path) {
      return static_cast<std::uint32_t>(i);
    }
  }
  // Clips that drive the same path share one binding. A path with no bone gets a binding as well,
  // with found false, so the indices hold and refreshBones() does not search for it again.
  Ref<Transform> bone = lookUp(path);
  const bool found = static_cast<bool>(bone);
  bindings_.push_back(Binding{path, bone, found, nullptr});
  return static_cast<std::uint32_t>(bindings_.size() - 1);
}

void Animation::bind() {
  unbind();
  bindings_.clear();
  for (Entry& e : entries_) {
    e.bindings.clear();
    for (const AnimationClip::Bone& b : e.state->clip()->bones()) {
      e.bindings.push_back(bindingFor(b.path));
    }
  }
  // Needs a second pass because boneOf has one place per binding, and the number of bindings is
  // known only now. It inverts e.bindings: a clip with bones at bindings 0 and 2 of 3 gets {0, -1,
  // 1}, where -1 means the clip does not drive that bone.
  for (Entry& e : entries_) {
    e.boneOf.assign(bindings_.size(), -1);
    for (std::size_t k = 0; k < e.bindings.size(); ++k) {
      e.boneOf[e.bindings[k]] = static_cast<std::int32_t>(k);
    }
  }
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    if (Transform* bone = bindings_[i].bone.tryGet()) {
      attach(static_cast<std::uint32_t>(i), *bone);
    }
  }
  bonesChecked_ = Tracked::retirements();
  // Makes the pose() that called this mark the newly bound bones.
  boneRead_ = true;
  bound_ = true;
}

void Animation::unbind() {
  for (Binding& b : bindings_) {
    if (b.pose != nullptr) {
      system_->leave(*b.pose, *this);
      b.pose = nullptr;
    }
  }
}

void Animation::attach(std::uint32_t binding, Transform& bone) {
  BonePose& pose = system_->bonePose(bone);
  pose.add(*this, binding);
  bindings_[binding].pose = &pose;
}

// A bound bone that was destroyed is looked up again; while nothing anywhere was destroyed,
// none can have been.
void Animation::refreshBones() {
  if (bonesChecked_ == Tracked::retirements()) {
    return;
  }
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    Binding& b = bindings_[i];
    if (!b.found || b.bone.tryGet() != nullptr) {
      continue;
    }
    // The record of the destroyed bone is left first, since attach() overwrites the pointer to it.
    if (b.pose != nullptr) {
      system_->leave(*b.pose, *this);
      b.pose = nullptr;
    }
    b.bone = lookUp(b.path);
    b.found = static_cast<bool>(b.bone);
    if (Transform* bone = b.bone.tryGet()) {
      attach(static_cast<std::uint32_t>(i), *bone);
      // Marked here because pose() skips its own marking while boneRead_ is false.
      bone->poseChanged();
    }
  }
  bonesChecked_ = Tracked::retirements();
}

void Animation::pose() {
  Scratch& scratch = Animation::scratch();
  std::vector<std::uint32_t>& active = scratch.active;
  active.clear();
  forEachEnabled([&](std::uint32_t i) {
    const AnimationState& s = *slots_[i].state;
    // A state of weight 0 still advances but takes no part in the blend. If no state is left, the
    // pose held before stays in force.
    if (s.weight() > 0 && !s.clip()->bones().empty()) {
      active.push_back(i);
    }
  });
  if (active.empty()) {
    return;
  }
  if (!bound_) {
    bind();
  }
  refreshBones();
  // Highest layer first; within a layer in clip order, so blends do not depend on the sort.
  if (active.size() > 1) {
    std::sort(active.begin(), active.end(), [&](std::uint32_t a, std::uint32_t b) {
      const int la = slots_[a].state->layer();
      const int lb = slots_[b].state->layer();
      return la != lb ? la > lb : a < b;
    });
  }
  std::vector<Held>& next = scratch.next;
  next.clear();
  for (std::uint32_t i : active) {
    const AnimationState& s = *slots_[i].state;
    next.push_back(Held{i, s.layer(), s.weight(), s.clipTime()});
  }
  // A pose that writes less than the one held back would leave some of that one's values in
  // the bones: those go in first.
  if (heldPose_ != 0 && !covers(next)) {
    settleAll();
  }
  held_.clear();
  for (const Held& h : next) {
    held_.push_back(h);
  }
  // Bones that are already marked need no second mark, so while boneRead_ stays false later frames
  // just replace held_ and skip the walk over the bones.
  if (boneRead_) {
    for (Binding& b : bindings_) {
      if (Transform* bone = b.bone.tryGet()) {
        bone->poseChanged();
      }
    }
    boneRead_ = false;
  }
  // A nonzero number means that a pose is held; settleAll() and the test above take 0 as none.
  heldPose_ = system_->nextPose();
}

// A pose writes each bone property that a curve of one of its states drives: the highest layer
// with such a curve finds the property's whole weight left and gives it a share of at least
// the state's weight over the sum of its layer's weights, which weights between kLeast and
// kMost keep above 0. So a pose whose states include every state of the one held back, each with
// such a weight, writes every property that one would, whatever the layers and weights.
bool Animation::covers(const std::vector<Held>& next) const {
  constexpr float kLeast = 1e-20f;
  constexpr float kMost = 1e10f;
  // Written as a negated range test so that a NaN weight also fails it and forces the held pose
  // out.
  if (std::any_of(next.begin(), next.end(),
                  [](const Held& n) { return !(n.weight >= kLeast && n.weight <= kMost); })) {
    return false;
  }
  // With walk and run held, a next pose of walk alone fails, since run may drive a bone that walk
  // does not; walk, run and wave together pass.
  return std::all_of(held_.begin(), held_.end(), [&](const Held& h) {
    return std::any_of(next.begin(), next.end(), [&](const Held& n) { return n.entry == h.entry; });
  });
}

void Animation::settleAll() {
  if (heldPose_ == 0) {
    return;
  }
  for (Binding& b : bindings_) {
    if (Transform* bone = b.bone.tryGet()) {
      // The pointer is set here because attach() runs for each live bone that is bound; destroyed
      // bones are passed over by the test above.
      b.pose->settle(*bone);
    }
  }
}

// Layers from the highest down, each state's share as in a blend of all bones at once: the
// same arithmetic in the same order, so the bone gets the same values to the bit.
void Animation::poseBone(std::uint32_t binding, Transform& bone) const {
  float remaining[3] = {1, 1, 1};
  float layerSum[3] = {0, 0, 0};
  float weight[3] = {0, 0, 0};
  Vector3 position = Vector3::zero();
  Quaternion rotation = Quaternion::identity();
  Vector3 scale = Vector3::zero();
  auto curveOf = [&](const Held& h) -> const AnimationClip::Bone* {
    const Entry& e = entries_[h.entry];
    const std::int32_t k = e.boneOf[binding];
    return k < 0 ? nullptr : &e.state->clip()->bones()[static_cast<std::size_t>(k)];
  };
  auto has = [](const AnimationClip::Bone& b, int property) {
    return property == kPosition ? !b.position.empty()
                                 : (property == kRotation ? !b.rotation.empty() : !b.scale.empty());
  };
  // Takes one layer at a time as a run of neighbours, which works because pose() sorted the states
  // by layer before storing them.
  for (std::size_t begin = 0; begin < held_.size();) {
    std::size_t end = begin + 1;
    while (end < held_.size() && held_[end].layer == held_[begin].layer) {
      ++end;
    }
    // The sums must be complete before a share can be taken. They are kept per property, so a
    // state without a rotation curve leaves rotation to the others.
    for (std::size_t a = begin; a < end; ++a) {
      if (const AnimationClip::Bone* b = curveOf(held_[a])) {
        for (int k = 0; k < 3; ++k) {
          if (has(*b, k)) {
            layerSum[k] += held_[a].weight;
          }
        }
      }
    }
    for (std::size_t a = begin; a < end; ++a) {
      const AnimationClip::Bone* b = curveOf(held_[a]);
      if (b == nullptr) {
        continue;
      }
      const float w = held_[a].weight;
      const float t = held_[a].clipTime;
      // A state's part of what the higher layers left over. If a top layer has one state of weight
      // 0.25, it takes 0.25 and leaves 0.75; two states of weight 1 below it get 1 * 0.75 / 2 =
      // 0.375 each. The divisor is above 0 because pose() holds only states with positive weight.
      auto share = [&](int k) { return w * std::min(layerSum[k], remaining[k]) / layerSum[k]; };
      if (has(*b, kPosition) && remaining[kPosition] > 0) {
        const float c = share(kPosition);
        position += AnimationClip::sample(b->position, t) * c;
        weight[kPosition] += c;
      }
      if (has(*b, kRotation) && remaining[kRotation] > 0) {
        const float c = share(kRotation);
        const Quaternion q = AnimationClip::sample(b->rotation, t);
        const float before = weight[kRotation];
        // Rotations are averaged step by step. Shares of 0.5, 0.25 and 0.25 take the first
        // rotation whole, then slerp by 0.25 / 0.75 and by 0.25 / 1, so each ends up with its own
        // share.
        rotation = before > 0 ? Quaternion::slerp(rotation, q, c / (before + c)) : q;
        weight[kRotation] = before + c;
      }
      if (has(*b, kScale) && remaining[kScale] > 0) {
        const float c = share(kScale);
        scale += AnimationClip::sample(b->scale, t) * c;
        weight[kScale] += c;
      }
    }
    for (int k = 0; k < 3; ++k) {
      if (layerSum[k] > 0) {
        // The min keeps the remainder from going below 0, and at 0 the lower layers no longer
        // affect this property.
        remaining[k] -= std::min(layerSum[k], remaining[k]);
        layerSum[k] = 0;
      }
    }
    begin = end;
  }
  // Dividing by the total share keeps a weak blend from shrinking towards zero: a lone state of
  // weight 0.5 still gives its full position. Rotation needs no such step, as its slerp factors
  // are already relative.
  const Vector3 p = weight[kPosition] > 0 ? position / weight[kPosition] : Vector3::zero();
  const Vector3 s = weight[kScale] > 0 ? scale / weight[kScale] : Vector3::zero();
  if (weight[kPosition] > 0 || weight[kRotation] > 0 || weight[kScale] > 0) {
    // A null pointer stands for a property that no curve drove, so it is told apart from a
    // computed value of zero.
    bone.writePose(weight[kPosition] > 0 ? &p : nullptr,
                   weight[kRotation] > 0 ? &rotation : nullptr, weight[kScale] > 0 ? &s : nullptr);
  }
}

}  // namespace engine
