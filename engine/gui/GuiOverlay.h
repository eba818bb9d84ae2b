#pragma once

#include "engine/gui/DrawList.h"

namespace engine {

// Something that draws over the whole GUI in every repaint, after every behaviour and above
// every depth: what the device itself puts over the app (the ad networks' banners and
// full-screen ads). Registered with Gui::addOverlay, which holds it only weakly, so an
// overlay ends with its owner.
class GuiOverlay {
 public:
  virtual ~GuiOverlay() = default;
  // Adds its draw commands for a screen of width x height GUI pixels.
  virtual void paint(int width, int height, DrawList& out) = 0;

 protected:
  GuiOverlay() = default;
  GuiOverlay(const GuiOverlay&) = default;
  GuiOverlay& operator=(const GuiOverlay&) = default;
};

}  // namespace engine
