#pragma once

#include <SDL.h>

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>

#include "platform/desktop/DesktopInput.h"
#include "platform/desktop/GameWindow.h"
#include "platform/desktop/MemoryPressureMonitor.h"
#include "platform/desktop/gl/PhaseClock.h"
#include "platform/shared/FrameLoop.h"
#include "platform/shared/FramePlatform.h"
#include "platform/shared/OpenAlBackend.h"
#include "platform/shared/SteadyClock.h"
#include "platform/shared/gl/FontAtlas.h"
#include "platform/shared/gl/GlRenderer.h"

namespace platform {

// The desktop program's window: SDL2 with an OpenGL 3.3 core context, resizable, F11 for full
// screen, F3 for the debug overlay; the game's sound through OpenAL Soft where there is a
// device. Its frames are the shared frame loop's, for which it polls the events and draws.
class DesktopWindow : public GameWindow, private FramePlatform {
 public:
  // A WindowOpener: null, after one line on err, where no window can open.
  static std::unique_ptr<GameWindow> open(const WindowOptions& options, std::ostream& err);
  ~DesktopWindow() override;

  // Before setScript and setAfterFrame.
  void attach(engine::World& world) override;
  void setScript(InputScript script) override { loop_->setScript(std::move(script)); }
  void setAfterFrame(std::function<void(std::int64_t)> f) override {
    loop_->setAfterFrame(std::move(f));
  }
  std::int64_t run(engine::World& world, std::optional<std::int64_t> frames,
                   const std::atomic<bool>* stop, bool& ok) override;

 private:
  DesktopWindow(const WindowOptions& options, SDL_Window* window, SDL_GLContext context,
                std::ostream& err, std::unique_ptr<OpenAlBackend> audio,
                const std::string& audioError);
  using Clock = std::chrono::steady_clock;
  void pollInput(engine::World& world) override;
  void tickInput(engine::World& world) override;
  void present(engine::World& world, bool last) override;
  std::vector<engine::DrawCommand> overlay(engine::World& world) const;

  WindowOptions options_;
  SDL_Window* window_;
  SDL_GLContext context_;
  std::ostream& err_;
  std::unique_ptr<FontAtlas> font_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<OpenAlBackend> audio_;  // until attached to a world
  std::shared_ptr<PhaseClock::Times> times_;
  DesktopInput input_;
  MemoryPressureMonitor memory_;
  SteadyClock clock_;
  std::optional<FrameLoop> loop_;  // from attach on
  bool ok_ = true;                 // false once a screenshot could not be written
  Clock::time_point lastPoll_;     // the start of the last drawn frame's input, for the overlay
  Clock::time_point polled_;       // the end of this drawn frame's input
  bool overlayShown_ = false;
  int ticks_ = 0;       // run in this drawn frame
  double frameMs_ = 0;  // smoothed, for the overlay: between drawn frames
  double ticksPerFrame_ = 0;
  double updateMs_ = 0;  // the ticks of a drawn frame
  double drawMs_ = 0;
};

}  // namespace platform
