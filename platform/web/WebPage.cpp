#include "platform/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <iostream>

#include "engine/adclients/AdSimulation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/RenderPhase.h"
#include "engine/render/RenderQuality.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "platform/shared/OpenAlBackend.h"

namespace {

void (*dataFolderRead)() = nullptr;
platform::WebPage* attachedPage = nullptr;  // the page whose world is saved when it is left

}  // namespace

// Called by readDataFolder's script once the data folder holds what IndexedDB kept.
extern "C" EMSCRIPTEN_KEEPALIVE void stagbow_web_data_read() {
  if (dataFolderRead != nullptr) {
    dataFolderRead();
  }
}

// Called by the page as it is hidden or left.
extern "C" EMSCRIPTEN_KEEPALIVE void stagbow_web_leave() {
  if (attachedPage != nullptr) {
    attachedPage->leave();
  }
}

namespace platform {
namespace {

// A hidden page runs no frames, and a phone's browser may close it then without a word: what
// the game stored goes through to IndexedDB as the page is hidden or left.
EM_JS(void, stagbow_web_save_on_leave, (), {
  document.addEventListener(
      "visibilitychange", function() {
        if (document.hidden) {
          Module._stagbow_web_leave();
        }
      });
  window.addEventListener(
      "pagehide", function() { Module._stagbow_web_leave(); });
});

// Every log line goes to the console and to window.stagbowLog, which the page and its test
// read.
EM_JS(void, stagbow_web_log, (const char* line), {
  const text = UTF8ToString(line);
  (window.stagbowLog = window.stagbowLog || []).push(text);
  console.log(text);
});

// Writes the IndexedDB-backed folder back to IndexedDB; window.stagbowSynced counts the syncs
// that finished.
EM_JS(void, stagbow_web_sync, (), {
  FS.syncfs(
      false, function(err) {
        if (err) {
          console.warn("stagbow: the store could not be written to IndexedDB: " + err);
        } else {
          window.stagbowSynced = (window.stagbowSynced || 0) + 1;
        }
      });
});

// Mounts the folder on IndexedDB and reads back what it kept there, then starts the game.
EM_JS(void, stagbow_web_read_data, (const char* dir), {
  const path = UTF8ToString(dir);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  FS.syncfs(
      true, function(err) {
        if (err) {
          console.warn("stagbow: the stored values could not be read from IndexedDB: " + err);
        }
        Module._stagbow_web_data_read();
      });
});

// The active scene's name, for the page and its test.
EM_JS(void, stagbow_web_scene, (const char* name), { window.stagbowScene = UTF8ToString(name); });

// A browser starts a page's sound suspended until a gesture on the page allows it. Emscripten's
// OpenAL tries once, on the first touchstart, which Chrome does not count as such a gesture; so
// every gesture that does (a finger lifted, a click, a key) resumes the sound until it runs.
// A hidden page is not heard; shown again, its sound comes back once a gesture has allowed it.
// window.stagbowAudioState follows the state of the sound's Web Audio context.
// (clang-format would split JavaScript's === and !==.)
// clang-format off
EM_JS(void, stagbow_web_sound_follows_page, (), {
  var contexts = function() {
    var all = [];
    for (var id in AL.contexts) {
      all.push(AL.contexts[id].audioCtx);
    }
    return all;
  };
  var allowed = false;
  var resume = function() {
    if (!document.hidden) {
      contexts().forEach(function(ac) {
        if (ac.state !== "running") {
          ac.resume().catch(function(){});
        }
      });
    }
  };
  [ "touchend", "pointerup", "mousedown", "keydown", "click" ].forEach(
      function(type) { document.addEventListener(type, resume, true); });
  document.addEventListener(
      "visibilitychange", function() {
        if (document.hidden) {
          contexts().forEach(function(ac) { ac.suspend().catch(function(){}); });
        } else if (allowed) {
          resume();
        }
      });
  contexts().forEach(function(ac) {
    var show = function() {
      window.stagbowAudioState = ac.state;
      allowed = allowed || ac.state === "running";
    };
    show();
    ac.addEventListener("statechange", show);
  });
});
// clang-format on

// The ads on screen, for the page and its test: window.stagbowAds.shown is the full-screen ad's
// title ("" when none), .banners the banners' titles.
EM_JS(void, stagbow_web_ads, (const char* shown, const char* banners), {
  const list = UTF8ToString(banners);
  window.stagbowAds = {shown : UTF8ToString(shown), banners : list ? list.split("\n") : []};
});

// How many voices the sound has, for the page and its test.
EM_JS(void, stagbow_web_voices, (int count), { window.stagbowVoices = count; });

// The ticks that ran, in window.stagbowFrames, so that the page's test can wait for the game to
// have seen its input.
EM_JS(void, stagbow_web_ticks, (double ticks), { window.stagbowFrames = ticks; });

// Writes the parameter of the page's address into `out` and returns its length in bytes, or -1
// when the address has none.
EM_JS(int, stagbow_web_parameter, (const char* name, char* out, int size), {
  const value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
  if (value == null) {
    return -1;
  }
  stringToUTF8(value, out, size);
  return lengthBytesUTF8(value);
});

// The quality drawn at, for the page and its test.
EM_JS(void, stagbow_web_quality, (const char* quality),
      { window.stagbowQuality = UTF8ToString(quality); });

// Tells the page that the game runs.
EM_JS(void, stagbow_web_started, (), { window.stagbowStarted = true; });

}  // namespace

void WebPage::readDataFolder(void (*then)()) {
  dataFolderRead = then;
  stagbow_web_read_data(kDataDir);
}

void WebPage::pump(void (*frame)()) {
  emscripten_set_main_loop(frame, 0, false);  // each frame from requestAnimationFrame
}

void WebPage::stopPump() {
  emscripten_cancel_main_loop();
}

void WebPage::log(const std::string& line) {
  stagbow_web_log(line.c_str());
}

std::optional<std::string> WebPage::parameter(const char* name) {
  char text[64];
  const int length = stagbow_web_parameter(name, text, sizeof text);
  if (length < 0) {
    return std::nullopt;
  }
  // A longer value is no number the game takes; it is shown cut short.
  return std::string(text, std::min<std::size_t>(length, sizeof text - 1));
}

std::unique_ptr<WebPage> WebPage::open(std::ostream& err) {
  // The page's address may choose the quality ("?quality=high" or "low"); without it the game
  // draws at high and lowers itself for good when the frame rate stays low.
  engine::RenderQuality quality = engine::RenderQuality::High;
  bool chosen = false;
  const std::string text = parameter("quality").value_or("");
  if (const auto named = engine::parseRenderQuality(text)) {
    quality = *named;
    chosen = true;
  } else if (!text.empty()) {
    std::cout << "stagbow: quality=" << text
              << " is neither high nor low; the quality follows the frame rate" << std::endl;
  }
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.depth = EM_TRUE;
  // The renderer multisamples at high quality into a framebuffer of its own, as in the window,
  // so that a page lowered to low quality stops multisampling at once.
  attrs.antialias = EM_FALSE;
  attrs.preserveDrawingBuffer = EM_TRUE;  // so that the page's test can take a screenshot
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context <= 0) {
    err << "stagbow: this browser has no WebGL 2\n";
    return nullptr;
  }
  std::unique_ptr<WebPage> page(new WebPage(static_cast<int>(context)));
  if (chosen) {
    page->addressQuality_ = quality;
  }
  emscripten_webgl_make_context_current(context);
  std::string error;
  page->font_ = FontAtlas::load(FontAtlas::kDefaultFont, error);
  if (!page->font_) {
    err << "stagbow: " << error << "; text is not drawn\n";
  }
  try {
    page->renderer_ = std::make_unique<GlRenderer>(page->font_.get(), true);
  } catch (const std::exception& e) {
    err << "stagbow: WebGL cannot draw: " << e.what() << '\n';
    return nullptr;
  }
  return page;
}

