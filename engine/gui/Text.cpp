/*
 * Turns a label into one draw command, with its layer, rectangle and font factor taken from the
 * canvas helpers. Empty text adds no command.
 */
#include "engine/gui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/DrawList.h"
#include "engine/gui/UiCanvas.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<Text>();

}  // namespace

void Text::describe(ComponentTypeBuilder<Text>& t) {
  t.name("Text")
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment, textAlignmentNames())
      .field("rect", &Text::rect)
      .field("anchor", &Text::anchor, uiAnchorNames());
}

void Text::draw(DrawList& list) const {
  if (text.empty()) {
    return;
  }
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  c.retained = true;
  c.order = UiCanvas::sortOrderOf(object());
  c.rect = UiCanvas::placeOnScreen(object(), rect, anchor);
  c.color = color;
  c.text = text;
  // The font takes the canvas's single factor even under Stretch, where the rectangle scales
  // separately on each axis. Size 20 with a 1280 x 800 reference becomes 30 on 1920 x 1200.
  c.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) *
                                                        UiCanvas::scaleOnScreen(object()))));
  c.alignment = alignment;
  list.add(std::move(c));
}

}  // namespace engine
