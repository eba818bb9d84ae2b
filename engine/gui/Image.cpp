/*
 * Turns an image into one draw command and registers the component with the fields content can
 * set.
 */
#include "engine/gui/Image.h"

#include "engine/gui/DrawList.h"
#include "engine/gui/UiCanvas.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<Image>();

}  // namespace

void Image::describe(ComponentTypeBuilder<Image>& t) {
  t.name("Image")
      .field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("rect", &Image::rect)
      .field("anchor", &Image::anchor, uiAnchorNames());
}

void Image::draw(DrawList& list) const {
  DrawCommand c;
  c.kind = sprite ? DrawCommand::Kind::Texture : DrawCommand::Kind::Rectangle;
  c.retained = true;
  // Order and placement are worked out from the canvas at every draw, so a new screen size shows
  // in the next repaint.
  c.order = UiCanvas::sortOrderOf(object());
  c.rect = UiCanvas::placeOnScreen(object(), rect, anchor);
  c.color = color;
  c.texture = sprite;
  list.add(std::move(c));
}

}  // namespace engine
