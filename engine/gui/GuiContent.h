#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets/Texture.h"

namespace engine {

// What a control shows: text, an image, or both. The conversions are implicit on purpose, so
// controls take `gui.button(rect, "Play")` and `gui.button(rect, texture)` alike.
class GuiContent {
 public:
  GuiContent() = default;
  GuiContent(const char* text) : text_(text != nullptr ? text : "") {}
  GuiContent(std::string text) : text_(std::move(text)) {}
  GuiContent(std::string_view text) : text_(text) {}
  GuiContent(std::shared_ptr<const Texture> image) : image_(std::move(image)) {}
  GuiContent(std::string text, std::shared_ptr<const Texture> image)
      : text_(std::move(text)), image_(std::move(image)) {}

  const std::string& text() const { return text_; }
  const std::shared_ptr<const Texture>& image() const { return image_; }

 private:
  std::string text_;
  std::shared_ptr<const Texture> image_;
};

}  // namespace engine
