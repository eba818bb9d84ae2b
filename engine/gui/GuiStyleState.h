#pragma once

#include <memory>

#include "engine/assets/Texture.h"
#include "engine/math/Color.h"

namespace engine {

// How a style looks in one state (normal, hover, active). The background is the texture when
// there is one, else a flat fill when the fill is not fully transparent, else nothing.
struct GuiStyleState {
  std::shared_ptr<const Texture> background;
  Color fill = Color::clear();
  Color textColor = Color::white();
};

}  // namespace engine
