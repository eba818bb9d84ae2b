#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Texture.h"
#include "engine/gui/GuiSkin.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "state/SceneTarget.h"
#include "state/ScreenSizeAtStart.h"

// The paged level menu: one page per level, 1 to 6. Level 1's page is always open; level N + 1's
// opens once the store holds "true" under level N's key. An open page's play button loads its
// level; a locked page shows its locked picture. Next and back turn the pages, home goes back to
// the start scene. Clicks sound on the object's audio source, except on the play buttons of
// levels 2 to 5; the menu applies the stored sound switch to them. A button that a shown banner
// ad covers moves off the banner.
class VeltGameMenu : public engine::Behaviour, public ScreenSizeAtStart {
 public:
  using Image = std::shared_ptr<const engine::Texture>;

  VeltGameMenu();

  static void describe(engine::ComponentTypeBuilder<VeltGameMenu>& t);

  void setUp() override;
  void guiPass() override;

  // Starts the device's activity indicator in its large style.
  void Load();

  Image BG;  // not drawn
  Image GameLevel1;
  Image Gamelevel2;
  Image Gamelevel3;
  Image LevelLocked2;
  Image LevelLocked3;
  Image LevelLocked4;
  Image LevelLocked5;
  Image LevelLocked6;
  Image GameMenu;                                // not drawn
  Image LevelNext;                               // not drawn
  Image LevelBack;                               // not drawn
  std::int32_t counter = 0;                      // the page shown: 0 for level 1 ... 5 for level 6
  std::shared_ptr<const engine::GuiSkin> skins;  // custom styles 7 to 10 style the buttons
  float localSpeed = 5.0f;                       // not used
  std::shared_ptr<const engine::AudioClip> buttonClick;

 private:
  void drawPage();
  void playClick();
  void loadWithIndicator(SceneTarget scene);
  void checkContent() const;
};
