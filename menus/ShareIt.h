#pragma once

#include <memory>

#include "engine/assets/Settings.h"
#include "engine/gui/GuiSkin.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// Two buttons that open Facebook's and Twitter's share pages with the game's store link.
class ShareIt : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<ShareIt>& t);

  void guiPass() override;

  std::shared_ptr<const engine::GuiSkin> mySkin;  // custom styles 0 Facebook, 1 Twitter
  // The store host, the package identifier and the share pages' hosts (build configuration).
  std::shared_ptr<const engine::Settings> linkSettings;

 private:
  void checkContent() const;
};
