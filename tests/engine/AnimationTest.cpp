/*
 * Checks the Animation component frame by frame: clips become named states, clip calls such as
 * play and crossFade change which states are enabled and how their weights move, and each frame
 * then advances the states and poses the bones. The tests build a model in the fixture's world,
 * issue calls directly or from a behaviour's step, advance with stepFrames and read back times,
 * weights, bones or log lines. Frames last 1/60 s, so expected values follow from frame counts.
 * Models made in a loop stay in the world while later cases run, which is why they get numbered
 * names.
 */
#include "engine/animation/Animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AnimationClip.h"
#include "engine/math/Quaternion.h"
#include "support/EngineFixture.h"
#include "tests/engine/MathAssertions.h"

using engine::Animation;
using engine::AnimationClip;
using engine::PlayMode;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using engine::WrapMode;
using test::EngineFixture;
using test::sameRotation;
using test::vectorNear;

namespace {

using Clip = std::shared_ptr<const AnimationClip>;

// The clip has no curves, so it moves no bone; it serves tests that look only at times, weights
// and which states play.
Clip makeClip(const std::string& name, float length, WrapMode wrap = WrapMode::Loop) {
  return std::make_shared<const AnimationClip>(name, length, wrap);
}

// A clip that holds one bone at a fixed local position.
Clip holding(const std::string& name, const std::string& bone, Vector3 position) {
  // A single key at time 0 is held at every later time, so the pose depends on the weights alone
  // and not on how far the clip has run. The clip is built non-const because keys are added after
  // construction.
  auto clip = std::make_shared<AnimationClip>(name, 1.0f, WrapMode::Loop);
  clip->addPositionKeys(bone, {{0, position}});
  return clip;
}

// Issues clip calls from its step, as game behaviours do, every frame.
class EveryFrame : public engine::Behaviour {
 public:
  // The action is kept for the life of the component and runs in each step, so whatever it
  // captures by reference must outlive the frames that are stepped. An exception from it leaves
  // through step().
  explicit EveryFrame(std::function<void()> action) : action_(std::move(action)) {}
  void step() override { action_(); }