WebPage::~WebPage() {
  if (attachedPage == this) {
    attachedPage = nullptr;
  }
  renderer_.reset();  // its WebGL objects go while the context is there
  emscripten_webgl_destroy_context(context_);
}

void WebPage::attach(engine::World& world) {
  world_ = &world;
  savedTransactions_ = world.store().transactions();
  attachedPage = this;
  stagbow_web_save_on_leave();
  // The page may pick its quality for the device it runs on (its frame rate), unless its
  // address names one; what the player chose on the settings screen wins over both.
  engine::GraphicsQuality& quality = engine::GraphicsQuality::of(world);
  quality.offerAutomatic(true);
  quality.setPlatformDefault(addressQuality_ ? engine::qualityLevel(*addressQuality_)
                                             : engine::QualityLevel::Automatic);
  engine::RenderPhase::of(world).setQuality(addressQuality_.value_or(engine::RenderQuality::High));
  engine::PhysicsWorld::of(world);
  loop_.emplace(world, FrameLoop::Pace::RealTime, &clock_);
  loop_->setPlatform(this);
  std::string error;
  if (std::unique_ptr<OpenAlBackend> sound = OpenAlBackend::open(error)) {
    sound_ = sound.get();
    loop_->setAudio(sound_);
    engine::AudioSystem::of(world).setBackend(std::move(sound));
    stagbow_web_sound_follows_page();
    stagbow_web_voices(0);
  } else {
    std::cout << "stagbow: " << error << "; sounds are not played" << std::endl;
  }
  input_ = std::make_unique<WebInput>(world, kCanvas);
  resize(world);
}

