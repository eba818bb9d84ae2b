#include "platform/web/WebGame.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <variant>

#include "engine/ads/AdConfig.h"
#include "engine/ads/AdSimulation.h"
#include "engine/assets/ContentError.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLoader.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPhase.h"
#include "engine/render/RenderQuality.h"
#include "engine/store/Store.h"
#include "platform/web/WebUrlOpener.h"

namespace platform {
namespace {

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

// Counts the frames that ran in window.stagbowFrames, so that the page's test can wait for the
// game to have seen its input.
EM_JS(void, stagbow_web_frame_done, (),
      { window.stagbowFrames = (window.stagbowFrames || 0) + 1; });

// The quality drawn at, for the page and its test.
EM_JS(void, stagbow_web_quality, (const char* quality),
      { window.stagbowQuality = UTF8ToString(quality); });

// Tells the page that the game runs.
EM_JS(void, stagbow_web_started, (), { window.stagbowStarted = true; });

}  // namespace

std::unique_ptr<WebGame> WebGame::start() {
  std::unique_ptr<WebGame> game(new WebGame());
  engine::World& world = game->world_;
  engine::Content content;
  try {
    content = engine::ContentLoader::load(kContentDir, {kGeneratedDir});
  } catch (const std::exception& e) {
    std::cerr << "stagbow: the content could not be read: " << e.what() << '\n';
    return nullptr;
  }
  // The simulated ad networks' rules, as the desktop program reads them; without the file every
  // network fills after a short wait.
  engine::ads::AdConfig adConfig;
  if (const auto adsFile = std::filesystem::path(kContentDir) / kAdsFile;
      std::filesystem::exists(adsFile)) {
    try {
      adConfig.loadFile(adsFile);
    } catch (const std::exception& e) {
      std::cerr << "stagbow: " << e.what() << '\n';
      return nullptr;
    }
  }
  engine::RenderQuality quality = engine::RenderQuality::High;
  {
    // The value of "quality" in the page's address ("" without one).
    const std::string text = emscripten_run_script_string(
        "new URLSearchParams(window.location.search).get('quality') || ''");
    if (const auto chosen = engine::parseRenderQuality(text)) {
      quality = *chosen;
      game->qualityChosen_ = true;
    } else if (!text.empty()) {
      std::cout << "stagbow: quality=" << text
                << " is neither high nor low; the quality follows the frame rate" << std::endl;
    }
  }
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.depth = EM_TRUE;
  attrs.antialias = quality == engine::RenderQuality::High ? EM_TRUE : EM_FALSE;
  attrs.preserveDrawingBuffer = EM_TRUE;  // so that the page's test can take a screenshot
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context <= 0) {
    std::cerr << "stagbow: this browser has no WebGL 2\n";
    return nullptr;
  }
  game->context_ = static_cast<int>(context);
  emscripten_webgl_make_context_current(context);
  std::string error;
  game->font_ = FontAtlas::load(FontAtlas::kDefaultFont, error);
  if (!game->font_) {
    std::cerr << "stagbow: " << error << "; text is not drawn\n";
  }
  try {
    game->renderer_ = std::make_unique<GlRenderer>(game->font_.get(), false);
  } catch (const std::exception& e) {
    std::cerr << "stagbow: WebGL cannot draw: " << e.what() << '\n';
    return nullptr;
  }

  world.log().setKeepInMemory(false);
  world.log().setSink([](const std::string& line) { stagbow_web_log(line.c_str()); });
  world.setStore(
      engine::Store::open(std::filesystem::path(kDataDir) / engine::Store::kFileName, world.log()));
  game->savedTransactions_ = world.store().transactions();
  world.setAssets(content.assets);
  world.setBuildList(std::move(content.buildList));
  engine::ads::AdSimulation::of(world).config() = std::move(adConfig);
  world.device().setUrlOpener(std::make_unique<WebUrlOpener>());
  engine::RenderPhase::of(world).setQuality(quality);
  stagbow_web_quality(engine::renderQualityName(quality));
  engine::PhysicsWorld::of(world);
  if (std::unique_ptr<OpenAlBackend> sound = OpenAlBackend::open(error)) {
    game->sound_ = sound.get();
    engine::AudioSystem::of(world).setBackend(std::move(sound));
    stagbow_web_sound_follows_page();
    stagbow_web_voices(0);
  } else {
    std::cout << "stagbow: " << error << "; sounds are not played" << std::endl;
  }
  game->input_ = std::make_unique<WebInput>(world, kCanvas);
  game->resize();
  world.random().setSeed(static_cast<std::uint64_t>(emscripten_get_now()));
  world.start(0);
  stagbow_web_started();
  return game;
}

WebGame::~WebGame() {
  renderer_.reset();  // its WebGL objects go while the context is there
  if (context_ > 0) {
    emscripten_webgl_destroy_context(context_);
  }
}

void WebGame::resize() {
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
    world_.screen().setSize(w, h);
  }
  input_->setScale({static_cast<float>(cssW), static_cast<float>(cssH)},
                   {static_cast<float>(w), static_cast<float>(h)});
}

void WebGame::frame() {
  const double now = emscripten_get_now();
  const double step =
      lastMs_ == 0 ? 1.0 / 60.0 : std::clamp((now - lastMs_) / 1000.0, 0.0, kMaxFrameSeconds);
  if (lastMs_ != 0 && !qualityChosen_ && frameRate_.frame((now - lastMs_) / 1000.0)) {
    engine::RenderPhase::of(world_).setQuality(engine::RenderQuality::Low);
    std::cout << "stagbow: the frame rate stayed under "
              << static_cast<int>(engine::FrameRateWatch::kLowestRate)
              << " frames/s; drawing at low quality" << std::endl;
    stagbow_web_quality("low");
  }
  lastMs_ = now;
  resize();
  input_->beginFrame();
  world_.runFrame(step);
  if (world_.activeSceneName() != sceneName_) {
    sceneName_ = world_.activeSceneName();
    std::cout << "stagbow: scene " << world_.activeSceneIndex() << " \"" << sceneName_ << "\""
              << std::endl;
    stagbow_web_scene(sceneName_.c_str());
  }
  if (sound_) {
    if (engine::Ref<engine::Camera> camera = engine::Camera::main(world_)) {
      sound_->setListener(camera->transform().position(), camera->transform().rotation());
    }
    if (sound_->voiceCount() != voices_) {
      voices_ = sound_->voiceCount();
      stagbow_web_voices(static_cast<int>(voices_));
    }
  }
  showAds();
  renderer_->draw(engine::RenderPhase::of(world_).frame(), width_, height_);
  if (world_.store().transactions() != savedTransactions_) {
    savedTransactions_ = world_.store().transactions();
    stagbow_web_sync();
  }
  stagbow_web_frame_done();
}

void WebGame::showAds() {
  const engine::ads::AdSimulation& ads = engine::ads::AdSimulation::of(world_);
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

namespace platform {

std::string WebGame::storedValues() {
  std::string text;
  for (const auto& e : world_.store().entries()) {
    text += e.key + '=';
    if (const int* i = std::get_if<int>(&e.value)) {
      text += std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&e.value)) {
      text += std::to_string(*f);
    } else {
      text += std::get<std::string>(e.value);
    }
    text += '\n';
  }
  return text;
}

}  // namespace platform
