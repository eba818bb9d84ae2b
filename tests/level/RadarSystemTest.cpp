/*
 * Checks the radar by setting its public fields, stepping a frame and reading screenCorner or the
 * frame's draw commands. One radar sits on a player at the origin, and each test adds tagged
 * objects as animals around it. Distances are chosen so that at scale 1 a metre is a pixel, which
 * lets expected positions be worked out by hand from the centre at (200, 200). Fields keep their
 * values from one frame to the next within a test, so cases run in a loop must set or undo
 * whatever they depend on.
 */
#include "level/RadarSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/adclients/AdSimulation.h"
#include "engine/adclients/ShownAd.h"
#include "level/LevelWorld.h"

namespace test {
namespace {

using engine::Vector2;
using engine::Vector3;

// A radar on the player's object; blips are 8 x 8 images named "blip", the compass "compass".
class RadarSystemTest : public LevelWorld {
 protected:
  // The base set-up comes first because it fixes the screen at 1280 x 800. EnemyTag and Navtexture
  // are matched by index, so a tag needs an image at the same position.
  void SetUp() override {
    LevelWorld::SetUp();
    player = &spawn("Player");
    radar = &player->addComponent<RadarSystem>();
    radar->Size = 400;
    radar->Distance = 100;
    radar->EnemyTag = {"Dear1"};
    radar->Navtexture = {makeImage("blip", 8, 8)};
    radar->NavCompass = makeImage("compass", 32, 16);
  }
  // The counter only goes up, so names stay unique even after an animal is destroyed.
  engine::SceneObject& animal(Vector3 at, const std::string& tag = "Dear1") {
    engine::SceneObject& o = spawn("Animal" + std::to_string(++animals));
    o.setTag(tag);
    o.transform().setPosition(at);
    return o;
  }
  // Returns copies in draw order, so a result outlives the next frame. Callers use at(0), which
  // throws on an empty list and so fails the test cleanly instead of reading past the end.
  std::vector<engine::DrawCommand> drawsOf(const std::string& texture) {
    std::vector<engine::DrawCommand> out;
    for (const engine::DrawCommand& c : draws()) {
      if (c.kind == engine::DrawCommand::Kind::Texture && c.texture->name() == texture) {
        out.push_back(c);
      }
    }
    return out;
  }
  // Uses the rectangle alone and ignores the command's transform, so it gives the place on the
  // screen only while the map is not rotated.
  Vector2 centreOf(const engine::DrawCommand& c) {
    return {c.rect.x + c.rect.width / 2, c.rect.y + c.rect.height / 2};
  }

