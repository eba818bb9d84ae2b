/*
 * Checks how objects and components are found, moved in the hierarchy, copied and destroyed.
 * World-wide searches see only objects that are active together with their ancestors, while a path
 * search from a transform also sees inactive children. Component searches skip inactive branches
 * unless the caller passes true. The later tests cover the pose across a change of parent, the
 * callbacks a copy receives, and the frame in which a delayed destruction takes effect.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using engine::Ref;
using engine::SceneObject;
using test::EngineFixture;
using test::Recorder;

namespace {

class ObjectLookupTest : public EngineFixture {};

TEST_F(ObjectLookupTest, FindByNameAndTagSkipInactiveObjects) {
  SceneObject& hidden = spawn("AdCallScriptHolder");
  hidden.setTag("Player");
  hidden.setActive(false);
  EXPECT_FALSE(world.find("AdCallScriptHolder"));
  EXPECT_FALSE(world.findWithTag("Player"));

  SceneObject& parent = spawn("parent");
  SceneObject& child = spawn("child", &parent);
  child.setTag("Player");
  parent.setActive(false);
  EXPECT_FALSE(world.find("child"));  // active itself, but under an inactive parent
  EXPECT_TRUE(world.findAllWithTag("Player").empty());

  hidden.setActive(true);
  parent.setActive(true);
  // The same searches succeed once both objects are active again, which shows that the earlier
  // misses came from the active state and not from the names or tags.
  EXPECT_EQ(world.find("AdCallScriptHolder").get(), &hidden);
  EXPECT_EQ(world.findAllWithTag("Player").size(), 2u);
}

TEST_F(ObjectLookupTest, ChildLookUpByNameAndPathIncludesInactiveChildren) {
  SceneObject& horse = spawn("horse");
  SceneObject& bip = spawn("Bip01", &horse);
  SceneObject& pelvis = spawn("Bip01 Pelvis", &bip);
  SceneObject& spine = spawn("Bip01 Spine", &pelvis);
  SceneObject& spine1 = spawn("Bip01 Spine1", &spine);
  spine.setActive(false);

  // Each part between slashes names a direct child of the previous one. The walk passes through
  // the inactive spine and still reaches spine1 below it.
  EXPECT_EQ(horse.transform().find("Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1").get(),
            &spine1.transform());
  EXPECT_EQ(horse.transform().find("Bip01").get(), &bip.transform());
  EXPECT_FALSE(horse.transform().find("Bip01 Pelvis"));  // not a direct child
  EXPECT_FALSE(horse.transform().find("Bip01/Nope"));
  EXPECT_EQ(spine1.path(), "horse/Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1");
}

class Marker : public engine::Behaviour {};
class SpecialMarker : public Marker {};

TEST_F(ObjectLookupTest, ComponentsOnSelfAncestorsAndDescendants) {
  SceneObject& root = spawn("root");
  SceneObject& mid = spawn("mid", &root);
  SceneObject& leaf = spawn("leaf", &mid);
  auto& rootMarker = root.addComponent<Marker>();
  auto& leafMarker = leaf.addComponent<SpecialMarker>();

  EXPECT_EQ(leaf.getComponent<Marker>().get(), &leafMarker);  // by base type
  EXPECT_FALSE(mid.getComponent<Marker>());
  // The search goes up from mid, which has no Marker itself, and stops at root. The next line goes
  // down from the same object and reaches leaf.
  EXPECT_EQ(mid.getComponentInParent<Marker>().get(), &rootMarker);
  EXPECT_EQ(mid.getComponentInChildren<Marker>().get(), &leafMarker);
  EXPECT_EQ(root.getComponentsInChildren<Marker>().size(), 2u);

  mid.setActive(false);
  // Only mid is switched off, yet leaf is skipped too, because an inactive ancestor makes the
  // whole branch inactive. Passing true brings it back.
  EXPECT_FALSE(root.getComponentInChildren<SpecialMarker>());
  EXPECT_EQ(root.getComponentInChildren<SpecialMarker>(true).get(), &leafMarker);
  // Root's own component counts as well, so one remains when the branch below is inactive and two
  // when inactive objects are included.
  EXPECT_EQ(root.getComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root.getComponentsInChildren<Marker>(true).size(), 2u);
  EXPECT_EQ(world.findComponents<Marker>().size(), 1u);
  EXPECT_EQ(world.findComponents<Marker>(true).size(), 2u);
}

TEST_F(ObjectLookupTest, ReparentingKeepsTheWorldPose) {
  SceneObject& a = spawn("a");
  a.transform().setPosition({10, 0, 0});
  a.transform().setEulerAngles({0, 90, 0});
  a.transform().setLocalScale({2, 2, 2});
  SceneObject& b = spawn("b");
  b.transform().setPosition({10, 0, 5});
  b.transform().setEulerAngles({0, 45, 0});

  // By default the world pose is kept and the local values are worked out anew: under a parent
  // scaled by 2, the local scale has to become 0.5 for the world scale to stay 1.
  b.transform().setParent(&a.transform());
  EXPECT_NEAR(b.transform().position().z, 5.0f, 1e-4f);
  EXPECT_NEAR(b.transform().position().x, 10.0f, 1e-4f);
  EXPECT_NEAR(b.transform().eulerAngles().y, 45.0f, 1e-3f);
  EXPECT_NEAR(b.transform().lossyScale().x, 1.0f, 1e-5f);
  // 5 units ahead in the world is 2.5 units to the parent's left in its scaled frame.
  EXPECT_NEAR(b.transform().localPosition().x, -2.5f, 1e-4f);

  // Moving the parent carries the child along.
  a.transform().setPosition({0, 0, 0});
  EXPECT_NEAR(b.transform().position().x, 0.0f, 1e-4f);

  // Without keeping the pose the local values stay as they were.
  SceneObject& c = spawn("c");
  c.transform().setLocalPosition({1, 0, 0});
  c.transform().setParent(&a.transform(), false);
  // The parent now stands at the origin, turned 90 degrees about y and scaled by 2. Local (1, 0,
  // 0) is doubled and turned from +x to -z, which gives z = -2.
  EXPECT_NEAR(c.transform().position().z, -2.0f, 1e-4f);

  // A loop is refused.
  EXPECT_FALSE(a.transform().setParent(&b.transform()));
}

TEST_F(ObjectLookupTest, InstantiatedCopiesAreLiveAndIndependent) {
  SceneObject& original = spawn("Blood");
  original.setTag("Fx");
  spawn("drop", &original).addComponent<Recorder>("drop");
  original.transform().setPosition({1, 2, 3});
  stepFrames(1);
  // Drops what the original logged in its first frame, so that the counts below belong to the time
  // after the copy was made.
  world.log().clear();

  SceneObject& copy = world.instantiate(original, {5, 0, 0}, engine::Quaternion::identity());
  EXPECT_EQ(copy.name(), "Blood");
  EXPECT_EQ(copy.tag(), "Fx");
  EXPECT_EQ(copy.transform().position(), (engine::Vector3{5, 0, 0}));
  ASSERT_EQ(copy.transform().childCount(), 1u);
  EXPECT_NE(&copy.transform().child(0), &original.transform().child(0));
  // Only onLoad runs inside instantiate. The copy's setUp and first step wait for the next frame,
  // where the original steps too, hence one setUp but two steps.
  EXPECT_EQ(logLines(), std::vector<std::string>{"drop onLoad"});
  stepFrames(1);
  EXPECT_EQ(world.log().count("drop setUp"), 1u);
  EXPECT_EQ(world.log().count("drop step"), 2u);
}

TEST_F(ObjectLookupTest, DelayedDestructionHappensAtTheEndOfTheDueFrame) {
  SceneObject& o = spawn("doomed");
  Ref<SceneObject> ref(o);
  world.destroy(o, 1.0f);
  // At 0.9 seconds the delay of 1 second has not run out; the next 0.2 seconds take the clock past
  // it.
  stepSeconds(0.9);
  EXPECT_TRUE(ref);
  stepSeconds(0.2);
  EXPECT_FALSE(ref);
}

}  // namespace
