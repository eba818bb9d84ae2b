// The desktop window's cost, run under a display (xvfb-run -a for Mesa's software renderer):
// the time from the program's start to its first frame shown of the largest level, and that
// level's frame at 1280 x 800 at high and at low quality against a frame that only clears, in
// the same run. Vsync is off here.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "apps/stagbow/Program.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/RenderPhase.h"
#include "engine/scene/World.h"
#include "platform/desktop/gl/DesktopWindow.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/shared/InputScript.h"
#include "platform/shared/gl/FontAtlas.h"
#include "platform/shared/gl/GlRenderer.h"
#include "state/GameState.h"
#include "support/TempDir.h"

namespace {

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";

constexpr const char* kLevel = "Level5Demo";

// Content loading, the window, the level's first frame drawn and shown at high quality, and
// closing again.
void BM_StartToFirstFrame(benchmark::State& state) {
  test::TempDir data;
  const platform::WindowOpener opener = &platform::DesktopWindow::open;
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = runProgram({"--scene", kLevel, "--frames", "1", "--content",
                                   kContent.string(), "--data-dir", data.path().string()},
                                  out, err, &opener);
    if (status != 0 || err.str().find("running headless") != std::string::npos) {
      state.SkipWithError("no window opened");
      return;
    }
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// A 1280 x 800 window with the level running in it, the archer turning, for the frame
// benchmarks.
struct Scene {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<platform::FontAtlas> font;
  std::unique_ptr<platform::GlRenderer> renderer;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<platform::HeadlessRunner> runner;

  static Scene* get() {
    static Scene* made = [] {
      auto* s = new Scene;
      return s->open() ? s : nullptr;
    }();
    return made;
  }

  bool open() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("Stagbow bench", 0, 0, 1280, 800, SDL_WINDOW_OPENGL);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
      return false;
    }
    SDL_GL_SetSwapInterval(0);
    std::string error;
    font = platform::FontAtlas::load(platform::FontAtlas::kDefaultFont, error);
    renderer = std::make_unique<platform::GlRenderer>(font.get(), true);

    GameState::resetToProgramStart();
    world = std::make_unique<engine::World>();
    world->log().setKeepInMemory(false);
    engine::Content content = engine::ContentLoader::load(kContent, {STAGBOW_GENERATED_CONTENT});
    world->setAssets(content.assets);
    world->setBuildList(std::move(content.buildList));
    engine::RenderPhase::of(*world);
    runner = std::make_unique<platform::HeadlessRunner>(*world, 1);
    runner->setScript(platform::InputScript::parse(
        R"({"at": 0, "key": "LeftControl", "down": true}
{"at": 0, "axis": "Mouse X", "value": 0.3})",
        "bench"));
    world->start(*world->buildList().indexOf(kLevel));
    runner->run(60);
    return true;
  }

  void show() {
    glFinish();
    SDL_GL_SwapWindow(window);
  }
};

void BM_ClearOnlyFrame(benchmark::State& state) {
  Scene* s = Scene::get();
  if (!s) {
    state.SkipWithError("no window");
    return;
  }
  for (auto _ : state) {
    s->renderer->drawClear(1280, 800);
    s->show();
  }
}
BENCHMARK(BM_ClearOnlyFrame)->Unit(benchmark::kMillisecond);

// Argument 1: high quality, 0: low, 2: high without multisampling (to tell its cost apart).
void setQuality(const benchmark::State& state, Scene& s) {
  engine::RenderPhase::of(*s.world).setQuality(state.range(0) == 0 ? engine::RenderQuality::Low
                                                                   : engine::RenderQuality::High);
  s.renderer->setMultisample(state.range(0) != 2);
}

void countDraws(benchmark::State& state, const platform::GlRenderer& renderer) {
  state.counters["draw calls"] = renderer.stats().drawCalls;
  state.counters["shadow draw calls"] = renderer.stats().shadowDrawCalls;
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
}

// Drawing what the level holds, without stepping the game.
void BM_LevelDraw(benchmark::State& state) {
  Scene* s = Scene::get();
  if (!s) {
    state.SkipWithError("no window");
    return;
  }
  setQuality(state, *s);
  engine::RenderPhase& phase = engine::RenderPhase::of(*s->world);
  phase.collect(*s->world);
  for (auto _ : state) {
    s->renderer->draw(phase.frame(), 1280, 800);
    s->show();
  }
  countDraws(state, *s->renderer);
}
BENCHMARK(BM_LevelDraw)->Unit(benchmark::kMillisecond)->ArgName("quality")->Arg(1)->Arg(0)->Arg(2);

// A whole frame as the window runs it: the game's frame, then drawing and showing it.
void BM_LevelFrame(benchmark::State& state) {
  Scene* s = Scene::get();
  if (!s) {
    state.SkipWithError("no window");
    return;
  }
  setQuality(state, *s);
  const engine::RenderPhase& phase = engine::RenderPhase::of(*s->world);
  for (auto _ : state) {
    s->runner->run(1);
    s->renderer->draw(phase.frame(), 1280, 800);
    s->show();
  }
  countDraws(state, *s->renderer);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->ArgName("quality")->Arg(1)->Arg(0)->Arg(2);

}  // namespace
