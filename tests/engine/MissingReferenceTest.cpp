/*
 * Checks that a Ref reads as false and throws engine::MissingReference when its object was
 * destroyed or never set. Follower dereferences its target in each step, so a throw there ends
 * that step early; the frame loop must log it and still call step on the next frame. The tests
 * leave the reference empty, destroy its object or replace it, then compare Follower's counters
 * and the logged lines.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using test::EngineFixture;

namespace {

// Moves its target every frame, through a reference that may go missing.
class Follower : public engine::Behaviour {
 public:
  void step() override {
    // Counted before the dereference, while completed is counted after it, so the difference
    // between the two is the number of runs the exception cut short.
    ++attempts;
    target->setLocalPosition({1, 2, 3});
    ++completed;
  }
  Ref<Transform> target;
  int attempts = 0;
  int completed = 0;
};

class MissingReferenceTest : public EngineFixture {};

TEST_F(MissingReferenceTest, EmptyAndDestroyedRefsThrowAndReadAsFalse) {
  Ref<SceneObject> empty;
  EXPECT_FALSE(empty);
  EXPECT_THROW(empty->name(), engine::MissingReference);

  SceneObject& o = spawn("gone");
  Ref<SceneObject> ref(o);
  Ref<Transform> t(o.transform());
  EXPECT_TRUE(ref);
  world.destroyNow(o);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(t);
  EXPECT_THROW(ref->name(), engine::MissingReference);
  EXPECT_THROW(t->position(), engine::MissingReference);
  EXPECT_EQ(ref.tryGet(), nullptr);
}

TEST_F(MissingReferenceTest, IsLoggedOncePerCallAndTheCallbackRunsAgainNextFrame) {
  auto& f = spawn("Player").addComponent<Follower>();
  SceneObject& target = spawn("Pivot");
  f.target = target.transform();
  stepFrames(2);
  EXPECT_EQ(f.completed, 2);

  world.destroyNow(target);
  stepFrames(3);
  // Two good frames and three failing ones make five attempts; completed stays at 2 because the
  // throw leaves step before its last line.
  EXPECT_EQ(f.attempts, 5);
  EXPECT_EQ(f.completed, 2);
  const auto errors = linesStartingWith("MissingReference");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0],
            "MissingReference in Follower.step on \"Player\": the Transform was destroyed");

  // Mended: the next frame runs to the end again.
  SceneObject& replacement = spawn("Pivot2");
  f.target = replacement.transform();
  stepFrames(1);
  EXPECT_EQ(f.completed, 3);
  EXPECT_EQ(replacement.transform().localPosition(), (engine::Vector3{1, 2, 3}));
}

TEST_F(MissingReferenceTest, AnEmptyFieldNamesWhatIsMissing) {
  spawn("Player").addComponent<Follower>();
  stepFrames(1);
  EXPECT_EQ(linesStartingWith("MissingReference"),
            std::vector<std::string>{
                "MissingReference in Follower.step on \"Player\": no Transform is set"});
}

TEST_F(MissingReferenceTest, DestroyingAParentKillsRefsIntoItsSubtree) {
  SceneObject& root = spawn("root");
  SceneObject& child = spawn("child", &root);
  auto& grandchildBehaviour = spawn("grandchild", &child).addComponent<Follower>();
  // The behaviour sits two levels below the root, so destruction has to reach past direct
  // children.
  Ref<Follower> b(grandchildBehaviour);
  Ref<SceneObject> c(child);
  world.destroyNow(root);
  EXPECT_FALSE(b);
  EXPECT_FALSE(c);
  EXPECT_FALSE(world.find("grandchild"));
}

}  // namespace
