// The lists and caches the world keeps instead of scanning: components by type, objects by
// tag, active-in-hierarchy and world poses, and the callbacks a behaviour overrides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "support/EngineFixture.h"
#include "tests/engine/MathAssertions.h"

using engine::Behaviour;
using engine::Camera;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using test::EngineFixture;
using test::vectorNear;

namespace {

class WorldListsTest : public EngineFixture {
 protected:
  struct Chain {
    SceneObject& root;
    SceneObject& arm;
    SceneObject& hand;
  };
  // root > arm > hand, each 1 m further along z than the one above: the hand starts at z = 2.
  Chain spawnChain() {
    SceneObject& root = spawn("root");
    SceneObject& arm = spawn("arm", &root);
    SceneObject& hand = spawn("hand", &arm);
    arm.transform().setLocalPosition({0, 0, 1});
    hand.transform().setLocalPosition({0, 0, 1});
    EXPECT_PRED_FORMAT3(vectorNear, hand.transform().position(), (Vector3{0, 0, 2}), 1e-5f);
    return {root, arm, hand};
  }
};

class Counted : public Behaviour {
 public:
  int steps = 0;
  void step() override { ++steps; }
};

// Overrides guiPass through a class between it and Behaviour.
class HudBase : public Behaviour {
 public:
  int guiPasses = 0;
  void guiPass() override { ++guiPasses; }
};
class Hud : public HudBase {};

// Holds references, so the step loop reads ahead of its step; writes its steps down, and its
// step may act on another behaviour or destroy what a later one refers to.
class Reader : public Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<Reader>& t) {
    t.name("Reader")
        .field("pose", &Reader::pose)
        .field("speed", &Reader::speed)
        .field("mark", &Reader::mark)
        .field("peer", &Reader::peer)
        .reference(&Reader::found);
  }
  engine::Ref<engine::Transform> pose;
  float speed = 0;
  engine::Ref<SceneObject> mark;
  engine::Ref<Reader> peer;
  engine::Ref<Counted> found;  // kept for itself: no content field
  std::vector<std::string>* events = nullptr;
  std::function<void()> onStep;
  void step() override {
    events->push_back(object().name() + " step");
    if (onStep) {
      onStep();
    }
  }
};

std::vector<std::string> ownerNames(const std::vector<Camera*>& cameras) {
  std::vector<std::string> names;
  names.reserve(cameras.size());
  for (const Camera* c : cameras) {
    names.push_back(c->object().name());
  }
  return names;
}

TEST_F(WorldListsTest, ComponentsOfTypeKeepCreationOrderAndDropTheDestroyedAtTheFrameEnd) {
  SceneObject& first = spawn("first");
  SceneObject& second = spawn("second");
  second.addComponent<Camera>();
  EXPECT_EQ(ownerNames(world.componentsOfType<Camera>()), std::vector<std::string>{"second"});

  // Added after the list was made, to an older object: listed in its object's place.
  first.addComponent<Camera>();
  SceneObject& third = spawn("third");
  third.addComponent<Camera>();
  EXPECT_EQ(ownerNames(world.componentsOfType<Camera>()),
            (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(world.componentsOfType<Behaviour>().size(), 3u);  // a camera is a behaviour

  world.destroy(second);
  stepFrames();
  EXPECT_EQ(ownerNames(world.componentsOfType<Camera>()),
            (std::vector<std::string>{"first", "third"}));
}

TEST_F(WorldListsTest, TheMainCameraFollowsItsFlagsAndItsObject) {
  SceneObject& a = spawn("a");
  SceneObject& b = spawn("b");
  Camera& ca = a.addComponent<Camera>();
  Camera& cb = b.addComponent<Camera>();
  EXPECT_FALSE(Camera::main(world));
  cb.isMain = true;
  EXPECT_EQ(Camera::main(world).get(), &cb);
  ca.isMain = true;
  EXPECT_EQ(Camera::main(world).get(), &ca);
  a.setActive(false);
  EXPECT_EQ(Camera::main(world).get(), &cb);
  cb.setEnabled(false);
  EXPECT_FALSE(Camera::main(world));
  a.setActive(true);
  world.destroyNow(a);
  cb.setEnabled(true);
  EXPECT_EQ(Camera::main(world).get(), &cb);
}

TEST_F(WorldListsTest, TagLookUpsFollowTagChangesInCreationOrder) {
  SceneObject& old = spawn("old");
  SceneObject& young = spawn("young");
  young.setTag("Enemy");
  ASSERT_EQ(world.findAllWithTag("Enemy").size(), 1u);
  old.setTag("Enemy");  // an older object joins ahead of the younger
  std::vector<engine::Ref<SceneObject>> found = world.findAllWithTag("Enemy");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].get(), &old);
  EXPECT_EQ(world.findWithTag("Enemy").get(), &old);
  SceneObject& copy = world.instantiate(young);
  EXPECT_EQ(world.findAllWithTag("Enemy").size(), 3u);
  EXPECT_EQ(world.findAllWithTag("Enemy")[2].get(), &copy);
  old.setTag("Untagged");
  world.destroyNow(young);
  found = world.findAllWithTag("Enemy");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].get(), &copy);
  stepFrames();
  EXPECT_EQ(world.findWithTag("Untagged").get(), &old);
}

