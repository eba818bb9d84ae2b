#include "engine/animation/Animation.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/animation/AnimationSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<Animation>();

constexpr int kPosition = 0;
constexpr int kRotation = 1;
constexpr int kScale = 2;

bool inScope(const AnimationState& other, const AnimationState& target, PlayMode mode) {
  return &other != &target && (mode == PlayMode::StopAll || other.layer() == target.layer());
}

}  // namespace

Animation::Animation() {
  AnimationSystem::of(world()).add(*this);
}

Animation::Animation(const Animation& other)
    : Behaviour(other),
      clips_(other.clips_),
      clip_(other.clip_),
      playAutomatically_(other.playAutomatically_) {
  entries_.reserve(other.entries_.size());
  for (const Entry& e : other.entries_) {
    Entry copy{std::unique_ptr<AnimationState>(new AnimationState(*e.state)), {}, e.nameKey};
    copy.state->rebindOwner(*this);
    entries_.push_back(std::move(copy));
  }
  AnimationSystem::of(world()).add(*this);
}

void Animation::describe(ComponentTypeBuilder<Animation>& t) {
  t.name("Animation")
      .property("clips", &Animation::setClips)
      .property("clip", &Animation::setClip)
      .property("playAutomatically", &Animation::setPlayAutomatically);
}

// ---------------------------------------------------------------- clips and states

Animation::NameKey Animation::keyOf(std::string_view name) {
  std::array<char, 2 * sizeof(std::uint64_t)> bytes{};
  name.copy(bytes.data(), kKeyedLength);
  bytes.back() = static_cast<char>(name.size() & 0xff);
  NameKey key;
  std::memcpy(&key.head, bytes.data(), sizeof key.head);
  std::memcpy(&key.tail, bytes.data() + sizeof key.head, sizeof key.tail);
  return key;
}

Animation::Entry Animation::makeEntry(std::shared_ptr<const AnimationClip> clip) {
  const NameKey key = keyOf(clip->name());
  return Entry{std::make_unique<AnimationState>(*this, std::move(clip)), {}, key};
}

void Animation::setClips(std::vector<std::shared_ptr<const AnimationClip>> clips) {
  std::vector<Entry> old = std::move(entries_);
  entries_.clear();
  clips_.clear();
  for (std::shared_ptr<const AnimationClip>& c : clips) {
    if (!c) {
      report("an empty entry of the clip list is left out");
      continue;
    }
    auto kept = std::find_if(old.begin(), old.end(),
                             [&](const Entry& e) { return e.state && e.state->clip() == c; });
    if (kept != old.end() && find(c->name()) == nullptr) {
      entries_.push_back(std::move(*kept));
      clips_.push_back(std::move(c));
    } else {
      addClip(std::move(c));
    }
  }
  if (clip_ && find(clip_->name()) == nullptr) {
    addClip(clip_);
  }
  bound_ = false;
}

void Animation::addClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) {
    report("an empty clip cannot be added");
    return;
  }
  bound_ = false;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].state->name() == clip->name()) {
      entries_[i] = makeEntry(clip);
      clips_[i] = std::move(clip);
      return;
    }
  }
  entries_.push_back(makeEntry(clip));
  clips_.push_back(std::move(clip));
}

void Animation::setClip(std::shared_ptr<const AnimationClip> clip) {
  clip_ = std::move(clip);
  if (clip_) {
    const Entry* e = find(clip_->name());
    if (e == nullptr || e->state->clip() != clip_) {
      addClip(clip_);
    }
  }
}

Animation::Entry* Animation::find(std::string_view name) {
  const NameKey key = keyOf(name);
  for (Entry& e : entries_) {
    if (e.nameKey == key && (name.size() <= kKeyedLength || e.state->name() == name)) {
      return &e;
    }
  }
  return nullptr;
}

const Animation::Entry* Animation::find(std::string_view name) const {
  return const_cast<Animation*>(this)->find(name);
}

AnimationState* Animation::state(std::string_view name) {
  Entry* e = find(name);
  return e ? e->state.get() : nullptr;
}

const AnimationState* Animation::state(std::string_view name) const {
  const Entry* e = find(name);
  return e ? e->state.get() : nullptr;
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
  Entry* target = find(name);
  if (target == nullptr) {
    report("there is no state \"" + std::string(name) + "\" to play");
    return false;
  }
  aimAll(*target->state, 0, mode);
  return true;
}

bool Animation::crossFade(std::string_view name, float fadeLength, PlayMode mode) {
  Entry* target = find(name);
  if (target == nullptr) {
    report("there is no state \"" + std::string(name) + "\" to cross-fade");
    return false;
  }
  aimAll(*target->state, fadeLength, mode);
  return true;
}

void Animation::aimAll(AnimationState& target, float fadeLength, PlayMode mode) {
  for (Entry& e : entries_) {
    if (inScope(*e.state, target, mode) && e.state->enabled()) {
      e.state->aim(0, fadeLength, true);
    }
  }
  target.start();
  target.aim(1, fadeLength, false);
}

void Animation::stop() {
  for (Entry& e : entries_) {
    e.state->stop();
  }
}

void Animation::stop(std::string_view name) {
  Entry* e = find(name);
  if (e == nullptr) {
    report("there is no state \"" + std::string(name) + "\" to stop");
    return;
  }
  e->state->stop();
}

bool Animation::isPlaying() const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const Entry& e) { return e.state->enabled(); });
}

