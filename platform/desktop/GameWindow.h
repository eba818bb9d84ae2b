#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/RenderQuality.h"
#include "engine/scene/World.h"
#include "platform/shared/FrameLoop.h"
#include "platform/shared/InputScript.h"

namespace platform {

struct WindowOptions {
  int width = 1280;  // pixels
  int height = 800;
  bool fullscreen = false;
  // One tick per drawn frame, drawn as it ends, however long drawing takes; otherwise the
  // ticks that real time asks for, drawn between the last two (platform/shared/FrameLoop.h).
  bool fixedStep = false;
  std::string screenshotFile;  // the picture after the last tick of a run of limited length
  engine::RenderQuality quality = engine::RenderQuality::High;
  // The caller's work to run alongside the rest of the opening (the slow part: loading the
  // driver, making the context and the renderer ready). The opener calls it once, on its own
  // thread, after what may start other processes (the display's session bus, a sound server):
  // a process must not start one while threads of its own run. An opener that fails before
  // never calls it.
  std::function<void()> alongside;
};

// A window that shows a World and feeds it the player's input, tick by tick in the same order
// as a headless run.
class GameWindow {
 public:
  static constexpr double kStep = FrameLoop::kStep;

  virtual ~GameWindow() = default;

  // Before the first scene is built: the window's sound and drawing join the world.
  virtual void attach(engine::World& world) = 0;
  virtual void setScript(InputScript script) = 0;
  // Called after each tick with the number of ticks run so far.
  virtual void setAfterFrame(std::function<void(std::int64_t)> f) = 0;
  // Runs until `frames` ticks have passed (forever when absent), the game or the window asked
  // to quit, or `stop` became true; returns the ticks run. False in `ok` when the screenshot
  // could not be written (said on `err`).
  virtual std::int64_t run(engine::World& world, std::optional<std::int64_t> frames,
                           const std::atomic<bool>* stop, bool& ok) = 0;
};

// Opens a window, or returns null after one line on `err` saying why (no display): the
// program then runs headless.
using WindowOpener =
    std::function<std::unique_ptr<GameWindow>(const WindowOptions& options, std::ostream& err)>;

}  // namespace platform
