/*
 * Gives a new skin its default looks and finds its styles by index or by name. Both lookups are
 * const yet return mutable references to the skin's own styles, so a caller edits shared state and
 * not a copy. A miss throws and never falls back to a default style.
 */
#include "engine/gui/GuiSkin.h"

#include <stdexcept>
#include <utility>

namespace engine {
GuiSkin::GuiSkin(std::string name, std::vector<GuiStyle> customStyles)
    : Asset(std::move(name)), customStyles_(std::move(customStyles)) {
  // A plain look, so that controls drawn without content styles are still visible.
  box_.normal.fill = box_.hover.fill = box_.active.fill = Color(0.0f, 0.0f, 0.0f, 0.5f);
  box_.alignment = TextAlignment::UpperCenter;
  button_.normal.fill = Color(0.35f, 0.35f, 0.35f);
  button_.hover.fill = Color(0.45f, 0.45f, 0.45f);
  button_.active.fill = Color(0.25f, 0.25f, 0.25f);
  button_.alignment = TextAlignment::MiddleCenter;
  horizontalSlider_.fixedHeight = 12.0f;
  horizontalSliderThumb_.fixedWidth = 10.0f;
  horizontalSliderThumb_.fixedHeight = 12.0f;
}

GuiStyle& GuiSkin::customStyle(int index) const {
  if (index < 0 || index >= customStyleCount()) {
    throw std::out_of_range("GUI skin \"" + name() + "\" has no custom style " +
                            std::to_string(index) + " (it has " +
                            std::to_string(customStyleCount()) + ")");
  }
  return customStyles_[static_cast<std::size_t>(index)];
}

// Names are compared exactly, so the built-in ones match in lower case only. Built-ins are tried
// first: a custom style called "box" can be reached only through customStyle. Among custom styles
// that share a name, the first one wins.
GuiStyle& GuiSkin::style(std::string_view name) const {
  const std::pair<std::string_view, GuiStyle*> builtIn[] = {
      {"box", &box_},
      {"button", &button_},
      {"label", &label_},
      {"horizontalslider", &horizontalSlider_},
      {"horizontalsliderthumb", &horizontalSliderThumb_}};
  for (const auto& [builtInName, s] : builtIn) {
    if (builtInName == name) {
      return *s;
    }
  }
  for (GuiStyle& s : customStyles_) {
    if (s.name == name) {
      return s;
    }
  }
  throw std::invalid_argument("GUI skin \"" + this->name() + "\" has no style \"" +
                              std::string(name) + "\"");
}

}  // namespace engine
