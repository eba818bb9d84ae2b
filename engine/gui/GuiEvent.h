#pragma once

#include "engine/math/Vector2.h"

namespace engine {

enum class GuiEventType { Layout, MouseDown, MouseUp, Repaint };

// The event a GUI pass is for. The pointer position is in GUI pixels, origin top-left: where
// the press or release happened, and in layout and repaint passes where the pointer last went
// down or up.
struct GuiEvent {
  GuiEventType type = GuiEventType::Layout;
  Vector2 mousePosition;
};

}  // namespace engine