// The active objects of a tag are kept between look-ups: each change must show in the next one.
TEST_F(WorldListsTest, ActiveTaggedObjectsFollowEveryChange) {
  SceneObject& pack = spawn("pack");
  SceneObject& first = spawn("first", &pack);
  SceneObject& second = spawn("second");
  SceneObject& stray = spawn("stray");
  first.setTag("Enemy");
  second.setTag("Enemy");
  SceneObject* copy = nullptr;
  struct Change {
    const char* what;
    std::function<void()> make;
    std::vector<std::string> active;
  };
  const std::vector<Change> changes{
      {"parent off", [&] { pack.setActive(false); }, {"second"}},
      {"parent on", [&] { pack.setActive(true); }, {"first", "second"}},
      {"own flag off", [&] { second.setActive(false); }, {"first"}},
      {"moved under an inactive parent",
       [&] {
         second.setActive(true);
         stray.setActive(false);
         first.transform().setParent(&stray.transform());
       },
       {"second"}},
      {"moved back out", [&] { first.transform().setParent(nullptr); }, {"first", "second"}},
      {"tagged",
       [&] {
         stray.setActive(true);
         stray.setTag("Enemy");
       },
       {"first", "second", "stray"}},
      {"untagged", [&] { first.setTag("Untagged"); }, {"second", "stray"}},
      {"copied", [&] { copy = &world.instantiate(second); }, {"second", "stray", "second"}},
      {"made", [&] { spawn("made").setTag("Enemy"); }, {"second", "stray", "second", "made"}},
      {"destroyed", [&] { world.destroyNow(stray); }, {"second", "second", "made"}},
      {"frame ended", [&] { stepFrames(); }, {"second", "second", "made"}},
      {"copy off", [&] { copy->setActive(false); }, {"second", "made"}},
  };
  const auto names = [&] {
    std::vector<std::string> out;
    for (const SceneObject* o : world.activeWithTag("Enemy")) {
      out.push_back(o->name());
    }
    return out;
  };
  ASSERT_EQ(names(), (std::vector<std::string>{"first", "second"}));
  for (const Change& c : changes) {
    c.make();
    EXPECT_EQ(names(), c.active) << c.what;
    EXPECT_EQ(world.findAllWithTag("Enemy").size(), c.active.size()) << c.what;
  }
}

TEST_F(WorldListsTest, ActiveInHierarchyFollowsEveryChangeAbove) {
  SceneObject& root = spawn("root");
  SceneObject& middle = spawn("middle", &root);
  SceneObject& leaf = spawn("leaf", &middle);
  SceneObject& elsewhere = spawn("elsewhere");
  struct Change {
    const char* what;
    std::function<void()> make;
    bool leafActive;
  };
  const std::vector<Change> changes{
      {"root off", [&] { root.setActive(false); }, false},
      {"root on", [&] { root.setActive(true); }, true},
      {"middle off", [&] { middle.setActive(false); }, false},
      {"leaf moved out", [&] { leaf.transform().setParent(&elsewhere.transform()); }, true},
      {"new parent off", [&] { elsewhere.setActive(false); }, false},
      {"back under middle, turned on",
       [&] {
         leaf.transform().setParent(&middle.transform());
         middle.setActive(true);
       },
       true},
      {"destroyed", [&] { world.destroyNow(root); }, false},
  };
  EXPECT_TRUE(leaf.activeInHierarchy());
  for (const Change& c : changes) {
    c.make();
    EXPECT_EQ(leaf.activeInHierarchy(), c.leafActive) << c.what;
  }
}

