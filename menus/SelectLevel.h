#pragma once

#include <memory>

#include "engine/assets/Texture.h"
#include "engine/gui/GuiSkin.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "state/ScreenSizeAtStart.h"

// The level selection: six level buttons in two rows over a full-screen background, and a
// back button to the menu. Level 1 is always open; level N + 1 opens once the store holds
// "true" under level N's key, and a locked level's button does nothing. Levels 1 to 3 and the
// back button ask for an interstitial after starting their load. The pass lays out against the
// live screen size, not SW and SH.
class SelectLevel : public engine::Behaviour, public ScreenSizeAtStart {
 public:
  using Image = std::shared_ptr<const engine::Texture>;

  SelectLevel();

  static void describe(engine::ComponentTypeBuilder<SelectLevel>& t);

  void guiPass() override;

  bool isAddCashe = false;
  Image BG;
  Image title;       // not drawn
  Image levelTitle;  // not drawn
  Image level1;
  Image level2;
  Image level2Locked;
  Image level3Locked;
  Image level4Locked;
  Image level5Locked;
  Image level6Locked;
  Image level3;
  Image level4;
  Image level5;
  Image level6;
  std::shared_ptr<const engine::GuiSkin> gamelevelsSkins;  // custom style 0 levels, 7 back

 private:
  void checkContent() const;
};
