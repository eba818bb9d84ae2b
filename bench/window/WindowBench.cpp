// The desktop window's cost, run under a display (xvfb-run -a for Mesa's software renderer):
// the time from the program's start to its first frame shown of the largest level, that level's
// frame at 1280 x 800 at high and at low quality against a frame that only clears, and its drawn
// frame at a fixed step against the same drawn between ticks, in the same run, and a frame of
// many models drawn instanced against the same drawn one call per model. Vsync is off here.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "apps/stagbow/Program.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Model.h"
#include "engine/render/RenderPhase.h"
#include "engine/scene/World.h"
#include "platform/desktop/gl/DesktopWindow.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/shared/FrameClock.h"
#include "platform/shared/FrameLoop.h"
#include "platform/shared/FramePlatform.h"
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

constexpr int kSide = 100;

// 10,000 models of one kind (each of its parts an item) on a 100 x 100 grid seen from straight
// above, every one in view, lit as the level is, without ground, grass or shadows.
engine::RenderFrame manyModels(Scene& s, const std::vector<engine::Model::Part>& parts) {
  engine::RenderFrame frame = engine::RenderPhase::of(*s.world).frame();
  frame.items.clear();
  frame.shadows.clear();
  frame.water.clear();
  frame.grass.clear();
  frame.ground.reset();
  frame.gui = nullptr;
  frame.indicator.clear();
  frame.fog = false;
  frame.width = 1280;
  frame.height = 800;
  frame.hasCamera = true;
  frame.cameraPosition = {0.0f, 150.0f, 0.0f};
  const engine::Quaternion down =
      engine::Quaternion::lookRotation({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  frame.view = engine::Matrix4::view(frame.cameraPosition, down);
  frame.projection = engine::Matrix4::perspective(60.0f, 1280.0f / 800.0f, 0.3f, 400.0f);
  frame.sunShadow = engine::ShadowCascades::fit(frame.cameraPosition, down, 60.0f, 1280.0f / 800.0f,
                                                0.3f, frame.lightDirection);
  constexpr float kSpacing = 1.5f;
  for (int row = 0; row < kSide; ++row) {
    for (int column = 0; column < kSide; ++column) {
      const engine::Matrix4 placed = engine::Matrix4::trs(
          {(static_cast<float>(column) - 0.5f * (kSide - 1)) * kSpacing, 0.0f,
           (static_cast<float>(row) - 0.5f * (kSide - 1)) * kSpacing},
          engine::Quaternion::euler(0.0f, static_cast<float>((row * kSide + column) * 37 % 360),
                                    0.0f),
          engine::Vector3::one());
      for (const engine::Model::Part& part : parts) {
        frame.items.push_back(
            {part.mesh ? part.mesh : engine::PrimitiveMesh::get(part.shape),
             placed * engine::Matrix4::trs(part.position, part.rotation, part.scale), part.color,
             part.texture, true});
      }
    }
  }
  return frame;
}

// A frame of 10,000 static models. Arguments: batched 1 as the renderer draws (instanced, a call
// per mesh and texture), 0 one draw call per item; quality 0 low, 1 high; model 0 the generated
// rock (two parts, 84 triangles), 1 the built-in box (12 triangles).
void BM_ManyStaticModels(benchmark::State& state) {
  Scene* s = Scene::get();
  if (!s) {
    state.SkipWithError("no window");
    return;
  }
  std::vector<engine::Model::Part> parts;
  if (state.range(2) == 0) {
    const auto rock =
        std::dynamic_pointer_cast<const engine::Model>(s->world->assets().get("rock"));
    if (!rock) {
      state.SkipWithError("no rock model");
      return;
    }
    parts = rock->parts();
  } else {
    engine::Model::Part box;
    box.color = {0.5f, 0.5f, 0.47f};
    parts.push_back(box);
  }
  engine::RenderFrame frame = manyModels(*s, parts);
  frame.quality = state.range(1) == 0 ? engine::RenderQuality::Low : engine::RenderQuality::High;
  std::size_t triangles = 0;
  for (const engine::RenderFrame::Item& item : frame.items) {
    triangles += item.mesh->triangleCount();
  }
  s->renderer->setMultisample(true);
  s->renderer->setMaxInstancesPerBatch(state.range(0) == 1 ? std::numeric_limits<std::size_t>::max()
                                                           : 1);
  for (auto _ : state) {
    s->renderer->draw(frame, 1280, 800);
    s->show();
  }
  s->renderer->setMaxInstancesPerBatch(std::numeric_limits<std::size_t>::max());
  countDraws(state, *s->renderer);
  // Every model drawn, none culled (the sky is drawn too).
  if (s->renderer->stats().triangles < triangles) {
    state.SkipWithError("not every model in view");
  }
}
BENCHMARK(BM_ManyStaticModels)
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"batched", "quality", "model"})
    ->Args({1, 0, 0})
    ->Args({0, 0, 0})
    ->Args({1, 1, 0})
    ->Args({0, 1, 0})
    ->Args({1, 0, 1})
    ->Args({0, 0, 1});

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

