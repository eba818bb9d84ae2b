#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/gui/GuiStyle.h"

namespace engine {

// A set of GUI styles: the box, button and label defaults, the horizontal slider and its
// thumb, and numbered custom styles.
//
// Skins are assets, shared as std::shared_ptr<const GuiSkin> like every asset, but their
// styles are run-time state that game code tunes (font sizes, slider sizes): every accessor
// hands out the one shared style, so a change made through any holder of the skin is seen by
// all of them and lasts for every later pass. Which styles a skin has is fixed when it is
// made, so a reference to a style stays valid as long as the skin.
class GuiSkin : public Asset {
 public:
  explicit GuiSkin(std::string name, std::vector<GuiStyle> customStyles = {});

  GuiStyle& box() const { return box_; }
  GuiStyle& button() const { return button_; }
  GuiStyle& label() const { return label_; }
  // Sizes only: no slider control is drawn from them.
  GuiStyle& horizontalSlider() const { return horizontalSlider_; }
  GuiStyle& horizontalSliderThumb() const { return horizontalSliderThumb_; }

  int customStyleCount() const { return static_cast<int>(customStyles_.size()); }
  // Throws std::out_of_range, naming the skin and its number of styles, for a bad index.
  GuiStyle& customStyle(int index) const;
  // "box", "button", "label", "horizontalslider", "horizontalsliderthumb", then the custom
  // styles by name. Throws std::invalid_argument for a name the skin does not have.
  GuiStyle& style(std::string_view name) const;

 private:
  mutable GuiStyle box_;
  mutable GuiStyle button_;
  mutable GuiStyle label_;
  mutable GuiStyle horizontalSlider_;
  mutable GuiStyle horizontalSliderThumb_;
  mutable std::vector<GuiStyle> customStyles_;
};

}  // namespace engine
