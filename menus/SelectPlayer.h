#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"
#include "engine/gui/GuiSkin.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

// The character chooser: previous and next arrows show one of the two characters, and the
// select button stores the choice under "Player" ("1" or "2") and opens the level selection.
class SelectPlayer : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<SelectPlayer>& t);

  void guiPass() override;

  std::shared_ptr<const engine::Texture> bg;  // not drawn
  engine::Ref<engine::SceneObject> player1;
  engine::Ref<engine::SceneObject> player2;
  std::shared_ptr<const engine::GuiSkin> mySkin;  // custom styles 0 previous, 1 next, 2 select
  std::int32_t counter = 0;                       // the character shown: 0 first, 1 second

 private:
  void checkContent() const;
};
