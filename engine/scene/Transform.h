#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Tracked.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform;

// Told when the world pose of a transform it watches may have changed: a change of that
// transform's local pose or parent, or of one above it. Until the watcher reads the transform's
// world pose again (position(), rotation() or lossyScale()), further changes are not told.
class TransformWatcher {
 public:
  virtual void moved(Transform& transform) = 0;

 protected:
  TransformWatcher() = default;
  ~TransformWatcher() = default;
  TransformWatcher(const TransformWatcher&) = default;
  TransformWatcher& operator=(const TransformWatcher&) = default;
};

// Sets a transform's local pose when it is next read or written, for a pass that poses many
// transforms every frame of which few are read (an animation's bones, headless or off screen).
// settle() must leave the transform as the pass would have left it had it written at once.
class PoseSource {
 public:
  virtual void settle(Transform& transform) = 0;
  // The transform is going away.
  virtual void forget(Transform& transform) = 0;

 protected:
  PoseSource() = default;
  ~PoseSource() = default;
  PoseSource(const PoseSource&) = default;
  PoseSource& operator=(const PoseSource&) = default;
};

// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// World values are derived from the parent chain on demand. Angles are degrees; see
// Quaternion.h for the handedness and Euler order.
class Transform : public Tracked {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  ~Transform() override;
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return *owner_; }

  Vector3 localPosition() const {
    settle();
    return localPosition_;
  }
  void setLocalPosition(Vector3 p) {
    settle();
    assign(localPosition_, p);
  }
  Quaternion localRotation() const {
    settle();
    return localRotation_;
  }
  void setLocalRotation(Quaternion q) {
    settle();
    assign(localRotation_, q.normalized());
  }
  Vector3 localScale() const {
    settle();
    return localScale_;
  }
  void setLocalScale(Vector3 s) {
    settle();
    assign(localScale_, s);
  }
  Vector3 localEulerAngles() const { return localRotation().toEuler(); }
  void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::fromEuler(degrees)); }

  // World values are kept until this transform or one above it changes.
  Vector3 position() const {
    refresh();
    return worldPosition_;
  }
  void setPosition(Vector3 p);
  Quaternion rotation() const {
    refresh();
    return worldRotation_;
  }
  void setRotation(Quaternion q);
  // What rotation() reads back after setRotation(q), without setting it: q as the parent's
  // space stores it, turned back into the world.
  Quaternion rotationAfterSet(Quaternion q) const;
  Vector3 eulerAngles() const { return rotation().toEuler(); }
  void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::fromEuler(degrees)); }
  // Scale as seen in the world; exact when no parent combines rotation with uneven scale.
  Vector3 lossyScale() const {
    refresh();
    return worldScale_;
  }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  Ref<Transform> parent() const { return Ref<Transform>(parent_); }
  // Keeps the world pose unless told otherwise. A parent inside this transform's own subtree
  // would make a loop, so it is refused (returns false).
  bool setParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Transform& child(std::size_t index) const { return *children_.at(index); }
  // A direct child by name, or a path of names separated by '/'; inactive children included.
  Ref<Transform> find(std::string_view path) const;
  Transform& root();
  // Counts every change of any transform's local pose or parent in the process, so that a
  // system can tell cheaply that nothing has moved since it last looked.
  static std::uint64_t changes() { return changes_; }
  // One watcher per transform (the physics, for its colliders' transforms), with data of its
  // own; null for none.
  void setWatcher(TransformWatcher* watcher, void* data) {
    watcher_ = watcher;
    watchData_ = data;
  }
  TransformWatcher* watcher() const { return watcher_; }
  void* watchData() const { return watchData_; }
  bool isChildOf(const Transform& ancestor) const;
  // At most one source per transform, whose settle() runs before every read or write of the
  // local pose and before the world pose is computed from it; null for none. While the source
  // holds back a change, the transform must be stale: the source calls poseChanged() when it
  // holds one back.
  void setPoseSource(PoseSource* source) { poseSource_ = source; }
  PoseSource* poseSource() const { return poseSource_; }
  // The local pose will change when the pose source settles it: the world poses from here
  // down are read again, and watchers are told, as a setter would.
  void poseChanged() { changed(); }
  // For the pose source as it settles: sets the parts given (null for a part left alone) as
  // the setters do, without settling first.
  void writePose(const Vector3* position, const Quaternion* rotation, const Vector3* scale) {
    if (position != nullptr) {
      localPosition_ = *position;
    }
    if (rotation != nullptr) {
      localRotation_ = rotation->normalized();
    }
    if (scale != nullptr) {
      localScale_ = *scale;
    }
    changed();
  }

  void translate(Vector3 delta, Space space = Space::Self);
  void rotate(Vector3 eulerDegrees, Space space = Space::Self);
  void rotate(Vector3 axis, float angleDegrees, Space space = Space::Self);
  void rotateAround(Vector3 point, Vector3 axis, float angleDegrees);
  void lookAt(Vector3 target, Vector3 worldUp = Vector3::up());

  Vector3 transformPoint(Vector3 local) const;
  Vector3 inverseTransformPoint(Vector3 world) const;
  Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
  // Asks for the memory that position() and rotation() read (a hint; changes nothing).
  void prefetchPose() const noexcept {
    __builtin_prefetch(&stale_);
    __builtin_prefetch(&worldRotation_);
  }
  // For read-ahead through a Ref (ComponentType.h): the pose.
  void prefetchForUse(int stage) const noexcept {
    if (stage == 0) {
      prefetchPose();
    }
  }
  Vector3 inverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }

 private:
  friend class SceneObject;
  friend class World;
  void detachFromParent();
  // A write that leaves the local pose bit for bit as it was is no change: world poses stay
  // and no watcher is told. Bits, not ==, so that a zero changing its sign still counts.
  template <class T>
  void assign(T& field, const T& value) {
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits are the point, see above
    if (std::memcmp(&field, &value, sizeof(T)) != 0) {
      field = value;
      changed();
    }
  }
  // After any change of the local pose or the parent: the world pose of this transform and
  // those below it is read again when next asked for.
  void changed() {
    ++changes_;
    if (!stale_) {
      markStale();
    }
  }
  void markStale();
  void refresh() const {
    if (stale_) {
      recompute();
    }
  }
  void recompute() const;
  void settle() const {
    if (poseSource_ != nullptr) {
      poseSource_->settle(const_cast<Transform&>(*this));
    }
  }

  SceneObject* owner_;
  static inline std::uint64_t changes_ = 0;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_ = Vector3::zero();
  Quaternion localRotation_ = Quaternion::identity();
  Vector3 localScale_ = Vector3::one();
  // The world pose as last computed; stale_ implies that every transform below is stale too.
  mutable bool stale_ = true;
  // Some child may be fresh (not stale). False guarantees that every child is stale, so that
  // marking this one stale need not visit them; set when a child's world pose is computed.
  mutable bool freshBelow_ = false;
  TransformWatcher* watcher_ = nullptr;
  void* watchData_ = nullptr;
  PoseSource* poseSource_ = nullptr;
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_;
};

}  // namespace engine
