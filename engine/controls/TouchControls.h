#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/EngineSystem.h"

namespace engine {

class TouchControl;

// Runs the on-screen controls of a World: once a frame, before any behaviour runs, it gives
// every finger that went down to the control it went down on, then lets each live control
// turn its fingers into the frame's control holds (see Input).
//
// A finger belongs to the topmost live control under the point where it went down, for as
// long as it stays down, wherever it slides; it never moves to another control, and a finger
// that went down on no control (or on a button of the immediate-mode GUI) belongs to none.
// When its control is disabled, deactivated or destroyed the finger belongs to none from then
// on, so a control shown in the place of the one tapped (a mount control giving way to the
// dismount one) does not take it.
class TouchControls : public EngineSystem {
 public:
  // The world's controls system; every world has one from the start.
  static TouchControls& of(World& world);

  void readInput(World& world) override;

  // The control the finger belongs to; null when none.
  TouchControl* ownerOf(int fingerId) const;

  // Controls sign on when made and off when destroyed.
  void add(TouchControl& control) { controls_.push_back(&control); }
  void remove(TouchControl& control);

 private:
  struct Finger {
    int id;
    Ref<TouchControl> control;
  };

  TouchControl* controlAt(World& world, Vector2 guiPoint) const;

  std::vector<TouchControl*> controls_;  // in the order they were made
  std::vector<Finger> fingers_;          // in the order they went down
};

}  // namespace engine
