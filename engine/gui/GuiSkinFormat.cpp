// NAME.skin.json files become GuiSkins:
//   {"button": STYLE, "label": STYLE, "box": STYLE, "horizontalSlider": STYLE,
//    "horizontalSliderThumb": STYLE, "customStyles": [STYLE, ...],
//    "textReferenceSize": [1280, 800]}   (every style's font size is for that screen and
//    scales with the live one; without it font sizes are fixed)
//   STYLE: {"name": "fire", "fontSize": 24, "alignment": "MiddleCenter",
//           "fixedWidth": 0, "fixedHeight": 0, "fitBackground": false,
//           "normal": {"background": "fireButton", "fill": [0, 0, 0, 0.5],
//                      "textColor": [1, 1, 1]}, "hover": {...}, "active": {...}}
// Backgrounds name textures among the content's assets.
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Texture.h"
#include "engine/assets/internal/AssetFiles.h"
#include "engine/gui/GuiSkin.h"

namespace engine {
namespace {

using nlohmann::json;

// Larger than any screen's text; the font renderer draws sizes up to 256 pixels.
constexpr long long kMaxFontSize = 1000;

// The array's length picks the form: [1, 1, 1] becomes opaque white because a missing alpha is
// taken as 1, while a fourth number sets alpha. `what` is the value's path in the file, such as
// "button.normal.fill", and begins the error message.
Color colorOf(const json& v, const std::string& what) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
    throw std::runtime_error(what + " must be [r, g, b] or [r, g, b, a]");
  }
  const std::vector<float> c = AssetFiles::numbers(v, v.size(), what);
  return Color(c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0f);
}

// Overwrites just the fields the object mentions; the rest keep what `state` held on entry, which
// lets a skin file change one colour of a default look.
void readState(const json& j, GuiStyleState& state, const std::string& what,
               AssetLibrary& library) {
  if (!j.is_object()) {
    throw std::runtime_error(what + " must be an object");
  }
  for (const auto& [key, v] : j.items()) {
    if (key == "background") {
      // An explicit null removes a background the state already had, whereas leaving the key out
      // keeps it.
      if (v.is_null()) {
        state.background = nullptr;
        continue;
      }
      if (!v.is_string()) {
        throw std::runtime_error(what + ".background names a texture");
      }
      std::shared_ptr<const Asset> asset;
      // The library's error is rethrown with the key's path in front, so the message points to the
      // place in the skin that names the texture.
      try {
        asset = library.get(v.get<std::string>());
      } catch (const ContentError& e) {
        throw std::runtime_error(what + ".background: " + e.message());
      }
      // The library hands back a plain Asset, so this cast is what tells a texture from another
      // kind of asset; for another kind it gives null.
      state.background = std::dynamic_pointer_cast<const Texture>(asset);
      if (!state.background) {
        throw std::runtime_error(what + ".background: \"" + v.get<std::string>() +
                                 "\" is not a texture");
      }
    } else if (key == "fill") {
      state.fill = colorOf(v, what + ".fill");
    } else if (key == "textColor") {
      state.textColor = colorOf(v, what + ".textColor");
    } else {
      throw std::runtime_error(
          std::string(what).append(": unknown key \"").append(key).append("\""));
    }
  }
}

// The style given, changed by what the file says of it.
GuiStyle styleOf(const json& j, const std::string& what, AssetLibrary& library,
                 GuiStyle style = {}) {
  if (!j.is_object()) {
    throw std::runtime_error(what + " must be an object");
  }
  for (const auto& [key, v] : j.items()) {
    const std::string at = std::string(what).append(".").append(key);
    if (key == "name") {
      if (!v.is_string()) {
        throw std::runtime_error(at + " must be a string");
      }
      style.name = v.get<std::string>();
    } else if (key == "fontSize") {
      // Zero is accepted because GuiStyle replaces it with kDefaultFontSize when the size is used.
      const std::optional<long long> size = AssetFiles::toWhole(v, 0, kMaxFontSize);
      if (!size) {
        throw std::runtime_error(at + " must be a whole number of pixels from 0 to " +
                                 std::to_string(kMaxFontSize));
      }
      style.fontSize = static_cast<int>(*size);
    } else if (key == "alignment") {
      const auto& names = textAlignmentNames();
      const std::string name = v.is_string() ? v.get<std::string>() : "";
      auto it = std::find(names.begin(), names.end(), name);
      if (it == names.end()) {
        throw std::runtime_error(at + " is not an alignment such as \"MiddleCenter\"");
      }
      // The position in the name list is used as the enum value, so the two must keep the same
      // order: "MiddleCenter" is found at index 4, which is TextAlignment::MiddleCenter.
      style.alignment = static_cast<TextAlignment>(it - names.begin());
    } else if (key == "fixedWidth" || key == "fixedHeight") {
      const std::optional<float> pixels = AssetFiles::toFloat(v);
      if (!pixels) {
        throw std::runtime_error(at + " must be a number of pixels within the range of a float");
      }
      (key == "fixedWidth" ? style.fixedWidth : style.fixedHeight) = *pixels;
    } else if (key == "fitBackground") {
      if (!v.is_boolean()) {
        throw std::runtime_error(at + " must be true or false");
      }
      style.fitBackground = v.get<bool>();
    } else if (key == "normal" || key == "hover" || key == "active") {
      readState(v,
                key == "normal"  ? style.normal
                : key == "hover" ? style.hover
                                 : style.active,
                at, library);
    } else {
      throw std::runtime_error(
          std::string(what).append(": unknown key \"").append(key).append("\""));
    }
  }
  return style;
}

