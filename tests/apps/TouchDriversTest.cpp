// The autoplay's fingers on the on-screen controls: the stick reads the direction asked for at
// full strength, and the pad's strokes turn by the distance asked for while the finger keeps
// off every other control on the pad.
#include <gtest/gtest.h>

#include "apps/stagbow/autoplay/PadDriver.h"
#include "apps/stagbow/autoplay/StickDriver.h"
#include "apps/stagbow/autoplay/Tapper.h"
#include "apps/stagbow/autoplay/TouchSurface.h"
#include "engine/adclients/AdSimulation.h"
#include "engine/controls/TouchButton.h"
#include "engine/controls/TouchPad.h"
#include "engine/controls/VirtualJoystick.h"
#include "support/EngineFixture.h"

namespace test {
namespace {

class TouchDriversTest : public EngineFixture {
 protected:
  void SetUp() override {
    world.screen().setSize(1280, 800);
    engine::VirtualJoystick& stick = spawn("Joystick").addComponent<engine::VirtualJoystick>();
    stick.rect = {0.0f, 0.45f, 0.45f, 0.55f};
    pad = &spawn("TouchPad").addComponent<engine::TouchPad>();
    pad->sensitivity = 1.5f;
    // A fire button right in the middle of the pad's stroke area.
    fire = &spawn("Fire").addComponent<engine::TouchButton>();
    fire->key = "LeftControl";
    fire->rect = {0.62f, 0.44f, 0.1f, 0.1f};
    stepFrames(1);
  }

  engine::TouchPad* pad = nullptr;
  engine::TouchButton* fire = nullptr;
};

TEST_F(TouchDriversTest, TheStickReadsTheDirectionAskedForAtFullStrength) {
  const autoplay::TouchSurface surface(world);
  autoplay::StickDriver stick(902);
  const struct {
    engine::Vector2 asked;
    float horizontal;
    float vertical;
  } kCases[] = {{{0, 1}, 0, 1}, {{0, -0.2f}, 0, -1}, {{0.5f, 0}, 1, 0}, {{-3, 4}, -0.6f, 0.8f}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.asked.toString());
    for (int frame = 0; frame < 2; ++frame) {  // down, then slid
      stick.push(world, surface, c.asked);
      stepFrames(1);
      stick.afterFrame(world);
    }
    EXPECT_NEAR(world.input().axis("Horizontal"), c.horizontal, 1e-4f);
    EXPECT_NEAR(world.input().axis("Vertical"), c.vertical, 1e-4f);
  }
  // Nothing asked: the finger is lifted, and once it is gone the stick reads nothing.
  stick.push(world, surface, {0, 0});
  stepFrames(2);
  EXPECT_TRUE(world.input().touches().empty());
  EXPECT_EQ(world.input().axis("Horizontal"), 0.0f);
  EXPECT_EQ(world.input().axis("Vertical"), 0.0f);
}

TEST_F(TouchDriversTest, PadStrokesTurnByTheDistanceAskedAndKeepOffTheOtherControls) {
  const autoplay::TouchSurface surface(world);
  autoplay::PadDriver driver(903);
  const engine::Rect area = autoplay::PadDriver::strokeArea(surface.rectOf(*pad), surface.screen());
  ASSERT_TRUE(surface.rectOf(*fire).contains(area.center())) << "the button covers the middle";
  float turned = 0.0f;  // pixels of pad motion the game saw
  int moving = 0;
  for (int frame = 0; frame < 240; ++frame) {
    driver.slide(world, surface, {30.0f, frame % 2 == 0 ? 6.0f : -6.0f});
    stepFrames(1);
    driver.afterFrame(world);
    EXPECT_FALSE(world.input().key("LeftControl")) << "frame " << frame;
    EXPECT_FALSE(fire->held());
    for (const engine::Touch& t : world.input().touches()) {
      EXPECT_FALSE(
          surface.rectOf(*fire).contains(engine::TouchControl::toGui(t.position, surface.screen())))
          << "frame " << frame;
    }
    const float x = world.input().axis("Mouse X");
    if (x != 0.0f) {
      ++moving;
      // Screen heights per second x sensitivity, back to pixels of this frame.
      turned += x / pad->sensitivity * 800.0f * static_cast<float>(kFrame);
    }
  }
  // Around the button the strokes are short: a finger goes down, slides, and is put back.
  EXPECT_GE(moving, 60);
  EXPECT_NEAR(turned, 30.0f * static_cast<float>(moving), 0.5f * static_cast<float>(moving));
}

TEST_F(TouchDriversTest, NoFingerGoesDownOnABanner) {
  // A banner across the middle of the screen, where the pad's strokes would start.
  engine::ads::ShownBanner banner;
  banner.position = "center";
  banner.fullWidth = true;
  engine::ads::AdSimulation::of(world).showBanner(banner);
  const autoplay::TouchSurface surface(world);
  const engine::Rect covered = banner.rect(1280, 800);
  ASSERT_TRUE(surface.bannerAt(covered.center()));

  autoplay::Tapper tapper(901);
  tapper.tap(world, covered.center(), 0.0);
  EXPECT_EQ(tapper.taps(), 0) << "a tap there would be the banner's";
  autoplay::PadDriver driver(903);
  int turning = 0;
  for (int frame = 0; frame < 60; ++frame) {
    driver.slide(world, surface, {0.0f, 20.0f});
    stepFrames(1);
    driver.afterFrame(world);
    turning += world.input().axis("Mouse Y") > 0.0f ? 1 : 0;
    for (const engine::Touch& t : world.input().touches()) {
      EXPECT_FALSE(covered.contains(engine::TouchControl::toGui(t.position, surface.screen())))
          << "frame " << frame;
    }
  }
  EXPECT_GE(turning, 20) << "the pad still turns, off the banner";
}

}  // namespace
}  // namespace test