 private:
  std::function<void()> action_;
};

class AnimationTest : public EngineFixture {
 protected:
  // Makes a new object with an Animation and hands it the clips without playing one. Setting the
  // list this way names no default clip, so play without a name fails on such a model. The world
  // holds the object; callers get a reference that is good until the object is destroyed.
  Animation& model(std::initializer_list<Clip> clips, const std::string& name = "Archer") {
    SceneObject& o = spawn(name);
    Animation& a = o.addComponent<Animation>();
    a.setClips(clips);
    return a;
  }
  // The bone at a path below the model ("Bip01/Bip01 Pelvis"), made where missing.
  engine::Transform& bone(SceneObject& modelObject, const std::string& path) {
    engine::Transform* parent = &modelObject.transform();
    std::string rest = path;
    while (!rest.empty()) {
      // Only a slash splits the path, because bone names may hold spaces: "Bip01/Bip01 Pelvis"
      // gives "Bip01" and then "Bip01 Pelvis". The last part has no slash, which empties rest and
      // ends the loop. An empty path returns the model's own transform.
      const std::size_t slash = rest.find('/');
      const std::string name = rest.substr(0, slash);
      rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
      engine::Transform* next = parent->find(name).tryGet();
      parent = next != nullptr ? next : &spawn(name, &parent->object()).transform();
    }
    return *parent;
  }
  std::size_t animationLines() { return linesStartingWith("Animation on").size(); }
};

TEST_F(AnimationTest, CrossFadeMovesWeightsAtOneWholeWeightPerFadeLength) {
  // One model is told once, the other every frame: the fade runs at the same pace.
  Animation& once = model({makeClip("idle", 1), makeClip("walk", 1)}, "Once");
  Animation& repeated = model({makeClip("idle", 1), makeClip("walk", 1)}, "Repeated");
  once.play("idle", PlayMode::StopAll);
  repeated.play("idle", PlayMode::StopAll);
  stepFrames(1);
  once.crossFade("walk", 0.5f, PlayMode::StopAll);
  // This behaviour asks for the same fade again in every frame. A repeated call must neither
  // restart the fade nor speed it up, or the two models would drift apart.
  repeated.object().addComponent<EveryFrame>(
      [&repeated] { repeated.crossFade("walk", 0.5f, PlayMode::StopAll); });

  struct Case {
    int frame;
    float walk;
    float idle;
    bool idlePlays;
  };
  // A fade of 0.5 s takes 30 frames, so a weight moves by 1/30 per frame: after 6 frames walk has
  // 6/30 = 0.2 and idle 0.8. Frame 31 is one past the end, where idle has not just reached weight
  // 0 but has stopped playing.
  const Case cases[] = {
      {6, 0.2f, 0.8f, true}, {15, 0.5f, 0.5f, true}, {24, 0.8f, 0.2f, true}, {31, 1, 0, false}};
  int frame = 0;
  for (const Case& c : cases) {
    stepFrames(c.frame - frame);
    frame = c.frame;
    for (Animation* a : {&once, &repeated}) {
      SCOPED_TRACE(a->object().name() + " at frame " + std::to_string(c.frame));
      EXPECT_NEAR((*a)["walk"].weight(), c.walk, 1e-4);
      EXPECT_NEAR((*a)["idle"].weight(), c.idle, 1e-4);
      EXPECT_EQ(a->isPlaying("idle"), c.idlePlays);
      EXPECT_TRUE(a->isPlaying("walk"));
    }
  }
}

TEST_F(AnimationTest, WrapModesAtTheEndOfTheClip) {
  struct Case {
    WrapMode wrap;  // set on the state; the clip itself says Default
    int frames;     // of 1/60 s; the clip lasts 1 s
    bool plays;
    float normalizedTime;
    float clipTime;
  };
  // Normalized time keeps counting whole passes while clip time is folded back into the clip. For
  // PingPong, 75 frames are 1.25 s, a quarter into the way back, so the clip is read at 0.75; 135
  // frames are 2.25 s, running forward again at 0.25. ClampForever counts on to 2 but reads the
  // clip at its end and still plays. A Once state that runs out is rewound, hence 0 for both, and
  // Default acts like Once here.
  const Case cases[] = {
      {WrapMode::Once, 30, true, 0.5f, 0.5f},        {WrapMode::Once, 61, false, 0, 0},
      {WrapMode::Default, 61, false, 0, 0},          {WrapMode::Loop, 90, true, 1.5f, 0.5f},
      {WrapMode::Loop, 150, true, 2.5f, 0.5f},       {WrapMode::PingPong, 75, true, 1.25f, 0.75f},
      {WrapMode::PingPong, 135, true, 2.25f, 0.25f}, {WrapMode::ClampForever, 120, true, 2, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(n));
    Animation& a = model({makeClip("shot", 1, WrapMode::Default)}, "Model" + std::to_string(n++));
    a["shot"].setWrapMode(c.wrap);
    a.play("shot");
    stepFrames(c.frames);
    EXPECT_EQ(a.isPlaying("shot"), c.plays);
    EXPECT_NEAR(a["shot"].normalizedTime(), c.normalizedTime, 1e-4);
    EXPECT_NEAR(a["shot"].clipTime(), c.clipTime, 1e-4);
    EXPECT_EQ(a["shot"].weight(), c.plays ? 1.0f : 0.0f);
  }
}

TEST_F(AnimationTest, NormalizedTimeRunsPastOneAndCanBeSetBack) {
  Animation& a = model({makeClip("shot", 0.5f, WrapMode::Loop)});
  a.play("shot", PlayMode::StopAll);
  stepFrames(45);  // 0.75 s
  EXPECT_NEAR(a["shot"].normalizedTime(), 1.5f, 1e-4);

  // Rewinding through the normalized time also sets the time in seconds. With a clip of 0.5 s the
  // next 15 frames add 0.25 s, which is 0.5 of its length; the earlier pass and a half must not be
  // counted in.
  a["shot"].setNormalizedTime(0);
  EXPECT_EQ(a["shot"].time(), 0.0f);
  stepFrames(15);
  EXPECT_NEAR(a["shot"].normalizedTime(), 0.5f, 1e-4);
  EXPECT_NEAR(a["shot"].time(), 0.25f, 1e-4);
}

TEST_F(AnimationTest, StopAllReachesEveryLayerAndStopSameLayerOnlyItsOwn) {
  struct Case {
    bool fade;
    PlayMode mode;
    bool aimGoesOn;  // "aim" sits on another layer than "walk"
  };
  const Case cases[] = {{false, PlayMode::StopSameLayer, true},
                        {false, PlayMode::StopAll, false},
                        {true, PlayMode::StopSameLayer, true},
                        {true, PlayMode::StopAll, false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(n));
    Animation& a = model({makeClip("run", 1), makeClip("walk", 1), makeClip("aim", 1)},
                         "Model" + std::to_string(n++));
    a["aim"].setLayer(1);
    a.play("run");
    a.play("aim");
    stepFrames(1);
    // Both must play before the call under test, or a state found stopped afterwards would prove
    // nothing. They can run together because aim was moved to layer 1 before it was played.
    ASSERT_TRUE(a.isPlaying("run") && a.isPlaying("aim"));

    if (c.fade) {
      a.crossFade("walk", 0.3f, c.mode);
    } else {
      a.play("walk", c.mode);
    }
    // The fade of 0.3 s needs 18 frames, so 20 are enough for it to finish and for the faded-out
    // states to stop. The plain play cases share the same wait.
    stepFrames(20);
    EXPECT_TRUE(a.isPlaying("walk"));
    EXPECT_EQ(a["walk"].weight(), 1.0f);
    EXPECT_FALSE(a.isPlaying("run"));
    EXPECT_EQ(a.isPlaying("aim"), c.aimGoesOn);
  }
}

TEST_F(AnimationTest, PlayingAStateThatPlaysDoesNotRewindIt) {
  for (bool fade : {false, true}) {
    SCOPED_TRACE(fade ? "crossFade" : "play");
    Animation& a = model({makeClip("walk", 2)}, fade ? "Faded" : "Played");
    a.play("walk", PlayMode::StopAll);
    // Half a second into a clip of 2 s, so neither the end nor a wrap comes near. One more frame
    // must then read 31/60 s; a rewind by the second call would show as 1/60 s.
    stepFrames(30);
    if (fade) {
      a.crossFade("walk", 0.2f, PlayMode::StopAll);
    } else {
      a.play("walk", PlayMode::StopAll);
    }
    stepFrames(1);
    EXPECT_NEAR(a["walk"].time(), 31.0f / 60.0f, 1e-4);

    // A stopped state is rewound, so playing it again starts over.
    a.stop("walk");
    a.play("walk");
    stepFrames(1);
    EXPECT_NEAR(a["walk"].time(), 1.0f / 60.0f, 1e-4);
  }
}

TEST_F(AnimationTest, TheLastClipCallOfAFrameTakesTheModelOver) {
  struct Call {
    bool fade;
    const char* clip;
  };
  const std::vector<std::vector<Call>> cases = {
      {{false, "mount"}, {false, "run"}},
      {{true, "mount"}, {false, "run"}},
      {{false, "mount"}, {true, "run"}},
      {{true, "mount"}, {true, "run"}},
      {{true, "mount"}, {false, "jump"}, {true, "run"}},
      {{false, "run"}, {true, "jump"}, {false, "mount"}},
  };
  int n = 0;
  for (const std::vector<Call>& calls : cases) {
    SCOPED_TRACE("case " + std::to_string(n));
    Animation& a = model({makeClip("mount", 1), makeClip("run", 1), makeClip("jump", 1)},
                         "Model" + std::to_string(n++));
    // Layers as the archer's differ; the stop-all mode reaches across them.
    a["mount"].setLayer(50);
    a["run"].setLayer(53);
    a["jump"].setLayer(21);
    // The lambda refers to an element of cases, and models of earlier cases go on stepping during
    // later ones, so cases has to live until the last frame of the test.
    a.object().addComponent<EveryFrame>([&a, &calls] {
      for (const Call& call : calls) {
        if (call.fade) {
          a.crossFade(call.clip, 0.2f, PlayMode::StopAll);
        } else {
          a.play(call.clip, PlayMode::StopAll);
        }
      }
    });
    // The fade of 0.2 s takes 12 frames, so 30 leave ample time to settle. The earlier calls of
    // each list ask for their states again in every frame, yet those states must end the frame
    // stopped and at exactly 0, with no remnant of a fade.
    stepFrames(30);
    const std::string winner = calls.back().clip;
    for (const char* name : {"mount", "run", "jump"}) {
      EXPECT_EQ(a.isPlaying(name), name == winner) << name;
      EXPECT_EQ(a[name].weight(), name == winner ? 1.0f : 0.0f) << name;
    }
  }
}

TEST_F(AnimationTest, HigherLayersTakeWeightFirst) {
  Animation& a = model({holding("aim", "Hips", {10, 0, 0}), holding("run", "Hips", {2, 0, 0}),
                        holding("walk", "Hips", {4, 0, 0})});
  engine::Transform& hips = bone(a.object(), "Hips");
  a["aim"].setLayer(1);

  struct Case {
    float aim, run, walk;  // weights; run and walk share layer 0
    float x;
  };
  // A layer takes its weight from what the layers above leave over. With aim at 0.5, run and walk
  // ask for 1 each but only 0.5 remains, so they get 0.25 each: 5 + 0.5 + 1 = 6.5. In the last row
  // 0.1 and 0.4 fit the remaining 0.5 exactly and are not scaled: 5 + 0.2 + 1.6 = 6.8.
  const Case cases[] = {
      {1, 1, 0, 10},            // the upper layer leaves nothing
      {0.25f, 1, 0, 4},         // 0.25 x 10 + 0.75 x 2
      {0.25f, 0, 0, 10},        // a lone state shows fully
      {0, 1, 1, 3},             // one layer shares in proportion
      {0.5f, 1, 1, 6.5f},       // 0.5 x 10, then 0.25 each of 2 and 4
      {0, 0.2f, 0.2f, 3},       // less than 1 in all is normalised
      {0.5f, 0.1f, 0.4f, 6.8f}  // 0.5 x 10 + 0.1 x 2 + 0.4 x 4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.aim << " " << c.run << " " << c.walk);
    // Enabling the states and setting their weights directly, instead of calling play, keeps the
    // three weights independent: no call stops or fades a neighbour, and each row overwrites all
    // that the row before it set.
    for (auto [name, w] : {std::pair{"aim", c.aim}, {"run", c.run}, {"walk", c.walk}}) {
      a[name].setEnabled(true);
      a[name].setWeight(w);
    }
    stepFrames(1);
    EXPECT_NEAR(hips.localPosition().x, c.x, 1e-4);
  }
}

TEST_F(AnimationTest, AnUpperLayerOnlyTakesTheBonesItDrives) {
  auto run = std::make_shared<AnimationClip>("run", 1.0f, WrapMode::Loop);
  run->addPositionKeys("Hips", {{0, {2, 0, 0}}});
  run->addPositionKeys("Hips/Spine", {{0, {0, 5, 0}}});
  Animation& a = model({holding("aim", "Hips", {10, 0, 0}), run});
  engine::Transform& hips = bone(a.object(), "Hips");
  engine::Transform& spine = bone(a.object(), "Hips/Spine");
  a["aim"].setLayer(1);
  a.play("aim");
  a.play("run");
  stepFrames(1);
  // What an upper layer uses up is counted for each bone. Aim has full weight but no curve for the
  // spine, so run still poses the spine in full while losing the hips entirely.
  EXPECT_EQ(hips.localPosition().x, 10.0f);
  EXPECT_EQ(spine.localPosition(), (Vector3{0, 5, 0}));
}

TEST_F(AnimationTest, CurvesDriveTheBonesBelowTheModel) {
  auto walk = std::make_shared<AnimationClip>("walk", 1.0f, WrapMode::Once);
  walk->addPositionKeys("Bip01", {{0, {0, 0, 0}}, {1, {0, 1, 0}}});
  walk->addRotationKeys("Bip01/Bip01 Pelvis",
                        {{0, Quaternion::identity()}, {1, Quaternion::euler(0, 90, 0)}});
  walk->addScaleKeys("", {{0, {1, 1, 1}}, {1, {2, 2, 2}}});
  walk->addPositionKeys("Bip01/Bip01 Missing", {{0, {9, 9, 9}}});  // a partial skeleton
  // The bones are made before the clip plays, and the one the clip calls missing is left out on
  // purpose. Its curve must be passed over without a log line, which the count at the end of the
  // test checks.
  Animation& a = model({walk});
  engine::Transform& root = bone(a.object(), "Bip01");
  engine::Transform& pelvis = bone(a.object(), "Bip01/Bip01 Pelvis");
  a.play("walk");

  struct Case {
    int frame;
    float height;
    float yaw;
    float scale;
    bool plays;
  };
  // Frame 61 passes the end: the clip stops, and the bones keep its last frame.
  const Case cases[] = {{15, 0.25f, 22.5f, 1.25f, true},
                        {30, 0.5f, 45, 1.5f, true},
                        {61, 1, 90, 2, false},
                        {90, 1, 90, 2, false}};
  int frame = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame));
    stepFrames(c.frame - frame);
    frame = c.frame;
    EXPECT_PRED_FORMAT3(vectorNear, root.localPosition(), (Vector3{0, c.height, 0}), 1e-4f);
    EXPECT_PRED_FORMAT3(sameRotation, pelvis.localRotation(), Quaternion::euler(0, c.yaw, 0),
                        1e-4f);
    // The scale curve acts on the model's own transform, not on a bone below it.
    EXPECT_PRED_FORMAT3(vectorNear, a.transform().localScale(),
                        (Vector3{c.scale, c.scale, c.scale}), 1e-4f);
    EXPECT_EQ(a.isPlaying("walk"), c.plays);
  }
  EXPECT_EQ(animationLines(), 0u);
}

