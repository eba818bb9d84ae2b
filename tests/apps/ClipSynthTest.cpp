/*
 * Writes the generated animation clips to a temporary directory, loads them back through the
 * engine's asset library and measures the result. One test compares lengths and wrap modes with a
 * table; the others sample the curves, lay them over a skeleton's rest pose and check angles or
 * bone positions. Curve paths decide everything: a bone is found by its full path, with "Model/"
 * in front when the clip plays on an animal's own object.
 */
#include "apps/assetgen/ClipSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "apps/assetgen/ModelSynth.h"
#include "apps/assetgen/Skeleton.h"
#include "engine/assets/AnimationClip.h"
#include "engine/assets/AssetLibrary.h"
#include "support/TempDir.h"

namespace test {
namespace {

using engine::AnimationClip;
using engine::Quaternion;
using engine::Vector3;

// The generated clips, written and read back through the engine's clip loader.
class ClipSynthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A failed write ends SetUp with the writer's message, and the test body is then skipped, so
    // no test runs without a library.
    ASSERT_TRUE(ClipSynth::writeAll(dir / "assets" / "clips", error)) << error;
    library = std::make_unique<engine::AssetLibrary>(dir.path());
  }
  std::shared_ptr<const AnimationClip> load(const std::string& name) {
    // Gives null if the asset is of another type, so callers assert on the result before using it.
    return std::dynamic_pointer_cast<const AnimationClip>(library->get(name));
  }

  TempDir dir;
  std::unique_ptr<engine::AssetLibrary> library;
};

// Chosen by the start of the name alone, so "deer" works as well as "deerGraze". Other names, such
// as those starting with rider or enemy, get the archer's skeleton.
Skeleton skeletonFor(std::string_view clip) {
  if (clip.starts_with("horse")) {
    return ModelSynth::beastSkeleton(ModelSynth::Beast::Horse);
  }
  if (clip.starts_with("deer")) {
    return ModelSynth::beastSkeleton(ModelSynth::Beast::Deer);
  }
  if (clip.starts_with("wolf")) {
    return ModelSynth::beastSkeleton(ModelSynth::Beast::Wolf);
  }
  return ModelSynth::archerSkeleton();
}

// The clip's pose at a time, for the bones under `prefix`.
Skeleton::Pose poseAt(const AnimationClip& clip, const Skeleton& s, float time,
                      const std::string& prefix) {
  // Bones without a curve keep their rest pose. A curve whose path matches no bone, such as one on
  // "Model" itself, is ignored here, so a turn of the whole body does not show in the result.
  Skeleton::Pose pose = s.restPose();
  for (const AnimationClip::Bone& b : clip.bones()) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (b.path == prefix + s.path(static_cast<int>(i))) {
        if (!b.rotation.empty()) {
          pose.rotation[i] = AnimationClip::sample(b.rotation, time);
        }
        // Only the first bone, the root, takes a position from the clip; for the others the clip
        // gives rotations alone.
        if (i == 0 && !b.position.empty()) {
          pose.rootPosition = AnimationClip::sample(b.position, time);
        }
      }
    }
  }
  return pose;
}

const AnimationClip::Bone* curveOf(const AnimationClip& clip, const std::string& path) {
  for (const AnimationClip::Bone& b : clip.bones()) {
    if (b.path == path) {
      return &b;
    }
  }
  // Null means that the clip has no curve for that path, which one test uses to find out which
  // prefix applies.
  return nullptr;
}

