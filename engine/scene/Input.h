#pragma once

#include <map>
#include <string>
#include <string_view>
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

// One press or release of the pointer (the first touch), for the GUI passes of a frame.
struct PointerEvent {
  enum class Kind { Press, Release };
  Kind kind;
  Vector2 position;  // pixels, origin bottom-left
};

// The touch-input layer as behaviours see it: named axes (the virtual joystick "Horizontal"
// and "Vertical", the touch pad "Mouse X" and "Mouse Y", "Fire1", "Fire2"), key states set by
// on-screen controls, and the current touches. A backend feeds it between frames; the World
// turns what arrived into this frame's state at the start of the frame.
class Input {
 public:
  Input();

  // An axis that no control provides reads 0.
  float axis(std::string_view name) const;
  bool key(std::string_view name) const;
  bool keyDown(std::string_view name) const;
  bool keyUp(std::string_view name) const;
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }

  // Backend side: these take effect at the next beginFrame.
  void setAxis(std::string_view name, float value);
  void setKey(std::string_view name, bool down);
  void touchDown(int id, Vector2 position);
  void touchMove(int id, Vector2 position);
  void touchUp(int id, Vector2 position);

  void beginFrame();

 private:
  struct PendingTouch {
    enum class Kind { Down, Move, Up } kind;
    int id;
    Vector2 position;
  };

  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, bool, std::less<>> keys_;
  std::map<std::string, bool, std::less<>> keysBefore_;
  std::map<std::string, bool, std::less<>> pendingKeys_;
  std::vector<Touch> touches_;
  std::vector<PendingTouch> pending_;
  std::vector<PointerEvent> pointerEvents_;
  int pointerId_ = -1;  // the touch acting as the pointer
};

}  // namespace engine
