#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Input.h"

namespace engine {

// What a control's tracking reads besides its fingers.
struct ControlFrame {
  Vector2 screen;          // the live screen size, pixels
  float deltaTime = 0.0f;  // seconds of real time since the last frame
};

// An on-screen control of the touch-input layer, placed in content. Once a frame, before any
// behaviour runs, the TouchControls system gives each control that is enabled on an active
// object the fingers that belong to it, and the control adds the axes and keys it holds to
// the frame's control holds (see Input: a held axis reads the control's value instead of the
// backend's, a held key is down). A control with no finger holds nothing, so the keyboard,
// the gamepad or a script drive the same axes and keys meanwhile. It draws itself in the
// GUI's repaint pass, with images tinted by `color` (translucent by default).
class TouchControl : public Behaviour {
 public:
  TouchControl();
  TouchControl(const TouchControl& other);
  ~TouchControl() override;

  // Where fingers start on it, as GUI rectangles: from the top-left corner, x and width in
  // fractions of the screen width, y and height in fractions of its height.
  Rect rect;
  // As in the GUI, a lower depth is on top: it draws over higher ones, and a finger that goes
  // down where controls overlap belongs to the topmost (among equal depths, the one made last).
  int depth = 0;
  Color color{1.0f, 1.0f, 1.0f, 0.6f};
  // Set by the game for left-handed play: the control sits mirrored about the screen's
  // vertical middle line (its rectangle's x becomes 1 - x - width).
  bool mirrored = false;

  // The rectangle in GUI pixels of a screen of that size, mirrored when `mirrored` is set.
  Rect screenRect(Vector2 screen) const;
  // Whether a finger going down at the point (GUI pixels) starts on this control.
  virtual bool startsAt(Vector2 point, Vector2 screen) const;
  // The fingers that belong to the control, oldest first; empty when none. Touch positions are
  // as Input has them: pixels from the bottom-left.
  virtual void track(const std::vector<Touch>& fingers, const ControlFrame& frame,
                     ControlHolds& holds) = 0;

  // A touch position (pixels from the bottom-left) in GUI pixels (from the top-left).
  static Vector2 toGui(Vector2 touch, Vector2 screen) { return {touch.x, screen.y - touch.y}; }

 protected:
  // The fields every control shows to content.
  template <class T>
  static void describeControl(ComponentTypeBuilder<T>& t) {
    t.template field<Rect>("rect", &TouchControl::rect);
    t.template field<int>("depth", &TouchControl::depth);
    t.template field<Color>("color", &TouchControl::color);
  }
  Vector2 screenSize() const;
};

}  // namespace engine
