#include "engine/physics/internal/CollisionScene.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/TerrainData.h"
#include "engine/core/Prefetch.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr float kReachSlack = 1.0f;     // metres beyond the world's bounds that a ray still runs
constexpr float kGraze = 1e-3f;         // sweeps ignore surfaces whose normal is this close to
                                        // perpendicular to the motion, or that it moves away from
constexpr int kPushRounds = 4;          // depenetration rounds
constexpr float kPushSlack = 1e-3f;     // metres pushed beyond the deepest overlap
constexpr float kMinBoxHalf = 1e-4f;    // metres; a flat box keeps this much thickness
constexpr float kTerrainSlack = 1e-5f;  // a terrain reaches this fraction of its size past
                                        // its edges, so rays along its far edges meet it
constexpr float kBoxMargin = 0.001f;    // metres of rounding at a box's edges, inside its faces
constexpr int kReinsertLevels = 4;      // tree levels above a moved leaf that it is put back from
constexpr std::size_t kCacheLine = 64;  // bytes
constexpr float kLooseBox = 1.0f;       // metres a collision object's box in the tree reaches
                                        // past its shape, so a small move leaves the tree be
constexpr float kLooseLead = 2.0f;      // metres it may reach further ahead of a moving one

btVector3 bt(Vector3 v) {
  return {v.x, v.y, v.z};
}

Vector3 fromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}