// Custom styles are parsed before the skin exists because its constructor takes them. The built-in
// styles are then changed in place through the skin's accessors, which give mutable references
// even though the skin is const. An error at any step throws, and the partly filled skin is
// released with its pointer.
std::shared_ptr<const Asset> loadSkin(const std::string& name, const std::filesystem::path& file,
                                      AssetLibrary& library) {
  const json j = AssetFiles::readJson(file);
  if (!j.is_object()) {
    throw std::runtime_error("a skin is a JSON object of styles");
  }
  std::vector<GuiStyle> custom;
  if (j.contains("customStyles")) {
    if (!j["customStyles"].is_array()) {
      throw std::runtime_error("\"customStyles\" must be an array of styles");
    }
    for (std::size_t i = 0; i < j["customStyles"].size(); ++i) {
      custom.push_back(
          styleOf(j["customStyles"][i], "customStyles[" + std::to_string(i) + "]", library));
    }
  }
  // Stays (0, 0) when the file gives no reference size, which GuiStyle reads as a fixed font size.
  Vector2 textReference = Vector2::zero();
  if (j.contains("textReferenceSize")) {
    const json& v = j["textReferenceSize"];
    const bool pair = v.is_array() && v.size() == 2;
    // A value of the wrong shape, or a side that toFloat does not accept, becomes 0 and so fails
    // the single check below.
    const float w = pair ? AssetFiles::toFloat(v[0]).value_or(0.0f) : 0.0f;
    const float h = pair ? AssetFiles::toFloat(v[1]).value_or(0.0f) : 0.0f;
    if (!(w >= 1 && h >= 1)) {
      throw std::runtime_error(
          "\"textReferenceSize\" must be [width, height], each at least 1 pixel");
    }
    textReference = {w, h};
  }
  // This has to come before the move into the constructor, which takes the list's contents.
  for (GuiStyle& style : custom) {
    style.textReferenceSize = textReference;
  }
  auto skin = std::make_shared<const GuiSkin>(name, std::move(custom));
  for (const auto& [key, v] : j.items()) {
    // Both keys were dealt with above; without this skip they would be reported as unknown.
    if (key == "customStyles" || key == "textReferenceSize") {
      continue;
    }
    // The slider keys are in camel case here, unlike the lower-case names that GuiSkin::style
    // matches.
    if (key != "box" && key != "button" && key != "label" && key != "horizontalSlider" &&
        key != "horizontalSliderThumb") {
      throw std::runtime_error("unknown key \"" + key + "\"");
    }
    // The last branch is taken without a test and relies on the check above having refused other
    // keys. A new built-in style therefore needs adding to that check, to this chain and to the
    // loop below.
    GuiStyle& target = key == "box"                ? skin->box()
                       : key == "button"           ? skin->button()
                       : key == "label"            ? skin->label()
                       : key == "horizontalSlider" ? skin->horizontalSlider()
                                                   : skin->horizontalSliderThumb();
    // The current style is the starting point, so {"button": {"fontSize": 24}} keeps the grey
    // fills and centred text set by the GuiSkin constructor. Custom styles start from a default
    // GuiStyle instead.
    target = styleOf(v, key, library, target);
  }
  // Covers the styles the file leaves out as well, so their default font size scales with the
  // screen like the others.
  for (GuiStyle* style : {&skin->box(), &skin->button(), &skin->label(), &skin->horizontalSlider(),
                          &skin->horizontalSliderThumb()}) {
    style->textReferenceSize = textReference;
  }
  return skin;
}

// Registration is a side effect of initialising this constant, so no code has to call loadSkin by
// name.
const bool kRegistered = AssetLibrary::registerKind(".skin.json", loadSkin);

}  // namespace
}  // namespace engine
