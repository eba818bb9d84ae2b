#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"

namespace engine {

// The sun: a directional light shining along its object's forward axis (+z). The first one on
// an active object lights the scene.
class Light : public Component {
 public:
  static void describe(ComponentTypeBuilder<Light>& t);

  Color color{1.0f, 0.96f, 0.88f};
  float intensity = 1.0f;
};

}  // namespace engine
