#pragma once

#include <memory>

#include "engine/Color.h"
#include "engine/ComponentType.h"
#include "engine/Rect.h"
#include "engine/Texture.h"
#include "engine/UiGraphic.h"

namespace engine {

// A retained UI image: its sprite stretched over its rectangle, tinted by its colour. Without
// a sprite it is a flat rectangle of its colour.
class Image : public UiGraphic {
 public:
  static void describe(ComponentTypeBuilder<Image>& t);

  void draw(DrawList& list) const override;

  std::shared_ptr<const Texture> sprite;
  Color color = Color::white();
  Rect rect;  // GUI pixels, origin top-left
};

}  // namespace engine
