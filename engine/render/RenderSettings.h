#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"

namespace engine {

// The look of a scene's outdoors: the sky gradient, the ambient light and distance fog. The
// first one on an active object applies; without one, these defaults do.
class RenderSettings : public Component {
 public:
  static void describe(ComponentTypeBuilder<RenderSettings>& t);

  Color skyTopColor{0.27f, 0.49f, 0.80f};
  Color skyHorizonColor{0.74f, 0.84f, 0.93f};
  Color ambientColor{0.52f, 0.55f, 0.6f};
  bool fog = true;
  Color fogColor{0.74f, 0.84f, 0.93f};
  float fogStart = 40.0f;  // metres from the camera where fog begins
  float fogEnd = 220.0f;   // metres where it hides everything
};

}  // namespace engine
