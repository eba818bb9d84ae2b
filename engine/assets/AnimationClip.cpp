/*
 * Stores keyframe curves per bone path and evaluates them at a given time. The three public add
 * methods go through addKeys, which checks the keys, finds or creates the bone's entry and leaves
 * the curve sorted by time. Sampling relies on that order, because it finds the surrounding keys
 * by binary search and blends them with the interpolate overload for the value type.
 */
#include "engine/assets/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

Vector3 interpolate(Vector3 a, Vector3 b, float t) {
  return Vector3::lerp(a, b, t);
}

Quaternion interpolate(Quaternion a, Quaternion b, float t) {
  return Quaternion::slerp(a, b, t);
}

template <class V>
V sampleKeys(const std::vector<AnimationClip::Key<V>>& keys, float time) {
  // The first key strictly after time, so a time that falls exactly on a key starts from that key.
  const auto later = std::upper_bound(keys.begin(), keys.end(), time,
                                      [](float t, const auto& key) { return t < key.time; });
  if (later == keys.begin()) {
    return keys.front().value;
  }
  if (later == keys.end()) {
    return keys.back().value;
  }
  // Here before.time <= time < later->time, so span is above 0 even when keys share a time. Keys
  // at 1 and 3 sampled at 1.5 give 0.5 / 2 = 0.25.
  const auto& before = *(later - 1);
  const float span = later->time - before.time;
  return interpolate(before.value, later->value, (time - before.time) / span);
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrap)
    : Asset(std::move(name)), length_(length), wrap_(wrap) {
  // NaN compares false with 0, so the sign test alone would let it through.
  if (!std::isfinite(length) || length < 0) {
    throw std::invalid_argument("animation clip \"" + this->name() +
                                "\": the length must be a finite number of seconds, 0 or more");
  }
}

AnimationClip::Bone& AnimationClip::bone(std::string_view path) {
  if (const auto it = boneIndex_.find(path); it != boneIndex_.end()) {
    return bones_[it->second];
  }
  // The index holds positions, not pointers, because bones_ may move its elements as it grows. For
  // the same reason the returned reference holds only until another bone is added.
  boneIndex_.emplace(std::string(path), bones_.size());
  bones_.push_back(Bone{std::string(path), {}, {}, {}});
  return bones_.back();
}

template <class V>
void AnimationClip::addKeys(std::vector<Key<V>> Bone::*property, std::vector<Key<V>> keys,
                            std::string_view path, const char* what) {
  // Every key is checked before bone() is called, so neither a refused nor an empty set leaves a
  // new bone behind.
  for (const Key<V>& k : keys) {
    if (!std::isfinite(k.time) || !k.value.isFinite()) {
      throw std::invalid_argument("animation clip \"" + name() + "\": a " + what + " key of \"" +
                                  std::string(path) + "\" is not finite");
    }
  }
  if (keys.empty()) {
    return;
  }
  std::vector<Key<V>>& into = bone(path).*property;
  into.insert(into.end(), keys.begin(), keys.end());
  // Stable, so keys with equal times stay in the order they were added, and sampling at exactly
  // that time gives the last one added.
  std::stable_sort(into.begin(), into.end(),
                   [](const Key<V>& a, const Key<V>& b) { return a.time < b.time; });
}

void AnimationClip::addPositionKeys(std::string_view path, std::vector<Key<Vector3>> keys) {
  addKeys(&Bone::position, std::move(keys), path, "position");
}

void AnimationClip::addRotationKeys(std::string_view path, std::vector<Key<Quaternion>> keys) {
  for (Key<Quaternion>& k : keys) {
    k.value = k.value.normalized();
  }
  addKeys(&Bone::rotation, std::move(keys), path, "rotation");
}

void AnimationClip::addScaleKeys(std::string_view path, std::vector<Key<Vector3>> keys) {
  addKeys(&Bone::scale, std::move(keys), path, "scale");
}

Vector3 AnimationClip::sample(const std::vector<Key<Vector3>>& keys, float time) {
  return sampleKeys(keys, time);
}

Quaternion AnimationClip::sample(const std::vector<Key<Quaternion>>& keys, float time) {
  return sampleKeys(keys, time);
}

}  // namespace engine