TEST_F(WorldListsTest, WorldPosesFollowChangesAboveAndReparenting) {
  auto [root, arm, hand] = spawnChain();
  root.transform().setRotation(Quaternion::euler(0, 90, 0));  // +z turns to +x
  EXPECT_PRED_FORMAT3(vectorNear, hand.transform().position(), (Vector3{2, 0, 0}), 1e-5f);
  root.transform().setLocalScale({2, 2, 2});
  EXPECT_PRED_FORMAT3(vectorNear, hand.transform().position(), (Vector3{4, 0, 0}), 1e-5f);
  EXPECT_PRED_FORMAT3(vectorNear, hand.transform().lossyScale(), (Vector3{2, 2, 2}), 1e-5f);
  hand.transform().setParent(nullptr);  // keeps its world pose
  root.transform().setPosition({0, 5, 0});
  EXPECT_PRED_FORMAT3(vectorNear, hand.transform().position(), (Vector3{4, 0, 0}), 1e-5f);
  EXPECT_PRED_FORMAT3(vectorNear, arm.transform().position(), (Vector3{2, 5, 0}), 1e-5f);
  hand.transform().setParent(&arm.transform(), false);
  // Its local (4, 0, 0) under the arm: twice as far, turned from +x to -z.
  EXPECT_PRED_FORMAT3(vectorNear, hand.transform().position(), (Vector3{2, 5, -8}), 1e-4f);
}

// Counts what a transform's watcher is told.
class MoveCounter : public engine::TransformWatcher {
 public:
  MoveCounter() = default;
  virtual ~MoveCounter() = default;
  MoveCounter(const MoveCounter&) = delete;
  MoveCounter& operator=(const MoveCounter&) = delete;
  int moves = 0;
  void moved(engine::Transform&) override { ++moves; }
};

TEST_F(WorldListsTest, AWriteThatKeepsThePoseBitForBitIsNoChange) {
  SceneObject& root = spawn("root");
  SceneObject& arm = spawn("arm", &root);
  MoveCounter watcher;
  arm.transform().setWatcher(&watcher, nullptr);
  root.transform().setPosition({1, 2, 3});
  root.transform().setRotation(Quaternion::euler(0, 30, 0));
  static_cast<void>(arm.transform().position());
  struct Write {
    const char* what;
    std::function<void()> make;
    bool told;
  };
  const std::vector<Write> writes = {
      {"same position",
       [&] {
         root.transform().setPosition({1, 2, 3});
       },
       false},
      {"same rotation", [&] { root.transform().setRotation(Quaternion::euler(0, 30, 0)); }, false},
      {"same local scale",
       [&] {
         root.transform().setLocalScale({1, 1, 1});
       },
       false},
      {"other position",
       [&] {
         root.transform().setPosition({0, 2, 4});
       },
       true},
      {"zero of the other sign",
       [&] {
         root.transform().setPosition({-0.0f, 2, 4});
       },
       true},
      {"other local rotation",
       [&] { root.transform().setLocalRotation(Quaternion::euler(0, 31, 0)); }, true},
  };
  for (const Write& w : writes) {
    const std::uint64_t changesBefore = engine::Transform::changes();
    const int movesBefore = watcher.moves;
    w.make();
    EXPECT_EQ(watcher.moves - movesBefore, w.told ? 1 : 0) << w.what;
    EXPECT_EQ(engine::Transform::changes() != changesBefore, w.told) << w.what;
    static_cast<void>(arm.transform().position());  // the watch is armed again
  }
  arm.transform().setWatcher(nullptr, nullptr);
}

// Marking a transform stale skips the children only while all of them are stale already; one
// read again in between must be marked by the next move.
TEST_F(WorldListsTest, AMoveReachesEveryChildReadSinceTheLastOne) {
  auto [root, arm, hand] = spawnChain();
  root.transform().setPosition({5, 0, 0});
  // Only the arm is read: the hand stays stale below it.
  EXPECT_PRED_FORMAT3(vectorNear, arm.transform().position(), (Vector3{5, 0, 1}), 1e-5f);
  root.transform().setPosition({7, 0, 0});
  EXPECT_PRED_FORMAT3(vectorNear, arm.transform().position(), (Vector3{7, 0, 1}), 1e-5f);
  EXPECT_PRED_FORMAT3(vectorNear, hand.transform().position(), (Vector3{7, 0, 2}), 1e-5f);
  root.transform().setPosition({9, 0, 0});
  EXPECT_PRED_FORMAT3(vectorNear, hand.transform().position(), (Vector3{9, 0, 2}), 1e-5f);
}

