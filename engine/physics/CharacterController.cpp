#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<CharacterController>();

constexpr float kSkin = 0.01f;             // gap kept between the capsule and surfaces, metres
constexpr int kMaxSlides = 4;              // sweeps per pass
constexpr float kMinMotion = 1e-5f;        // metres; shorter motions are done
constexpr float kEdgeProbeInset = 0.01f;   // metres inside an edge that its face is read
constexpr float kEdgeProbeHeight = 0.05f;  // metres above the edge that the reading ray starts

}  // namespace

void CharacterController::describe(ComponentTypeBuilder<CharacterController>& t) {
  t.name("CharacterController")
      .field("height", &CharacterController::height)
      .field("radius", &CharacterController::radius)
      .field("center", &CharacterController::center)
      .field("slopeLimit", &CharacterController::slopeLimit)
      .field("stepOffset", &CharacterController::stepOffset)
      .property<bool>("enabled", &Collider::setEnabled);
}

Collider::Shape CharacterController::shape() const {
  Shape s;
  s.kind = Shape::Kind::Capsule;
  s.radius = radius;
  s.height = height;
  s.center = center;
  s.upright = true;
  return s;
}

CollisionFlags CharacterController::move(Vector3 displacement) {
  if (!displacement.isFinite()) {
    world().log().write("CharacterController.move on \"" + object().path() +
                        "\": the displacement is not finite; the controller stays");
    return CollisionFlags::None;
  }
  if (!enabled() || !object().activeInHierarchy()) {
    return CollisionFlags::None;
  }
  PhysicsWorld& physics = PhysicsWorld::of(world());
  physics.syncColliders();
  const Vector3 start = physics.depenetration(*this);
  const Vector3 sideways{displacement.x, 0.0f, displacement.z};
  const float rise = std::max(0.0f, displacement.y);
  const float fall = std::max(0.0f, -displacement.y);

  // One try at the three passes, from start, with the given step allowance.
  auto attempt = [&](float step, Vector3& offset, Slide& down) {
    CollisionFlags flags = CollisionFlags::None;
    offset = start;
    if (slide(offset, {0.0f, step + rise, 0.0f}, Pass::Up).hit) {
      flags = flags | CollisionFlags::Above;
    }
    const float stepTaken = std::clamp(offset.y - start.y, 0.0f, step);
    if (slide(offset, sideways, Pass::Side).hit) {
      flags = flags | CollisionFlags::Sides;
    }
    down = slide(offset, {0.0f, -(stepTaken + fall), 0.0f}, Pass::Down);
    if (down.hit) {
      flags = flags | CollisionFlags::Below;
    }
    return flags;
  };

  const float step = grounded_ && sideways.sqrMagnitude() > 0 ? std::max(0.0f, stepOffset) : 0;
  Vector3 offset;
  Slide down;
  CollisionFlags flags = attempt(step, offset, down);
  if (step > 0 && down.hit && !down.firstHitWalkable) {
    flags = attempt(0.0f, offset, down);  // the step led onto ground too steep to walk
  }

  flags_ = flags;
  grounded_ = (flags & CollisionFlags::Below) != CollisionFlags::None || groundBelow(offset);
  transform().setPosition(transform().position() + offset);
  const float dt = world().time().deltaTime();
  velocity_ = dt > 0 ? offset / dt : Vector3::zero();
  return flags;
}

CharacterController::Slide CharacterController::slide(Vector3& offset, Vector3 motion,
                                                      Pass pass) const {
  const PhysicsWorld& physics = PhysicsWorld::of(world());
  const Vector3 intended = motion;
  Slide result;
  for (int i = 0; i < kMaxSlides; ++i) {
    const float length = motion.magnitude();
    if (length < kMinMotion) {
      break;
    }
    RaycastHit hit;
    if (!physics.sweep(*this, offset, motion, hit)) {
      offset += motion;
      break;
    }
    const Vector3 direction = motion / length;
    const float travel = MathUtil::clamp(hit.distance - kSkin, 0.0f, length);
    offset += direction * travel;
    const bool walk = pass == Pass::Down ? standsOn(hit) : walkable(hit.normal);
    if (!result.hit) {
      result.firstHitWalkable = walk;
    }
    result.hit = true;
    if (pass == Pass::Up || (pass == Pass::Down && walk)) {
      break;
    }
    Vector3 normal = hit.normal;
    if (pass == Pass::Side && !walk) {
      normal = Vector3{normal.x, 0.0f, normal.z}.normalized();  // a wall: no climbing up it
      if (normal.sqrMagnitude() == 0) {
        break;
      }
    }
    motion = Vector3::projectOnPlane(direction * (length - travel), normal);
    if (Vector3::dot(motion, intended) <= 0) {
      break;  // sliding on would turn back
    }
  }
  return result;
}

bool CharacterController::walkable(Vector3 normal) const {
  return normal.y >= std::cos(slopeLimit * MathUtil::kDeg2Rad) - 1e-4f;
}

// The capsule's round bottom meets the edge of a step or ledge at a slant; what counts there is
// the face beyond the edge, which a short ray just inside the edge finds.
bool CharacterController::standsOn(const RaycastHit& hit) const {
  if (walkable(hit.normal)) {
    return true;
  }
  // Only edges met no higher up the round bottom than a step.
  const Vector3 scale = transform().lossyScale();
  const float r = radius * std::max(std::abs(scale.x), std::abs(scale.z));
  if (r * (1.0f - hit.normal.y) > stepOffset) {
    return false;
  }
  // The normal leans from the edge toward the capsule; the face lies the other way.
  const Vector3 inward = -Vector3{hit.normal.x, 0.0f, hit.normal.z}.normalized();
  const Vector3 above = hit.point + inward * kEdgeProbeInset + Vector3::up() * kEdgeProbeHeight;
  RaycastHit face;
  return PhysicsWorld::of(world()).probe(*this, above, Vector3::down(), 2 * kEdgeProbeHeight,
                                         face) &&
         face.collider == hit.collider && walkable(face.normal);
}

bool CharacterController::groundBelow(Vector3 offset) const {
  RaycastHit hit;
  return PhysicsWorld::of(world()).sweep(*this, offset, {0.0f, -2.0f * kSkin, 0.0f}, hit);
}

}  // namespace engine
