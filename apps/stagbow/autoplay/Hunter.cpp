#include "apps/stagbow/autoplay/Hunter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "apps/stagbow/autoplay/Tapper.h"
#include "apps/stagbow/autoplay/TouchSurface.h"
#include "combat/FireButton.h"
#include "combat/KillTable.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "level/LevelClearWatcher.h"
#include "player/PlayerRelativeControl.h"
#include "wildlife/MarineTroopHitDownToRun.h"

namespace autoplay {
namespace {

using engine::MathUtil;
using engine::Vector3;

// The points of the view that a shot's ray goes through: the middle of the aiming mark, which
// sits higher on horseback.
constexpr Vector3 kAimOnFoot{0.4666f, 0.5f, 0.0f};
constexpr Vector3 kAimOnHorse{0.46666f, 0.55222f, 0.0f};

constexpr float kTurnGain = 0.6f;         // of the aiming error taken out in one frame
constexpr float kWalkFacing = 45.0f;      // degrees: farther off, the archer turns before walking
constexpr float kSeekFacing = 10.0f;      // degrees: close enough to see whether the way is clear
constexpr float kHostileReach = 14.0f;    // metres: a hostile animal closer than this wakes
constexpr float kCrowdedPenalty = 30.0f;  // metres added to an animal with a hostile near it
constexpr double kStuckCheck = 1.5;       // seconds of walking between progress checks
constexpr float kStuckDistance = 0.4f;    // metres: less progress than this is an obstacle
constexpr double kSidestep = 1.2;         // seconds

float yawOf(Vector3 d) {
  return std::atan2(d.x, d.z) * MathUtil::kRad2Deg;
}
float pitchOf(Vector3 d) {
  return std::atan2(d.y, std::hypot(d.x, d.z)) * MathUtil::kRad2Deg;
}
Vector3 flat(Vector3 v) {
  return {v.x, 0.0f, v.z};
}
float flatDistance(Vector3 a, Vector3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

bool alive(const engine::CapsuleCollider& c) {
  return c.alive() && c.object().activeInHierarchy() && static_cast<float>(c.height) > 0.0f &&
         static_cast<float>(c.radius) > 0.0f;
}

Vector3 centreOf(const engine::CapsuleCollider& c) {
  return c.object().transform().transformPoint(c.center);
}

}  // namespace

void Hunter::reset() {
  target_ = {};
  skipped_.clear();
  shotAt_ = -1e9;
  walking_ = false;
  sidestepUntil_ = -1;
  sidesteps_ = 0;
}

void Hunter::release(engine::World& world) {
  stick_.release(world);
  pad_.release(world);
  walking_ = false;
}

void Hunter::afterFrame(engine::World& world) {
  stick_.afterFrame(world);
  pad_.afterFrame(world);
}

std::vector<Hunter::Quarry> Hunter::quarry(const LevelClearWatcher& watcher) {
  std::vector<Quarry> found;
  const engine::SceneObject* collection = watcher.zombieCollection.tryGet();
  if (collection == nullptr) {
    return found;
  }
  for (const engine::Ref<engine::CapsuleCollider>& c :
       collection->getComponentsInChildren<engine::CapsuleCollider>()) {
    if (alive(*c) && combat::killRowFor(c->object().tag()) != nullptr) {
      const Vector3 scale = c->object().transform().lossyScale();
      found.push_back({engine::Ref<engine::SceneObject>(&c->object()), centreOf(*c),
                       static_cast<float>(c->radius) * std::max(scale.x, scale.z)});
    }
  }
  return found;
}

std::vector<Vector3> Hunter::dormantHostiles(engine::World& world) {
  std::vector<Vector3> found;
  for (const engine::CapsuleCollider* c : world.componentsOfType<engine::CapsuleCollider>()) {
    if (!alive(*c) || !combat::isEnemyGroup(c->object().tag())) {
      continue;
    }
    // One that already runs at the archer cannot be escaped; only the dormant ones are kept
    // away from.
    const engine::Ref<MarineTroopHitDownToRun> combat =
        c->object().getComponent<MarineTroopHitDownToRun>();
    if (!combat || !combat->enabled()) {
      found.push_back(centreOf(*c));
    }
  }
  return found;
}

const Hunter::Quarry* Hunter::choose(const std::vector<Quarry>& all, Vector3 player,
                                     const std::vector<Vector3>& hostiles, double now) {
  const auto isSkipped = [&](const Quarry& q) {
    return std::any_of(skipped_.begin(), skipped_.end(),
                       [&](const auto& s) { return s.tryGet() == q.animal.tryGet(); });
  };
  if (std::all_of(all.begin(), all.end(), isSkipped)) {
    skipped_.clear();
  }
  for (const Quarry& q : all) {
    if (q.animal.tryGet() == target_.tryGet()) {
      if (now - targetSince_ <= kPatience || now < shotAt_ + kShotResolves) {
        return &q;
      }
      skipped_.push_back(target_);  // out of reach for now: another one first
      target_ = {};
      break;
    }
  }
  const Quarry* best = nullptr;
  float bestCost = 0.0f;
  for (const Quarry& q : all) {
    if (isSkipped(q)) {
      continue;
    }
    float cost = flatDistance(player, q.centre);
    for (const Vector3 h : hostiles) {
      if (flatDistance(h, q.centre) < kHostileCaution) {
        cost += kCrowdedPenalty;
      }
    }
    if (best == nullptr || cost < bestCost) {
      best = &q;
      bestCost = cost;
    }
  }
  if (best != nullptr) {
    target_ = best->animal;
    targetSince_ = now;
  }
  return best;
}

Vector3 Hunter::walkDirection(Vector3 player, Vector3 toTarget, bool approach,
                              const std::vector<Vector3>& hostiles, double now) {
  Vector3 direction = approach ? flat(toTarget).normalized() : Vector3::zero();
  for (const Vector3 h : hostiles) {
    const float d = flatDistance(player, h);
    if (d < kHostileCaution && d > 0.01f) {
      // Stronger than the pull of the target before the hostile animal would wake.
      const float push = 1.5f * (kHostileCaution - d) / (kHostileCaution - kHostileReach);
      direction += flat(player - h).normalized() * push;
    }
  }
  if (direction.sqrMagnitude() < 1e-4f) {
    walking_ = false;
    return Vector3::zero();
  }
  // Walking into a tree or a rock: step aside for a moment, twice one way, then twice the
  // other.
  if (!walking_) {
    walking_ = true;
    checkedAt_ = player;
    checkTime_ = now;
  } else if (now - checkTime_ >= kStuckCheck) {
    if (flatDistance(player, checkedAt_) < kStuckDistance && now >= sidestepUntil_) {
      sidestepUntil_ = now + kSidestep;
      if (++sidesteps_ % 2 == 0) {
        sidestepSide_ = -sidestepSide_;
      }
    }
    checkedAt_ = player;
    checkTime_ = now;
  }
  return direction.normalized();
}

void Hunter::step(engine::World& world, const LevelClearWatcher& watcher, Tapper& tapper) {
  const double now = world.time().timePrecise();
  const engine::Ref<engine::SceneObject> player = world.findWithTag("Player");
  const engine::Ref<engine::Camera> camera = engine::Camera::main(world);
  const std::vector<Quarry> all = quarry(watcher);
  if (!player || !camera || all.empty()) {
    release(world);
    return;
  }
  const TouchSurface surface(world);
  const Vector3 at = player->transform().position();
  const std::vector<Vector3> hostiles = dormantHostiles(world);
  const Quarry* target = choose(all, at, hostiles, now);
  if (target == nullptr) {
    release(world);
    return;
  }

  // Turn the aiming mark onto the animal.
  const engine::Ray ray =
      camera->viewportPointToRay(FireButton::enableHorse ? kAimOnHorse : kAimOnFoot);
  const Vector3 toTarget = target->centre - ray.origin;
  const float across = MathUtil::deltaAngle(yawOf(ray.direction), yawOf(toTarget));
  const float up = pitchOf(toTarget) - pitchOf(ray.direction);
  if (const engine::Ref<PlayerRelativeControl> control =
          player->getComponent<PlayerRelativeControl>();
      control && surface.pad()) {
    // A pad finger's slide of p pixels turns p / screen height x sensitivity x turn speed
    // degrees, whatever the frame time.
    const float perPixel = surface.pad()->sensitivity / surface.screen().y;
    const engine::Vector2 speed = control->rotationSpeed;
    const float x = speed.x != 0.0f ? kTurnGain * across / (perPixel * speed.x) : 0.0f;
    const float y = speed.y != 0.0f ? kTurnGain * up / (perPixel * speed.y) : 0.0f;
    pad_.slide(world, surface, {x, y});
  }

  // While a shot is under way, the mark stays on the animal until the hit test.
  if (now < shotAt_ + kShotResolves) {
    stick_.release(world);
    walking_ = false;
    return;
  }

  const float distance = flatDistance(at, target->centre);
  engine::RaycastHit hit;
  const bool clear = engine::PhysicsWorld::of(world).raycast(ray, hit) &&
                     hit.collider.tryGet() != nullptr &&
                     &hit.collider->object() == target->animal.tryGet();
  const float tolerance =
      std::clamp(0.35f * std::atan2(target->radius, std::max(distance, 0.1f)) * MathUtil::kRad2Deg,
                 0.15f, 1.5f);
  const engine::Ref<engine::TouchButton> fire = surface.buttonFor("LeftControl");
  if (clear && distance <= kShootRange && std::abs(across) < tolerance &&
      std::abs(up) < tolerance && fire && tapper.ready(world.time().realtimeSinceStartup())) {
    tapper.tap(world, surface.rectOf(*fire).center(), world.time().realtimeSinceStartup());
    shotAt_ = now;
    stick_.release(world);
    walking_ = false;
    return;
  }

  const bool approach = std::abs(across) < kWalkFacing &&
                        (distance > kShootRange || (!clear && std::abs(across) < kSeekFacing));
  const Vector3 direction = walkDirection(at, toTarget, approach, hostiles, now);
  if (direction.sqrMagnitude() == 0.0f) {
    stick_.release(world);
    return;
  }
  const engine::Transform& body = player->transform();
  engine::Vector2 axes{Vector3::dot(direction, flat(body.right()).normalized()),
                       Vector3::dot(direction, flat(body.forward()).normalized())};
  if (now < sidestepUntil_) {
    axes = {sidestepSide_, 0.3f};
  }
  stick_.push(world, surface, axes);
}

}  // namespace autoplay
