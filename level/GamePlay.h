#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/Texture.h"
#include "engine/gui/GuiSkin.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "level/SettingsPanel.h"
#include "state/GamePlayState.h"
#include "state/ScreenSizeAtStart.h"

// The in-level HUD: the level banner, the player's health bar, the blood overlay while an
// animal strikes, the pause button and pause dialog (resume, restart, menu), and the game-over
// panel (restart, menu) once health runs out. It applies the stored sound setting at level
// start and asks for interstitials at pause, at game over and on the way to the menu. The
// pause dialogue also opens the player's settings, which the set-up puts into effect.
class GamePlay : public engine::Behaviour, public ScreenSizeAtStart, public GamePlayState {
 public:
  using Image = std::shared_ptr<const engine::Texture>;

  GamePlay();

  static void describe(engine::ComponentTypeBuilder<GamePlay>& t);

  void setUp() override;
  void guiPass() override;

  // Timed callback: the blood overlay ends.
  void ftn();
  void DrawGamePlayGUI();
  void DrawPauseDialog();
  void loadResources();

  bool isAddCashe = false;
  Image blood;         // full-screen overlay while struck
  Image levelTexture;  // the level banner
  std::int32_t bestScore = 0;
  bool dino1check = false;
  bool dino2check = false;
  bool dino3check = false;
  std::shared_ptr<const engine::GuiSkin> guiSkin;  // custom styles 2 to 6
  Image clockBG;                                   // health-bar frame, resource "clockBG"
  Image texScore;
  Image texBest;
  Image clockFG;  // health-bar fill, resource "clockFG"
  Image texBG;
  Image gameOver;   // game-over panel
  Image gamePause;  // pause panel
  Image shootTex;
  Image zoomTex;
  bool isDeathAds = true;
  float clockFGMaxWidth = 0.0f;  // pixels
  float currentHealth = 0.0f;    // the last health seen below full
  float btnHealthX = 0.0f;       // health-bar geometry, pixels
  float btnHealthY = 0.0f;
  float btnHealthWidth = 0.0f;
  float btnHealthHeight = 0.0f;
  float newBarWidth = 0.0f;  // width of the fill, pixels
  bool checkAdd = true;      // the game-over interstitial is still to be asked for
  // The look of the settings screen and of the pause dialogue's SETTINGS button.
  std::shared_ptr<const engine::GuiSkin> settingsSkin;

  // The settings screen over the pause dialogue; shown while open.
  const SettingsPanel& settingsPanel() const { return settingsPanel_; }

 private:
  // The stored sound switch: the listener volume for a resume or restart.
  float storedVolume();

  SettingsPanel settingsPanel_;
};
