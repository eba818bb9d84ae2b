#include "engine/gui/Text.h"

#include "engine/gui/DrawList.h"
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
      .field("rect", &Text::rect);
}

void Text::draw(DrawList& list) const {
  if (text.empty()) {
    return;
  }
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  c.retained = true;
  c.rect = rect;
  c.color = color;
  c.text = text;
  c.fontSize = fontSize;
  c.alignment = alignment;
  list.add(std::move(c));
}

}  // namespace engine