TEST_F(WorldListsTest, OverriddenCallbacksAreCalledAlsoThroughAnInBetweenClass) {
  SceneObject& o = spawn("o");
  Counted& counted = o.addComponent<Counted>();
  Hud& hud = o.addComponent<Hud>();
  stepFrames(3);
  EXPECT_EQ(counted.steps, 3);
  EXPECT_GE(hud.guiPasses, 6);  // a layout and a repaint pass each frame
  // Known when the class was added: the world calls nothing else of theirs.
  EXPECT_EQ(engine::componentTypeOf<Counted>().callbacks(), engine::ComponentType::kStep);
  EXPECT_EQ(engine::componentTypeOf<Hud>().callbacks(), engine::ComponentType::kGuiPass);
}

TEST_F(WorldListsTest, AComponentTypeKnowsItsSizeAndWhereItsReferencesLie) {
  SceneObject& o = spawn("o");
  const Reader& r = o.addComponent<Reader>();
  const engine::ComponentType& type = r.type();
  EXPECT_EQ(type.size(), sizeof(Reader));
  ASSERT_TRUE(type.hasReferences());
  // The Ref fields and the kept reference in the order described; the float between them is
  // no reference, and only the fields are content's.
  const auto* base = reinterpret_cast<const char*>(static_cast<const engine::Component*>(&r));
  const auto offsetOf = [base](const void* field) {
    return static_cast<std::size_t>(static_cast<const char*>(field) - base);
  };
  std::vector<std::size_t> offsets;
  for (const engine::ComponentType::ReferencePlace& p : type.referencePlaces(r)) {
    offsets.push_back(p.offset);
  }
  EXPECT_EQ(offsets, (std::vector<std::size_t>{offsetOf(&r.pose), offsetOf(&r.mark),
                                               offsetOf(&r.peer), offsetOf(&r.found)}));
  EXPECT_EQ(type.findField("found"), nullptr);
  EXPECT_FALSE(engine::componentTypeOf<Counted>().hasReferences());
}

TEST_F(WorldListsTest, StepsReadingAheadRunOnceInOrderForLiveSetUpBehavioursOnly) {
  // What the step of "r10" does while the loop reads ahead of "r14", and whether "r14" still
  // steps after it in that frame. Every reader refers to the next reader's object and pose.
  struct Case {
    const char* what;
    std::function<void(engine::World&, Reader&)> act;
    bool startsDisabled;
    bool goesOn;
  };
  const std::vector<Case> cases = {
      {"nothing", [](engine::World&, Reader&) {}, false, true},
      {"disabled", [](engine::World&, Reader& r) { r.setEnabled(false); }, false, false},
      {"destroyed", [](engine::World& w, Reader& r) { w.destroyNow(r.object()); }, false, false},
      // Its references are gone, but it is still due its step.
      {"what it refers to destroyed", [](engine::World& w, Reader& r) { w.destroyNow(*r.mark); },
       false, true},
      // Enabled during the steps, its set-up waits for the next frame, and so does its step.
      {"enabled before its set-up", [](engine::World&, Reader& r) { r.setEnabled(true); }, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::World w;
    std::vector<std::string> events;
    std::vector<Reader*> readers;
    constexpr int kReaders = 30;
    for (int i = 0; i < kReaders; ++i) {
      SceneObject& o = w.createObject("r" + std::to_string(i));
      Reader& r = o.addComponent<Reader>();
      if (i % 2 == 1) {
        o.addComponent<Counted>();  // steps between the readers without reading ahead
      }
      r.events = &events;
      readers.push_back(&r);
    }
    for (int i = 0; i < kReaders; ++i) {
      Reader& next = *readers[(i + 1) % kReaders];
      readers[i]->pose = next.transform();
      readers[i]->mark = next.object();
      readers[i]->peer = next;
    }
    Reader& target = *readers[14];
    // r15's object, which r14 refers to, sits alone so that the act can destroy it.
    target.mark = w.createObject("mark");
    target.pose = target.mark->transform();
    target.setEnabled(!c.startsDisabled);
    w.runFrame(1.0 / 60);
    events.clear();
    readers[10]->onStep = [&] {
      c.act(w, target);
      events.emplace_back("act");
      // Made during the steps: past the end of this frame's list.
      Reader& late = w.createObject("late").addComponent<Reader>();
      late.events = &events;
    };
    w.runFrame(1.0 / 60);

    std::vector<std::string> expected;
    for (int i = 0; i < kReaders; ++i) {
      if (i != 14 || c.goesOn) {
        expected.push_back("r" + std::to_string(i) + " step");
      }
      if (i == 10) {
        expected.emplace_back("act");
      }
    }
    EXPECT_EQ(events, expected);
  }
}

}  // namespace