TEST_F(AnimationTest, ACrossFadeBlendsRotationsAlongTheShortWay) {
  auto left = std::make_shared<AnimationClip>("left", 1.0f, WrapMode::Loop);
  left->addRotationKeys("Neck", {{0, Quaternion::euler(0, -40, 0)}});
  auto right = std::make_shared<AnimationClip>("right", 1.0f, WrapMode::Loop);
  right->addRotationKeys("Neck", {{0, Quaternion::euler(0, 80, 0)}});
  Animation& a = model({left, right});
  engine::Transform& neck = bone(a.object(), "Neck");
  a.play("left");
  stepFrames(1);
  a.crossFade("right", 0.5f);
  stepFrames(15);  // halfway
  // After 15 of 30 frames both weights are 0.5, and halfway along the 120 degrees from -40 to 80
  // lies 20. Each clip has one key, so the running time of the clips does not matter.
  EXPECT_PRED_FORMAT3(sameRotation, neck.localRotation(), Quaternion::euler(0, 20, 0), 1e-3f);
}

TEST_F(AnimationTest, ANameWithoutAStateLogsOncePerCallAndChangesNothing) {
  Animation& a = model({makeClip("walk", 1)});
  a.play("walk");
  stepFrames(10);
  const float time = a["walk"].time();

  struct Case {
    std::function<bool()> call;
    const char* line;
  };
  // Three of the calls carry StopAll, so a version that stopped the other states before looking up
  // the name would silence walk, which the end of the test would catch. A fade length of 0 must
  // still report a cross-fade, not a play. The stop call has no result to test, so its lambda
  // returns false to fit the shared check.
  const Case cases[] = {
      {[&] { return a.play("fly", PlayMode::StopAll); },
       "Animation on \"Archer\": there is no state \"fly\" to play"},
      {[&] { return a.crossFade("fly", 0.2f, PlayMode::StopAll); },
       "Animation on \"Archer\": there is no state \"fly\" to cross-fade"},
      {[&] { return a.crossFade("fly", 0, PlayMode::StopAll); },
       "Animation on \"Archer\": there is no state \"fly\" to cross-fade"},
      {[&] {
         a.stop("fly");
         return false;
       },
       "Animation on \"Archer\": there is no state \"fly\" to stop"},
      {[&] { return a.play(PlayMode::StopAll); },
       "Animation on \"Archer\": there is no default clip to play"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The whole log is compared with a single line, so lines from the case before must go first.
    world.log().clear();
    EXPECT_FALSE(c.call());
    EXPECT_EQ(logLines(), std::vector<std::string>{c.line});
  }
  world.log().clear();
  // Asking is not an error: isPlaying and state answer quietly for an unknown name. The index
  // operator returns a reference and has nothing to refer to, so it throws, and it leaves the log
  // to whoever catches the exception.
  EXPECT_FALSE(a.isPlaying("fly"));
  EXPECT_EQ(a.state("fly"), nullptr);
  EXPECT_THROW(a["fly"], engine::MissingReference);
  EXPECT_TRUE(logLines().empty());

  stepFrames(1);
  EXPECT_TRUE(a.isPlaying("walk"));
  EXPECT_EQ(a["walk"].weight(), 1.0f);
  EXPECT_NEAR(a["walk"].time(), time + 1.0f / 60.0f, 1e-5);
}

TEST_F(AnimationTest, AMissingStateEndsTheCallingStepWithOneLine) {
  Animation& a = model({makeClip("walk", 1)});
  a.object().addComponent<EveryFrame>([&a] { a["deathAnim"].setWrapMode(WrapMode::Loop); });
  stepFrames(2);
  // Two frames give two lines: the exception ends that one step, is logged outside it, and does
  // not keep the behaviour from being stepped again in the next frame.
  const auto lines = linesStartingWith("MissingReference in ");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("the Animation on \"Archer\" has no state \"deathAnim\""),
            std::string::npos);
}

