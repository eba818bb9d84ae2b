/*
 * Places colliders in a world and checks what rays and lines meet: which collider, at what
 * distance, at which point and with what normal. Most tests send a ray along +z and compare the
 * name of the first object met, or compare the distance with one worked out from the shape's size
 * and place. Tables cover the shapes, the layer masks and the handling of triggers. Many tests
 * query, change a collider and query again without stepping a frame, because a query must see the
 * scene as it is at that moment.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"
#include "tests/engine/MathAssertions.h"

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::PhysicsWorld;
using engine::Quaternion;
using engine::RaycastHit;
using engine::SceneObject;
using engine::SphereCollider;
using engine::TriggerInteraction;
using engine::Vector3;
using test::vectorNear;

namespace {

constexpr float kTolerance = 2e-3f;  // metres; the narrow phase converges to about 1e-4

class PhysicsTest : public test::EngineFixture {
 protected:
  PhysicsWorld& physics() { return PhysicsWorld::of(world); }

  template <class C>
  C& place(const std::string& name, Vector3 position, SceneObject* parent = nullptr) {
    // The position is set in world space, also under a parent, and before the collider is added.
    SceneObject& o = spawn(name, parent);
    o.transform().setPosition(position);
    return o.addComponent<C>();
  }
  BoxCollider& box(const std::string& name, Vector3 position, Vector3 size = Vector3::one()) {
    BoxCollider& b = place<BoxCollider>(name, position);
    b.size = size;
    return b;
  }
  // The name of the object a ray along +z from origin meets first, or "" for none.
  std::string firstAlongZ(Vector3 origin = Vector3::zero(),
                          int mask = PhysicsWorld::kDefaultRaycastLayers,
                          TriggerInteraction triggers = TriggerInteraction::UseGlobal) {
    RaycastHit hit;
    // The ray has no length limit, so an empty name means that nothing lies ahead at any distance,
    // not that it was out of reach.
    if (!physics().raycast(origin, Vector3::forward(), hit, engine::MathUtil::kInfinity, mask,
                           triggers)) {
      return "";
    }
    return hit.object()->name();
  }
};

// ------------------------------------------------------------------ shapes

struct ShapeCase {
  const char* what;
  // Adds one collider to an object that already stands at (0, 0, 10); the test relies on it being
  // the first component.
  void (*build)(SceneObject& o);
  Vector3 origin;
  Vector3 direction;
  float distance;
  // Expected surface normal in world space. For the sphere met off centre, the ray at x 0.6
  // reaches the unit sphere sqrt(1 - 0.36) = 0.8 m before its centre: distance 9.2, normal (0.6,
  // 0, -0.8).
  Vector3 normal;
};

const ShapeCase kShapeCases[] = {
    {"box face",
     [](SceneObject& o) {
       // Half of the 2 m depth lies before the centre, so the near face is at z 9.
       o.addComponent<BoxCollider>().size = {2, 2, 2};
     },
     {0, 0.5f, 0},
     {0, 0, 1},
     9,
     {0, 0, -1}},
    {"box from above",
     [](SceneObject& o) {
       // The top is at y 2, which a ray from y 20 reaches after 18 m.
       o.addComponent<BoxCollider>().size = {2, 4, 2};
     },
     {0.3f, 20, 10},
     {0, -1, 0},
     18,
     {0, 1, 0}},
    {"box centre offset and scale",
     [](SceneObject& o) {
       o.transform().setLocalScale({2, 2, 2});
       auto& b = o.addComponent<BoxCollider>();
       // The offset is scaled with the object: the centre lands at z 10 - 2 = 8, the box becomes 2
       // m deep, and its near face is at z 7.
       b.center = {0, 0, -1};
     },
     {0, 0, 0},
     {0, 0, 1},
     7,
     {0, 0, -1}},
    {"box turned 45 degrees meets its edge",
     [](SceneObject& o) {
       // The edge stands half a diagonal, sqrt(2) m, before the centre. The ray meets it head on,
       // so the expected normal points straight back between the two faces.
       o.transform().setRotation(Quaternion::euler(0, 45, 0));
       o.addComponent<BoxCollider>().size = {2, 2, 2};
     },
     {0, 0, 0},
     {0, 0, 1},
     10 - std::sqrt(2.0f),
     {0, 0, -1}},
    {"sphere",
     [](SceneObject& o) { o.addComponent<SphereCollider>().radius = 1; },
     {0, 0, 0},
     {0, 0, 1},
     9,
     {0, 0, -1}},
    {"sphere off centre",
     [](SceneObject& o) { o.addComponent<SphereCollider>().radius = 1; },
     {0.6f, 0, 0},
     {0, 0, 1},
     9.2f,
     {0.6f, 0, -0.8f}},
    {"sphere under uneven scale takes the largest",
     [](SceneObject& o) {
       // The largest factor counts, although it lies across the ray: the radius becomes 0.5 * 3 =
       // 1.5 and the distance 8.5.
       o.transform().setLocalScale({1, 3, 1});
       o.addComponent<SphereCollider>().radius = 0.5f;
     },
     {0, 0, 0},
     {0, 0, 1},
     8.5f,
     {0, 0, -1}},
    {"capsule side",
     [](SceneObject& o) {
       auto& c = o.addComponent<CapsuleCollider>();
       c.radius = 0.5f;
       // The height includes both caps, so the straight part runs from y -1.5 to 1.5 and a ray at
       // y 1.4 still meets the side.
       c.height = 4;
     },
     {0, 1.4f, 0},
     {0, 0, 1},
     9.5f,
     {0, 0, -1}},
    {"capsule cap",
     [](SceneObject& o) {
       auto& c = o.addComponent<CapsuleCollider>();
       c.radius = 0.5f;
       // The ray at y 1.9 passes 0.4 m above the cap's centre at y 1.5, so it meets the cap
       // sqrt(0.25 - 0.16) = 0.3 m before z 10.
       c.height = 4;
     },
     {0, 1.9f, 0},
     {0, 0, 1},
     9.7f,
     {0, 0.8f, -0.6f}},
    {"capsule along x from above",
     [](SceneObject& o) {
       auto& c = o.addComponent<CapsuleCollider>();
       c.radius = 0.5f;
       c.height = 4;
       // The straight part now runs from x -1.5 to 1.5, so the downward ray at x 1.4 meets the
       // side at y 0.5, 9.5 m below its start.
       c.direction = CapsuleCollider::Direction::X;
     },
     {1.4f, 10, 10},
     {0, -1, 0},
     9.5f,
     {0, 1, 0}},
    {"capsule shorter than its width is a sphere",
     [](SceneObject& o) {
       auto& c = o.addComponent<CapsuleCollider>();
       c.radius = 1;
       // Less than the two radii together, so no straight part is left and the radius decides: a
       // sphere with its near point at z 9.
       c.height = 0.5f;
     },
     {0, 0, 0},
     {0, 0, 1},
     9,
     {0, 0, -1}},
};

class ColliderShapeTest : public PhysicsTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(ColliderShapeTest, ARayMeetsTheSurfaceWithItsNormal) {
  const ShapeCase& c = GetParam();
  SceneObject& o = spawn("target");
  o.transform().setPosition({0, 0, 10});
  // Runs after the object was placed, so a case may turn or scale it but should leave its
  // position, on which the distances are based.
  c.build(o);

  RaycastHit hit;
  ASSERT_TRUE(physics().raycast(c.origin, c.direction, hit));
  EXPECT_NEAR(hit.distance, c.distance, kTolerance);
  EXPECT_PRED_FORMAT3(vectorNear, hit.point, c.origin + c.direction * c.distance, kTolerance);
  EXPECT_PRED_FORMAT3(vectorNear, hit.normal, c.normal, kTolerance);
  EXPECT_EQ(hit.object()->name(), "target");
  // Compares addresses, so the hit must lead to this very transform and not to one with equal
  // values.
  EXPECT_EQ(&*hit.transform(), &o.transform());
  EXPECT_EQ(hit.collider->typeName(), o.components().front()->typeName());
}

std::string caseName(const testing::TestParamInfo<ShapeCase>& c) {
  std::string name = c.param.what;
  for (char& ch : name) {
    // Test names may hold letters, digits and underscores, so "box face" becomes box_face. The
    // cast is needed because std::isalnum is undefined for negative char values.
    ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ColliderShapeTest, testing::ValuesIn(kShapeCases), caseName);

TEST_F(PhysicsTest, AColliderUnderATurnedParentFollowsIt) {
  SceneObject& parent = spawn("parent");
  parent.transform().setPosition({0, 0, 10});
  parent.transform().setRotation(Quaternion::euler(0, 90, 0));
  BoxCollider& b = place<BoxCollider>("child", Vector3::zero(), &parent);
  b.transform().setLocalPosition({0, 0, 3});  // 3 m along the parent's forward: world +x

  // The child stands at (3, 0, 10). If the parent's turn were ignored it would be at (0, 0, 13),
  // where the second ray would meet it.
  EXPECT_EQ(firstAlongZ({3, 0, 0}), "child");
  EXPECT_EQ(firstAlongZ(), "");
}

// ------------------------------------------------------------------ which colliders a ray meets

struct LayerCase {
  int layer;
  // Bit n admits layer n, so 1 << 5 admits layer 5 alone, and layer 31 uses the sign bit of the
  // int.
  int mask;
  bool met;
};

class RaycastLayerTest : public PhysicsTest, public testing::WithParamInterface<LayerCase> {};

TEST_P(RaycastLayerTest, TheMaskPicksLayers) {
  box("target", {0, 0, 5}).object().setLayer(GetParam().layer);
  EXPECT_EQ(firstAlongZ(Vector3::zero(), GetParam().mask) == "target", GetParam().met);
}

// The default mask is tried on layers it leaves out (2 and 4) and on ones it admits (0 and 31);
// the inverted masks leave out layers 2 and 8, so that 8 is passed over while its neighbour 9 is
// met.
INSTANTIATE_TEST_SUITE_P(Masks, RaycastLayerTest,
                         testing::Values(LayerCase{0, PhysicsWorld::kDefaultRaycastLayers, true},
                                         LayerCase{2, PhysicsWorld::kDefaultRaycastLayers, false},
                                         LayerCase{2, PhysicsWorld::kAllLayers, true},
                                         LayerCase{4, PhysicsWorld::kDefaultRaycastLayers, false},
                                         LayerCase{4, PhysicsWorld::kAllLayers, true},
                                         LayerCase{8, ~((1 << 2) | (1 << 8)), false},
                                         LayerCase{9, ~((1 << 2) | (1 << 8)), true},
                                         LayerCase{31, PhysicsWorld::kDefaultRaycastLayers, true},
                                         LayerCase{31, 1 << 5, false}, LayerCase{5, 1 << 5, true}));

struct TriggerCase {
  bool globalSetting;
  // Collide and Ignore override the global setting; UseGlobal follows it.
  TriggerInteraction asked;
  bool met;
};

class RaycastTriggerTest : public PhysicsTest, public testing::WithParamInterface<TriggerCase> {};

TEST_P(RaycastTriggerTest, TriggersAreMetAsAskedOrAsTheGlobalSettingSays) {
  box("trigger", {0, 0, 5}).isTrigger = true;
  // Stands behind the trigger, so a trigger that is left out must let the ray go on rather than
  // end it with no hit.
  box("wall", {0, 0, 9});
  physics().setQueriesHitTriggers(GetParam().globalSetting);
  EXPECT_EQ(firstAlongZ(Vector3::zero(), PhysicsWorld::kDefaultRaycastLayers, GetParam().asked),
            GetParam().met ? "trigger" : "wall");
}

INSTANTIATE_TEST_SUITE_P(Triggers, RaycastTriggerTest,
                         testing::Values(TriggerCase{true, TriggerInteraction::UseGlobal, true},
                                         TriggerCase{false, TriggerInteraction::UseGlobal, false},
                                         TriggerCase{false, TriggerInteraction::Collide, true},
                                         TriggerCase{true, TriggerInteraction::Ignore, false}));

TEST_F(PhysicsTest, TriggersAreMetByDefault) {
  EXPECT_TRUE(physics().queriesHitTriggers());
}

TEST_F(PhysicsTest, TheClosestColliderWinsWhateverTheOrderOfCreation) {
  box("far", {0, 0, 30});
  box("near", {0, 0, 10});
  box("middle", {0, 0, 20});
  box("behind", {0, 0, -5});
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast(Vector3::zero(), {0, 0, 2}, hit));  // any length of direction
  EXPECT_EQ(hit.object()->name(), "near");
  // The direction has length 2, yet the distance is in metres and not in multiples of the
  // direction: the near face is at z 10 - 0.5.
  EXPECT_NEAR(hit.distance, 9.5f, kTolerance);

  // The limit cuts the ray 0.5 m short of the face at 9.5; the next call reaches 0.1 m past it.
  EXPECT_FALSE(physics().raycast(Vector3::zero(), Vector3::forward(), hit, 9.0f));
  EXPECT_TRUE(physics().raycast(Vector3::zero(), Vector3::forward(), hit, 9.6f));
}

TEST_F(PhysicsTest, ARayStartingInsideAColliderPassesItAndMeetsTheNext) {
  // Both this box and the ball contain the start of the ray, and neither their near nor their far
  // sides may count as a hit.
  box("around", Vector3::zero(), {4, 4, 4});
  place<SphereCollider>("ball", Vector3::zero());
  box("wall", {0, 0, 10});
  EXPECT_EQ(firstAlongZ(), "wall");
}

TEST_F(PhysicsTest, ALinecastStopsAtItsEnd) {
  box("wall", {0, 0, 10});
  RaycastHit hit;
  // The wall's near face is at z 9.5, so this line ends 0.1 m before it.
  EXPECT_FALSE(physics().linecast({0, 0, 2}, {0, 0, 9.4f}, hit));
  ASSERT_TRUE(physics().linecast({0, 0, 2}, {0, 0, 12}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, kTolerance);  // from the start of the line
  EXPECT_PRED_FORMAT3(vectorNear, hit.point, (Vector3{0, 0, 9.5f}), kTolerance);
  EXPECT_TRUE(physics().linecast({0, 0, 20}, {0, 0, 0}, hit));  // either way along
  // Coming from z 20 the line meets the other face, at z 10.5.
  EXPECT_NEAR(hit.distance, 9.5f, kTolerance);
  // A line without length has no direction and meets nothing.
  EXPECT_FALSE(physics().linecast({0, 0, 2}, {0, 0, 2}, hit));
}

TEST_F(PhysicsTest, ALinecastKeepsTheMask) {
  box("wall", {0, 0, 10}).object().setLayer(8);
  RaycastHit hit;
  // This mask leaves out the wall's layer 8; the call below uses the default mask, which admits
  // it.
  EXPECT_FALSE(physics().linecast(Vector3::zero(), {0, 0, 20}, hit, ~((1 << 2) | (1 << 8))));
  EXPECT_TRUE(physics().linecast(Vector3::zero(), {0, 0, 20}, hit));
}

// ------------------------------------------------------------------ colliders that are not met

TEST_F(PhysicsTest, ACollapsedCapsuleIsMetByNoRay) {
  CapsuleCollider& capsule = place<CapsuleCollider>("stag", {0, 1, 10});
  capsule.center = {0.25f, 1, 0};
  // Spans y -1 to 3 and x -1 to 1, so each ray below that passes the collapsed capsule ends here.
  box("hill", {0, 1, 20}, {2, 4, 2});
  ASSERT_EQ(firstAlongZ({0, 2, 0}), "stag");

  // What a kill does to the animal's capsule.
  capsule.height = 0;
  capsule.radius = 0;
  // Together with the object's place this puts the shrunken capsule at the point (0.25, 1, 10),
  // which the second ray below goes straight through.
  capsule.center = {capsule.center.x, 0, capsule.center.z};

  // Through where the capsule was, and through the point it shrank to.
  for (const Vector3 through : {Vector3{0, 2, 0}, Vector3{0.25f, 1, 0}, Vector3{0, 1, 0}}) {
    EXPECT_EQ(firstAlongZ(through), "hill") << through;
  }
  RaycastHit hit;
  EXPECT_FALSE(physics().raycast({0.25f, 10, 10}, Vector3::down(), hit));
  // The collapsed capsule must stay out after a frame has run as well, not just in queries made
  // right after the edit.
  stepFrames(1);
  EXPECT_FALSE(physics().raycast({0.25f, 10, 10}, Vector3::down(), hit));
}

TEST_F(PhysicsTest, DisabledColliderAndInactiveObjectAreNotMet) {
  BoxCollider& near = box("near", {0, 0, 5});
  box("far", {0, 0, 10});
  // No frame is stepped in this test: enabling, disabling and activating must each show in the
  // very next query.
  near.setEnabled(false);
  EXPECT_EQ(firstAlongZ(), "far");
  near.setEnabled(true);
  EXPECT_EQ(firstAlongZ(), "near");

  near.object().setActive(false);
  EXPECT_EQ(firstAlongZ(), "far");
  near.object().setActive(true);
  near.transform().setPosition({0, 0, 7});  // moved while it counted again
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast(Vector3::zero(), Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 6.5f, kTolerance);
}

TEST_F(PhysicsTest, ADestroyedColliderIsNotMetAndAHitOnItReportsTheLoss) {
  BoxCollider& near = box("near", {0, 0, 5});
  box("far", {0, 0, 10});
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast(Vector3::zero(), Vector3::forward(), hit));
  world.destroyNow(near.object());
  EXPECT_EQ(firstAlongZ(), "far");
  // The hit outlives the object, and asking for it throws instead of handing out a reference to
  // something destroyed.
  EXPECT_THROW(hit.object(), engine::MissingReference);
  stepFrames(1);  // the storage goes too
  EXPECT_EQ(firstAlongZ(), "far");
}

TEST_F(PhysicsTest, ANewHitWithoutAColliderReportsItMissing) {
  RaycastHit hit;
  EXPECT_THROW(hit.object(), engine::MissingReference);
  EXPECT_THROW(hit.transform(), engine::MissingReference);
}

// ------------------------------------------------------------------ changes between frames

TEST_F(PhysicsTest, CollidersCreatedMovedOrReparentedMidFrameAreMetAtOnce) {
  // Querying before the box exists makes the physics answer once with nothing in it, so the box
  // has to be picked up as a later change.
  EXPECT_EQ(firstAlongZ(), "");
  BoxCollider& b = box("box", {0, 0, 5});
  EXPECT_EQ(firstAlongZ(), "box");

  b.transform().setPosition({3, 0, 5});
  EXPECT_EQ(firstAlongZ(), "");
  EXPECT_EQ(firstAlongZ({3, 0, 0}), "box");

  SceneObject& carrier = spawn("carrier");
  carrier.transform().setPosition({-3, 0, 0});
  // Passing false keeps the local values, so the box moves with its new parent instead of staying
  // where it was.
  b.transform().setParent(&carrier.transform(), false);  // local (3, 0, 5): world (0, 0, 5)
  EXPECT_EQ(firstAlongZ(), "box");
  carrier.transform().setPosition({-3, 4, 0});  // only the parent moves
  EXPECT_EQ(firstAlongZ(), "");
  EXPECT_EQ(firstAlongZ({0, 4, 0}), "box");

  // The box is centred at y 4 and now spans y -1 to 9, so the ray at y 0 meets it without any
  // move.
  b.size = {1, 10, 1};  // grown down to the first ray
  EXPECT_EQ(firstAlongZ(), "box");
}

TEST_F(PhysicsTest, CollidersAreMetWhereTheyAreAfterEveryMoveBetweenQueries) {
  // Each query brings only what moved up to date; a collider moved again after one, by itself
  // or by its parent, must still be met where it now is, and so must a second collider of the
  // same object. The sphere stands 2 m ahead of the box.
  SceneObject& holder = spawn("holder");
  BoxCollider& b = place<BoxCollider>("b", {0, 0, 5}, &holder);
  SphereCollider& ahead = b.object().addComponent<SphereCollider>();
  ahead.center = {0, 0, -2};
  RaycastHit hit;
  const Vector3 lanes[] = {{0, 0, 0}, {3, 0, 0}, {-3, 0, 0}};
  for (int round = 0; round < 3; ++round) {
    const float z = 5 + static_cast<float>(round);
    // The distances follow from the sphere 2 m ahead with its radius of 0.5: z - 2.5 gives 2.5,
    // 3.5 and 4.5 over the rounds.
    b.transform().setPosition(lanes[round] + Vector3{0, 0, z});
    ASSERT_TRUE(physics().raycast(lanes[round], Vector3::forward(), hit)) << round;
    EXPECT_NEAR(hit.distance, z - 2.5f, kTolerance) << round;
  }
  holder.transform().setPosition({0, 0, 10});  // the parent carries both
  ASSERT_TRUE(physics().raycast({-3, 0, 0}, Vector3::forward(), hit));
  // The box is now at (-3, 0, 17) and the sphere at z 15, with its near point at 14.5.
  EXPECT_NEAR(hit.distance, 14.5f, kTolerance);
  b.size = {3, 1, 1};  // wide enough to be met beside the sphere
  // The widened box reaches from x -4.5 to -1.5. At x -1.8 the ray is 1.2 m from the sphere's
  // centre and passes it, meeting the box face at z 17 - 0.5.
  ASSERT_TRUE(physics().raycast({-1.8f, 0, 0}, Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 16.5f, kTolerance);
  EXPECT_EQ(hit.collider.get(), &b);
}

TEST_F(PhysicsTest, AMovedColliderTakesItsSizeFromTheScaleItHasNow) {
  // Moves that keep the scale keep the measured size; a scale change through the parent, with
  // no edit of the shape, must still be measured again, and so must a move back to the old one.
  SceneObject& holder = spawn("holder");
  BoxCollider& b = place<BoxCollider>("b", {0, 0, 5}, &holder);
  struct Step {
    Vector3 parentScale;
    float z;
    float distance;  // along +z from the origin to the box's near face
  };
  // The third step leaves the box's world position at z 6, since 3 * 2 equals the 6 before, so a
  // change of position alone would not reveal the new scale. In the fourth the centre is at 8 and
  // the half depth is 1, giving 7.
  const Step steps[] = {{{1, 1, 1}, 5, 4.5f},
                        {{1, 1, 1}, 6, 5.5f},
                        {{1, 1, 2}, 3, 5.0f},  // the box at z 6, 2 m deep
                        {{1, 1, 2}, 4, 7.0f},
                        {{1, 1, 1}, 4, 3.5f}};
  RaycastHit hit;
  for (const Step& s : steps) {
    holder.transform().setLocalScale(s.parentScale);
    b.transform().setLocalPosition({0, 0, s.z});
    ASSERT_TRUE(physics().raycast(Vector3::zero(), Vector3::forward(), hit)) << s.z;
    EXPECT_NEAR(hit.distance, s.distance, kTolerance) << s.z;
  }
}

TEST_F(PhysicsTest, CollidersMovedALittleAtATimeAreMetWhereTheyAreNotWhereTheyWere) {
  // Small moves stay within the box the collision tree keeps for a collider; rays must still
  // see the collider itself, and endless rays must reach one that crept past the others.
  BoxCollider& still = box("still", {0, 0, 5});
  BoxCollider& creeper = box("creeper", {2, 0, 5});
  RaycastHit hit;
  for (int step = 1; step <= 60; ++step) {
    const float x = 2 + 0.1f * static_cast<float>(step);
    creeper.transform().setPosition({x, 0, 5 + 0.05f * static_cast<float>(step)});
    // The ray runs 0.05 m outside the left face. One step earlier that face was 0.1 m further
    // left, so a collider left at its old place would be met here.
    EXPECT_EQ(firstAlongZ({x - 0.55f, 0, 0}), "") << step;  // just beside its new place
    ASSERT_TRUE(physics().raycast({x, 0, -100}, Vector3::forward(), hit)) << step;
    // The ray starts at z -100 and the near face is at z 4.5 plus the creep so far; after step 60
    // that makes 107.5.
    EXPECT_NEAR(hit.distance, 104.5f + 0.05f * static_cast<float>(step), kTolerance) << step;
  }
  // Back in small steps: the world's bounds shrink with it, and what is left is still met.
  for (int step = 59; step >= 0; --step) {
    // No query is made between these moves, so the checks below see all sixty at once.
    creeper.transform().setPosition({2 + 0.1f * static_cast<float>(step), 0, 5});
  }
  EXPECT_EQ(firstAlongZ({2, 0, 0}), "creeper");
  // The creeper passed through this lane on its way, and nothing of it may remain there.
  EXPECT_EQ(firstAlongZ({7.5f, 0, 0}), "");
  ASSERT_TRUE(physics().raycast({0, 0, 100}, Vector3::back(), hit));
  // Seen from z 100 the box at z 5 shows its far face, at 5.5.
  EXPECT_NEAR(hit.distance, 94.5f, kTolerance);
  EXPECT_EQ(hit.collider.get(), &still);
}

TEST_F(PhysicsTest, ACopiedObjectBringsItsCollider) {
  BoxCollider& original = box("crate", {0, 0, 5});
  original.isTrigger = true;
  SceneObject& copy = world.instantiate(original.object(), {4, 0, 5}, Quaternion::identity());
  EXPECT_EQ(
      firstAlongZ({4, 0, 0}, PhysicsWorld::kDefaultRaycastLayers, TriggerInteraction::Collide),
      "crate");
  EXPECT_TRUE(copy.getComponent<BoxCollider>()->isTrigger);
  world.destroyNow(original.object());
  stepFrames(1);
  // The copy keeps its own collider when the original goes. It is a trigger, which this ray meets
  // because the global setting admits triggers by default.
  EXPECT_EQ(firstAlongZ({4, 0, 0}), "crate");
}

// ------------------------------------------------------------------ bad input

TEST_F(PhysicsTest, RaysThatMakeNoSenseMeetNothing) {
  box("wall", {0, 0, 5});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  RaycastHit hit;
  // A marker value, to show that failed queries do not write to the hit.
  hit.distance = 42;
  EXPECT_FALSE(physics().raycast(Vector3::zero(), Vector3::zero(), hit));
  EXPECT_FALSE(physics().raycast({nan, 0, 0}, Vector3::forward(), hit));
  EXPECT_FALSE(physics().raycast(Vector3::zero(), {0, 0, inf}, hit));
  EXPECT_FALSE(physics().raycast(Vector3::zero(), Vector3::forward(), hit, -1));
  EXPECT_FALSE(physics().raycast(Vector3::zero(), Vector3::forward(), hit, nan));
  EXPECT_FALSE(physics().linecast(Vector3::zero(), {0, 0, inf}, hit));
  EXPECT_EQ(hit.distance, 42);  // left alone
  // A sound ray still works after the refused ones.
  EXPECT_TRUE(physics().raycast(Vector3::zero(), Vector3::forward(), hit));
}

TEST_F(PhysicsTest, AShapeThatCannotBeBuiltIsLoggedOnceAndLeftOut) {
  BoxCollider& bad = box("bad", {0, 0, 5});
  box("wall", {0, 0, 10});
  bad.size = {1, -1, 1};
  EXPECT_EQ(firstAlongZ(), "wall");
  // The second query must leave the shape out again without logging it again; the line count below
  // checks that.
  EXPECT_EQ(firstAlongZ(), "wall");
  const auto lines = linesStartingWith("BoxCollider on \"bad\"");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("size"), std::string::npos);

  // A corrected shape is tried again at the next query, so one failure does not shut the collider
  // out for good.
  bad.size = Vector3::one();
  EXPECT_EQ(firstAlongZ(), "bad");

  place<SphereCollider>("lost", {0, 0, 2})
      .transform()
      .setPosition({0, std::numeric_limits<float>::quiet_NaN(), 2});
  // The sphere was created at z 2, ahead of the box, so it would be met first if its broken
  // position were not left out.
  EXPECT_EQ(firstAlongZ(), "bad");
  EXPECT_EQ(linesStartingWith("SphereCollider on \"lost\"").size(), 1u);
}

TEST_F(PhysicsTest, AGravityThatIsNotFiniteIsRefused) {
  EXPECT_EQ(physics().gravity(), (Vector3{0, -9.81f, 0}));
  physics().setGravity({0, -3, 0});
  physics().setGravity({0, std::numeric_limits<float>::infinity(), 0});
  // The refused value leaves the last good one in place, not the default. The single log line
  // comes from the infinite value, so the finite one was accepted without a message.
  EXPECT_EQ(physics().gravity(), (Vector3{0, -3, 0}));
  EXPECT_EQ(linesStartingWith("PhysicsWorld.setGravity").size(), 1u);
}

}  // namespace