bool Animation::isPlaying(std::string_view name) const {
  const Entry* e = find(name);
  return e != nullptr && e->state->enabled();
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
  ending_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    AnimationState& s = *entries_[i].state;
    if (s.enabled() && s.advance(deltaTime)) {
      ending_.push_back(static_cast<std::uint32_t>(i));
    }
  }
  pose();
  for (std::uint32_t i : ending_) {
    entries_[i].state->stop();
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
  Ref<Transform> bone = lookUp(path);
  const bool found = static_cast<bool>(bone);
  bindings_.push_back(Binding{path, bone, found});
  return static_cast<std::uint32_t>(bindings_.size() - 1);
}

void Animation::bind() {
  bindings_.clear();
  for (Entry& e : entries_) {
    e.bindings.clear();
    for (const AnimationClip::Bone& b : e.state->clip()->bones()) {
      e.bindings.push_back(bindingFor(b.path));
    }
  }
  poses_.resize(bindings_.size());
  bound_ = true;
}

void Animation::refreshBones() {
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    Binding& b = bindings_[i];
    Transform* bone = b.bone.tryGet();
    if (bone == nullptr && b.found) {
      b.bone = lookUp(b.path);
      b.found = static_cast<bool>(b.bone);
      bone = b.bone.tryGet();
    }
    Pose& p = poses_[i];
    p.bone = bone;
    for (int k = 0; k < 3; ++k) {
      p.remaining[k] = 1;
      p.layerSum[k] = 0;
      p.weight[k] = 0;
    }
    p.position = Vector3::zero();
    p.rotation = Quaternion::identity();
    p.scale = Vector3::zero();
  }
}

void Animation::pose() {
  active_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const AnimationState& s = *entries_[i].state;
    if (s.enabled() && s.weight() > 0 && !s.clip()->bones().empty()) {
      active_.push_back(static_cast<std::uint32_t>(i));
    }
  }
  if (active_.empty()) {
    return;
  }
  if (!bound_) {
    bind();
  }
  refreshBones();
  // Highest layer first; within a layer in clip order, so blends do not depend on the sort.
  std::sort(active_.begin(), active_.end(), [&](std::uint32_t a, std::uint32_t b) {
    const int la = entries_[a].state->layer();
    const int lb = entries_[b].state->layer();
    return la != lb ? la > lb : a < b;
  });
  clipTimes_.clear();
  for (std::uint32_t i : active_) {
    clipTimes_.push_back(entries_[i].state->clipTime());
  }
  for (std::size_t begin = 0; begin < active_.size();) {
    const int layer = entries_[active_[begin]].state->layer();
    std::size_t end = begin + 1;
    while (end < active_.size() && entries_[active_[end]].state->layer() == layer) {
      ++end;
    }
    blendLayer(begin, end);
    begin = end;
  }
  for (const Pose& p : poses_) {
    if (p.bone == nullptr) {
      continue;
    }
    if (p.weight[kPosition] > 0) {
      p.bone->setLocalPosition(p.position / p.weight[kPosition]);
    }
    if (p.weight[kRotation] > 0) {
      p.bone->setLocalRotation(p.rotation);
    }
    if (p.weight[kScale] > 0) {
      p.bone->setLocalScale(p.scale / p.weight[kScale]);
    }
  }
}

// Blends the active states active_[begin, end), which share one layer, into the poses.
void Animation::blendLayer(std::size_t begin, std::size_t end) {
  auto forEachCurve = [&](const auto& visit) {
    for (std::size_t a = begin; a < end; ++a) {
      const Entry& e = entries_[active_[a]];
      const std::vector<AnimationClip::Bone>& bones = e.state->clip()->bones();
      for (std::size_t k = 0; k < bones.size(); ++k) {
        Pose& p = poses_[e.bindings[k]];
        if (p.bone != nullptr) {
          visit(*e.state, clipTimes_[a], bones[k], p);
        }
      }
    }
  };
  auto has = [](const AnimationClip::Bone& b, int property) {
    return property == kPosition ? !b.position.empty()
                                 : (property == kRotation ? !b.rotation.empty() : !b.scale.empty());
  };
  forEachCurve([&](const AnimationState& s, float, const AnimationClip::Bone& b, Pose& p) {
    for (int k = 0; k < 3; ++k) {
      if (has(b, k)) {
        p.layerSum[k] += s.weight();
      }
    }
  });
  forEachCurve([&](const AnimationState& s, float t, const AnimationClip::Bone& b, Pose& p) {
    auto share = [&](int k) {
      return s.weight() * std::min(p.layerSum[k], p.remaining[k]) / p.layerSum[k];
    };
    if (has(b, kPosition) && p.remaining[kPosition] > 0) {
      const float c = share(kPosition);
      p.position += AnimationClip::sample(b.position, t) * c;
      p.weight[kPosition] += c;
    }
    if (has(b, kRotation) && p.remaining[kRotation] > 0) {
      const float c = share(kRotation);
      const Quaternion q = AnimationClip::sample(b.rotation, t);
      const float before = p.weight[kRotation];
      p.rotation = before > 0 ? Quaternion::slerp(p.rotation, q, c / (before + c)) : q;
      p.weight[kRotation] = before + c;
    }
    if (has(b, kScale) && p.remaining[kScale] > 0) {
      const float c = share(kScale);
      p.scale += AnimationClip::sample(b.scale, t) * c;
      p.weight[kScale] += c;
    }
  });
  forEachCurve([&](const AnimationState&, float, const AnimationClip::Bone&, Pose& p) {
    for (int k = 0; k < 3; ++k) {
      if (p.layerSum[k] > 0) {
        p.remaining[k] -= std::min(p.layerSum[k], p.remaining[k]);
        p.layerSum[k] = 0;
      }
    }
  });
}

}  // namespace engine
