#include "level/GamePlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scheduler.h"
#include "engine/store/Store.h"
#include "level/LevelWorld.h"
#include "state/MarineTroopHitDownToRunState.h"

namespace test {
namespace {

using engine::Rect;

constexpr float kSW = 1280.0f;
constexpr float kSH = 800.0f;
// About 215.9 pixels, inside a frame 0.332 x 800 = 265.6 wide.
constexpr float kFullFill = 0.332f * kSH / 1.23f;  // the fill's width at full health, pixels

// Buttons, GUI pixels.
const Rect kPauseButton{0, 0.1f * kSH, 0.05f * kSW, 0.1f * kSH};
// The dialog's buttons are placed by screen width but sized by height, 240 x 96 pixels here, so
// they overlap: resume spans 345.6 to 585.6 and restart begins at 544. Their centres, at 465.6,
// 664 and 862.4, each lie in one button only.
const Rect kResumeButton{0.27f * kSW, 0.5f * kSH, 0.3f * kSH, 0.12f * kSH};
const Rect kPauseRestartButton{0.425f * kSW, 0.5f * kSH, 0.3f * kSH, 0.12f * kSH};
const Rect kPauseMenuButton{0.58f * kSW, 0.5f * kSH, 0.3f * kSH, 0.12f * kSH};
const Rect kOverRestartButton{0.32f * kSW, 0.44f * kSH, 0.3f * kSH, 0.12f * kSH};
const Rect kOverMenuButton{0.53f * kSW, 0.44f * kSH, 0.3f * kSH, 0.12f * kSH};

// Counts the GUI passes.
class PassCounter : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<PassCounter>& t) { t.name("PassCounter"); }
  void guiPass() override { ++passes; }
  int passes = 0;
};

const bool kPassCounterRegistered = engine::registerComponent<PassCounter>();

class GamePlayTest : public LevelWorld {
 protected:
  void start(bool resources = true) {
    if (resources) {
      withGeneratedResources();
    }
    withAdObject();
    startLevel([](engine::World& w) {
      GamePlay& hud = w.createObject("HUD").addComponent<GamePlay>();
      hud.guiSkin = makeSkin("hud", 7);
      hud.blood = makeImage("blood");
      hud.levelTexture = makeImage("banner");
      hud.gameOver = makeImage("gameOverPanel");
      hud.gamePause = makeImage("pausePanel");
      hud.settingsSkin = makeSettingsSkin();
    });
  }
  GamePlay& hud() { return *world.find("HUD")->getComponent<GamePlay>(); }
  float volume() { return engine::AudioSystem::of(world).listenerVolume(); }
};

// ------------------------------------------------------------------ health bar

struct BarCase {
  const char* what;
  // When empty, the bar is checked as the level start left it, at full health.
  std::vector<float> healths;  // set one after another, a frame each
  float fillShare;             // of the full fill width
};

class HealthBarTest : public GamePlayTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(HealthBarTest, TheFillFollowsHealthAndFreezesAtGameOver) {
  const BarCase& c = GetParam();
  start();
  for (float health : c.healths) {
    GamePlay::playerHealth = health;
    stepFrames(1);
  }
  const engine::DrawCommand fill = drawOf("clockFG");
  // At 400 health the fill is 0.4 x 215.9, about 86.4 pixels. Once health reaches 0 or less the
  // width is no longer updated, so both game-over cases still expect 0.4.
  EXPECT_NEAR(fill.rect.width, c.fillShare * kFullFill, 1e-3f) << c.what;
  // Drawn upward from y with a negative height, then the frame over it.
  EXPECT_NEAR(fill.rect.x, 0.162f * kSH, 1e-3f);
  // From y = 137.8 the height of -20.64 takes the fill up to 117.16, below the frame's top edge at
  // 111.36.
  EXPECT_NEAR(fill.rect.y, 0.17225f * kSH, 1e-3f);
  EXPECT_NEAR(fill.rect.height, -0.6f * 0.043f * kSH, 1e-3f);
  const engine::DrawCommand frame = drawOf("clockBG");
  EXPECT_NEAR(frame.rect.y, 0.1392f * kSH, 1e-3f);
  EXPECT_NEAR(frame.rect.width, 0.332f * kSH, 1e-3f);
  const std::vector<std::string> order = textureNames();
  EXPECT_LT(std::find(order.begin(), order.end(), "clockFG"),
            std::find(order.begin(), order.end(), "clockBG"));
}

INSTANTIATE_TEST_SUITE_P(
    GamePlay, HealthBarTest,
    ::testing::Values(BarCase{"exactly 1000 after set-up: full", {}, 1.0f},
                      BarCase{"just below full", {999.0f}, 0.999f},
                      BarCase{"nearly gone", {1.0f}, 0.001f},
                      BarCase{"game over keeps the last positive width", {400.0f, 0.0f}, 0.4f},
                      BarCase{"health below 0 is not clamped", {400.0f, -35.0f}, 0.4f}));

// ------------------------------------------------------------------ game over