  engine::SceneObject* player = nullptr;
  RadarSystem* radar = nullptr;
  int animals = 0;
};

// With Size 200 and offset (10, 20), the right edge gives 1280 - 200 + 10 = 1090 and the bottom
// 800 - 200 + 20 = 620. At a width of 1281 the half is 640, not 640.5, so the corner stays at 550.
TEST_F(RadarSystemTest, EachAlignmentAnchorsTheRadarToItsPlace) {
  const struct {
    Alignment alignment;
    int width;
    Vector2 corner;
  } cases[] = {
      {Alignment::None, 1280, {10, 20}},
      {Alignment::LeftTop, 1280, {10, 20}},
      {Alignment::RightTop, 1280, {1280 - 200 + 10, 20}},
      {Alignment::LeftBot, 1280, {10, 800 - 200 + 20}},
      {Alignment::RightBot, 1280, {1090, 620}},
      // The top edge sits Size below the screen's top; half the width is a whole number.
      {Alignment::MiddleTop, 1280, {640 - 100 + 10, 200 + 20}},
      {Alignment::MiddleTop, 1281, {640 - 100 + 10, 220}},
      {Alignment::MiddleBot, 1281, {550, 620}},
  };
  radar->Size = 200;
  radar->PositionOffset = {10, 20};
  for (const auto& c : cases) {
    radar->PositionAlignment = c.alignment;
    world.screen().setSize(c.width, 800);
    stepFrames(1);
    EXPECT_EQ(radar->screenCorner(), c.corner) << static_cast<int>(c.alignment) << " " << c.width;
  }
}

TEST_F(RadarSystemTest, MiddleTopWithoutOffsetLeavesAGapOfItsSize) {
  radar->PositionAlignment = Alignment::MiddleTop;
  radar->NavBG = makeImage("radarBG");
  stepFrames(1);
  // x is 1280 / 2 - 400 / 2 = 440. y is Size itself, so 400 px stay free above the radar and it
  // ends exactly at the bottom of the screen.
  EXPECT_EQ(drawsOf("radarBG").at(0).rect, (engine::Rect{440, 400, 400, 400}));
}

// The levels' radar: 136 px, 12 px in from the right edge and 72 px down, under a banner ad a
// twelfth of the screen tall.
TEST_F(RadarSystemTest, AShownBannerThatCoversTheRadarMovesItOffOnEveryScreen) {
  using engine::ads::AdNetwork;
  // A full-width banner is a twelfth of the height, so it reaches past 72 once the screen is
  // taller than 864 px. The radar then goes 6 px beyond it: at 1080, 90 + 6 = 96. At the bottom
  // its usual top would be 1080 - 136 - 12 = 932, inside the banner that starts at 990 - 0, so it
  // moves up to 848.
  const struct {
    int width, height;
    AdNetwork network;
    std::string position;
    Alignment alignment;
    Vector2 offset;
    float expectedY;
  } cases[] = {
      // AdMob's smart banner spans the width: 66.7 px tall at 800, so 72 clears it.
      {1280, 800, AdNetwork::AdMob, "top", Alignment::RightTop, {-12, 72}, 72},
      {1688, 780, AdNetwork::AdMob, "top", Alignment::RightTop, {-12, 72}, 72},
      {1024, 768, AdNetwork::AdMob, "top", Alignment::RightTop, {-12, 72}, 72},
      // Taller screens: the banner reaches past 72 and the radar goes below it.
      {1280, 1024, AdNetwork::AdMob, "top", Alignment::RightTop, {-12, 72}, 1024 / 12.0f + 6},
      {1920, 1080, AdNetwork::AdMob, "top", Alignment::RightTop, {-12, 72}, 90 + 6},
      {2560, 1600, AdNetwork::AdMob, "top", Alignment::RightTop, {-12, 72}, 1600 / 12.0f + 6},
      // A banner of the 320 x 50 shape in the top middle does not reach the corner.
      {1920, 1080, AdNetwork::AppLovin, "topCenter", Alignment::RightTop, {-12, 72}, 72},
      {1920, 1080, AdNetwork::Orvia, "topRight", Alignment::RightTop, {-12, 72}, 96},
      // A banner at the bottom pushes a radar in the bottom corner up.
      {1920,
       1080,
       AdNetwork::AdMob,
       "bottom",
       Alignment::RightBot,
       {-12, -12},
       1080 - 90 - 136 - 6},
      {1920, 1080, AdNetwork::AdMob, "bottom", Alignment::RightTop, {-12, 72}, 72},
  };
  radar->Size = 136;
  for (const auto& c : cases) {
    engine::ads::AdSimulation& simulation = engine::ads::AdSimulation::of(world);
    engine::ads::ShownBanner banner;
    banner.network = c.network;
    banner.position = c.position;
    // Only the AdMob cases span the width; the others keep a narrow shape, so whether they meet
    // the radar depends on their position.
    banner.fullWidth = c.network == AdNetwork::AdMob;
    simulation.showBanner(banner);
    radar->PositionAlignment = c.alignment;
    radar->PositionOffset = c.offset;
    world.screen().setSize(c.width, c.height);
    stepFrames(1);
    const Vector2 corner = radar->screenCorner();
    const engine::Rect b = banner.rect(c.width, c.height);
    const std::string what =
        std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.position;
    // The radar moves only up or down; its x is the same with and without a banner.
    EXPECT_FLOAT_EQ(corner.x, static_cast<float>(c.width) - 136 - 12) << what;
    EXPECT_NEAR(corner.y, c.expectedY, 1e-3) << what;
    // Two rectangles are apart as soon as one lies wholly to one side of the other; edges that
    // touch count as apart.
    const bool apart = corner.x >= b.xMax() || corner.x + 136 <= b.xMin() || corner.y >= b.yMax() ||
                       corner.y + 136 <= b.yMin();
    EXPECT_TRUE(apart) << what << ": the banner " << b << " covers the radar";
    // Without this the banner would still be shown in the next case and could move its radar as
    // well.
    simulation.hideBanner(banner.network, banner.placement);
  }
  // With no banner shown, the radar keeps its place on a tall screen too.
  radar->PositionAlignment = Alignment::RightTop;
  radar->PositionOffset = {-12, 72};
  stepFrames(1);
  EXPECT_EQ(radar->screenCorner(), (Vector2{1920 - 136 - 12, 72}));
}

TEST_F(RadarSystemTest, RangeIsInclusiveAndTheRimIsStrict) {
  radar->Distance = 300;
  // At scale 1 the first deer needs 195.9 + 4 = 199.9, below 200, and the second exactly 200,
  // which is out. The last is only 100 px from the centre on the map, but its distance in space is
  // about 306.8, above the 300 allowed.
  const struct {
    const char* what;
    Vector3 at;
    bool shown;
  } cases[] = {
      // Half the blip's width (4) plus its distance from the centre must stay below 200.
      {"inside the circle", {195.9f, 0, 0}, true},
      {"touching the rim", {196, 0, 0}, false},
      {"beyond the rim", {0, 0, -250}, false},
      {"far above: the 3D distance counts", {100, 290, 0}, false},
  };
  for (const auto& c : cases) {
    engine::SceneObject& a = animal(c.at);
    stepFrames(1);
    EXPECT_EQ(drawsOf("blip").size(), c.shown ? 1u : 0u) << c.what;
    // Destroyed at once, so that the next case counts its own blip only.
    world.destroyNow(a);
  }
  radar->Distance = 100;
  // Both are well inside the circle at about 100 px, so only Distance decides: 100 is shown and
  // 100.01 is not.
  for (float d : {100.0f, 100.01f}) {
    engine::SceneObject& a = animal({0, 0, d});
    stepFrames(1);
    EXPECT_EQ(drawsOf("blip").size(), d <= 100 ? 1u : 0u) << "at " << d;
    world.destroyNow(a);
  }
}

TEST_F(RadarSystemTest, BlipsFollowAnimalsTurnedOffRetaggedAndMadeBetweenFrames) {
  engine::SceneObject& deer = animal({10, 0, 0});
  stepFrames(1);
  ASSERT_EQ(drawsOf("blip").size(), 1u);
  deer.setActive(false);
  stepFrames(1);
  EXPECT_TRUE(drawsOf("blip").empty()) << "turned off";
  // Active again before the tag changes, so only the tag can keep the blip away in the next frame.
  deer.setActive(true);
  deer.setTag("Stag1");
  stepFrames(1);
  EXPECT_TRUE(drawsOf("blip").empty()) << "retagged";
  // The retagged deer is still in the world, so a count of one belongs to the new animal alone.
  animal({0, 0, 10});
  stepFrames(1);
  EXPECT_EQ(drawsOf("blip").size(), 1u) << "a new one";
}

TEST_F(RadarSystemTest, ScaleMagnifiesTheMapButShrinksBlipsOnlyAboveOne) {
  // The offset is 10 / scale, and the blip's size is 8 divided by the scale only when that is
  // above 1: at 0.5 the offset grows to 20 while the blip stays 8 wide.
  const struct {
    float scale;
    float offset;  // pixels from the centre of a deer 10 m east
    float blipSize;
  } cases[] = {{0.5f, 20, 8}, {1, 10, 8}, {2, 5, 4}};
  animal({10, 0, 0});
  for (const auto& c : cases) {
    radar->Scale = c.scale;
    stepFrames(1);
    const engine::DrawCommand blip = drawsOf("blip").at(0);
    EXPECT_FLOAT_EQ(centreOf(blip).x, 200 + c.offset) << c.scale;
    EXPECT_FLOAT_EQ(centreOf(blip).y, 200) << c.scale;
    EXPECT_FLOAT_EQ(blip.rect.width, c.blipSize) << c.scale;
  }
  // North (+z) is up on the screen.
  radar->Scale = 1;
  animal({0, 0, 10});
  stepFrames(1);
  // The new animal's blip is the second one drawn. GUI y grows downwards, so 10 m north is 200 -
  // 10 = 190.
  EXPECT_FLOAT_EQ(centreOf(drawsOf("blip").at(1)).y, 190);
}

TEST_F(RadarSystemTest, AScaleOfZeroOrBelowIsTakenAsOneFromTheNextFrame) {
  radar->Scale = -3;
  stepFrames(1);
  // The frame writes the value back into the field, so a reader sees the scale in use and not -3.
  EXPECT_EQ(radar->Scale, 1.0f);
}

TEST_F(RadarSystemTest, NorthUpTurnsTheCompassAndHeadingUpTurnsTheBlips) {
  animal({10, 0, 0});
  player->transform().setEulerAngles({0, 90, 0});
  const Vector2 c{200, 200};
  // Read from right to left: move the radar's centre to the origin, turn, move back. Without the
  // two translations the turn would be about the screen's corner.
  const engine::Affine2D turn = engine::Affine2D::translation(c) * engine::Affine2D::rotation(90) *
                                engine::Affine2D::translation(-c);
  // The translation terms run to hundreds of pixels, so they get a wider tolerance than the sine
  // and cosine terms.
  const auto near = [](const engine::Affine2D& a, const engine::Affine2D& b) {
    return std::abs(a.m00 - b.m00) < 1e-4f && std::abs(a.m01 - b.m01) < 1e-4f &&
           std::abs(a.m02 - b.m02) < 1e-3f && std::abs(a.m10 - b.m10) < 1e-4f &&
           std::abs(a.m11 - b.m11) < 1e-4f && std::abs(a.m12 - b.m12) < 1e-3f;
  };

  stepFrames(1);
  EXPECT_TRUE(drawsOf("blip").at(0).transform.isIdentity()) << "blips north-up";
  EXPECT_TRUE(near(drawsOf("compass").at(0).transform, turn)) << "the compass turns";

  radar->MapRotation = true;
  stepFrames(1);
  const engine::Affine2D back = engine::Affine2D::translation(c) * engine::Affine2D::rotation(-90) *
                                engine::Affine2D::translation(-c);
  EXPECT_TRUE(near(drawsOf("blip").at(0).transform, back)) << "blips heading-up";
  EXPECT_TRUE(near(drawsOf("compass").at(0).transform, engine::Affine2D::identity()))
      << "the compass upright";
  const engine::DrawCommand compass = drawsOf("compass").at(0);
  // Centred on (200, 200): 200 - 32 / 2 = 184 and 200 - 16 / 2 = 192.
  EXPECT_EQ(compass.rect, (engine::Rect{184, 192, 32, 16}));
  EXPECT_FLOAT_EQ(compass.color.a, 0.5f) << "Alpha replaces the tint's own";
}

TEST_F(RadarSystemTest, AMissingBlipImageEndsThePassWithALoggedError) {
  // Two tags but one image: the first animal's blip is drawn, and the lookup for the second tag
  // fails. The compass is missing afterwards because it is drawn after the blips.
  radar->EnemyTag = {"Dear1", "Stag1"};
  animal({10, 0, 0});
  animal({0, 0, 10}, "Stag1");
  stepFrames(1);
  EXPECT_EQ(drawsOf("blip").size(), 1u);
  EXPECT_TRUE(drawsOf("compass").empty());
  EXPECT_FALSE(linesStartingWith("Exception").empty());
}

TEST_F(RadarSystemTest, HiddenItDrawsOnlyItsBackground) {
  radar->Show = false;
  radar->NavBG = makeImage("radarBG");
  animal({10, 0, 0});
  stepFrames(1);
  // The whole list is compared, so neither the blip nor the compass may appear, though both have
  // images set.
  EXPECT_EQ(textureNames(), std::vector<std::string>{"radarBG"});
}

}  // namespace
}  // namespace test
