/*
 * Drives the in-level settings panel with simulated taps at 1280 x 800, and checks its geometry,
 * its sensitivity text and the graphics quality rules without a level. The fixture builds a HUD
 * and three touch controls; the tests open the panel by way of the pause dialogue, tap rectangles
 * taken from SettingsPanel::layout, then read the store, the listener volume, the controls and the
 * quality object to see that a setting was both written and applied. Tests of stored values or
 * platform defaults set them before start(), so that the level finds them when it begins.
 */
#include "level/SettingsPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/controls/TouchButton.h"
#include "engine/controls/TouchPad.h"
#include "engine/controls/VirtualJoystick.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/RenderPhase.h"
#include "engine/store/Store.h"
#include "level/GamePlay.h"
#include "level/LevelWorld.h"

namespace test {
namespace {

using engine::QualityLevel;
using engine::Rect;

constexpr float kSW = 1280.0f;
constexpr float kSH = 800.0f;
// Rectangles are x, y, width, height in pixels, with y counted down from the top: this one is 64 x
// 80 at (0, 80).
const Rect kPauseButton{0, 0.1f * kSH, 0.05f * kSW, 0.1f * kSH};
const Rect kResumeButton{0.27f * kSW, 0.5f * kSH, 0.3f * kSH, 0.12f * kSH};
const Rect kPauseRestartButton{0.425f * kSW, 0.5f * kSH, 0.3f * kSH, 0.12f * kSH};
const Rect kPauseMenuButton{0.58f * kSW, 0.5f * kSH, 0.3f * kSH, 0.12f * kSH};
// Taking half the width from the middle centres the button: 640 - 136 = 504, and its right edge is
// 504 + 272 = 776, as far from the middle on the other side.
const Rect kSettingsButton{0.5f * kSW - 0.17f * kSH, 0.635f * kSH, 0.34f * kSH, 0.08f * kSH};

// The comparisons are strict, so rectangles that merely share an edge do not overlap: 0 to 10 and
// 10 to 20 are clear of each other.
bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Edges may touch here, so a rectangle counts as inside itself.
bool inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// A level with the HUD and a touch pad, a joystick and a fire button.
class SettingsPanelTest : public LevelWorld {
 protected:
  // Each test calls this itself instead of leaving it to SetUp, which gives it the chance to fill
  // the store or the quality object before the level starts.
  void start() {
    withGeneratedResources();
    withAdObject();
    startLevel([](engine::World& w) {
      GamePlay& hud = w.createObject("HUD").addComponent<GamePlay>();
      hud.guiSkin = makeSkin("hud", 7);
      hud.gamePause = makeImage("pausePanel");
      hud.settingsSkin = makeSettingsSkin();
      w.createObject("Pad").addComponent<engine::TouchPad>();
      w.createObject("Joystick").addComponent<engine::VirtualJoystick>();
      engine::TouchButton& fire = w.createObject("Fire").addComponent<engine::TouchButton>();
      fire.key = "LeftControl";
      fire.rect = {0.85f, 0.79f, 0.1f, 0.16f};
    });
  }
  template <class T>
  T& control(const char* object) {
    // Neither result is checked for null, so the object and its component must exist; call this
    // after start().
    return *world.find(object)->getComponent<T>();
  }
  engine::TouchPad& pad() { return control<engine::TouchPad>("Pad"); }
  // Computed for the fixed test size, so the taps hit their buttons as long as the screen stays
  // 1280 x 800.
  SettingsPanel::Layout layout() { return SettingsPanel::layout(kSW, kSH); }
  float volume() { return engine::AudioSystem::of(world).listenerVolume(); }
  // The settings button belongs to the pause dialogue, hence two taps. The level must be running
  // and unpaused before, and is left paused.
  void openSettings() {
    tap(kPauseButton);
    tap(kSettingsButton);
  }
  bool textDrawn(const std::string& text) {
    for (const engine::DrawCommand& c : draws()) {
      // Whole strings are compared; a search for a part would find "ON" within "SECONDS" or any
      // longer label.
      if (c.kind == engine::DrawCommand::Kind::Text && c.text == text) {
        return true;
      }
    }
    return false;
  }
};

TEST_F(SettingsPanelTest, ThePauseDialoguesSettingsButtonOpensThePanelAndDoneGoesBack) {
  start();
  tap(kPauseButton);
  EXPECT_TRUE(textDrawn("SETTINGS"));
  tap(kSettingsButton);
  EXPECT_TRUE(drawn("settingsPanel"));
  EXPECT_FALSE(drawn("pausePanel"));
  EXPECT_TRUE(GamePlay::isPause);
  // These are the labels of an empty store. One match is enough for each, so a single OFF
  // satisfies the check even if several switches show it.
  for (const char* shown : {"SOUND", "ON", "1x", "OFF", "HIGH", "DONE"}) {
    EXPECT_TRUE(textDrawn(shown)) << shown;
  }
  // The pause dialogue's buttons are not there under the panel.
  tap(kResumeButton);
  EXPECT_TRUE(GamePlay::isPause);
  tap(layout().done);
  EXPECT_TRUE(drawn("pausePanel"));
  EXPECT_FALSE(drawn("settingsPanel"));
  // The same tap did nothing under the panel; that it now ends the pause shows the dialogue takes
  // input again and is not just drawn.
  tap(kResumeButton);
  EXPECT_FALSE(GamePlay::isPause);
}

TEST_F(SettingsPanelTest, APressBetweenThePanelsButtonsIsNotTheTouchPads) {
  start();
  openSettings();
  // On the name of the first row, over the touch pad's half of the screen.
  const Rect name = layout().names[0];
  // Touch positions count y from the bottom while the layout counts it from the top, so the row's
  // middle is subtracted from the screen height. The point lies 10 pixels inside the right edge of
  // the name.
  const engine::Vector2 at{name.x + name.width - 10.0f, kSH - (name.y + 0.5f * name.height)};
  // Guards the premise: on the other half of the screen the pad would stay still for a different
  // reason, and the test would prove nothing.
  ASSERT_GT(at.x, 0.5f * kSW);
  world.input().touchDown(0, at);
  stepFrames(1);
  // Dragging 40 pixels sideways is what would turn the look if the pad had taken the press, so a
  // zero axis means the panel kept it.
  world.input().touchMove(0, {at.x + 40.0f, at.y});
  stepFrames(1);
  EXPECT_EQ(world.input().axis("Mouse X"), 0.0f);
  world.input().touchUp(0, {at.x + 40.0f, at.y});
  stepFrames(1);
}

// Each of the panel's buttons stores its setting at once and puts it into effect.
struct TapCase {
  const char* what;
  // Members of the layout, tapped in this order. Naming the member instead of a rectangle keeps
  // coordinates out of the table; the same one may occur twice for two taps.
  std::vector<Rect SettingsPanel::Layout::*> taps;
  const char* key;
  std::string stored;  // as the store command lists it
  // Runs after the taps and holds the expectations on whatever the setting controls.
  std::function<void(engine::World&)> effect;
};

std::string storedText(const engine::Store& store, const char* key) {
  // A key that exists but reads as an empty string is taken to hold a float, and is written out
  // with std::to_string, so 2.0f becomes "2.000000". The expected values are built the same way
  // and can be compared as text.
  if (store.hasKey(key) && store.getString(key).empty()) {
    return std::to_string(store.getFloat(key));
  }
  return store.getString(key);
}

class SettingsPanelTapTest : public SettingsPanelTest,
                             public ::testing::WithParamInterface<TapCase> {};

// The effects in the case table are lambdas made outside the fixture, so they cannot call its
// helpers and get the world as an argument instead.
template <class T>
T& controlIn(engine::World& w, const char* object) {
  return *w.find(object)->getComponent<T>();
}
engine::TouchPad& padIn(engine::World& w) {
  return controlIn<engine::TouchPad>(w, "Pad");
}
float volumeIn(engine::World& w) {
  return engine::AudioSystem::of(w).listenerVolume();
}

TEST_P(SettingsPanelTapTest, EachButtonStoresItsSettingAndItTakesEffect) {
  const TapCase& c = GetParam();
  start();
  // Gives the two quality cases a known start: one tap is expected to lead to Low and a second
  // back to High.
  engine::RenderPhase::of(world).setQuality(engine::RenderQuality::High);  // as a window has it
  openSettings();
  for (Rect SettingsPanel::Layout::*button : c.taps) {
    tap(layout().*button);
  }
  EXPECT_EQ(storedText(world.store(), c.key), c.stored) << c.what;
  // No unsaved keys means that the tap also saved the store, so the setting does not depend on a
  // later save.
  EXPECT_EQ(world.store().unsavedKeys(), std::vector<std::string>{}) << "saved at once";
  c.effect(world);
  EXPECT_TRUE(drawn("settingsPanel")) << "the panel stays until DONE";
}

using L = SettingsPanel::Layout;

// The sensitivity steps are not one fixed amount: two up from 1 must give 2, which would make each
// 0.5, yet one down must give 0.7 and not 0.5. The scale is compared exactly, so the panel has to
// arrive at the very same float.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsPanelTapTest,
    ::testing::Values(
        TapCase{"sound off",
                {&L::sound},
                "SoundOn",
                "False",
                [](engine::World& w) { EXPECT_EQ(volumeIn(w), 0.0f); }},
        TapCase{"sound off and on again",
                {&L::sound, &L::sound},
                "SoundOn",
                "True",
                [](engine::World& w) { EXPECT_EQ(volumeIn(w), 1.0f); }},
        TapCase{"two steps up",
                {&L::sensitivityUp, &L::sensitivityUp},
                "TouchSensitivity",
                std::to_string(2.0f),
                [](engine::World& w) { EXPECT_EQ(padIn(w).sensitivityScale, 2.0f); }},
        TapCase{"one down",
                {&L::sensitivityDown},
                "TouchSensitivity",
                std::to_string(0.7f),
                [](engine::World& w) { EXPECT_EQ(padIn(w).sensitivityScale, 0.7f); }},
        TapCase{"inverted look",
                {&L::invertLook},
                "InvertLook",
                "True",
                [](engine::World& w) { EXPECT_TRUE(padIn(w).invertVertical); }},
        TapCase{"left-handed",
                {&L::leftHanded},
                "LeftHanded",
                "True",
                [](engine::World& w) {
                  // One switch has to reach three kinds of control; a control left out would stay
                  // on the side of the other hand.
                  EXPECT_TRUE(padIn(w).mirrored);
                  EXPECT_TRUE(controlIn<engine::VirtualJoystick>(w, "Joystick").mirrored);
                  EXPECT_TRUE(controlIn<engine::TouchButton>(w, "Fire").mirrored);
                }},
        TapCase{"low quality",
                {&L::quality},
                "Quality",
                "Low",
                [](engine::World& w) {
                  EXPECT_EQ(engine::GraphicsQuality::of(w).level(), QualityLevel::Low);
                  // The level changes with the tap, but the render phase is read after another
                  // frame, which checks that the choice also gets through to what is drawn.
                  w.runFrames(1, 1.0 / 60.0);
                  EXPECT_EQ(engine::RenderPhase::of(w).frame().quality, engine::RenderQuality::Low);
                }},
        TapCase{"low, then high again where nothing chooses by itself",
                {&L::quality, &L::quality},
                "Quality",
                "High",
                [](engine::World& w) {
                  // Automatic is not on offer in this world, so the round has two stops and the
                  // second tap is back at High.
                  EXPECT_EQ(engine::GraphicsQuality::of(w).level(), QualityLevel::High);
                }}));

TEST_F(SettingsPanelTest, WhereThePlatformCanChooseQualityItIsTheDefaultAndOneOfTheChoices) {
  engine::GraphicsQuality& quality = engine::GraphicsQuality::of(world);
  // Both calls come before start(), since the first check expects the level to begin with the
  // platform's choice.
  quality.offerAutomatic(true);
  quality.setPlatformDefault(QualityLevel::Automatic);
  start();
  EXPECT_EQ(quality.level(), QualityLevel::Automatic) << "nothing stored: the platform's";
  openSettings();
  EXPECT_TRUE(textDrawn("AUTO"));
  std::vector<std::string> cycle;
  // Three taps make one full round from Automatic: High, Low, and Auto again. The store is read
  // after each, so the order is tested as well as the end.
  for (int i = 0; i < 3; ++i) {
    tap(layout().quality);
    cycle.push_back(world.store().getString("Quality"));
  }
  EXPECT_EQ(cycle, (std::vector<std::string>{"High", "Low", "Auto"}));
  EXPECT_EQ(quality.level(), QualityLevel::Automatic);
}

TEST_F(SettingsPanelTest, TheProgramsDefaultQualityHoldsUntilThePlayerChoosesOne) {
  engine::GraphicsQuality& quality = engine::GraphicsQuality::of(world);
  // Low differs from the HIGH that the panel shows in a plain world, so LOW on the button can only
  // come from this default.
  quality.setPlatformDefault(QualityLevel::Low);  // a program's own setting, say
  start();
  EXPECT_EQ(quality.level(), QualityLevel::Low);
  openSettings();
  EXPECT_TRUE(textDrawn("LOW"));
  tap(layout().quality);
  EXPECT_EQ(quality.level(), QualityLevel::High) << "after LOW comes HIGH";
  EXPECT_EQ(world.store().getString("Quality"), "High");
}

TEST_F(SettingsPanelTest, StoredSettingsTakeEffectWhenTheLevelStarts) {
  engine::Store& store = world.store();
  // The sensitivity is stored as a float, the switches and the quality as strings; a switch is on
  // with "True".
  store.setFloat("TouchSensitivity", 0.5f);
  store.setString("InvertLook", "True");
  store.setString("LeftHanded", "True");
  store.setString("Quality", "Low");
  start();
  EXPECT_EQ(pad().sensitivityScale, 0.5f);
  EXPECT_TRUE(pad().invertVertical);
  EXPECT_TRUE(pad().mirrored);
  EXPECT_TRUE(control<engine::VirtualJoystick>("Joystick").mirrored);
  EXPECT_EQ(engine::GraphicsQuality::of(world).level(), QualityLevel::Low);
  EXPECT_EQ(linesStartingWith("Settings"), std::vector<std::string>{});
}

TEST_F(SettingsPanelTest, BadStoredValuesFallBackToTheDefaultsWithOneLineEach) {
  engine::Store& store = world.store();
  // Three kinds of bad value: a number out of range, an integer where a string belongs, and an
  // unknown name. The 9 is not clamped to the nearest limit but replaced by 1.
  store.setFloat("TouchSensitivity", 9.0f);
  store.setInt("LeftHanded", 1);
  store.setString("Quality", "Ultra");
  start();
  EXPECT_EQ(pad().sensitivityScale, 1.0f);
  EXPECT_FALSE(pad().mirrored);
  EXPECT_EQ(engine::GraphicsQuality::of(world).level(), QualityLevel::Automatic)
      << "the platform's pick, as when nothing is stored";
  // InvertLook has no key at all, and a missing key is no error, so three bad values give exactly
  // three lines.
  EXPECT_EQ(linesStartingWith("Settings").size(), 3u);
  // The bad values stay in the store until the player picks another.
  EXPECT_EQ(store.getFloat("TouchSensitivity"), 9.0f);
}

TEST_F(SettingsPanelTest,
       WithTheDefaultsNothingIsWrittenOrLoggedAndTheControlsAreAsContentHasThem) {
  start();
  // Several frames, so that a write or a log line that comes later than the first frame is caught
  // too.
  stepFrames(5);
  EXPECT_EQ(pad().sensitivityScale, 1.0f);
  EXPECT_FALSE(pad().invertVertical);
  EXPECT_FALSE(pad().mirrored);
  EXPECT_FALSE(control<engine::TouchButton>("Fire").mirrored);
  for (const char* key : {"TouchSensitivity", "InvertLook", "LeftHanded", "Quality"}) {
    // Asking for the key and not for its value also catches a default that was written out.
    EXPECT_FALSE(world.store().hasKey(key)) << key;
  }
  EXPECT_EQ(linesStartingWith("Settings"), std::vector<std::string>{});
}

// The panel at the screen shapes of phones, tablets and monitors: every button on the screen,
// below a top banner (a twelfth of the height), inside the panel, clear of the others, and at
// least a tenth of the height tall.
TEST(SettingsPanelLayoutTest, EveryButtonIsOnTheScreenBelowATopBannerAndClearOfTheOthers) {
  const struct {
    const char* shape;
    float width, height;
  } screens[] = {{"16:10", 1280, 800},
                 {"16:9", 1920, 1080},
                 {"19.5:9", 2340, 1080},
                 {"4:3", 1024, 768},
                 {"phone 16:9", 640, 360}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.shape);
    const SettingsPanel::Layout l = SettingsPanel::layout(s.width, s.height);
    const std::vector<Rect> buttons = {
        l.sound, l.sensitivityDown, l.sensitivityUp, l.invertLook, l.leftHanded, l.quality, l.done};
    // At 800 high the allowed area starts at 66.7 and is 733.3 tall, ending at the bottom edge of
    // the screen.
    EXPECT_TRUE(inside(l.panel, {0, s.height / 12.0f, s.width, s.height * 11.0f / 12.0f}));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_TRUE(inside(buttons[i], l.panel)) << "button " << i;
      EXPECT_GE(buttons[i].height, 0.1f * s.height) << "button " << i;
      // Starting after i tests each pair once and never a button against itself: 21 pairs for
      // seven buttons.
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        EXPECT_FALSE(overlap(buttons[i], buttons[j])) << "buttons " << i << " and " << j;
      }
      for (const Rect& name : l.names) {
        EXPECT_FALSE(overlap(buttons[i], name)) << "button " << i;
      }
    }
  }
}

