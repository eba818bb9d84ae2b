/*
 * Turns a button's image into a point to tap, by searching the GUI's current draw list for it.
 */
#include "apps/stagbow/autoplay/DrawnButtons.h"

#include "engine/gui/Gui.h"
#include "engine/scene/World.h"

namespace autoplay {

std::optional<engine::Vector2> DrawnButtons::find(
    const std::shared_ptr<const engine::Texture>& image) const {
  if (!image) {
    return std::nullopt;
  }
  const engine::Gui& gui = engine::Gui::of(world_);
  for (const engine::DrawCommand& c : gui.drawList().commands()) {
    if (c.kind != engine::DrawCommand::Kind::Texture || c.texture != image || c.retained) {
      continue;
    }
    // The command's transform is applied to the middle of its rectangle before the lookup. An
    // image drawn where no button lies is passed over, and the search goes on.
    const engine::Vector2 middle = c.transform.apply(c.rect.center());
    if (gui.buttonAt(middle)) {
      return middle;
    }
  }
  return std::nullopt;
}

std::shared_ptr<const engine::Texture> DrawnButtons::styleImage(
    const std::shared_ptr<const engine::GuiSkin>& skin, int customStyle) {
  if (!skin || customStyle < 0 || customStyle >= skin->customStyleCount()) {
    return nullptr;
  }
  return skin->customStyle(customStyle).normal.background;
}

}  // namespace autoplay