Vector3 absolute(Vector3 v) {
  return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

float component(Vector3 v, int axis) {
  return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

}  // namespace

struct CollisionScene::Impl final : TransformWatcher {
  using Shape = Collider::Shape;
  using Kind = Shape::Kind;

  // One transform of a collider's chain up to the root, as last seen.
  struct Link {
    const Transform* transform;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;

    bool sameAs(const Link& o) const {
      return transform == o.transform && position == o.position && rotation.x == o.rotation.x &&
             rotation.y == o.rotation.y && rotation.z == o.rotation.z &&
             rotation.w == o.rotation.w && scale == o.scale;
    }
  };

  // A shape's dimensions in metres, after scale.
  struct Built {
    bool empty = true;
    Kind kind = Kind::Box;
    Vector3 extents;  // box: half extents; sphere: (radius); capsule: (radius, half cylinder)
    int axis = 1;
    const TerrainData* terrain = nullptr;

    bool operator==(const Built&) const = default;
  };

  static constexpr std::size_t kNearLinks = 4;  // chain links kept in the entry itself

  struct Entry {
    // What a move and a sync read lie together at the front, in as few cache lines as they
    // fit: with many colliders moving each frame, every line an entry spans is a miss.
    bool queued = false;  // to be looked at
    bool listed = false;  // in `dirty` (perhaps looked at already, by sync(collider))
    bool inWorld = false;
    bool specKnown = false;
    bool reported = false;  // the current problem has been logged
    // `built` is what measure() gave for spec under measuredScale, with no problem: a move
    // that keeps the scale to the bit needs no measuring again.
    bool measuredClean = false;
    bool terrainListed = false;
    Collider* collider = nullptr;
    const Transform* transform = nullptr;
    std::size_t links = 0;  // transforms from the collider's up to the root
    // Transform::changes() when the chain was last read: while it is the same, no transform
    // anywhere has moved, so the chain need not be read again.
    std::uint64_t chainRead = ~std::uint64_t{0};
    // Collider::shapeEdits() when spec was last compared with the collider's shape: while it is
    // the same, no shape field anywhere has been assigned, so the shape need not be read again.
    std::uint64_t specRead = 0;
    std::size_t dirtySlot = 0;         // its place in `dirty` while listed
    Entry* nextOnTransform = nullptr;  // the next collider of the same object
    std::unique_ptr<btCollisionShape> shape;

    // While in the world: the box the tree holds for it (loose: its shape's box widened by
    // kLooseBox, set again only when the shape's box leaves it) ...
    btVector3 looseMin{0, 0, 0};
    btVector3 looseMax{0, 0, 0};
    btVector3 looseFrom{0, 0, 0};  // the low corner of the shape's box when it was set
    // ... and the box a tree fed the exact box at every move would hold (see Bounds), from
    // which the world's bounds are taken, so that they do not depend on the loose boxes.
    btVector3 leafMin{0, 0, 0};
    btVector3 leafMax{0, 0, 0};

    Built built;
    Vector3 measuredScale;
    Shape spec;
    std::array<Link, kNearLinks> near{};
    btCollisionObject object;

    std::vector<Link> far;                       // links beyond the near ones
    std::shared_ptr<const TerrainData> terrain;  // the data the height field was built from
    std::vector<float> heights;                  // metres, for the height field

    // Rays meet this height field through marchTerrain, not through Bullet.
    bool marched() const { return terrainListed && built.kind == Kind::Terrain; }
  };

  // The bounds of every collision object in the world, as the union of their leaf boxes; taken
  // again from all of them when one that touched the bounds shrinks or leaves.
  struct Bounds {
    btVector3 min{0, 0, 0};
    btVector3 max{0, 0, 0};
    bool stale = true;
  };

  static bool contains(const btVector3& outerMin, const btVector3& outerMax,
                       const btVector3& innerMin, const btVector3& innerMax) {
    return outerMin.x() <= innerMin.x() && outerMin.y() <= innerMin.y() &&
           outerMin.z() <= innerMin.z() && outerMax.x() >= innerMax.x() &&
           outerMax.y() >= innerMax.y() && outerMax.z() >= innerMax.z();
  }
  static bool overlaps(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin,
                       const btVector3& bMax) {
    return aMin.x() <= bMax.x() && aMax.x() >= bMin.x() && aMin.y() <= bMax.y() &&
           aMax.y() >= bMin.y() && aMin.z() <= bMax.z() && aMax.z() >= bMin.z();
  }

  // The box of the shape where it is now, grown by the contact threshold, as Bullet's own
  // update of a moved collision object's box computes it.
  static void movedBox(const Entry& e, btVector3& lo, btVector3& hi) {
    e.shape->getAabb(e.object.getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
  }

  // Whether the entry's leaf box reaches one face of the bounds.
  bool touchesBounds(const Entry& e) const {
    for (int i = 0; i < 3; ++i) {
      if (e.leafMin[i] == bounds.min[i] || e.leafMax[i] == bounds.max[i]) {
        return true;
      }
    }
    return false;
  }

  void growBounds(const Entry& e) {
    if (!bounds.stale) {
      bounds.min.setMin(e.leafMin);
      bounds.max.setMax(e.leafMax);
    }
  }

  // The leaf box as Bullet's tree keeps it when given the shape's box lo..hi at every move: a
  // box that still holds it stays, one that overlaps it is replaced by it widened by the tree's
  // margin, and one that does not overlap it is replaced by it.
  void moveLeaf(Entry& e, const btVector3& lo, const btVector3& hi) {
    if (contains(e.leafMin, e.leafMax, lo, hi)) {
      return;
    }
    const bool shrinks = !bounds.stale && touchesBounds(e);
    if (overlaps(e.leafMin, e.leafMax, lo, hi)) {
      const btVector3 margin(gDbvtMargin, gDbvtMargin, gDbvtMargin);
      e.leafMin = lo - margin;
      e.leafMax = hi + margin;
    } else {
      e.leafMin = lo;
      e.leafMax = hi;
    }
    if (shrinks) {
      bounds.stale = true;
    }
    growBounds(e);
  }

  static Link& link(Entry& e, std::size_t i) {
    return i < kNearLinks ? e.near[i] : e.far[i - kNearLinks];
  }
  static const Link& link(const Entry& e, std::size_t i) {
    return i < kNearLinks ? e.near[i] : e.far[i - kNearLinks];
  }

  // Which collision objects a query may meet.
  static bool admits(const Filter& filter, const btCollisionObject* self,
                     const btCollisionObject* candidate) {
    if (candidate == self) {
      return false;
    }
    const Collider& c = *static_cast<const Entry*>(candidate->getUserPointer())->collider;
    if (!c.alive() || !c.enabled() || (c.isTrigger && !filter.hitTriggers)) {
      return false;
    }
    const SceneObject& o = c.object();
    if ((static_cast<unsigned>(filter.layerMask) & (1u << o.layer())) == 0) {
      return false;
    }
    if (filter.ignoreTree != nullptr) {
      const Transform& t = o.transform();
      if (&t == filter.ignoreTree || t.isChildOf(*filter.ignoreTree)) {
        return false;
      }
    }
    return o.activeInHierarchy();
  }

  static const btCollisionObject* objectOf(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject);
  }

  struct RayCallback : btCollisionWorld::RayResultCallback {
    explicit RayCallback(const Filter& f) : filter(f) {
      m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest |
                btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    // Height fields are marched by marchTerrain instead.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const btCollisionObject* o = objectOf(proxy);
      return !static_cast<const Entry*>(o->getUserPointer())->marched() &&
             admits(filter, nullptr, o);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorldSpace) override {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      normal = inWorldSpace
                   ? r.m_hitNormalLocal
                   : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
    const Filter& filter;
    btVector3 normal{0, 0, 0};
  };

  struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const Filter& f, const btCollisionObject* s, btVector3 d)
        : filter(f), self(s), direction(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return admits(filter, self, objectOf(proxy));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorldSpace) override {
      const btVector3 n = inWorldSpace ? r.m_hitNormalLocal
                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                             r.m_hitNormalLocal;
      if (n.dot(direction) > -kGraze) {
        return m_closestHitFraction;
      }
      m_closestHitFraction = r.m_hitFraction;
      normal = n;
      point = r.m_hitPointLocal;
      object = r.m_hitCollisionObject;
      return r.m_hitFraction;
    }
    const Filter& filter;
    const btCollisionObject* self;
    btVector3 direction;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    const btCollisionObject* object = nullptr;
  };

  struct ContactCallback : btCollisionWorld::ContactResultCallback {
    ContactCallback(const Filter& f, const btCollisionObject* s) : filter(f), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return admits(filter, self, objectOf(proxy));
    }
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      if (p.getDistance() < deepest) {
        deepest = p.getDistance();
        // The normal points from b to a; the push moves self out.
        push = a->getCollisionObject() == self ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
      }
      return 0;
    }
    const Filter& filter;
    const btCollisionObject* self;
    btScalar deepest = 0;
    btVector3 push{0, 0, 0};
  };

  Impl() {
    broadphase.m_deferedcollide = true;  // no pairs are kept, so none are looked for
    // A leaf that moved out of its box goes back into the tree from a few levels above it
    // instead of from the root: moving many colliders a little each frame stays cheap. The
    // leaves' boxes, and so the world's bounds, are the same either way.
    broadphase.m_sets[0].m_lkhd = kReinsertLevels;
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() = default;

  void queue(Entry& e) {
    e.queued = true;
    if (!e.listed) {
      e.listed = true;
      e.dirtySlot = dirty.size();
      dirty.push_back(&e);
    }
  }

  // An entry brought up to date on its own leaves the queue at once; its place is left empty,
  // so that the next sync neither looks at it nor counts it.
  void unlist(Entry& e) {
    e.queued = false;
    if (e.listed) {
      dirty[e.dirtySlot] = nullptr;
      e.listed = false;
      ++dirtyHoles;
    }
  }

  // A watched transform moved: its colliders are looked at before the next query.
  void moved(Transform& t) override {
    for (auto* e = static_cast<Entry*>(t.watchData()); e != nullptr; e = e->nextOnTransform) {
      queue(*e);
    }
  }

  // Reads the chain of transforms from the collider's to the root; true when it differs from
  // what was read last time.
  static bool readChain(Entry& e) {
    bool changed = false;
    std::size_t i = 0;
    for (const Transform* x = e.transform; x != nullptr; x = x->parent().tryGet(), ++i) {
      const Link now{x, x->localPosition(), x->localRotation(), x->localScale()};
      if (i >= kNearLinks && i - kNearLinks >= e.far.size()) {
        e.far.resize(i - kNearLinks + 1);
      }
      if (i >= e.links || !link(e, i).sameAs(now)) {
        link(e, i) = now;
        changed = true;
      }
    }
    if (i != e.links) {
      e.links = i;
      e.far.resize(i > kNearLinks ? i - kNearLinks : 0);
      changed = true;
    }
    return changed;
  }

  // The collider's world pose from the chain, composed from the root down as Transform does.
  static void worldPose(const Entry& e, Vector3& position, Quaternion& rotation, Vector3& scale) {
    position = Vector3::zero();
    rotation = Quaternion::identity();
    scale = Vector3::one();
    for (std::size_t i = e.links; i-- > 0;) {
      const Link& l = link(e, i);
      position = position + rotation * Vector3::scale(scale, l.position);
      rotation = rotation * l.rotation;
      scale = Vector3::scale(scale, l.scale);
    }
  }

  // The shape in metres under scale; problem is set for values that cannot be built.
  static Built measure(const Shape& s, Vector3 scale, std::string& problem) {
    Built b;
    b.kind = s.kind;
    const Vector3 k = absolute(scale);
    if (!s.center.isFinite()) {
      problem = "its center is not finite";
      return b;
    }
    switch (s.kind) {
      case Kind::Box:
        if (!s.size.isFinite() || s.size.x < 0 || s.size.y < 0 || s.size.z < 0) {
          problem = "its size " + s.size.toString() + " must be finite and not negative";
          return b;
        }
        b.extents = Vector3::scale(s.size, k) * 0.5f;
        b.empty = b.extents == Vector3::zero();
        b.extents = {std::max(b.extents.x, kMinBoxHalf), std::max(b.extents.y, kMinBoxHalf),
                     std::max(b.extents.z, kMinBoxHalf)};
        break;
      case Kind::Sphere:
        if (!std::isfinite(s.radius) || s.radius < 0) {
          problem = "its radius must be finite and not negative";
          return b;
        }
        b.extents = {s.radius * std::max({k.x, k.y, k.z}), 0, 0};
        b.empty = !(b.extents.x > 0);
        break;
      case Kind::Capsule: {
        if (!std::isfinite(s.radius) || s.radius < 0 || !std::isfinite(s.height) || s.height < 0) {
          problem = "its radius and height must be finite and not negative";
          return b;
        }
        b.axis = std::clamp(s.axis, 0, 2);
        const float across =
            std::max(component(k, (b.axis + 1) % 3), component(k, (b.axis + 2) % 3));
        const float radius = s.radius * across;
        const float half = 0.5f * s.height * component(k, b.axis);
        b.extents = {radius, std::max(0.0f, half - radius), 0};
        b.empty = !(radius > 0);
        break;
      }
      case Kind::Terrain:
        b.terrain = s.terrain.get();
        if (b.terrain == nullptr) {
          problem = "it has no terrain data";
          return b;
        }
        b.extents = b.terrain->size();
        b.empty = false;
        break;
    }
    return b;
  }

  static std::unique_ptr<btCollisionShape> makeShape(Entry& e) {
    const Built& b = e.built;
    const btScalar r = b.extents.x;
    switch (b.kind) {
      case Kind::Box: {
        auto box = std::make_unique<btBoxShape>(bt(b.extents));
        const float thinnest = std::min({b.extents.x, b.extents.y, b.extents.z});
        box->setMargin(std::min(kBoxMargin, 0.5f * thinnest));
        return box;
      }
      case Kind::Sphere:
        return std::make_unique<btSphereShape>(r);
      case Kind::Capsule: {
        const btScalar cylinder = 2.0f * b.extents.y;
        if (b.axis == 0) {
          return std::make_unique<btCapsuleShapeX>(r, cylinder);
        }
        if (b.axis == 2) {
          return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        }
        return std::make_unique<btCapsuleShape>(r, cylinder);
      }
      case Kind::Terrain: {
        const TerrainData& data = *b.terrain;
        const int n = data.resolution();
        const Vector3 size = data.size();
        e.terrain = e.spec.terrain;
        e.heights = data.heightsInMetres();
        auto field = std::make_unique<btHeightfieldTerrainShape>(n, n, e.heights.data(), 0.0f,
                                                                 size.y, 1, false);
        const float cells = static_cast<float>(n - 1);
        const float spread = (1.0f + kTerrainSlack) / cells;
        field->setLocalScaling(btVector3(size.x * spread, 1.0f, size.z * spread));
        field->buildAccelerator();
        return field;
      }
    }
    return nullptr;
  }

  // The collision object's pose: the shape's centre in the world.
  static btTransform poseOf(const Entry& e, Vector3 position, Quaternion rotation, Vector3 scale) {
    if (e.built.kind == Kind::Terrain) {
      // Bullet centres a height field on its bounds; the terrain's corner sits on position.
      return btTransform(btQuaternion::getIdentity(), bt(position + e.built.extents * 0.5f));
    }
    const Vector3 offset = Vector3::scale(e.spec.center, scale);
    if (e.spec.upright) {
      return btTransform(btQuaternion::getIdentity(), bt(position + offset));
    }
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                       bt(position + rotation * offset));
  }

  void leave(Entry& e) {
    if (e.inWorld) {
      if (!bounds.stale && touchesBounds(e)) {
        bounds.stale = true;
      }
      world.removeCollisionObject(&e.object);
      e.inWorld = false;
    }
    e.object.setCollisionShape(nullptr);
    e.shape.reset();
    e.terrain.reset();
    e.heights.clear();
  }

  void syncEntry(Entry& e) {
    Collider& c = *e.collider;
    // Queries pass a disabled collider by; it is brought up to date when it counts again. A
    // destroyed one keeps its storage (and its entry) until it is deleted, so reading it is safe.
    if (!c.enabled()) {
      return;
    }
    // Reading the world pose re-arms the watch: the transform's next move is told.
    static_cast<void>(e.transform->position());
    // A terrain collider's shape also takes its object's terrain data, which may be swapped
    // without an edit: it is read every time.
    bool reshaped = false;
    if (!e.specKnown || e.specRead != Collider::shapeEdits() || e.spec.kind == Kind::Terrain) {
      Shape spec = c.shape();
      reshaped = !e.specKnown || !(spec == e.spec);
      if (reshaped) {
        e.spec = std::move(spec);
        e.specKnown = true;
      }
      e.specRead = Collider::shapeEdits();
    }
    bool moved = false;
    if (e.chainRead != Transform::changes()) {
      moved = readChain(e);
      e.chainRead = Transform::changes();
    }
    if (!reshaped && !moved) {
      return;
    }
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    worldPose(e, position, rotation, scale);
    std::string problem;
    Built built;
    // Bits, as the transform compares its poses.
    if (!reshaped && e.measuredClean && e.spec.kind != Kind::Terrain &&
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        std::memcmp(&scale, &e.measuredScale, sizeof scale) == 0) {
      built = e.built;
    } else {
      built = measure(e.spec, scale, problem);
      e.measuredScale = scale;
      e.measuredClean = problem.empty();
    }
    if (problem.empty() && !(position.isFinite() && rotation.isFinite() && scale.isFinite())) {
      problem = "its object's pose is not finite";
    }
    if (!problem.empty() || built.empty) {
      leave(e);
      e.built = built;
      if (!problem.empty() && !e.reported) {
        c.world().log().write(c.typeName() + " on \"" + c.object().path() + "\": " + problem +
                              "; nothing meets it");
        e.reported = true;
      }
      return;
    }
    e.reported = false;
    if (e.shape == nullptr || !(built == e.built) || e.terrain != e.spec.terrain) {
      leave(e);
      e.built = built;
      e.shape = makeShape(e);
      e.object.setCollisionShape(e.shape.get());
    }
    e.object.setWorldTransform(poseOf(e, position, rotation, scale));
    if (e.inWorld) {
      btVector3 lo;
      btVector3 hi;
      movedBox(e, lo, hi);
      moveLeaf(e, lo, hi);
      if (!contains(e.looseMin, e.looseMax, lo, hi)) {
        // Ahead of a collider that keeps going one way the box reaches as far again as the
        // collider went since it was last set, so that a steady walk leaves it seldom.
        const btVector3 loose(kLooseBox, kLooseBox, kLooseBox);
        const btVector3 lead(kLooseLead, kLooseLead, kLooseLead);
        const btVector3 went = lo - e.looseFrom;
        btVector3 ahead = went;
        ahead.setMax(btVector3(0, 0, 0));
        ahead.setMin(lead);
        btVector3 behind = went;
        behind.setMin(btVector3(0, 0, 0));
        behind.setMax(-lead);
        e.looseMin = lo - loose + behind;
        e.looseMax = hi + loose + ahead;
        e.looseFrom = lo;
        broadphase.setAabb(e.object.getBroadphaseHandle(), e.looseMin, e.looseMax, &dispatcher);
      }
    } else {
      world.addCollisionObject(&e.object);
      e.inWorld = true;
      // The tree holds the shape's own box to start with.
      const btBroadphaseProxy& proxy = *e.object.getBroadphaseHandle();
      e.looseMin = e.leafMin = e.looseFrom = proxy.m_aabbMin;
      e.looseMax = e.leafMax = proxy.m_aabbMax;
      growBounds(e);
    }
  }

  // Bullet's ray test of one triangle (btTriangleRaycastCallback, faces seen from above only),
  // in the same float arithmetic, so the two agree to the last bit on the same triangle.
  static void rayTriangle(const btVector3& from, const btVector3& to, const btVector3& v0,
                          const btVector3& v1, const btVector3& v2, btScalar& fraction,
                          btVector3& normal) {
    btVector3 n = (v1 - v0).cross(v2 - v0);
    const btScalar dist = v0.dot(n);
    const btScalar a = n.dot(from) - dist;
    const btScalar b = n.dot(to) - dist;
    if (a * b >= 0 || a <= 0) {
      return;
    }
    const btScalar t = a / (a - b);
    if (!(t < fraction)) {
      return;
    }
    const btScalar tolerance = n.length2() * btScalar(-0.0001);
    btVector3 point;
    point.setInterpolate3(from, to, t);
    const btVector3 p0 = v0 - point;
    const btVector3 p1 = v1 - point;
    const btVector3 p2 = v2 - point;
    if (p0.cross(p1).dot(n) >= tolerance && p1.cross(p2).dot(n) >= tolerance &&
        p2.cross(p0).dot(n) >= tolerance) {
      fraction = t;
      normal = n.normalize();
    }
  }

  // The ray from..to (world) against a height field, walking only the cells under the ray and
  // testing each cell's two triangles as Bullet splits them: (x,z)-(x,z+1)-(x+1,z) and
  // (x+1,z)-(x,z+1)-(x+1,z+1). A cell the ray passes wholly above or below is skipped. fraction
  // (of from..to) only shrinks; true when it did.
  static bool marchTerrain(const Entry& e, const btVector3& worldFrom, const btVector3& worldTo,
                           btScalar& fraction, btVector3& normal) {
    const int n = e.terrain->resolution();
    const btScalar cells = static_cast<btScalar>(n - 1);
    const btVector3 scaling = e.shape->getLocalScaling();
    const btScalar lift = btScalar(0.5) * e.built.extents.y;  // Bullet centres the heights
    const btVector3& origin = e.object.getWorldTransform().getOrigin();
    const btVector3 from = worldFrom - origin;
    const btVector3 to = worldTo - origin;
    const auto vertex = [&](int x, int z) {
      return btVector3(-cells / 2 + static_cast<btScalar>(x),
                       e.heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(n) +
                                 static_cast<std::size_t>(x)] -
                           lift,
                       -cells / 2 + static_cast<btScalar>(z)) *
             scaling;
    };
    // The ray in grid units: cell (x, z) spans [x, x+1] by [z, z+1].
    const float gx = from.x() / scaling.x() + cells / 2;
    const float gz = from.z() / scaling.z() + cells / 2;
    const float dx = to.x() / scaling.x() + cells / 2 - gx;
    const float dz = to.z() / scaling.z() + cells / 2 - gz;
    float t0 = 0.0f;
    float t1 = 1.0f;
    const auto clip = [&](float g, float d) {
      if (std::abs(d) < 1e-12f) {
        return g >= 0 && g <= cells;
      }
      const float a = (0 - g) / d;
      const float b = (cells - g) / d;
      t0 = std::max(t0, std::min(a, b));
      t1 = std::min(t1, std::max(a, b));
      return t0 <= t1;
    };
    if (!clip(gx, dx) || !clip(gz, dz)) {
      return false;
    }
    const int last = n - 2;
    int x = std::clamp(static_cast<int>(std::floor(gx + dx * t0)), 0, last);
    int z = std::clamp(static_cast<int>(std::floor(gz + dz * t0)), 0, last);
    const int stepX = dx > 0 ? 1 : -1;
    const int stepZ = dz > 0 ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    const auto crossing = [inf](int cell, int step, float g, float d) {
      if (std::abs(d) < 1e-12f) {
        return inf;
      }
      return (static_cast<float>(step > 0 ? cell + 1 : cell) - g) / d;
    };
    float nextX = crossing(x, stepX, gx, dx);
    float nextZ = crossing(z, stepZ, gz, dz);
    const float spanX = std::abs(dx) < 1e-12f ? inf : 1.0f / std::abs(dx);
    const float spanZ = std::abs(dz) < 1e-12f ? inf : 1.0f / std::abs(dz);
    constexpr float kSlack = 1e-3f;  // metres: rays this close to a cell's heights are tested
    const btScalar before = fraction;
    float enter = t0;
    while (enter <= t1 && enter <= fraction) {
      const float leave = std::min({nextX, nextZ, t1});
      const float ya = from.y() + (to.y() - from.y()) * enter;
      const float yb = from.y() + (to.y() - from.y()) * leave;
      const btVector3 v00 = vertex(x, z);
      const btVector3 v01 = vertex(x, z + 1);
      const btVector3 v10 = vertex(x + 1, z);
      const btVector3 v11 = vertex(x + 1, z + 1);
      const float high = std::max({v00.y(), v01.y(), v10.y(), v11.y()}) + kSlack;
      const float low = std::min({v00.y(), v01.y(), v10.y(), v11.y()}) - kSlack;
      if (std::min(ya, yb) <= high && std::max(ya, yb) >= low) {
        rayTriangle(from, to, v00, v01, v10, fraction, normal);
        rayTriangle(from, to, v10, v01, v11, fraction, normal);
      }
      if (nextX < nextZ) {
        x += stepX;
        enter = nextX;
        nextX += spanX;
        if (x < 0 || x > last) {
          break;
        }
      } else {
        z += stepZ;
        enter = nextZ;
        nextZ += spanZ;
        if (z < 0 || z > last) {
          break;
        }
      }
    }
    return fraction < before;
  }

  // How far a ray from origin along unit direction runs before it leaves every collider's
  // bounds for good; 0 when it never enters them. Keeps endless rays finite and precise.
  float reach(Vector3 origin, Vector3 direction) const {
    const Bounds& all = worldBounds();
    const btVector3& lo = all.min;
    const btVector3& hi = all.max;
    float nearest = 0.0f;
    float farthest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
      const float o = component(origin, i);
      const float d = component(direction, i);
      const float low = lo[i] - kReachSlack;
      const float high = hi[i] + kReachSlack;
      if (std::abs(d) < 1e-12f) {
        if (o < low || o > high) {
          return 0.0f;
        }
        continue;
      }
      const float a = (low - o) / d;
      const float b = (high - o) / d;
      nearest = std::max(nearest, std::min(a, b));
      farthest = std::min(farthest, std::max(a, b));
      if (nearest > farthest) {
        return 0.0f;
      }
    }
    return farthest;
  }

  Entry& entry(const Collider& c) const { return *entries[c.slot_]; }

  const Bounds& worldBounds() const {
    if (bounds.stale) {
      bool any = false;
      for (const auto& e : entries) {
        if (!e->inWorld) {
          continue;
        }
        if (any) {
          bounds.min.setMin(e->leafMin);
          bounds.max.setMax(e->leafMax);
        } else {
          bounds.min = e->leafMin;
          bounds.max = e->leafMax;
          any = true;
        }
      }
      if (!any) {
        bounds.min = bounds.max = btVector3(0, 0, 0);
      }
      bounds.stale = false;
    }
    return bounds;
  }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btNullPairCache pairs;
  btDbvtBroadphase broadphase{&pairs};
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  std::vector<std::unique_ptr<Entry>> entries;
  std::vector<Entry*> dirty;     // entries to look at before the next query
  std::size_t dirtyHoles = 0;    // places in `dirty` left empty
  std::vector<Entry*> terrains;  // looked at before every query: their data may be swapped
  std::uint64_t shapeEditsSeen = ~std::uint64_t{0};
  mutable Bounds bounds;
};

