#pragma once

#include "engine/gui/GuiStyle.h"
#include "engine/math/Rect.h"

namespace engine {
class Gui;
class World;
}  // namespace engine

// The run's shot score and the stored best, on two lines in the empty lower part of a panel
// (game over, level clear), under its buttons.
class ScoreLines {
 public:
  static void draw(engine::World& world, engine::Gui& gui, const engine::Rect& panel,
                   const engine::GuiStyle& style);
};