TEST(SettingsPanelLayoutTest, ThePauseDialoguesSettingsButtonLiesInItsPanelClearOfTheOthers) {
  // In pixels the panel spans 320 to 960 across and 160 to 600 down; the settings button spans 504
  // to 776 and 508 to 572.
  const Rect pausePanel{0.25f * kSW, 0.2f * kSH, 0.5f * kSW, 0.55f * kSH};
  EXPECT_TRUE(inside(kSettingsButton, pausePanel));
  // These three end at 0.62 of the height, 496, which leaves 12 pixels above the settings button.
  for (const Rect& other : {kResumeButton, kPauseRestartButton, kPauseMenuButton}) {
    EXPECT_FALSE(overlap(kSettingsButton, other));
  }
}

TEST(SettingsPanelTextTest, TheSensitivityShowsAsATimesFigure) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{1.0f, "1x"}, {0.25f, "0.25x"}, {0.35f, "0.35x"}, {2.8f, "2.8x"}, {4.0f, "4x"}};
  // Trailing zeros are dropped, and the figure must be rounded, because a float such as 0.35f is
  // not exactly 0.35.
  for (const auto& c : cases) {
    EXPECT_EQ(SettingsPanel::sensitivityText(c.value), c.text);
  }
}

TEST(GraphicsQualityTest, ThePlayersChoiceWinsOverThePlatformsPickAndAutoDrawsThePick) {
  using engine::RenderQuality;
  struct Case {
    QualityLevel chosen;
    RenderQuality picked;
    RenderQuality drawn;
  };
  // With a fixed choice the pick is the opposite one, so returning the pick by mistake would show.
  // Automatic is tried with both picks, as it must follow either.
  for (const Case& c : {Case{QualityLevel::High, RenderQuality::Low, RenderQuality::High},
                        Case{QualityLevel::Low, RenderQuality::High, RenderQuality::Low},
                        Case{QualityLevel::Automatic, RenderQuality::Low, RenderQuality::Low},
                        Case{QualityLevel::Automatic, RenderQuality::High, RenderQuality::High}}) {
    // A new object for each case, so no earlier choice carries over.
    engine::GraphicsQuality quality;
    quality.offerAutomatic(true);
    quality.choose(c.chosen);
    EXPECT_EQ(quality.drawn(c.picked), c.drawn) << engine::qualityName(c.chosen);
  }
  engine::GraphicsQuality fresh;
  EXPECT_EQ(fresh.drawn(RenderQuality::Low), RenderQuality::Low) << "nothing chosen: the pick";
}

}  // namespace
}  // namespace test
