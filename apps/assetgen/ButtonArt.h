#pragma once

#include <functional>
#include <string>
#include <vector>

#include "apps/assetgen/TextureSynth.h"

// The one look of every button the game draws: a round face in a gold rim with a white icon,
// a rounded bar for buttons that carry words, and the share buttons in their networks'
// colours. Each comes as NAME (normal) and NAMEPressed (darker, inset, the icon pushed in), so
// a held button never vanishes. Edges are anti-aliased by sampling each pixel 4 x 4 times, and
// the images are made at about the size they are shown on a 1280 x 800 screen or larger.
class ButtonArt {
 public:
  // Whether a point (x, y from 0 to 1, top-left origin) lies inside a shape.
  using Shape = std::function<bool(float x, float y)>;

  // The icons, drawn in a unit square: pause, play (resume), replay, menu, next, back, home,
  // more games, tick (select), jump, scope in/out, fire (an arrow), ride (a horseshoe), coin.
  static Shape icon(const std::string& name);

  static std::vector<TextureSynth::Image> all();

  // A round button with `icon`, `size` pixels square, normal or pressed.
  static TextureSynth::Image round(std::string name, int size, const Shape& icon, bool pressed);
  // The same face in the top of a picture 1 / kTopFace times as high as it is wide, for a
  // button whose rectangle runs past the screen's bottom edge: fitted to the rectangle's
  // height, the face fills only the part that is on the screen.
  static constexpr float kTopFace = 0.76f;
  static TextureSynth::Image roundAtTop(std::string name, int width, const Shape& icon,
                                        bool pressed);
  // An on-screen touch control: a see-through face with a light rim and the white icon, so the
  // game shows through it (the control tints it brighter while held).
  static TextureSynth::Image touch(std::string name, int size, const Shape& icon);
  // The see-through bar behind RIDE and WALK, with a horseshoe at its left end.
  static TextureSynth::Image touchLabel(std::string name, int width, int height);
};
