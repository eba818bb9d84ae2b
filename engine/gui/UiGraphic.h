#pragma once

#include "engine/scene/Component.h"

namespace engine {

class DrawList;

// A retained UI element on a scene object. While its object is active, every repaint adds it
// to the draw list in object creation order, beneath the immediate GUI of its canvas's sort
// order (see UiCanvas). Placement is a rectangle in GUI pixels, origin top-left, placed by the
// canvas above it if there is one.
class UiGraphic : public Component {
 public:
  virtual void draw(DrawList& list) const = 0;
};

}  // namespace engine
