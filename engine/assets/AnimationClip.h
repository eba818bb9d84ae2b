#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// What a clip's time does past the clip's end. Default behaves as Once.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

// A named piece of bone motion: a length, a wrap mode, and keyframe curves of the local
// position, rotation and scale of bones named by their path below the animated object
// ("Bip01/Bip01 Pelvis"; the empty path is the animated object itself). Between keys values are
// linear, rotations by slerp; before the first key and after the last the end key holds. A
// clip may have no curves at all: game code then only reads its states' times.
class AnimationClip : public Asset {
 public:
  template <class V>
  struct Key {
    float time;  // seconds from the clip's start
    V value;
  };
  // The curves of one bone; a property without keys is left alone by the clip.
  struct Bone {
    std::string path;
    std::vector<Key<Vector3>> position;
    std::vector<Key<Quaternion>> rotation;
    std::vector<Key<Vector3>> scale;
  };

  // Throws std::invalid_argument when the length (seconds) is negative or not finite.
  AnimationClip(std::string name, float length, WrapMode wrap = WrapMode::Default);

  float length() const { return length_; }
  WrapMode wrapMode() const { return wrap_; }

  // Keys may come in any order and are kept sorted by time; keys added to a property that has
  // some already join them. Throws std::invalid_argument, adding nothing, when a time or a
  // value is not finite.
  void addPositionKeys(std::string_view path, std::vector<Key<Vector3>> keys);
  void addRotationKeys(std::string_view path, std::vector<Key<Quaternion>> keys);
  void addScaleKeys(std::string_view path, std::vector<Key<Vector3>> keys);

  const std::vector<Bone>& bones() const { return bones_; }

  // The curve's value at a time in seconds; keys must be sorted and not empty.
  static Vector3 sample(const std::vector<Key<Vector3>>& keys, float time);
  static Quaternion sample(const std::vector<Key<Quaternion>>& keys, float time);

 private:
  Bone& bone(std::string_view path);
  template <class V>
  void addKeys(std::vector<Key<V>> Bone::*property, std::vector<Key<V>> keys, std::string_view path,
               const char* what);

  float length_;
  WrapMode wrap_;
  std::vector<Bone> bones_;
  std::map<std::string, std::size_t, std::less<>> boneIndex_;  // into bones_, by path
};

}  // namespace engine
