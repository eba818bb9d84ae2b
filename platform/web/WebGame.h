#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/FrameRateWatch.h"
#include "engine/scene/World.h"
#include "platform/desktop/FontAtlas.h"
#include "platform/desktop/gl/GlRenderer.h"
#include "platform/shared/OpenAlBackend.h"
#include "platform/web/WebInput.h"

namespace platform {

// The game in the page: the world with the content preloaded into the page's file system, the
// store on the IndexedDB-backed folder /data (written back to IndexedDB after every save),
// drawn by the desktop's renderer on WebGL 2, one frame per animation frame, heard through the
// desktop's OpenAL backend on emscripten's OpenAL (Web Audio). The page's address may choose
// the drawing quality (?quality=high or ?quality=low); without it the game draws at high and
// lowers itself for good when the frame rate stays low (FrameRateWatch). The canvas
// multisamples unless low was chosen.
class WebGame {
 public:
  static constexpr const char* kCanvas = "#canvas";
  static constexpr const char* kContentDir = "/content";
  static constexpr const char* kGeneratedDir = "/generated";
  static constexpr const char* kDataDir = "/data";
  static constexpr const char* kAdsFile = "ads.json";     // in the content folder
  static constexpr double kMaxFrameSeconds = 1.0 / 15.0;  // a stall does not fling objects

  // Null, after a line on the console, when the content or WebGL 2 cannot be had.
  static std::unique_ptr<WebGame> start();
  ~WebGame();

  // One animation frame: input, the world's frame, drawing, and the store's sync.
  void frame();
  // Every stored value as a "key=value" line.
  std::string storedValues();

 private:
  WebGame() = default;
  void resize();
  // Tells the page when the ads on screen change.
  void showAds();

  engine::World world_;
  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  std::unique_ptr<FontAtlas> font_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<WebInput> input_;
  OpenAlBackend* sound_ = nullptr;  // the world's audio backend, heard from the main camera
  std::size_t voices_ = 0;          // the sound's voices as the page last saw them
  std::string adsShown_;            // the ads on screen as the page last saw them
  int width_ = 0;
  int height_ = 0;
  double lastMs_ = 0;
  std::uint64_t savedTransactions_ = 0;
  std::string sceneName_;  // the active scene's, said on the console when it changes
  bool qualityChosen_ = false;
  engine::FrameRateWatch frameRate_;
};

}  // namespace platform
