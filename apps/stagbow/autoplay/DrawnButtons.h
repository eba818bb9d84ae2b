#pragma once

#include <memory>
#include <optional>

#include "engine/assets/Texture.h"
#include "engine/gui/GuiSkin.h"
#include "engine/math/Vector2.h"

namespace engine {
class World;
}

namespace autoplay {

// Finds the GUI's buttons by the images the last repaint drew on them, as a person finds a
// button by its look.
class DrawnButtons {
 public:
  explicit DrawnButtons(engine::World& world) : world_(world) {}

  // The middle of a button that shows `image`, in GUI pixels; none when no button shows it.
  std::optional<engine::Vector2> find(const std::shared_ptr<const engine::Texture>& image) const;
  // The image that a custom style of a skin puts on its buttons; null when it has none.
  static std::shared_ptr<const engine::Texture> styleImage(
      const std::shared_ptr<const engine::GuiSkin>& skin, int customStyle);

 private:
  engine::World& world_;
};

}  // namespace autoplay
