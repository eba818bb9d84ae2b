/*
 * Keeps a bone tree as a flat list in which a parent stands before its children, and works out
 * where the bones lie at rest or in a pose. The add method enforces that order; the upward walks
 * in path and restPosition and the single forward pass in place all depend on it.
 */
#include "apps/assetgen/Skeleton.h"

#include <stdexcept>

using engine::Quaternion;
using engine::Vector3;

int Skeleton::add(std::string name, int parent, Vector3 offset) {
  // The size is cast to int because an unsigned comparison would turn the parent -1 into a huge
  // number and reject it.
  if (parent >= static_cast<int>(bones_.size())) {
    throw std::invalid_argument("a bone's parent must come before it");
  }
  bones_.push_back({std::move(name), parent, offset});
  return static_cast<int>(bones_.size()) - 1;
}

int Skeleton::index(std::string_view name) const {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    if (bones_[i].name == name) {
      return static_cast<int>(i);
    }
  }
  throw std::out_of_range("no bone \"" + std::string(name) + "\"");
}

std::string Skeleton::path(int bone) const {
  std::string out = bones_.at(static_cast<std::size_t>(bone)).name;
  for (int p = bones_[static_cast<std::size_t>(bone)].parent; p >= 0;
       p = bones_[static_cast<std::size_t>(p)].parent) {
    // Built from the bone upward, so each parent goes in front, giving for example "Bip01/Bip01
    // Pelvis/Bip01 Spine".
    out.insert(0, 1, '/');
    out.insert(0, bones_[static_cast<std::size_t>(p)].name);
  }
  return out;
}

Vector3 Skeleton::restPosition(int bone) const {
  Vector3 at;
  // Adding up offsets is enough because no bone is turned at rest; for a pose, use place.
  for (int b = bone; b >= 0; b = bones_[static_cast<std::size_t>(b)].parent) {
    at += bones_.at(static_cast<std::size_t>(b)).offset;
  }
  return at;
}

Skeleton::Pose Skeleton::restPose() const {
  return {std::vector<Quaternion>(bones_.size()), bones_.empty() ? Vector3{} : bones_[0].offset};
}

std::vector<Skeleton::Placement> Skeleton::place(const Pose& pose) const {
  std::vector<Placement> out(bones_.size());
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const Bone& b = bones_[i];
    const Quaternion local = pose.rotation.at(i);
    if (b.parent < 0) {
      // Only bone 0 takes the pose's position; another bone without a parent stays at its own
      // offset.
      out[i] = {i == 0 ? pose.rootPosition : b.offset, local};
    } else {
      const Placement& up = out[static_cast<std::size_t>(b.parent)];
      // Normalizing at each step keeps rounding errors from growing down a long chain.
      out[i] = {up.position + up.rotation * b.offset, (up.rotation * local).normalized()};
    }
  }
  return out;
}