CollisionScene::CollisionScene() : impl_(std::make_unique<Impl>()) {}

CollisionScene::~CollisionScene() {
  for (auto& e : impl_->entries) {
    impl_->leave(*e);
  }
}

void CollisionScene::add(Collider& collider) {
  auto e = std::make_unique<Impl::Entry>();
  e->collider = &collider;
  e->transform = &collider.transform();
  e->object.setUserPointer(e.get());
  collider.slot_ = impl_->entries.size();
  // The transform's watch data is its first collider's entry; the rest are chained in the
  // order they were added, which is the order of the object's components.
  Transform& t = collider.transform();
  if (t.watcher() == impl_.get()) {
    auto* last = static_cast<Impl::Entry*>(t.watchData());
    while (last->nextOnTransform != nullptr) {
      last = last->nextOnTransform;
    }
    last->nextOnTransform = e.get();
  } else {
    t.setWatcher(impl_.get(), e.get());
  }
  impl_->queue(*e);
  impl_->entries.push_back(std::move(e));
}

void CollisionScene::remove(Collider& collider) {
  auto& entries = impl_->entries;
  const std::size_t slot = collider.slot_;
  Impl::Entry* gone = entries[slot].get();
  // Its place in the queue is left empty: no list is searched, so tearing a scene down stays
  // linear.
  if (gone->listed) {
    impl_->unlist(*gone);
  }
  if (gone->terrainListed) {
    std::erase(impl_->terrains, gone);
  }
  Transform& t = collider.transform();
  auto* head = static_cast<Impl::Entry*>(t.watchData());
  if (t.watcher() == impl_.get() && head == gone) {
    t.setWatcher(gone->nextOnTransform != nullptr ? impl_.get() : nullptr, gone->nextOnTransform);
  } else if (t.watcher() == impl_.get()) {
    for (Impl::Entry* e = head; e != nullptr; e = e->nextOnTransform) {
      if (e->nextOnTransform == gone) {
        e->nextOnTransform = gone->nextOnTransform;
        break;
      }
    }
  }
  impl_->leave(*gone);
  if (slot + 1 != entries.size()) {
    entries[slot] = std::move(entries.back());
    entries[slot]->collider->slot_ = slot;
  }
  entries.pop_back();
}