// Behaviours time themselves by these clips (the shot by its normalised time, the mount by
// 0.9 s), and play them as loops or once: the lengths and wrap modes the content was built
// around.
TEST_F(ClipSynthTest, EveryClipTheContentNamesHasItsLengthAndWrapMode) {
  // Built by a lambda that is called on the spot, so the finished table can be const. Lengths are
  // in seconds.
  const std::map<std::string, std::pair<float, engine::WrapMode>> expected = [] {
    using W = engine::WrapMode;
    std::map<std::string, std::pair<float, W>> m;
    const W loop = W::Loop;
    const W once = W::Once;
    for (const char* n : {"archerAimBack", "archerAimForward", "archerAimLeft", "archerAimRight",
                          "archerRunBack", "archerRunBowBack", "archerRunSwordBack",
                          "archerStrafeBowLeft", "archerStrafeBowRight", "archerStrafeLeft",
                          "archerStrafeRight", "archerStrafeSwordLeft", "archerStrafeSwordRight"}) {
      m[n] = {0.9f, loop};
    }
    for (const char* n : {"archerRunForward", "archerRunBowForward", "archerRunSwordForward"}) {
      m[n] = {0.8f, loop};
    }
    for (const char* n : {"archerIdleBow", "archerIdleSword", "archerIdleUnarmed", "horseIdle"}) {
      m[n] = {2.5f, loop};
    }
    for (const char* n : {"riderRun", "riderRunBow", "riderRunSword"}) {
      m[n] = {0.7f, loop};
    }
    for (const char* n : {"horseGetOff", "horseGetOn", "riderGetOff", "riderGetOn"}) {
      m[n] = {0.9f, once};
    }
    for (const char* n : {"horseTurnLeft", "horseTurnRight", "riderTurnLeft", "riderTurnRight",
                          "deerAttack", "wolfWalk"}) {
      m[n] = {1.0f, loop};
    }
    for (const char* n : {"archerShoot", "riderShoot", "horseShootStance"}) {
      m[n] = {2.0f, loop};
    }
    for (const char* n : {"horseJump", "horseRear", "riderJump", "riderRear", "archerDeath"}) {
      m[n] = {2.0f, once};
    }
    m["archerWalk"] = {1.1f, loop};
    m["idle"] = {3.0f, loop};
    m["archerShootFront"] = {1.2f, once};
    m["archerJump"] = {1.0f, once};
    m["archerPunch1"] = {0.7f, once};
    m["archerPunch2"] = {0.8f, once};
    m["archerSwordSlash1"] = {1.0f, once};
    m["archerSwordSlash2"] = {1.1f, once};
    m["riderIdle"] = {2.0f, loop};
    m["enemyHitReaction"] = {0.6f, once};
    m["horseRun"] = {0.6f, loop};
    m["horseWalk"] = {1.2f, loop};
    m["deerWalk"] = {1.2f, loop};
    m["deerRun"] = {0.6f, loop};
    m["deerIdle"] = {2.0f, loop};
    m["deerGraze"] = {3.0f, loop};
    m["deerDeath"] = {1.5f, once};
    m["wolfRun"] = {0.5f, loop};
    m["wolfIdle"] = {2.0f, loop};
    m["wolfSniff"] = {2.5f, loop};
    m["wolfBite"] = {0.8f, loop};
    m["wolfDeath"] = {1.5f, once};
    return m;
  }();
  std::set<std::string> made;
  for (const ClipSynth::Clip& c : ClipSynth::all()) {
    made.insert(c.name);
  }
  for (const auto& [name, timing] : expected) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(made.count(name));
    const auto clip = load(name);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), timing.first);
    EXPECT_EQ(clip->wrapMode(), timing.second);
  }
  // The loop has shown that each expected name was made, so equal sizes mean that no further clip
  // exists.
  EXPECT_EQ(made.size(), expected.size()) << "a clip no content names";
}

