#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"

namespace engine {

// Makes its object visible in the 3D view; MeshRenderer says what it shows. A disabled
// renderer hides its object without deactivating it, so the object's behaviours and animation
// go on.
class Renderer : public Component {
 public:
  static void describe(ComponentTypeBuilder<Renderer>& t);

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

 private:
  bool enabled_ = true;
};

}  // namespace engine