// The largest level in its own window's world, run by the frame loop as the window runs it, at
// a fixed step (one tick, drawn as it ends: the drawn frame before ticks were drawn between)
// or at real time on a display of the given rate, drawn between the last two ticks.
class LevelFrames : private platform::FramePlatform, private platform::FrameClock {
 public:
  static constexpr const char* kLevel = "Level5Demo";

  explicit LevelFrames(std::optional<double> refreshSeconds) : refresh_(refreshSeconds) {
    Scene* s = Scene::get();  // the window and its renderer
    if (s == nullptr) {
      return;
    }
    scene_ = s;
    engine::Content content = engine::ContentLoader::load(kContent, {STAGBOW_GENERATED_CONTENT});
    world_.log().setKeepInMemory(false);
    world_.setAssets(content.assets);
    world_.setBuildList(std::move(content.buildList));
    world_.screen().setSize(1280, 800);
    engine::RenderPhase::of(world_);
    world_.random().setSeed(1);
    loop_.emplace(world_,
                  refresh_ ? platform::FrameLoop::Pace::RealTime : platform::FrameLoop::Pace::Fixed,
                  static_cast<const platform::FrameClock*>(this));
    loop_->setPlatform(this);
    loop_->setScript(platform::InputScript::parse(
        R"({"at": 0, "axis": "Vertical", "value": 1}
{"at": 0, "axis": "Mouse X", "value": 0.3})",
        "bench"));
    GameState::resetToProgramStart();
    world_.start(*world_.buildList().indexOf(kLevel));
    while (loop_->framesRun() < 60) {
      frame();
    }
  }

  bool ready() const { return scene_ != nullptr; }
  // One drawn frame, the display's refresh later than the last.
  int frame() {
    now_ += refresh_.value_or(platform::FrameLoop::kStep);
    return loop_->frame();
  }
  const platform::GlRenderer& renderer() const { return *scene_->renderer; }

 private:
  double seconds() const override { return now_; }
  void pollInput(engine::World&) override {}
  void tickInput(engine::World&) override {}
  void present(engine::World& world, bool) override {
    scene_->renderer->draw(engine::RenderPhase::of(world).frame(), 1280, 800);
    scene_->show();
  }

  std::optional<double> refresh_;
  Scene* scene_ = nullptr;
  engine::World world_;
  std::optional<platform::FrameLoop> loop_;
  double now_ = 0;
};

// The largest level's drawn frame: 0 at a fixed step; at real time between ticks on a display
// of 1 60 Hz (a tick each), 2 144 Hz (a tick every 2.4 drawn frames).
void BM_LargestLevelDrawnFrame(benchmark::State& state) {
  const std::optional<double> refresh[] = {std::nullopt, 1.0 / 60, 1.0 / 144};
  LevelFrames level(refresh[state.range(0)]);
  if (!level.ready()) {
    state.SkipWithError("no window");
    return;
  }
  std::int64_t ticks = 0;
  for (auto _ : state) {
    ticks += level.frame();
  }
  state.counters["ticks per frame"] =
      static_cast<double>(ticks) / static_cast<double>(state.iterations());
  state.counters["draw calls"] = level.renderer().stats().drawCalls;
}
BENCHMARK(BM_LargestLevelDrawnFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