// Every curve drives a bone of the skeleton the clip is made for, from where it plays (an
// animal's own object reaches its skeleton through "Model"); loops end where they start, and
// the bones do move.
TEST_F(ClipSynthTest, CurvesDriveRealBonesLoopsCloseAndTheBonesMove) {
  for (const ClipSynth::Clip& made : ClipSynth::all()) {
    SCOPED_TRACE(made.name);
    const auto clip = load(made.name);
    ASSERT_TRUE(clip);
    if (made.name == "enemyHitReaction") {
      continue;  // played where the archer's own clips would cover any curve
    }
    ASSERT_FALSE(clip->bones().empty());
    const Skeleton s = skeletonFor(made.name);
    std::set<std::string> paths;
    // Both forms are accepted for each bone, with and without "Model/", because the same check
    // serves clips played on the skeleton and on an animal's object.
    for (std::size_t i = 0; i < s.size(); ++i) {
      paths.insert(s.path(static_cast<int>(i)));
      paths.insert("Model/" + s.path(static_cast<int>(i)));
    }
    // The object itself may be driven too: the animals' deaths turn the whole body through it.
    paths.insert("Model");
    // The largest angle, in degrees, between a key and the first key of the same curve, over all
    // bones. One bone turning by more than 5 is enough to pass.
    float most = 0;
    for (const AnimationClip::Bone& b : clip->bones()) {
      EXPECT_TRUE(paths.count(b.path)) << b.path;
      ASSERT_FALSE(b.rotation.empty()) << b.path;
      for (const auto& k : b.rotation) {
        most = std::max(most, Quaternion::angle(k.value, b.rotation.front().value));
      }
      // A single key is a constant and may sit anywhere; a curve with several has to reach the end
      // of the clip.
      if (b.rotation.size() > 1) {
        EXPECT_FLOAT_EQ(b.rotation.back().time, clip->length()) << b.path;
      }
      // The last key must repeat the first, or the pose would jump each time the loop starts
      // again. Clips played once are free to end elsewhere.
      if (clip->wrapMode() == engine::WrapMode::Loop) {
        EXPECT_LT(Quaternion::angle(b.rotation.front().value, b.rotation.back().value), 0.05f)
            << b.path;
        if (!b.position.empty()) {
          EXPECT_LT(Vector3::distance(b.position.front().value, b.position.back().value), 1e-4f)
              << b.path;
        }
      }
    }
    EXPECT_GT(most, 5.0f) << "nothing moves";
  }
}

// Walking and running swing each thigh forward and back, and the two in turn.
TEST_F(ClipSynthTest, StridesSwingTheLegsInTurn) {
  for (const char* name : {"archerWalk", "archerRunForward", "horseWalk", "horseRun", "deerWalk",
                           "deerRun", "wolfWalk", "wolfRun"}) {
    SCOPED_TRACE(name);
    const auto clip = load(name);
    ASSERT_TRUE(clip);
    const Skeleton s = skeletonFor(name);
    // The clip itself tells which form its paths have: a curve on "Model/Bip01" means an animal's
    // object, otherwise the paths start at the skeleton.
    const std::string prefix = curveOf(*clip, "Model/Bip01") ? "Model/" : "";
    float lo = 0;
    float hi = 0;
    int apart = 0;
    // Forty samples from 0 up to, but not including, the end, which in a loop is the same pose as
    // the start.
    for (int k = 0; k < 40; ++k) {
      const float t = clip->length() * static_cast<float>(k) / 40.0f;
      const Skeleton::Pose pose = poseAt(*clip, s, t, prefix);
      auto pitchOf = [&](const char* bone) {
        // Turns a vector pointing straight down by the thigh's own rotation and reads its pitch.
        // An unturned thigh gives (0, -1, 0) and so 0 degrees; one swung 45 degrees forward has z
        // equal to -y and gives +45.
        const Vector3 down =
            pose.rotation[static_cast<std::size_t>(s.index(bone))] * Vector3::down();
        return std::atan2(down.z, -down.y) * 57.29578f;  // + the foot forward
      };
      const float left = pitchOf("Bip01 L Thigh");
      const float right = pitchOf("Bip01 R Thigh");
      lo = std::min(lo, left);
      hi = std::max(hi, left);
      apart += std::abs(left - right) > 10.0f ? 1 : 0;
    }
    // The range is kept for the left leg only. The right one is covered by the count below, which
    // needs at least 11 of the 40 samples with the thighs more than 10 degrees apart.
    EXPECT_GT(hi, 10.0f);
    EXPECT_LT(lo, -10.0f);
    EXPECT_GT(apart, 10) << "the legs move together";
  }
}

