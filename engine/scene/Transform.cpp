/*
 * Derives world poses from local ones on demand and keeps them until something above changes. A
 * write first settles any held-back pose, then stores the local value and marks this transform and
 * those below it stale. Reading a stale transform computes the chain from its topmost stale
 * ancestor down. Two flags cut the walks short: a stale transform has only stale ones below it,
 * and freshBelow_ tells whether a child may still need marking. World-space setters turn their
 * value into the parent's space first.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// A zero divisor gives 0 instead of an infinity: (6, 4, 5) by (2, 0, 5) is (3, 0, 1).
Vector3 divide(Vector3 v, Vector3 by) {
  auto safe = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safe(v.x, by.x), safe(v.y, by.y), safe(v.z, by.z)};
}

// A stack kept in the caller's frame up to kInline entries and on the heap beyond: the walks
// below run at every move, and most trees are shallow and small.
template <class T>
class WalkStack {
 public:
  static constexpr std::size_t kInline = 32;

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  void push(T* t) {
    if (size_ < kInline) {
      inline_[size_] = t;
    } else {
      spill_.push_back(t);
    }
    ++size_;
  }
  // Must not be called on an empty stack, as the unsigned size_ would wrap. The 33rd entry has
  // index 32 and comes from spill_, the 32nd from inline_.
  T* pop() {
    --size_;
    if (size_ < kInline) {
      return inline_[size_];
    }
    T* t = spill_.back();
    spill_.pop_back();
    return t;
  }
  T* operator[](std::size_t i) const { return i < kInline ? inline_[i] : spill_[i - kInline]; }

 private:
  std::array<T*, kInline> inline_;
  std::vector<T*> spill_;
  std::size_t size_ = 0;
};

}  // namespace

Transform::~Transform() {
  if (poseSource_ != nullptr) {
    poseSource_->forget(*this);
  }
}

void Transform::setPosition(Vector3 p) {
  // A held-back pose is written first, so that it cannot come later and overwrite this one.
  settle();
  assign(localPosition_, parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quaternion q) {
  settle();
  assign(localRotation_, (parent_ ? parent_->rotation().inverse() * q : q).normalized());
}

// Follows setRotation() and recompute() step by step, normalizing included, so a change to their
// arithmetic must be made here too.
Quaternion Transform::rotationAfterSet(Quaternion q) const {
  if (parent_ == nullptr) {
    return q.normalized();
  }
  const Quaternion above = parent_->rotation();
  return above * (above.inverse() * q).normalized();
}

// Depth first, parents before children, without a call per level: trees of any depth.
void Transform::markStale() {
  WalkStack<Transform> pending;
  pending.push(this);
  while (!pending.empty()) {
    Transform* t = pending.pop();
    // Everything below a stale transform is stale already, so the branch ends here and its watcher
    // is not told again.
    if (t != this && t->stale_) {
      continue;
    }
    // Set before the watcher is told, so a pose it reads inside moved() is computed anew.
    t->stale_ = true;
    if (t->watcher_ != nullptr) {
      t->watcher_->moved(*t);
    }
    if (!t->freshBelow_) {
      continue;
    }
    t->freshBelow_ = false;
    for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) {
      pending.push(*it);
    }
  }
}

// The same arithmetic, in the same order, as composing the chain on every call did: the stale
// ancestors first, from the top, without a call per level.
void Transform::recompute() const {
  WalkStack<const Transform> chain;
  chain.push(this);
  for (const Transform* t = parent_; t != nullptr && t->stale_; t = t->parent_) {
    chain.push(t);
  }
  // A held-back pose keeps its transform stale, so every one that holds one is in the chain.
  for (std::size_t i = 0; i < chain.size(); ++i) {
    // Settling may write the local pose; the chain is still marked stale, so changed() then counts
    // the change but walks nothing.
    chain[i]->settle();
  }
  while (!chain.empty()) {
    const Transform& t = *chain.pop();
    const Transform* parent = t.parent_;
    if (parent == nullptr) {
      t.worldPosition_ = t.localPosition_;
      t.worldRotation_ = t.localRotation_;
      t.worldScale_ = t.localScale_;
    } else {
      // The parent was popped earlier or was fresh from the start, so transformPoint() reads kept
      // values and does not come back here.
      t.worldPosition_ = parent->transformPoint(t.localPosition_);
      t.worldRotation_ = parent->worldRotation_ * t.localRotation_;
      t.worldScale_ = Vector3::scale(parent->worldScale_, t.localScale_);
      parent->freshBelow_ = true;
    }
    t.stale_ = false;
  }
}

Vector3 Transform::transformPoint(Vector3 local) const {
  return position() + rotation() * Vector3::scale(lossyScale(), local);
}

// Undoes transformPoint() in reverse order: with position (1, 0, 0), scale 2 and no rotation, (7,
// 0, 0) gives 6 / 2 = 3 on x. An axis of zero scale gives 0.
Vector3 Transform::inverseTransformPoint(Vector3 world) const {
  return divide(rotation().inverse() * (world - position()), lossyScale());
}

bool Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) {
    return true;
  }
  if (parent != nullptr && (parent == this || parent->isChildOf(*this))) {
    return false;
  }
  // Read before detaching, which keeps the local pose and so can change the world pose.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  detachFromParent();
  parent_ = parent;
  changed();
  SceneObject::hierarchyChanged();
  if (parent_ != nullptr) {
    parent_->children_.push_back(this);
  }
  if (worldPositionStays) {
    setPosition(worldPosition);
    setRotation(worldRotation);
    localScale_ = parent_ ? divide(worldScale, parent_->lossyScale()) : worldScale;
    changed();
  }
  return true;
}

void Transform::detachFromParent() {
  if (parent_ != nullptr) {
    std::erase(parent_->children_, this);
    parent_ = nullptr;
    changed();
    SceneObject::hierarchyChanged();
  }
}

// Takes the first child with a matching name at each level and never turns back: with two children
// called Arm, "Arm/Hand" searches only the first. An empty path finds nothing, and a slash after
// the last name is ignored.
Ref<Transform> Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const auto& kids = current->children_;
    auto it = std::find_if(kids.begin(), kids.end(),
                           [&](const Transform* t) { return t->object().name() == name; });
    if (it == kids.end()) {
      return {};
    }
    current = *it;
  }
  return current == this ? Ref<Transform>() : Ref<Transform>(const_cast<Transform*>(current));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) {
    t = t->parent_;
  }
  return *t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = parent_; t != nullptr; t = t->parent_) {
    if (t == &ancestor) {
      return true;
    }
  }
  return false;
}

void Transform::translate(Vector3 delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(Vector3 eulerDegrees, Space space) {
  const Quaternion turn = Quaternion::fromEuler(eulerDegrees);
  // Multiplied on the right, the turn is about the transform's own axes; on the left, as below,
  // about the world's.
  if (space == Space::Self) {
    setLocalRotation(localRotation() * turn);
  } else {
    setRotation(turn * rotation());
  }
}

void Transform::rotate(Vector3 axis, float angleDegrees, Space space) {
  const Quaternion turn = Quaternion::angleAxis(angleDegrees, axis);
  if (space == Space::Self) {
    setLocalRotation(localRotation() * turn);
  } else {
    setRotation(turn * rotation());
  }
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float angleDegrees) {
  const Quaternion turn = Quaternion::angleAxis(angleDegrees, axis);
  setPosition(point + turn * (position() - point));
  setRotation(turn * rotation());
}

void Transform::lookAt(Vector3 target, Vector3 worldUp) {
  const Vector3 direction = target - position();
  // A target at this very position gives no direction, so the rotation stays.
  if (direction.sqrMagnitude() > 0) {
    setRotation(Quaternion::lookRotation(direction, worldUp));
  }
}

}  // namespace engine
