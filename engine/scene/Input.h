#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vector2 position;  // pixels, origin bottom-left
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// One finger going down or up, or taken away by a focus loss, for the GUI passes of a frame.
// Every finger gives its own events.
struct PointerEvent {
  enum class Kind { Press, Release, Cancel };
  Kind kind;
  int fingerId = 0;
  Vector2 position;  // pixels, origin bottom-left
};

// What the on-screen controls hold in one frame: axes with their values and keys held down.
struct ControlHolds {
  std::map<std::string, float, std::less<>> axes;
  std::set<std::string, std::less<>> keys;

  bool operator==(const ControlHolds&) const = default;
};

// The touch-input layer as behaviours see it: named axes (the virtual joystick "Horizontal"
// and "Vertical", the touch pad "Mouse X" and "Mouse Y", "Fire1", "Fire2"), key states, and the
// current touches.
//
// Two sources feed it. The backend (keyboard, gamepad, script, the window's touches) sets axes,
// keys and touches between frames; the World turns what arrived into this frame's state at the
// start of the frame. Then the on-screen controls (engine/controls/) turn the touches into
// control holds, once a frame, before any behaviour runs. An axis that a control holds reads
// the control's value, and the backend's value again once the control lets go; a key reads down
// while the backend or a control holds it, so a key held both ways is one press.
//
// Whatever feeds an axis, it reads finite and bounded: the joystick axes "Horizontal" and
// "Vertical" from -1 to 1, every other axis (the touch pad's, in screen heights per second)
// within +-kAxisLimit; a value that is not a number reads 0.
//
// Losing focus cancels every touch (they are gone at once, and the GUI drops their presses
// without a click) and releases every key, axis and control hold.
class Input {
 public:
  // Bound of the axes other than the joystick's: far beyond a finger crossing the screen in
  // one frame, and small enough that a turn speed times it stays finite.
  static constexpr float kAxisLimit = 1000.0f;

  Input();

  // An axis that no control provides reads 0.
  float axis(std::string_view name) const;
  bool key(std::string_view name) const;
  // The key went down or up since the last frame, by either source.
  bool keyDown(std::string_view name) const;
  bool keyUp(std::string_view name) const;
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }

  // Backend side: axes take effect at once and hold their value; keys and touches at the
  // next beginFrame, in the order they came. A key that went down and up again (or up and
  // down) before one beginFrame reads the first change in that frame and the second in the
  // next, with every key change that came after it: a tap shorter than a frame still presses
  // and releases.
  void setAxis(std::string_view name, float value);
  void setKey(std::string_view name, bool down);
  void touchDown(int id, Vector2 position);
  void touchMove(int id, Vector2 position);
  void touchUp(int id, Vector2 position);

  // Control side: replaces what the on-screen controls held so far.
  void setControlHolds(ControlHolds holds);

  void beginFrame();
  // The device's focus changed; losing it cancels and releases everything (see above).
  void onFocus(bool focused);

  // While suspended (a full-screen ad covers the game) the game reads no input: suspending
  // cancels and releases everything as a focus loss does, and every later frame's touches,
  // keys and axes are dropped at beginFrame. The fingers that went down in the frame are kept
  // apart for whoever covers the game (the ad's close button).
  void setSuspended(bool suspended);
  bool suspended() const { return suspended_; }
  const std::vector<Vector2>& suspendedPresses() const { return suspendedPresses_; }

  // Takes a finger from the game for the rest of its touch, for what lies over the game (a
  // banner) and took the finger's press: its touch and this frame's events of it are gone, and
  // its later moves and lifting are dropped. Whoever read the touches before the claim (the
  // on-screen controls read them first) saw it for that one frame.
  void claim(int fingerId);

 private:
  struct PendingTouch {
    enum class Kind { Down, Move, Up } kind;
    int id;
    Vector2 position;
  };

  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, bool, std::less<>> keys_;
  std::set<std::string, std::less<>> keysBefore_;          // down by either source, last frame
  std::vector<std::pair<std::string, bool>> pendingKeys_;  // in the order they came
  ControlHolds controlHolds_;
  std::vector<Touch> touches_;
  std::vector<PendingTouch> pending_;
  std::vector<PointerEvent> pointerEvents_;
  bool suspended_ = false;
  std::vector<Vector2> suspendedPresses_;
  std::set<int> claimed_;  // fingers taken from the game until they lift

  // Cancels every touch and releases every key, axis and control hold.
  void releaseAll();
};

}  // namespace engine