// Grazing brings the head down near the ground; a death leaves the body on its side or back.
TEST_F(ClipSynthTest, GrazingLowersTheHeadAndDeathsFallOver) {
  const Skeleton deer = skeletonFor("deer");
  const auto graze = load("deerGraze");
  ASSERT_TRUE(graze);
  const int head = deer.index("Bip01 Head");
  const float standing = deer.place(deer.restPose())[static_cast<std::size_t>(head)].position.y;
  // Sampled at the middle of the clip, 1.5 s into its 3 s. The head must be both 0.5 lower than
  // when standing and below 0.6 in height, so a slight nod does not pass.
  const float grazing = deer.place(poseAt(*graze, deer, graze->length() / 2,
                                          "Model/"))[static_cast<std::size_t>(head)]
                            .position.y;
  EXPECT_LT(grazing, standing - 0.5f);
  EXPECT_LT(grazing, 0.6f);

  for (const char* name : {"deerDeath", "wolfDeath"}) {
    const auto clip = load(name);
    ASSERT_TRUE(clip);
    // Read straight from the curve on "Model", because poseAt leaves that one out.
    const AnimationClip::Bone* whole = curveOf(*clip, "Model");
    ASSERT_TRUE(whole) << name;
    const Quaternion end = AnimationClip::sample(whole->rotation, clip->length());
    EXPECT_GT(Quaternion::angle(end, Quaternion::identity()), 70.0f) << name;
    EXPECT_LT(Quaternion::angle(AnimationClip::sample(whole->rotation, 0), Quaternion::identity()),
              1.0f)
        << name << " starts upright";
  }
  const auto death = load("archerDeath");
  ASSERT_TRUE(death);
  const Skeleton archer = skeletonFor("archer");
  // The archer's fall is in the bones themselves, so the posed skeleton shows it and the height of
  // the head can be measured.
  const auto end = archer.place(poseAt(*death, archer, death->length(), ""));
  EXPECT_LT(end[static_cast<std::size_t>(archer.index("Bip01 Head"))].position.y, 0.5f);
}

// The arrow leaves the drawing hand at the release (0.75 of the shot clip): the hand must be
// at the anchor the flight is aimed from, whatever the clip did before.
TEST_F(ClipSynthTest, TheShotHoldsTheDrawingHandAtTheAnchorThroughTheRelease) {
  const auto shot = load("archerShoot");
  ASSERT_TRUE(shot);
  const Skeleton s = skeletonFor("archer");
  const auto hand = static_cast<std::size_t>(s.index("Bip01 R Hand"));
  const Quaternion anchor = Quaternion::fromEuler({0, 83, -2.5f});
  // Fractions of the clip's length: in a 2 s clip they run from 1.24 s to 1.52 s, with the release
  // at 1.5 s. Sampling before and just after it shows that the hand is held there and does not
  // merely pass through.
  for (const float nt : {0.62f, 0.7f, 0.75f, 0.76f}) {
    SCOPED_TRACE(nt);
    const auto placed = s.place(poseAt(*shot, s, nt * shot->length(), ""));
    // Position and rotation are both checked, after the whole chain of bones has been placed, so a
    // change to any bone above the hand can fail this too.
    EXPECT_LT(Vector3::distance(placed[hand].position, {0.2f, 1.45f, 0.25f}), 2e-3f)
        << placed[hand].position;
    EXPECT_LT(Quaternion::angle(placed[hand].rotation, anchor), 0.3f);
  }
  // Earlier it reaches back for the arrow, above and behind the shoulder.
  const auto reaching = s.place(poseAt(*shot, s, 0.15f * shot->length(), ""));
  EXPECT_LT(reaching[hand].position.z, 0.0f);
  EXPECT_GT(reaching[hand].position.y, 1.5f);
}

TEST_F(ClipSynthTest, TheSameClipsComeOutByteForByteOnEveryRun) {
  const std::vector<ClipSynth::Clip> first = ClipSynth::all();
  const std::vector<ClipSynth::Clip> second = ClipSynth::all();
  // Asserted, since the loop indexes the second list by the size of the first.
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Compared as written text, so a change in the order of the keys or in how a number is printed
    // fails as well as a different pose.
    EXPECT_EQ(ClipSynth::json(first[i]), ClipSynth::json(second[i])) << first[i].name;
  }
}

}  // namespace
}  // namespace test
