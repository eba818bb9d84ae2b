/*
 * Draws two GUI labels on each call, the score held in memory and the best score read from the
 * store, and keeps no state of its own between calls.
 */
#include "level/ScoreLines.h"

#include <string>

#include "engine/gui/Gui.h"
#include "engine/gui/GuiContent.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "state/FireButtonState.h"
#include "state/PersistedKeys.h"

void ScoreLines::draw(engine::World& world, engine::Gui& gui, const engine::Rect& panel,
                      const engine::GuiStyle& style) {
  // The buttons end at 0.65 of the panel's height; the lines share what is left below them.
  const float line = 0.12f * panel.height;
  // Starting at 0.68 leaves a gap of 0.03 under the buttons; two lines of 0.12 then end at 0.92 of
  // the height.
  const float top = panel.y + 0.68f * panel.height;
  gui.label({panel.x, top, panel.width, line},
            engine::GuiContent("Score: " + std::to_string(FireButtonState::score)), style);
  gui.label({panel.x, top + line, panel.width, line},
            engine::GuiContent("Best: " +
                               std::to_string(world.store().getInt(PersistedKeys::kBestScore))),
            style);
}
