#pragma once

#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/gui/TextAlignment.h"
#include "engine/math/Affine2D.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

// One thing the GUI draws. Rectangles are in GUI pixels (origin top-left) before `transform`,
// which maps them to screen pixels. The quad's corners follow the rectangle as given, so a
// negative width or height mirrors the image and covers the span from x + width to x (or
// from y + height to y).
struct DrawCommand {
  enum class Kind { Texture, Rectangle, Text };

  Kind kind = Kind::Rectangle;
  Rect rect;
  Color color = Color::white();  // every tint already multiplied in
  Affine2D transform;
  int order = 0;          // the sort order of its canvas (UiCanvas): lower orders are drawn first
  int depth = 0;          // immediate GUI only: higher depths are drawn first within an order
  bool retained = false;  // from a Text or Image; drawn before the immediate GUI of its order

  // Texture: the part of the image drawn, as fractions of it, (0, 0) its top-left corner.
  std::shared_ptr<const Texture> texture;
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
  bool alphaBlend = true;

  // Text: laid out by the renderer inside `rect`.
  std::string text;
  int fontSize = 0;  // pixels
  TextAlignment alignment = TextAlignment::UpperLeft;
};

}  // namespace engine
