#pragma once

#include "engine/gui/GuiOverlay.h"

namespace engine::ads {

class AdSimulation;

// How the ads on screen look, drawn over the game's GUI in every repaint (headless runs and
// the desktop window share it): each banner a dark strip at its place with its title
// ("AdMob banner (test ad)"); a full-screen ad a dark screen with its title in the middle, the
// seconds left under it while the countdown runs, and its close button at the top right,
// which shows the seconds left until it takes a tap and then an "X".
class AdOverlay : public GuiOverlay {
 public:
  explicit AdOverlay(const AdSimulation& simulation) : simulation_(simulation) {}

  void paint(int width, int height, DrawList& out) override;

 private:
  const AdSimulation& simulation_;
};

}  // namespace engine::ads
