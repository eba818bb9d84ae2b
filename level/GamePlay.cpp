/*
 * Draws the in-level HUD in the GUI passes and turns its button presses into pauses, scene loads
 * and ad requests. The set-up puts the stored settings into effect, resets health and time, and
 * works out the health-bar geometry that the passes draw with. A pass then chooses by isPause and
 * playerHealth between the pause button, the pause dialogue or settings panel, and the game-over
 * panel, and draws the health bar last. The strike flag behind the blood overlay lives in another
 * state class; ftn lowers it after a delay.
 */
#include "level/GamePlay.h"

#include <string>

#include "ads/interstitial/InterstitialRequest.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Required.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiContent.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "level/ScoreLines.h"
#include "level/SettingsEffects.h"
#include "state/MarineTroopHitDownToRunState.h"
#include "state/PersistedKeys.h"
#include "state/Scenes.h"

namespace {

// The initialiser runs during static initialisation, so the type is registered without a call from
// elsewhere; the value is not read here.
const bool kRegistered = engine::registerComponent<GamePlay>();

// playerHealth counts on this scale, while currentHealth starts out as a percentage; guiPass keeps
// the two cases apart.
constexpr float kFullHealth = 1000.0f;
constexpr float kBloodSeconds = 1.0f;  // the overlay outlasts the last strike by this

// Custom styles of the HUD skin.
constexpr int kLabelStyle = 2;
constexpr int kPauseStyle = 3;
constexpr int kResumeStyle = 4;
constexpr int kRestartStyle = 5;
constexpr int kMenuStyle = 6;

}  // namespace

// world() is called while the bases are still being initialised; this works because Behaviour is
// the first base and is complete by then.
GamePlay::GamePlay() : ScreenSizeAtStart(world().screen()) {}

void GamePlay::describe(engine::ComponentTypeBuilder<GamePlay>& t) {
  // "ftn" must stay registered under this name, because guiPass schedules the callback by that
  // string.
  t.name("GamePlay")
      .field("isAddCashe", &GamePlay::isAddCashe)
      .field("blood", &GamePlay::blood)
      .field("levelTexture", &GamePlay::levelTexture)
      .field("dino1check", &GamePlay::dino1check)
      .field("dino2check", &GamePlay::dino2check)
      .field("dino3check", &GamePlay::dino3check)
      .field("guiSkin", &GamePlay::guiSkin)
      .field("texScore", &GamePlay::texScore)
      .field("texBest", &GamePlay::texBest)
      .field("gameOver", &GamePlay::gameOver)
      .field("gamePause", &GamePlay::gamePause)
      .field("shootTex", &GamePlay::shootTex)
      .field("zoomTex", &GamePlay::zoomTex)
      .field("settingsSkin", &GamePlay::settingsSkin)
      .operation("ftn", &GamePlay::ftn)
      .operation("DrawGamePlayGUI", &GamePlay::DrawGamePlayGUI)
      .operation("DrawPauseDialog", &GamePlay::DrawPauseDialog)
      .operation("loadResources", &GamePlay::loadResources);
}

void GamePlay::loadResources() {
  engine::AssetLibrary& assets = world().assets();
  engine::Log& log = world().log();
  clockBG = assets.resource<engine::Texture>("clockBG", log);
  clockFG = assets.resource<engine::Texture>("clockFG", log);
  texBG = assets.resource<engine::Texture>("texBG", log);
}

