#pragma once

namespace engine {
class Screen;
}

// The screen's size when a GUI behaviour is made: the layout that reads SW and SH keeps to it.
class ScreenSizeAtStart {
 public:
  float SW = 0.0f;  // screen width at construction, pixels
  float SH = 0.0f;  // screen height at construction, pixels

 protected:
  explicit ScreenSizeAtStart(const engine::Screen& screen);
};
