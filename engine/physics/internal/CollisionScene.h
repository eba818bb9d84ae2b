#pragma once

#include <memory>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Transform;

// The collision world behind PhysicsWorld: one collision object per collider, built and moved
// when sync() finds its collider changed. Keeps the physics library out of every header.
class CollisionScene {
 public:
  // Which colliders a query meets.
  struct Filter {
    int layerMask = ~0;
    bool hitTriggers = true;
    const Transform* ignoreTree = nullptr;  // this transform's object and its children
  };
  struct Hit {
    float distance = 0.0f;  // metres along the direction
    Vector3 point;
    Vector3 normal;
    Collider* collider = nullptr;
  };

  CollisionScene();
  ~CollisionScene();
  CollisionScene(const CollisionScene&) = delete;
  CollisionScene& operator=(const CollisionScene&) = delete;

  void add(Collider& collider);
  void remove(Collider& collider);
  // Brings every collider's collision object up to date with its object and fields.
  void sync();
  void sync(Collider& collider);
  // Brings the colliders on the object of this transform up to date, in component order.
  void sync(const Transform& transform);
  // Asks the memory system for what a sync of the transform's colliders will read, ahead of
  // time, without changing anything.
  void prefetch(const Transform& transform) const;
  // Keeps the bounding-volume tree in shape; once a frame.
  void tidy();

  // direction must be unit length.
  bool raycast(Vector3 origin, Vector3 direction, float maxDistance, const Filter& filter,
               Hit& hit) const;
  // Sweeps the collider's own shape from its pose shifted by offset, along motion. Surfaces
  // that the motion leaves or grazes are not met.
  bool sweep(const Collider& mover, Vector3 offset, Vector3 motion, const Filter& filter,
             Hit& hit) const;
  // The shift that takes the collider out of what it overlaps, within a few rounds.
  Vector3 depenetration(const Collider& mover, const Filter& filter) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
