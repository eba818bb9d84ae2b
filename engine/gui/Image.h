#pragma once

#include <memory>

#include "engine/assets/Texture.h"
#include "engine/gui/UiAnchor.h"
#include "engine/gui/UiGraphic.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/scene/ComponentType.h"

namespace engine {

// A retained UI image: its sprite stretched over its rectangle, tinted by its colour. Without
// a sprite it is a flat rectangle of its colour.
class Image : public UiGraphic {
 public:
  static void describe(ComponentTypeBuilder<Image>& t);

  void draw(DrawList& list) const override;

  std::shared_ptr<const Texture> sprite;
  Color color = Color::white();
  Rect rect;  // GUI pixels, origin top-left (reference pixels under a UiCanvas)
  UiAnchor anchor = UiAnchor::MiddleCenter;
};

}  // namespace engine
