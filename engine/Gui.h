#pragma once

#include "engine/Vector2.h"

namespace engine {

enum class GuiEventType { Layout, MouseDown, MouseUp, Repaint };

// The event a GUI pass is for. The pointer position is in GUI pixels: origin top-left.
struct GuiEvent {
  GuiEventType type = GuiEventType::Layout;
  Vector2 mousePosition;
};

// Immediate-mode GUI state shared by the passes of a frame.
class Gui {
 public:
  const GuiEvent& event() const { return event_; }
  bool isRepaint() const { return event_.type == GuiEventType::Repaint; }

  void beginPass(const GuiEvent& event) { event_ = event; }
  void endPass() {}

 private:
  GuiEvent event_;
};

}  // namespace engine