void CollisionScene::sync() {
  Impl& impl = *impl_;
  if (impl.shapeEditsSeen != Collider::shapeEdits()) {
    // Some collider's shape or enabled flag was edited: every one is looked at, once.
    impl.shapeEditsSeen = Collider::shapeEdits();
    for (auto& e : impl.entries) {
      impl.queue(*e);
    }
  }
  for (Impl::Entry* e : impl.terrains) {
    impl.queue(*e);
  }
  // Entries are looked at in the order of the list of all, as a full pass would: a long queue
  // by going down that list, a short one sorted.
  const bool walkAll = (impl.dirty.size() - impl.dirtyHoles) * 8 > impl.entries.size();
  if (!walkAll) {
    std::erase_if(impl.dirty, [](Impl::Entry* e) {
      if (e == nullptr) {
        return true;
      }
      e->listed = e->queued;
      return !e->queued;
    });
    std::sort(impl.dirty.begin(), impl.dirty.end(), [](const Impl::Entry* a, const Impl::Entry* b) {
      return a->collider->slot_ < b->collider->slot_;
    });
  }
  const auto look = [&impl](Impl::Entry& e) {
    e.listed = false;
    if (!e.queued) {
      return;
    }
    e.queued = false;
    impl.syncEntry(e);
    if (e.specKnown && e.spec.kind == Collider::Shape::Kind::Terrain && !e.terrainListed) {
      e.terrainListed = true;
      impl.terrains.push_back(&e);
    }
  };
  if (walkAll) {
    for (auto& e : impl.entries) {
      look(*e);
    }
  } else {
    for (Impl::Entry* e : impl.dirty) {
      look(*e);
    }
  }
  impl.dirty.clear();
  impl.dirtyHoles = 0;
}

