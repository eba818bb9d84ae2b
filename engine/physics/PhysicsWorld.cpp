/*
 * Moves rigid bodies once per physics step and answers ray casts, sweeps and overlap queries by
 * handing them to the CollisionScene it owns. Public ray casts bring the colliders up to date
 * themselves, while sweep, probe and depenetration leave that to their callers. In a step, each
 * live body on an active object goes through stepBody, which either applies its queued teleport or
 * integrates velocity and slides the body along what it meets. Each body that moves is synced
 * before the next one steps, so the order of the body list affects the result.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/core/Prefetch.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/internal/CollisionScene.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

constexpr float kSkin = 0.01f;  // gap a sliding body keeps from surfaces, metres
constexpr int kBodySlides = 3;  // sweeps per body and step
// Bodies stop dead on ground up to 45 degrees steep (a stand-in for friction) and slide down
// steeper surfaces.
constexpr float kRestingNormalY = 0.7071f;

bool isCollider(const Component& c) {
  return c.type().is(componentTypeOf<Collider>(), c, &componentIs<Collider>);
}

// The first enabled solid collider of the object that a body can sweep.
const Collider* sweptShapeOf(const SceneObject& object) {
  for (const auto& c : object.components()) {
    // The collider test comes first, as the static_cast below relies on it. Terrain is passed over
    // because a body sweeps only a box, sphere or capsule.
    if (!isCollider(*c) ||
        c->type().is(componentTypeOf<TerrainCollider>(), *c, &componentIs<TerrainCollider>)) {
      continue;
    }
    const auto& collider = static_cast<const Collider&>(*c);
    if (collider.enabled() && !collider.isTrigger) {
      return &collider;
    }
  }
  return nullptr;
}

RaycastHit report(const CollisionScene::Hit& found) {
  RaycastHit hit;
  hit.point = found.point;
  hit.normal = found.normal;
  hit.distance = found.distance;
  hit.collider = Ref<Collider>(found.collider);
  return hit;
}

// Used on the velocity and again on each slide's remaining motion. Axes that are not frozen pass
// through unchanged.
Vector3 holdFrozen(Vector3 v, const Rigidbody& body) {
  if (body.isFrozen(RigidbodyConstraints::FreezePositionX)) {
    v.x = 0;
  }
  if (body.isFrozen(RigidbodyConstraints::FreezePositionY)) {
    v.y = 0;
  }
  if (body.isFrozen(RigidbodyConstraints::FreezePositionZ)) {
    v.z = 0;
  }
  return v;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world), scene_(std::make_unique<CollisionScene>()) {}

// Defined here because unique_ptr needs the complete CollisionScene to delete it, and the header
// only forward-declares that class.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(World& world) {
  if (PhysicsWorld* physics = world.system<PhysicsWorld>()) {
    return *physics;
  }
  return world.addSystem(std::make_unique<PhysicsWorld>(world));
}

void PhysicsWorld::setGravity(Vector3 gravity) {
  if (!gravity.isFinite()) {
    world_.log().write("PhysicsWorld.setGravity: " + gravity.toString() +
                       " is not finite; the gravity stays " + gravity_.toString());
    return;
  }
  gravity_ = gravity;
}

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, TriggerInteraction triggers) {
  const float length = direction.magnitude();
  // The negated comparisons also reject NaN, for which length > 0 and maxDistance >= 0 are both
  // false. An infinite maxDistance, the default, passes.
  if (!origin.isFinite() || !direction.isFinite() || !(length > 0) || !(maxDistance >= 0)) {
    return false;
  }
  syncColliders();
  const Vector3 unit = direction / length;
  const bool hitTriggers = triggers == TriggerInteraction::Collide ||
                           (triggers == TriggerInteraction::UseGlobal && queriesHitTriggers_);
  CollisionScene::Hit found;
  if (!scene_->raycast(origin, unit, maxDistance, {layerMask, hitTriggers, nullptr}, found)) {
    return false;
  }
  hit = report(found);
  return true;
}

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           TriggerInteraction triggers) {
  return raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::linecast(Vector3 from, Vector3 to, RaycastHit& hit, int layerMask,
                            TriggerInteraction triggers) {
  // Two equal points give a zero direction, which raycast turns down, so such a cast meets
  // nothing.
  return raycast(from, to - from, hit, Vector3::distance(from, to), layerMask, triggers);
}

void PhysicsWorld::physicsStep(World& world) {
  syncColliders();
  if (bodyHoles_ > 0) {
    // Closing the holes keeps the creation order but shifts later bodies, so every slot is
    // rewritten for removeBody to index by. With A, null, C the list becomes A, C, and C's slot
    // goes from 2 to 1.
    std::erase(bodies_, nullptr);
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
      bodies_[i]->slot_ = i;
    }
    bodyHoles_ = 0;
  }
  const float dt = world.time().deltaTime();
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    prefetchBodies(i);
    Rigidbody* body = bodies_[i];
    if (body != nullptr && body->alive() && body->object().activeInHierarchy()) {
      stepBody(*body, dt);
    }
  }
  // What the steps moved is in the collision world before anything else asks.
  syncColliders();
  scene_->tidy();
}

void PhysicsWorld::syncColliders() {
  scene_->sync();
}

// Does not sync, so the caller must have done so. The offset lets a caller chain several slides
// before it writes the transform once.
bool PhysicsWorld::sweep(const Collider& mover, Vector3 offset, Vector3 motion, RaycastHit& hit,
                         int layerMask) const {
  CollisionScene::Hit found;
  if (!scene_->sweep(mover, offset, motion, {layerMask, false, &mover.transform()}, found)) {
    return false;
  }
  hit = report(found);
  return true;
}

bool PhysicsWorld::probe(const Collider& mover, Vector3 origin, Vector3 direction,
                         float maxDistance, RaycastHit& hit) const {
  // The direction goes on as given, without the scaling to unit length that raycast does, so
  // callers pass a unit vector.
  CollisionScene::Hit found;
  if (!scene_->raycast(origin, direction, maxDistance, {kAllLayers, false, &mover.transform()},
                       found)) {
    return false;
  }
  hit = report(found);
  return true;
}

Vector3 PhysicsWorld::depenetration(const Collider& mover) const {
  return scene_->depenetration(mover, {kAllLayers, false, &mover.transform()});
}

void PhysicsWorld::stepBody(Rigidbody& body, float dt) {
  Transform& t = body.transform();
  // Later bodies of this step meet this one where it now is.
  auto resync = [&] { scene_->sync(t); };
  // Read before the exchanges below, which empty both queues so that a teleport is applied only
  // once.
  const bool moved = body.pendingPosition_ || body.pendingRotation_;
  if (body.pendingRotation_) {
    t.setRotation(*std::exchange(body.pendingRotation_, std::nullopt));
  }
  if (body.pendingPosition_) {
    t.setPosition(*std::exchange(body.pendingPosition_, std::nullopt));
  }
  if (moved) {
    resync();
    return;
  }
  // Tested after the queued moves, so a kinematic body, or a frame of zero time, still gets its
  // teleport.
  if (body.isKinematic || dt <= 0) {
    return;
  }

  // Gravity goes into the velocity before the motion is taken from it: from rest with dt 0.02 and
  // the default gravity, the velocity becomes -0.1962 and the body falls 0.003924 m in this same
  // step.
  Vector3 velocity =
      holdFrozen(body.velocity + (body.useGravity ? gravity_ * dt : Vector3{}), body);
  if (!velocity.isFinite()) {
    world_.log().write("Rigidbody on \"" + body.object().path() +
                       "\": the velocity is not finite; it is set to zero");
    velocity = Vector3::zero();
  }
  Vector3 motion = velocity * dt;
  Vector3 offset;
  const Collider* shape = sweptShapeOf(body.object());
  for (int i = 0; i < kBodySlides && motion.sqrMagnitude() > 0; ++i) {
    RaycastHit hit;
    // A body with no shape to sweep travels its full motion and meets nothing.
    if (shape == nullptr ||
        !sweep(*shape, offset, motion, hit, kAllLayers & ~(1 << kCharacterWallLayer))) {
      offset += motion;
      break;
    }
    const float length = motion.magnitude();
    const Vector3 direction = motion / length;
    // Stops short of the surface by the skin: a motion of 0.2 that hits at 0.05 travels 0.04 and
    // leaves 0.16 to slide. A hit nearer than the skin gives 0, never a step backwards.
    const float travel = MathUtil::clamp(hit.distance - kSkin, 0.0f, length);
    offset += direction * travel;
    // Resting clears the whole velocity, sideways part included, and drops the motion left over. A
    // 30 degree slope has normal.y of about 0.87 and holds the body; a 60 degree one has 0.5 and
    // lets it slide.
    if (hit.normal.y >= kRestingNormalY) {
      velocity = Vector3::zero();
      break;
    }
    // The min removes only velocity that points into the surface. Velocity (3, -4, 0) against
    // normal (-1, 0, 0) has dot -3 and becomes (0, -4, 0); a velocity already leaving the surface
    // stays as it is.
    velocity -= hit.normal * std::min(0.0f, Vector3::dot(velocity, hit.normal));
    // Projecting onto a slanted surface can turn motion toward a frozen axis, so the axes are held
    // again.
    motion = holdFrozen(Vector3::projectOnPlane(direction * (length - travel), hit.normal), body);
  }
  body.velocity = velocity;
  // A body that stayed put writes no transform and needs no resync.
  if (offset != Vector3::zero()) {
    t.setPosition(t.position() + offset);
    resync();
  }
}

// Each body's memory lies apart from the next one's, so a step over many bodies would wait for
// every line it reads. The lines are asked for a few bodies ahead instead, in stages, as each
// stage reads a pointer that the one before fetched: the body, its object, its colliders.
void PhysicsWorld::prefetchBodies(std::size_t next) const {
  // At next = 10 this asks for body 22, the object of body 18 and the colliders of body 14. Body
  // 18 itself was asked for four turns earlier, so the distances must shrink from stage to stage.
  constexpr std::size_t kBodyAhead = 12;
  constexpr std::size_t kObjectAhead = 8;
  constexpr std::size_t kCollidersAhead = 4;
  if (next + kBodyAhead < bodies_.size()) {
    prefetchObject(bodies_[next + kBodyAhead]);
  }
  if (next + kObjectAhead < bodies_.size()) {
    prefetchObject(&bodies_[next + kObjectAhead]->object());
  }
  if (next + kCollidersAhead < bodies_.size()) {
    scene_->prefetch(bodies_[next + kCollidersAhead]->transform());
  }
}

void PhysicsWorld::addBody(Rigidbody& body) {
  // Taken before the push, so it equals the index the body lands on.
  body.slot_ = bodies_.size();
  bodies_.push_back(&body);
}

void PhysicsWorld::removeBody(Rigidbody& body) {
  // The place is left empty, not searched for and closed: tearing a scene down stays linear.
  bodies_[body.slot_] = nullptr;
  // Other bodies keep their slots until the next step, which compacts the list only when this
  // count is above zero.
  ++bodyHoles_;
}

void PhysicsWorld::addTerrain(Terrain& terrain) {
  terrains_.push_back(&terrain);
}

void PhysicsWorld::removeTerrain(Terrain& terrain) {
  std::erase(terrains_, &terrain);
}

Ref<Terrain> PhysicsWorld::activeTerrain() const {
  // The earliest created terrain that is alive and active wins; with none, the Ref returned is
  // empty.
  for (Terrain* t : terrains_) {
    if (t->alive() && t->object().activeInHierarchy()) {
      return Ref<Terrain>(t);
    }
  }
  return {};
}

}  // namespace engine
