#pragma once

#include "engine/scene/Component.h"

namespace engine {

class DrawList;

// A retained UI element on a scene object. While its object is active, every repaint adds it
// to the draw list, beneath the immediate GUI, in object creation order. Placement is a
// screen-space rectangle in GUI pixels, origin top-left; there is no layout or canvas scaling.
class UiGraphic : public Component {
 public:
  virtual void draw(DrawList& list) const = 0;
};

}  // namespace engine
