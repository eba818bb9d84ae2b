#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/World.h"

namespace engine {

class CharacterController;
class Collider;
class CollisionScene;
class Rigidbody;
class Terrain;

// Whether a query meets trigger colliders.
enum class TriggerInteraction { UseGlobal, Ignore, Collide };

// A world's physics: the collision world of its colliders, gravity, ray casts, and the physics
// step (phase 3 of the frame), which moves rigid bodies.
//
// Colliders are brought up to date with their objects lazily, before every query and move, and
// only those that changed: a collider's transform tells the collision world when it or one
// above it moves, and shape fields and the enabled flag count their edits (after one, every
// collider's shape is compared once). So a collider created, moved, re-parented, resized or
// re-enabled in the middle of a frame is met at once, and a query after nothing changed looks
// at no collider. The physics step brings what it moved up to date before it ends.
//
// Ray casts report the closest collider met. A ray that starts inside a collider does not meet
// that collider (it may meet others); terrain is met from above only. Layer 2 is the
// ignore-ray-cast layer, left out of the default mask. Layer 4 holds walls that only character
// controllers meet (such as how far the archer wades): left out of the default mask too, and
// rigid bodies pass through it.
class PhysicsWorld : public EngineSystem {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kCharacterWallLayer = 4;
  static constexpr int kDefaultRaycastLayers =
      ~((1 << kIgnoreRaycastLayer) | (1 << kCharacterWallLayer));
  static constexpr int kAllLayers = ~0;
  static constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world's physics, added to it on first use.
  static PhysicsWorld& of(World& world);

  Vector3 gravity() const { return gravity_; }  // metres per second squared
  // A gravity that is not finite is logged and ignored.
  void setGravity(Vector3 gravity);
  // Whether queries that ask TriggerInteraction::UseGlobal meet triggers.
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  // Casts from origin along direction (any length but zero) up to maxDistance metres against
  // the colliders whose layer is in layerMask. A zero or non-finite direction or origin, or a
  // negative or NaN distance, meets nothing. hit is written only when something is met.
  bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
               float maxDistance = MathUtil::kInfinity, int layerMask = kDefaultRaycastLayers,
               TriggerInteraction triggers = TriggerInteraction::UseGlobal);
  bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = MathUtil::kInfinity,
               int layerMask = kDefaultRaycastLayers,
               TriggerInteraction triggers = TriggerInteraction::UseGlobal);
  // A cast from `from` that stops at `to`; the hit distance is measured from `from`.
  bool linecast(Vector3 from, Vector3 to, RaycastHit& hit, int layerMask = kDefaultRaycastLayers,
                TriggerInteraction triggers = TriggerInteraction::UseGlobal);

  // Applies queued physics moves, then moves the other bodies by gravity and velocity.
  void physicsStep(World& world) override;

 private:
  friend class CharacterController;
  friend class Collider;
  friend class Rigidbody;
  friend class Terrain;

  CollisionScene& scene() { return *scene_; }
  void syncColliders();
  // Sweeps mover's shape from its current pose shifted by offset, along motion, against solid
  // colliders of the layers in layerMask, leaving out the mover's object and its children.
  bool sweep(const Collider& mover, Vector3 offset, Vector3 motion, RaycastHit& hit,
             int layerMask = kAllLayers) const;
  // A ray against what sweep() meets.
  bool probe(const Collider& mover, Vector3 origin, Vector3 direction, float maxDistance,
             RaycastHit& hit) const;
  // The shift that takes mover out of the solid colliders it overlaps.
  Vector3 depenetration(const Collider& mover) const;

  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);
  void stepBody(Rigidbody& body, float dt);
  void prefetchBodies(std::size_t next) const;
  void addTerrain(Terrain& terrain);
  void removeTerrain(Terrain& terrain);
  Ref<Terrain> activeTerrain() const;

  World& world_;
  std::unique_ptr<CollisionScene> scene_;
  std::vector<Rigidbody*> bodies_;  // creation order; removed ones leave a null until the step
  std::size_t bodyHoles_ = 0;
  std::vector<Terrain*> terrains_;  // creation order
  Vector3 gravity_ = kDefaultGravity;
  bool queriesHitTriggers_ = true;
};

}  // namespace engine