void CollisionScene::sync(Collider& collider) {
  Impl::Entry& e = impl_->entry(collider);
  impl_->unlist(e);
  impl_->syncEntry(e);
}

void CollisionScene::sync(const Transform& transform) {
  if (transform.watcher() != impl_.get()) {
    return;
  }
  for (auto* e = static_cast<Impl::Entry*>(transform.watchData()); e != nullptr;
       e = e->nextOnTransform) {
    impl_->unlist(*e);
    impl_->syncEntry(*e);
  }
}

void CollisionScene::prefetch(const Transform& transform) const {
  if (transform.watcher() != impl_.get()) {
    return;
  }
  const auto* e = static_cast<const Impl::Entry*>(transform.watchData());
  // The front of the first entry, up to its collision object's pose.
  prefetchLines(e, reinterpret_cast<const char*>(&e->object) + 2 * kCacheLine - 1);
}

void CollisionScene::tidy() {
  impl_->broadphase.m_sets[0].optimizeIncremental(1);
}

bool CollisionScene::raycast(Vector3 origin, Vector3 direction, float maxDistance,
                             const Filter& filter, Hit& hit) const {
  const float length = std::min(maxDistance, impl_->reach(origin, direction));
  if (!(length > 0)) {
    return false;
  }
  Impl::RayCallback callback(filter);
  const btVector3 from = bt(origin);
  const btVector3 to = bt(origin + direction * length);
  impl_->world.rayTest(from, to, callback);
  for (const Impl::Entry* e : impl_->terrains) {
    if (e->marched() && e->inWorld && Impl::admits(filter, nullptr, &e->object) &&
        Impl::marchTerrain(*e, from, to, callback.m_closestHitFraction, callback.normal)) {
      callback.m_collisionObject = &e->object;
    }
  }
  if (!callback.hasHit()) {
    return false;
  }
  hit.distance = callback.m_closestHitFraction * length;
  hit.normal = fromBt(callback.normal.normalized());
  hit.point = origin + direction * hit.distance;
  hit.collider =
      static_cast<const Impl::Entry*>(callback.m_collisionObject->getUserPointer())->collider;
  return true;
}

