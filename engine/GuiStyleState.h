#pragma once

#include <memory>

#include "engine/Color.h"
#include "engine/Texture.h"

namespace engine {

// How a style looks in one state (normal, hover, active). The background is the texture when
// there is one, else a flat fill when the fill is not fully transparent, else nothing.
struct GuiStyleState {
  std::shared_ptr<const Texture> background;
  Color fill = Color::clear();
  Color textColor = Color::white();
};

}  // namespace engine