void GamePlay::setUp() {
  SettingsEffects::apply(world(), PlayerSettings::read(world().store(), world().log()));
  // Game over stops the game by setting the scale to 0, so a new level has to set it running
  // again.
  world().time().setTimeScale(1.0f);
  score = 0;
  loadResources();
  playerHealth = kFullHealth;
  loadResources();
  // Without the fill image the set-up ends here, before the bar, the sound and the pause.
  clockFGMaxWidth = static_cast<float>(engine::required(clockFG, "clockFG").width());
  currentHealth = 100.0f;
  // All four sizes derive from SH alone, so the bar keeps its proportions on wide and narrow
  // screens. With SH = 1000 the frame is 332 by 43 pixels with its left edge at 120.
  btnHealthX = 0.12f * SH;
  btnHealthY = 0.048f * SH;
  btnHealthWidth = 0.332f * SH;
  btnHealthHeight = 0.043f * SH;
  engine::Store& store = world().store();
  // Anything but the stored "off" text counts as on and is written back as on, so later reads find
  // a definite value.
  if (store.getString(PersistedKeys::kSoundOn) != PersistedKeys::kSoundOffText) {
    store.setString(PersistedKeys::kSoundOn, PersistedKeys::kSoundOnText);
    engine::AudioSystem::of(world()).setListenerVolume(1.0f);
  } else {
    engine::AudioSystem::of(world()).setListenerVolume(0.0f);
  }
  isPause = false;
}

void GamePlay::guiPass() {
  engine::Gui& gui = engine::Gui::of(world());
  const int screenWidth = world().screen().width();
  const auto W = static_cast<float>(screenWidth);
  const auto H = static_cast<float>(world().screen().height());

  gui.setDepth(0);
  // Both flags are lowered at the start of a pass and raised again further down by the panel that
  // needs them.
  isRedarShowing = false;
  isReadarShow = false;
  gui.setSkin(guiSkin);
  gui.drawTexture({0.4f * W, 0.13f * H, 0.2f * W, 0.1f * H}, levelTexture);
  // Integer division: a 1920-pixel width gives sizes 48 and 192. They are set on each pass, so
  // they follow a change of width.
  gui.skin().customStyle(kLabelStyle).fontSize = screenWidth / 40;
  gui.skin().customStyle(kPauseStyle).fontSize = screenWidth / 10;

  // While the flag is up, a pass draws the overlay and schedules ftn, which lowers the flag. A
  // later strike that raises it brings the overlay back.
  if (MarineTroopHitDownToRunState::isAttacked) {
    gui.drawTexture({0.0f, 0.0f, W, H}, blood);
    schedule("ftn", kBloodSeconds);
  }
  if (!isPause && playerHealth > 0) {
    gui.setDepth(0);
    DrawGamePlayGUI();
  }
  // isPause is tested afresh here: a press on the pause button just above already shows the
  // dialogue in the same pass.
  if (isPause && playerHealth > 0) {
    if (settingsPanel_.isOpen()) {
      settingsPanel_.draw(world(), engine::required(settingsSkin, "settingsSkin"));
    } else {
      DrawPauseDialog();
    }
  }
  gui.setContentColor(engine::Color::green());

  if (playerHealth > 0) {
    // r is the filled share of the bar. At exactly full health it comes from the percentage (the
    // 100 from setUp gives 1), below that from the raw health: 500 gives 0.5, and with a 332-pixel
    // frame a fill of 166 / 1.23, about 135 pixels.
    float r = 0.0f;
    if (playerHealth == kFullHealth) {
      r = currentHealth / 100.0f;
    } else {
      currentHealth = playerHealth;
      r = playerHealth / kFullHealth;
    }
    newBarWidth = r * btnHealthWidth / 1.23f;
  }

  if (playerHealth <= 0) {
    // This branch runs on each pass after death; checkAdd lets the ad request and the time stop
    // happen once. Without it, later passes would stop time again after a button had restarted it.
    if (checkAdd) {
      ads::requestInterstitial(world());
      world().time().setTimeScale(0.0f);
      checkAdd = false;
    }
    gui.drawTexture({0.25f * SW, 0.2f * SH, 0.5f * SW, 0.55f * SH}, gameOver);
    isRedarShowing = true;
    if (gui.button({0.32f * SW, 0.44f * SH, 0.3f * SH, 0.12f * SH}, engine::GuiContent(),
                   kRestartStyle)) {
      isPause = false;
      world().loadScene(world().activeSceneIndex());
      world().time().setTimeScale(1.0f);
    }
    if (gui.button({0.53f * SW, 0.44f * SH, 0.3f * SH, 0.12f * SH}, engine::GuiContent(),
                   kMenuStyle)) {
      world().loadScene(Scenes::kHudMenuButton);
      world().time().setTimeScale(1.0f);
      ads::requestInterstitial(world());
    }
    ScoreLines::draw(world(), gui, {0.25f * SW, 0.2f * SH, 0.5f * SW, 0.55f * SH},
                     gui.skin().customStyle(kLabelStyle));
  }

  // The fill is drawn with a negative height: it spans upward from its y, under the frame.
  const float a = 0.065f * SH;
  const float b = btnHealthHeight;
  // With SH = 1000, a is 65 and b is 43: y is 172.25 and the height -25.8, so the fill covers
  // about 146 to 172. The frame, drawn afterwards over it, covers about 139 to 182.
  gui.drawTexture({0.162f * SH, a + 1.65f * a, newBarWidth, b - 1.6f * b}, clockFG);
  gui.drawTexture({btnHealthX, 2.9f * btnHealthY, btnHealthWidth, btnHealthHeight}, clockBG);
}