TEST_F(AnimationTest, NotAdvancedWhileTimeOrTheModelIsHeld) {
  struct Case {
    const char* what;
    std::function<void(Animation&, bool)> hold;
  };
  // Each hold takes true to apply it and false to lift it. The time scale belongs to the whole
  // world, so it has to be back at 1 before the next case starts.
  const Case cases[] = {
      {"time scale 0", [this](Animation&, bool h) { world.time().setTimeScale(h ? 0.0f : 1.0f); }},
      {"disabled", [](Animation& a, bool h) { a.setEnabled(!h); }},
      {"inactive", [](Animation& a, bool h) { a.object().setActive(!h); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Animation& a = model({makeClip("idle", 1), makeClip("walk", 1)}, "Model" + std::to_string(n++));
    a.play("idle");
    stepFrames(1);
    a.crossFade("walk", 0.5f);
    stepFrames(6);
    const float time = a["walk"].time();
    const float weight = a["walk"].weight();
    const float idleWeight = a["idle"].weight();

    c.hold(a, true);
    stepFrames(60);
    // These compare exactly, since a held model must not be touched at all; even an update by a
    // zero time step should change nothing.
    EXPECT_EQ(a["walk"].time(), time);
    EXPECT_EQ(a["walk"].weight(), weight);
    EXPECT_EQ(a["idle"].weight(), idleWeight);

    c.hold(a, false);
    stepFrames(6);
    // The fade resumes where it stood: 6 frames before the hold and 6 after it make 12 of 30, so
    // walk has weight 0.4. Counting the 60 held frames would have finished the fade.
    EXPECT_NEAR(a["walk"].time(), time + 0.1f, 1e-4);
    EXPECT_NEAR(a["walk"].weight(), 0.4f, 1e-4);
  }
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClipWhenLive) {
  for (bool automatic : {true, false}) {
    SCOPED_TRACE(automatic);
    Animation& a = model({makeClip("walk", 1)}, automatic ? "Auto" : "Manual");
    a.setClip(makeClip("idle", 1));
    a.setPlayAutomatically(automatic);
    // Setting the flag and the clip starts nothing yet. The default clip begins with the first
    // frame the model lives through, so there is still time to configure it after it is made.
    EXPECT_FALSE(a.isPlaying());
    stepFrames(1);
    EXPECT_EQ(a.isPlaying("idle"), automatic);
    EXPECT_FALSE(a.isPlaying("walk"));
  }
}

TEST_F(AnimationTest, ACopyPosesItsOwnBones) {
  Animation& a = model({holding("walk", "Bip01", {0, 3, 0})});
  engine::Transform& original = bone(a.object(), "Bip01");
  a.play("walk");
  stepFrames(1);
  ASSERT_EQ(original.localPosition().y, 3.0f);

  SceneObject& copy = world.instantiate(a.object());
  Animation& copied = *copy.getComponent<Animation>();
  engine::Transform& copiedBone = *copy.transform().find("Bip01");
  EXPECT_TRUE(copied.isPlaying("walk"));
  // Both bones are cleared so that a value of 3 can only come from a pose written in the coming
  // frame. With the original stopped, its bone stays at 0; if the copy still pointed at the
  // original's bones, the two results would be swapped.
  original.setLocalPosition(Vector3::zero());
  copiedBone.setLocalPosition(Vector3::zero());
  a.stop();
  stepFrames(1);
  EXPECT_EQ(original.localPosition().y, 0.0f);
  EXPECT_EQ(copiedBone.localPosition().y, 3.0f);

  // The original goes; the copy keeps playing.
  world.destroyNow(a.object());
  stepFrames(2);
  EXPECT_TRUE(copied.isPlaying("walk"));
}

TEST_F(AnimationTest, ClipListsKeepTheStatesOfClipsThatStay) {
  Clip walk = makeClip("walk", 1);
  Animation& a = model({walk, makeClip("run", 1)});
  a["walk"].setLayer(62);
  // The same walk pointer is passed again, so its state survives with its layer even though its
  // place in the list changes. Run is absent and loses its state, and the null entry is logged and
  // not counted, which leaves 2.
  a.setClips({nullptr, makeClip("idle", 1), walk});
  EXPECT_EQ(a.stateCount(), 2u);
  EXPECT_EQ(a["walk"].layer(), 62);
  EXPECT_EQ(a.state("run"), nullptr);
  EXPECT_EQ(logLines(),
            std::vector<std::string>{"Animation on \"Archer\": an empty entry of the clip list is "
                                     "left out"});
}

TEST_F(AnimationTest, NamesAreToldApartByEveryByteAndTheirLength) {
  // Names that share their first bytes, differ only in length, or only after byte 15.
  const std::vector<std::string> names{"run",
                                       "run2",
                                       std::string("run\0", 4),
                                       "wolfRunFastest_A",
                                       "wolfRunFastest_B",
                                       "wolfRunFastest_"};
  Animation& a = model({});
  for (const std::string& n : names) {
    a.addClip(makeClip(n, 1));
  }
  for (const std::string& n : names) {
    ASSERT_NE(a.state(n), nullptr) << n;
    EXPECT_EQ(a.state(n)->name(), n);
  }
  EXPECT_EQ(a.state("ru"), nullptr);
  EXPECT_EQ(a.state("wolfRunFastest_C"), nullptr);
  EXPECT_EQ(a.state(""), nullptr);
}

TEST_F(AnimationTest, StatesMoveOnThroughPausesCopiesAndClipChanges) {
  // A frame with no enabled state skips the model; whatever turns a state on must be seen.
  Clip walk = makeClip("walk", 10);
  Animation& a = model({walk, makeClip("run", 10)});
  a.play("walk");
  stepFrames(1);
  // Disabling pauses a state and keeps its time, unlike stop, which rewinds it to 0.
  a["walk"].setEnabled(false);
  const float paused = a["walk"].time();
  stepFrames(2);
  EXPECT_EQ(a["walk"].time(), paused);
  a["walk"].setEnabled(true);
  stepFrames(1);
  EXPECT_GT(a["walk"].time(), paused);

  a.setClips({makeClip("run", 10), walk});  // run replaced, walk kept and still playing
  const float kept = a["walk"].time();
  stepFrames(1);
  EXPECT_GT(a["walk"].time(), kept);

  // The copy is taken while walk plays, so it has to advance by itself without any play call on
  // it, and stopping the original must not reach it.
  Animation& copied = *world.instantiate(a.object()).getComponent<Animation>();
  a.stop();
  const float copiedAt = copied["walk"].time();
  stepFrames(1);
  EXPECT_GT(copied["walk"].time(), copiedAt);
  EXPECT_EQ(a["walk"].time(), 0.0f);
  copied.play("run");  // stops walk in its layer, runs run
  stepFrames(1);
  EXPECT_GT(copied["run"].time(), 0.0f);
  EXPECT_FALSE(copied.isPlaying("walk"));
}

TEST_F(AnimationTest, ModelsMoveOnInTheOrderTheyWereMadeWhenEverTheyStartPlaying) {
  // Two Animations pose the same bone, each every property of it: the one made later writes
  // last, whichever started first, and destroyed ones in between change nothing.
  SceneObject& animal = spawn("Wolf");
  Animation& outer = animal.addComponent<Animation>();
  // The outer clip reaches the bone as "Model/Bip01" from the animal, the inner one as "Bip01"
  // from the model below it, so both write the same transform. The values 1 and 2 tell which of
  // them wrote last.
  outer.setClips({holding("outer", "Model/Bip01", {1, 0, 0})});
  Animation& between = model({holding("between", "Bip01", {5, 0, 0})}, "Other");
  SceneObject& m = spawn("Model", &animal);
  Animation& inner = m.addComponent<Animation>();
  inner.setClips({holding("inner", "Bip01", {2, 0, 0})});
  engine::Transform& shared = bone(m, "Bip01");
  bone(between.object(), "Bip01");

  inner.play("inner");
  between.play("between");
  stepFrames(1);
  EXPECT_EQ(shared.localPosition().x, 2.0f);
  // Were the models run in the order they started, outer would now write last and the bone would
  // read 1. Inner was made later, so 2 has to stay.
  outer.play("outer");  // starts after the later-made inner
  world.destroyNow(between.object());
  Animation& brief = model({holding("brief", "Bip01", {7, 0, 0})}, "Brief");
  brief.play("brief");  // gone before its first frame
  world.destroyNow(brief.object());
  stepFrames(1);
  EXPECT_EQ(shared.localPosition().x, 2.0f);
  // With inner out of the way outer's value shows, which proves that outer was posing the bone all
  // along and was merely overwritten.
  inner.stop();
  stepFrames(1);
  EXPECT_EQ(shared.localPosition().x, 1.0f);
  inner.play("inner");  // back after a frame out of the pass
  stepFrames(1);
  EXPECT_EQ(shared.localPosition().x, 2.0f);
}

TEST_F(AnimationTest, EveryEnabledStateMovesOnHoweverManyStatesAModelHas) {
  // Up to 64 states the enabled ones are known without reading the others; beyond, each is
  // read. A low and a high state on their own layers, a fade and a stop, either way.
  for (int count : {3, 70}) {
    SCOPED_TRACE(count);
    Animation& a = model({}, "Model" + std::to_string(count));
    for (int i = 0; i < count; ++i) {
      a.addClip(makeClip("c" + std::to_string(i), 10));
    }
    const std::string low = "c0";
    // With 70 states, high is number 68 and last is number 69, counted from 0, so both lie beyond
    // the first 64; with 3 states they are numbers 1 and 2. The two sit on layer 1, apart from
    // low.
    const std::string high = "c" + std::to_string(count - 2);
    const std::string last = "c" + std::to_string(count - 1);
    a[high].setLayer(1);
    a[last].setLayer(1);
    a.play(low);
    a.play(high);
    stepFrames(6);
    EXPECT_NEAR(a[low].time(), 0.1f, 1e-5);
    EXPECT_NEAR(a[high].time(), 0.1f, 1e-5);

    a.crossFade(last, 0.1f);  // fades high out in its layer, leaves low
    // The fade of 0.1 s ends with these 6 frames. High is then stopped and rewound to 0, while low
    // has played 12 frames, 0.2 s, without a break.
    stepFrames(6);
    EXPECT_FALSE(a.isPlaying(high));
    EXPECT_EQ(a[high].time(), 0.0f);
    EXPECT_NEAR(a[last].weight(), 1.0f, 1e-5);
    EXPECT_NEAR(a[low].time(), 0.2f, 1e-5);

    a.stop(low);
    a.stop(last);
    EXPECT_FALSE(a.isPlaying());
    stepFrames(1);
    EXPECT_EQ(a[low].time(), 0.0f);
    EXPECT_EQ(a[last].time(), 0.0f);
  }
}

TEST_F(AnimationTest, BonesReadLateGetWhatBonesReadEveryFrameGet) {
  // Two twins driven alike, each an animal with an Animation of its own and one on its model,
  // both posing the same bones: one twin's bones are read after every frame, so each pose goes
  // in at once; the other's only now and then, or only at the end, or through a child object.
  auto keys = [](float from, float to) {
    return std::vector<AnimationClip::Key<Quaternion>>{{0, Quaternion::euler(0, from, 5)},
                                                       {0.25f, Quaternion::euler(10, to, 0)},
                                                       {0.5f, Quaternion::euler(0, from, -5)}};
  };
  auto run = std::make_shared<AnimationClip>("run", 0.5f, WrapMode::Loop);
  run->addPositionKeys("Bip01",
                       {{0, {0, 0.7f, 0}}, {0.25f, {0, 0.6f, 0.1f}}, {0.5f, {0, 0.7f, 0}}});
  run->addRotationKeys("Bip01", keys(0, 6));
  run->addRotationKeys("Bip01/Leg", keys(-30, 30));
  auto bite = std::make_shared<AnimationClip>("bite", 0.8f, WrapMode::Loop);
  bite->addRotationKeys("Bip01", keys(20, -20));
  auto death = std::make_shared<AnimationClip>("death", 1.5f, WrapMode::Once);
  death->addPositionKeys("Model", {{0, {0, 0, 0}}, {1.5f, {0, -0.5f, 0}}});
  death->addRotationKeys("Model/Bip01", keys(90, 45));
  auto sniff = std::make_shared<AnimationClip>("sniff", 2.5f, WrapMode::Loop);
  sniff->addScaleKeys("Model/Bip01/Leg", {{0, {1, 1, 1}}, {2.5f, {1, 2, 1}}});

  struct Twin {
    Animation* outer;
    Animation* inner;
    std::vector<engine::Transform*> bones;  // Model, Bip01, Leg
    engine::Transform* tip;                 // a child object of the leg, not a bone
  };
  int made = 0;
  auto makeTwin = [&] {
    SceneObject& animal = spawn("Wolf" + std::to_string(made++));
    Animation& outer = animal.addComponent<Animation>();
    outer.setClips({death, sniff});
    SceneObject& m = spawn("Model", &animal);
    Animation& inner = m.addComponent<Animation>();
    inner.setClips({run, bite});
    engine::Transform& leg = bone(m, "Bip01/Leg");
    return Twin{
        &outer, &inner, {&m.transform(), &bone(m, "Bip01"), &leg}, &bone(m, "Bip01/Leg/Tip")};
  };
  // What each frame's step does to a twin, by frame.
  const std::vector<std::pair<int, std::function<void(Twin&)>>> script{
      {0, [](Twin& t) { t.inner->play("run"); }},
      {10, [](Twin& t) { t.outer->play("death"); }},
      {20, [](Twin& t) { t.inner->crossFade("bite", 0.2f); }},
      {30, [](Twin& t) { t.outer->play("sniff", PlayMode::StopAll); }},
      {40,
       [](Twin& t) {
         (*t.inner)["bite"].setLayer(1);
         t.inner->play("run");
       }},
      {45, [](Twin& t) { t.inner->stop("bite"); }},
      {50, [](Twin& t) { t.bones[2]->setLocalRotation(Quaternion::euler(1, 2, 3)); }},
      {55, [](Twin& t) { t.outer->stop(); }},
      {62, [](Twin& t) { t.inner->stop(); }},
  };
  struct Case {
    const char* what;
    std::vector<int> readAt;  // frames after which the late twin is read
    bool throughTip;          // read through the child object's world pose only
  };
  const Case cases[] = {{"read at the end only", {}, false},
                        {"read now and then", {12, 33, 47}, false},
                        {"read through a child object", {15, 25, 41, 56}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Twin early = makeTwin();
    Twin late = makeTwin();
    for (int frame = 0; frame < 70; ++frame) {
      // Both twins get the same action before the same step, so the only difference between them
      // is when their bones are read.
      for (const auto& [at, action] : script) {
        if (at == frame) {
          action(early);
          action(late);
        }
      }
      stepFrames(1);
      for (engine::Transform* b : early.bones) {
        // The value is thrown away; the read itself is what matters, as it brings the early twin's
        // pose up to date in this frame.
        static_cast<void>(b->localRotation());
      }
      if (std::find(c.readAt.begin(), c.readAt.end(), frame) != c.readAt.end()) {
        if (c.throughTip) {
          // The tip is driven by no clip, so its world position is right only if the poses still
          // waiting on the bones above it are taken in first.
          EXPECT_EQ(late.tip->position(), early.tip->position()) << "frame " << frame;
        } else {
          EXPECT_EQ(late.bones[1]->localPosition(), early.bones[1]->localPosition())
              << "frame " << frame;
        }
      }
    }
    for (std::size_t i = 0; i < early.bones.size(); ++i) {
      SCOPED_TRACE("bone " + std::to_string(i));
      EXPECT_EQ(late.bones[i]->localPosition(), early.bones[i]->localPosition());
      EXPECT_EQ(late.bones[i]->localScale(), early.bones[i]->localScale());
      // The components are compared exactly, not as rotations within a tolerance: taking a pose in
      // late must give the very same numbers, and a small difference that built up over the frames
      // would otherwise go unseen.
      const Quaternion a = late.bones[i]->localRotation();
      const Quaternion b = early.bones[i]->localRotation();
      EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w);
    }
    EXPECT_EQ(late.tip->position(), early.tip->position());
  }
}
}  // namespace
