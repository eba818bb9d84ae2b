#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/FrameRateWatch.h"
#include "engine/render/RenderQuality.h"
#include "platform/shared/FrameLoop.h"
#include "platform/shared/FramePlatform.h"
#include "platform/shared/SteadyClock.h"
#include "platform/shared/gl/FontAtlas.h"
#include "platform/shared/gl/GlRenderer.h"
#include "platform/web/WebInput.h"

namespace engine {
class World;
}

namespace platform {

class OpenAlBackend;

// The browser's side of the game: the canvas with its WebGL 2 context, drawn by the shared
// OpenGL renderer; the page's input; the sound through the shared OpenAL backend on
// emscripten's OpenAL (Web Audio); the store's folder kept in IndexedDB; and the frame pump,
// one drawn frame of the shared frame loop per animation frame. What the game does is told to
// the page (window.stagbowLog, stagbowScene, stagbowAds, stagbowVoices, and stagbowFrames, the
// ticks run), which the page's test reads.
class WebPage : private FramePlatform {
 public:
  static constexpr const char* kCanvas = "#canvas";
  static constexpr const char* kDataDir = "/data";  // the store's folder, kept in IndexedDB

  // Mounts kDataDir on IndexedDB and calls `then` once what IndexedDB kept of it has been read
  // (or could not be, said on the console).
  static void readDataFolder(void (*then)());
  // Calls `frame` once per animation frame from now on, until stopPump.
  static void pump(void (*frame)());
  static void stopPump();
  // A log line to the console and to window.stagbowLog.
  static void log(const std::string& line);
  // The value of a parameter of the page's address (?seed=5), absent when it has none.
  static std::optional<std::string> parameter(const char* name);

  // The canvas's WebGL 2 context with the renderer; null after a line on `err` where it cannot
  // be had.
  static std::unique_ptr<WebPage> open(std::ostream& err);
  ~WebPage() override;
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  // Before the first scene is built: the drawing, the sound and the page's input join the world.
  void attach(engine::World& world);
  // Tells the page that the game runs.
  void started();
  // One animation frame: the ticks due since the last, then the picture.
  void frame() { loop_->frame(); }
  // The page is hidden or left: it may run no frame again, so what the game stored is saved and
  // written through to IndexedDB now.
  void leave();

 private:
  explicit WebPage(int context) : context_(context) {}
  void pollInput(engine::World& world) override;
  void tickInput(engine::World& world) override;
  void present(engine::World& world, bool last) override;
  void resize(engine::World& world);
  // Tells the page what changed in the frame: the scene, the sound's voices, the ads on screen.
  void tellPage(engine::World& world);
  // Tells the page the quality drawn (window.stagbowQuality) when it changes.
  void tellQuality(engine::RenderQuality drawn);
  // Writes the store's folder back to IndexedDB when a save wrote to it since the last time.
  void syncSaves(engine::World& world);

  int context_;                     // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  engine::World* world_ = nullptr;  // from attach on
  std::unique_ptr<FontAtlas> font_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<WebInput> input_;
  SteadyClock clock_;
  std::optional<FrameLoop> loop_;   // from attach on
  OpenAlBackend* sound_ = nullptr;  // the world's audio backend
  std::size_t voices_ = 0;          // the sound's voices as the page last saw them
  std::string adsShown_;            // the ads on screen as the page last saw them
  std::string sceneName_;           // the active scene's, said on the console when it changes
  int width_ = 0;
  int height_ = 0;
  // The quality the page's address names; otherwise the page picks by its frame rate.
  std::optional<engine::RenderQuality> addressQuality_;
  std::optional<engine::RenderQuality> toldQuality_;  // what the page last heard is drawn
  engine::FrameRateWatch frameRate_;
  double lastMs_ = 0;  // when the last frame's input was read
  std::uint64_t savedTransactions_ = 0;
};

}  // namespace platform