void GamePlay::ftn() {
  MarineTroopHitDownToRunState::isAttacked = false;
}

void GamePlay::DrawGamePlayGUI() {
  engine::Gui& gui = engine::Gui::of(world());
  if (gui.button({0.0f, 0.1f * SH, 0.05f * SW, 0.1f * SH}, engine::GuiContent(), kPauseStyle)) {
    // Pausing only raises flags here; this method leaves the time scale alone.
    isPause = true;
    isHideCrossOver = true;
    ads::requestInterstitial(world());
  }
}

void GamePlay::DrawPauseDialog() {
  engine::Gui& gui = engine::Gui::of(world());
  // Set before the buttons are handled, so that Resume or Restart can clear it again within the
  // same pass.
  isPause = true;
  isHideCrossOver = false;
  isReadarShow = true;
  // No slider is drawn here; the sizes stay in the shared skin for whoever draws one.
  const engine::GuiSkin& skin = gui.skin();
  skin.horizontalSlider().fixedWidth = btnHealthWidth;
  skin.horizontalSlider().fixedHeight = btnHealthHeight;
  skin.horizontalSliderThumb().fixedWidth = 0.1f * btnHealthWidth;
  skin.horizontalSliderThumb().fixedHeight = btnHealthHeight;

  gui.drawTexture({0.25f * SW, 0.2f * SH, 0.5f * SW, 0.55f * SH}, gamePause);
  if (gui.button({0.27f * SW, 0.5f * SH, 0.3f * SH, 0.12f * SH}, engine::GuiContent(),
                 kResumeStyle)) {
    engine::AudioSystem::of(world()).setListenerVolume(storedVolume());
    isPause = false;
    isHideCrossOver = false;
  }
  if (gui.button({0.425f * SW, 0.5f * SH, 0.3f * SH, 0.12f * SH}, engine::GuiContent(),
                 kRestartStyle)) {
    engine::AudioSystem::of(world()).setListenerVolume(storedVolume());
    isPause = false;
    isHideCrossOver = false;
    world().loadScene(world().activeSceneIndex());
  }
  if (gui.button({0.58f * SW, 0.5f * SH, 0.3f * SH, 0.12f * SH}, engine::GuiContent(),
                 kMenuStyle)) {
    // The menu keeps the pause flag; the next level's set-up clears it.
    isHideCrossOver = false;
    world().loadScene(Scenes::kHudMenuButton);
    ads::requestInterstitial(world());
  }
  // Below the three, in the middle of the panel.
  if (SettingsPanel::openButton(world(),
                                {0.5f * SW - 0.17f * SH, 0.635f * SH, 0.34f * SH, 0.08f * SH},
                                engine::required(settingsSkin, "settingsSkin"))) {
    // guiPass has already chosen the dialogue for this pass, so the panel takes its place from the
    // next one.
    settingsPanel_.open(world());
  }
}

// Reads the switch as setUp does but writes nothing back, so resuming leaves the store unchanged.
float GamePlay::storedVolume() {
  // A player who switched the sound off keeps it off; anything else is on, as at set-up.
  return world().store().getString(PersistedKeys::kSoundOn) == PersistedKeys::kSoundOffText ? 0.0f
                                                                                            : 1.0f;
}