bool CollisionScene::sweep(const Collider& mover, Vector3 offset, Vector3 motion,
                           const Filter& filter, Hit& hit) const {
  const Impl::Entry& e = impl_->entry(mover);
  const float length = motion.magnitude();
  if (!e.inWorld || !e.shape->isConvex() || !(length > 0)) {
    return false;
  }
  btTransform from = e.object.getWorldTransform();
  from.setOrigin(from.getOrigin() + bt(offset));
  btTransform to = from;
  to.setOrigin(from.getOrigin() + bt(motion));
  Impl::SweepCallback callback(filter, &e.object, bt(motion / length));
  impl_->world.convexSweepTest(static_cast<const btConvexShape*>(e.shape.get()), from, to,
                               callback);
  if (!callback.hasHit()) {
    return false;
  }
  hit.distance = callback.m_closestHitFraction * length;
  hit.normal = fromBt(callback.normal.normalized());
  hit.point = fromBt(callback.point);
  hit.collider = static_cast<const Impl::Entry*>(callback.object->getUserPointer())->collider;
  return true;
}

Vector3 CollisionScene::depenetration(const Collider& mover, const Filter& filter) const {
  Impl::Entry& e = impl_->entry(mover);
  if (!e.inWorld) {
    return Vector3::zero();
  }
  const btTransform home = e.object.getWorldTransform();
  btVector3 shift(0, 0, 0);
  for (int round = 0; round < kPushRounds; ++round) {
    btTransform pose = home;
    pose.setOrigin(home.getOrigin() + shift);
    e.object.setWorldTransform(pose);
    Impl::ContactCallback callback(filter, &e.object);
    impl_->world.contactTest(&e.object, callback);
    if (callback.deepest >= 0) {
      break;
    }
    shift += callback.push * (kPushSlack - callback.deepest);
  }
  e.object.setWorldTransform(home);
  return fromBt(shift);
}

}  // namespace engine