void WebPage::started() {
  tellQuality(
      engine::GraphicsQuality::of(*world_).drawn(engine::RenderPhase::of(*world_).quality()));
  stagbow_web_started();
}

void WebPage::tellQuality(engine::RenderQuality drawn) {
  if (toldQuality_ != drawn) {
    toldQuality_ = drawn;
    stagbow_web_quality(engine::renderQualityName(drawn));
  }
}

void WebPage::resize(engine::World& world) {
  double cssW = 0;
  double cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int w = std::max(1, static_cast<int>(cssW * ratio));
  const int h = std::max(1, static_cast<int>(cssH * ratio));
  if (w != width_ || h != height_) {
    width_ = w;
    height_ = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    world.screen().setSize(w, h);
  }
  input_->setScale({static_cast<float>(cssW), static_cast<float>(cssH)},
                   {static_cast<float>(w), static_cast<float>(h)});
}

void WebPage::pollInput(engine::World& world) {
  const double now = emscripten_get_now();
  if (lastMs_ != 0 &&
      engine::GraphicsQuality::of(world).level() == engine::QualityLevel::Automatic &&
      engine::RenderPhase::of(world).quality() == engine::RenderQuality::High &&
      frameRate_.frame((now - lastMs_) / 1000.0)) {
    engine::RenderPhase::of(world).setQuality(engine::RenderQuality::Low);
    std::cout << "stagbow: the frame rate stayed under "
              << static_cast<int>(engine::FrameRateWatch::kLowestRate)
              << " frames/s; drawing at low quality" << std::endl;
  }
  lastMs_ = now;
  resize(world);
}

void WebPage::tickInput(engine::World& /*world*/) {
  input_->beginFrame();
}

void WebPage::present(engine::World& world, bool /*last*/) {
  tellPage(world);
  renderer_->draw(engine::RenderPhase::of(world).frame(), width_, height_);
  syncSaves(world);
  stagbow_web_ticks(static_cast<double>(loop_->framesRun()));
}

void WebPage::leave() {
  if (world_ != nullptr) {
    world_->store().save();
    syncSaves(*world_);
  }
}

void WebPage::syncSaves(engine::World& world) {
  if (world.store().transactions() != savedTransactions_) {
    savedTransactions_ = world.store().transactions();
    stagbow_web_sync();
  }
}

void WebPage::tellPage(engine::World& world) {
  if (world.activeSceneName() != sceneName_) {
    sceneName_ = world.activeSceneName();
    std::cout << "stagbow: scene " << world.activeSceneIndex() << " \"" << sceneName_ << "\""
              << std::endl;
    stagbow_web_scene(sceneName_.c_str());
  }
  tellQuality(engine::RenderPhase::of(world).frame().quality);
  if (sound_ && sound_->voiceCount() != voices_) {
    voices_ = sound_->voiceCount();
    stagbow_web_voices(static_cast<int>(voices_));
  }
  const engine::ads::AdSimulation& ads = engine::ads::AdSimulation::of(world);
  const std::string shown = ads.shownAd() != nullptr ? ads.shownAd()->title() : std::string();
  std::string banners;
  for (const engine::ads::ShownBanner& b : ads.banners()) {
    banners += (banners.empty() ? "" : "\n") + b.title();
  }
  if (shown + '\0' + banners != adsShown_) {
    adsShown_ = shown + '\0' + banners;
    stagbow_web_ads(shown.c_str(), banners.c_str());
  }
}

}  // namespace platform