TEST_F(GamePlayTest, GameOverAsksForOneInterstitialPerLoadAndStopsTime) {
  start();
  EXPECT_FALSE(drawn("gameOverPanel"));
  GamePlay::playerHealth = 0;
  // Health stays at 0 for five frames, yet one ad is shown: the request is made once per load of
  // the level, not once per GUI pass.
  stepFrames(5);
  EXPECT_EQ(ads->shows, 1);
  EXPECT_EQ(world.time().timeScale(), 0.0f);
  EXPECT_TRUE(drawn("gameOverPanel"));
  EXPECT_TRUE(GamePlay::isRedarShowing);
  EXPECT_FALSE(drawn("style3")) << "no pause button at game over";

  // Restart: the same scene again, time running, full health, and one more ad at its end.
  tap(kOverRestartButton);
  // The buttons must work while the time scale is 0, and leaving the dialog has to set it back to
  // 1, or the reloaded level would stand still.
  EXPECT_EQ(world.time().timeScale(), 1.0f);
  EXPECT_FALSE(GamePlay::isPause);
  stepFrames(1);
  EXPECT_EQ(world.activeSceneIndex(), kLevelScene);
  // Set-up restores the static health; left at 0, it would end the new level at once.
  EXPECT_EQ(GamePlay::playerHealth, 1000.0f);
  EXPECT_FALSE(drawn("gameOverPanel"));
  GamePlay::playerHealth = -1;
  stepFrames(3);
  EXPECT_EQ(ads->shows, 2);

  // Menu: scene 1, time running, and an interstitial on the way.
  tap(kOverMenuButton);
  // Two ads came from the two game overs, and the menu button adds a third of its own.
  EXPECT_EQ(ads->shows, 3);
  EXPECT_EQ(world.time().timeScale(), 1.0f);
  EXPECT_EQ(world.activeSceneIndex(), 1);
}

// An animal in reach strikes on every frame of a game over, so every GUI pass draws the blood
// and schedules its end, which cannot come while time stands still: those calls share one entry
// of the scheduler however long the screen stays, and all of them run once time goes on.
TEST_F(GamePlayTest, AGameOverUnderAttackKeepsTheSchedulerFlat) {
  ASSERT_TRUE(kPassCounterRegistered);
  start();
  GamePlay::playerHealth = 0;
  MarineTroopHitDownToRunState::isAttacked = true;
  stepFrames(2);
  ASSERT_EQ(world.time().timeScale(), 0.0f);
  const std::size_t entries = world.scheduler().callbackEntries();
  auto& counter = spawn("passes").addComponent<PassCounter>();
  while (counter.passes < 10000) {
    MarineTroopHitDownToRunState::isAttacked = true;
    stepFrames(1);
  }
  EXPECT_TRUE(drawn("blood"));
  EXPECT_EQ(world.scheduler().callbackEntries(), entries);

  // Time goes on (as a restart sets it): the blood's end comes 1 s later.
  world.time().setTimeScale(1.0f);
  stepSeconds(1.1);
  EXPECT_FALSE(MarineTroopHitDownToRunState::isAttacked);
}

// ------------------------------------------------------------------ pause

TEST_F(GamePlayTest, ThePauseButtonOpensTheDialogWithAnInterstitial) {
  start();
  EXPECT_TRUE(drawn("style3"));
  tap(kPauseButton);
  EXPECT_TRUE(GamePlay::isPause);
  EXPECT_FALSE(GamePlay::isHideCrossOver) << "the dialog clears it in the same pass";
  EXPECT_EQ(ads->shows, 1);
  stepFrames(1);
  EXPECT_TRUE(drawn("pausePanel"));
  EXPECT_TRUE(GamePlay::isReadarShow);
  // The pause button goes away while the dialog is open, just as it does at game over.
  EXPECT_FALSE(drawn("style3"));
  for (const char* button : {"style4", "style5", "style6"}) {
    EXPECT_TRUE(drawn(button)) << button;
  }
  // The dialog leaves its slider sizes in the shared skin.
  EXPECT_NEAR(hud().guiSkin->horizontalSlider().fixedWidth, 0.332f * kSH, 1e-3f);
  EXPECT_NEAR(hud().guiSkin->horizontalSliderThumb().fixedWidth, 0.0332f * kSH, 1e-3f);
  // Pausing does not stop time.
  EXPECT_EQ(world.time().timeScale(), 1.0f);
}

struct DialogCase {
  const char* what;
  Rect button;
  bool pausedAfter;
  int sceneAfter;
  bool setsVolume;  // to the stored switch; the menu button leaves the volume alone
};

class PauseDialogTest : public GamePlayTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(PauseDialogTest, EachButtonLeavesTheDialogItsOwnWay) {
  const DialogCase& c = GetParam();
  for (const char* stored : {"True", "False"}) {
    SCOPED_TRACE(stored);
    GameState::resetToProgramStart();
    world.store().setString("SoundOn", stored);
    const float storedVolume = std::string(stored) == "True" ? 1.0f : 0.0f;
    start();
    EXPECT_EQ(volume(), storedVolume) << "the stored setting at level start";
    tap(kPauseButton);
    // Something else turned the volume meanwhile.
    engine::AudioSystem::of(world).setListenerVolume(0.5f);
    const int showsBefore = ads->shows;
    tap(c.button);
    EXPECT_EQ(GamePlay::isPause, c.pausedAfter) << c.what;
    EXPECT_FALSE(GamePlay::isHideCrossOver) << c.what;
    EXPECT_EQ(world.activeSceneIndex(), c.sceneAfter) << c.what;
    EXPECT_EQ(volume(), c.setsVolume ? storedVolume : 0.5f) << c.what;
    EXPECT_EQ(ads->shows - showsBefore, c.sceneAfter == 1 ? 1 : 0) << c.what;
    world.destroyNow(*world.find("AdCallScriptHolder"));
  }
}

INSTANTIATE_TEST_SUITE_P(GamePlay, PauseDialogTest,
                         ::testing::Values(DialogCase{"resume: playing again, sound as stored",
                                                      kResumeButton, false, 2, true},
                                           DialogCase{"restart: the level again, sound as stored",
                                                      kPauseRestartButton, false, 2, true},
                                           DialogCase{"menu: scene 1, still paused",
                                                      kPauseMenuButton, true, 1, false}));

TEST_F(GamePlayTest, ASoundSwitchedOffStaysOffThroughARestart) {
  world.store().setString("SoundOn", "False");
  start();
  tap(kPauseButton);
  tap(kPauseRestartButton);
  EXPECT_EQ(volume(), 0.0f);
  stepFrames(1);
  EXPECT_EQ(volume(), 0.0f);
  EXPECT_FALSE(drawn("pausePanel"));
}

// ------------------------------------------------------------------ sound and set-up

TEST_F(GamePlayTest, TheStoredSoundSettingIsAppliedAtSetUp) {
  const struct {
    const char* stored;  // null: absent
    const char* after;
    float volume;
  } cases[] = {{nullptr, "True", 1.0f},
               {"False", "False", 0.0f},
               {"True", "True", 1.0f},
               {"false", "True", 1.0f}};
  // Only the exact text "False" mutes. An absent key and the lower-case "false" both end as
  // "True", written back to the store.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    world.store().deleteKey("SoundOn");
    if (c.stored != nullptr) {
      world.store().setString("SoundOn", c.stored);
    }
    // Neither 0 nor 1, so both outcomes show that set-up changed the volume.
    engine::AudioSystem::of(world).setListenerVolume(0.5f);
    world.createObject("HUD").addComponent<GamePlay>().guiSkin = makeSkin("hud", 7);
    withGeneratedResources();
    stepFrames(1);
    EXPECT_EQ(world.store().getString("SoundOn"), c.after);
    EXPECT_EQ(volume(), c.volume);
    // Removed at once, so that the next case's find() and set-up deal with a single HUD.
    world.destroyNow(*world.find("HUD"));
  }
}

TEST_F(GamePlayTest, WithoutTheFillImageSetUpStopsBeforeTheSoundAndThePause) {
  // Set-up normally clears this flag, so finding it still true shows how far set-up got: the
  // health was reset, but the missing image ended it before the pause and sound steps.
  GamePlay::isPause = true;
  start(false);
  EXPECT_EQ(GamePlay::playerHealth, 1000.0f);
  EXPECT_TRUE(GamePlay::isPause);
  EXPECT_FALSE(world.store().hasKey("SoundOn"));
  // An ASSERT, because the next line reads the first element.
  ASSERT_FALSE(linesStartingWith("MissingReference").empty());
  EXPECT_NE(linesStartingWith("MissingReference")[0].find("clockFG"), std::string::npos);
}

// ------------------------------------------------------------------ blood overlay

TEST_F(GamePlayTest, TheBloodOverlayLastsUntilTheFirstFtnAfterTheLastStrike) {
  start();
  EXPECT_FALSE(drawn("blood"));
  // An animal strikes for half a second.
  for (int frame = 0; frame < 30; ++frame) {
    // Raised anew before every frame, as by an animal that keeps striking; the last strike comes
    // at about 0.5 s.
    MarineTroopHitDownToRunState::isAttacked = true;
    stepFrames(1);
  }
  EXPECT_TRUE(drawn("blood"));
  EXPECT_EQ(drawOf("blood").rect, (Rect{0, 0, kSW, kSH}));
  // The first ftn, scheduled 1 s after the first strike's pass, ends it.
  stepSeconds(0.45);
  // About 0.95 s after the first strike, just short of the 1 s delay; the next 0.1 s crosses it.
  EXPECT_TRUE(MarineTroopHitDownToRunState::isAttacked);
  stepSeconds(0.1);
  EXPECT_FALSE(MarineTroopHitDownToRunState::isAttacked);
  // The draw list still holds the pass from before, so one more frame is needed to see the overlay
  // gone.
  stepFrames(1);
  EXPECT_FALSE(drawn("blood"));
}

}  // namespace
}  // namespace test
