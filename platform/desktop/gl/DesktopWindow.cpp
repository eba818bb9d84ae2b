/*
 * Opens an SDL window with an OpenGL context, ties it to a world and serves the frame loop as its
 * platform. open() builds the window, attach() creates the loop and run() drives it, so they are
 * called in that order. For each drawn frame the loop calls pollInput(), then tickInput() before
 * each tick, then present(). The first two leave a time and a tick count behind, from which
 * present() keeps the averages that overlay() shows. A failed screenshot does not stop the run; it
 * is remembered in ok_ and handed back by run().
 */
#include "platform/desktop/gl/DesktopWindow.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderPhase.h"
#include "platform/desktop/PngFile.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

double millisBetween(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double millisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A moving average that follows a change within some tens of samples: 10 followed by a sample of
// 20 gives 11. An average of exactly 0 counts as not started and takes the sample whole, so the
// first reading is not dragged down by the initial zero.
void smooth(double& average, double sample) {
  average = average == 0 ? sample : average * 0.9 + sample * 0.1;
}

bool hasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as missing; either display system is enough.
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

std::unique_ptr<GameWindow> DesktopWindow::open(const WindowOptions& options, std::ostream& err) {
  if (!hasDisplay()) {
    err << "stagbow: no display; running headless\n";
    return nullptr;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    err << "stagbow: no display (" << SDL_GetError() << "); running headless\n";
    return nullptr;
  }
  // The display's session bus and the sound server may be started as processes of their own,
  // which is only safe while this process runs no other threads; the caller's work alongside
  // starts after them.
  std::string audioError;
  // A missing sound device does not keep the window from opening: the error text travels to the
  // constructor, which reports it once drawing is ready.
  std::unique_ptr<OpenAlBackend> audio = OpenAlBackend::open(audioError);
  if (options.alongside) {
    options.alongside();
  }
  // The context attributes take effect at creation, so they are set before the window and its
  // context are made.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  SDL_Window* window = SDL_CreateWindow("Stagbow", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
  if (window == nullptr) {
    err << "stagbow: no window could open (" << SDL_GetError() << "); running headless\n";
    SDL_Quit();
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    err << "stagbow: no OpenGL 3.3 context (" << SDL_GetError() << "); running headless\n";
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  try {
    // From this call on the window and context belong to the constructor, which releases them
    // itself when it throws; releasing them again in the catch below would be a double free.
    return std::unique_ptr<GameWindow>(
        new DesktopWindow(options, window, context, err, std::move(audio), audioError));
  } catch (const std::exception& e) {
    err << "stagbow: the window cannot draw (" << e.what() << "); running headless\n";
    return nullptr;
  }
}

DesktopWindow::DesktopWindow(const WindowOptions& options, SDL_Window* window,
                             SDL_GLContext context, std::ostream& err,
                             std::unique_ptr<OpenAlBackend> audio, const std::string& audioError)
    : options_(options), window_(window), context_(context), err_(err), audio_(std::move(audio)) {
  options_.alongside = nullptr;  // called while opening only
  try {
    SDL_GL_SetSwapInterval(1);  // vsync where the driver has it
    err_ << "stagbow: OpenGL " << reinterpret_cast<const char*>(glGetString(GL_VERSION)) << " on "
         << reinterpret_cast<const char*>(glGetString(GL_RENDERER)) << '\n';
    std::string error;
    font_ = FontAtlas::load(FontAtlas::kDefaultFont, error);
    // Without a font the renderer gets a null atlas and the game still runs.
    if (!font_) {
      err_ << "stagbow: " << error << "; text is not drawn\n";
    }
    renderer_ = std::make_unique<GlRenderer>(font_.get(), true);
    int w = 0;
    int h = 0;
    // The drawable size counts pixels, the window size screen units. On a high-density display at
    // scale 2, a 1280 x 720 window has 2560 x 1440 pixels to draw.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    renderer_->warmUp(options_.quality, w, h);
    if (!audio_) {
      err_ << "stagbow: " << audioError << "; sounds are not played\n";
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor threw, so its steps are repeated
    // here in the same order.
    renderer_.reset();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
    throw;
  }
}

DesktopWindow::~DesktopWindow() {
  renderer_.reset();  // its OpenGL objects go while the context is there
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void DesktopWindow::attach(engine::World& world) {
  engine::RenderPhase::of(world).setQuality(options_.quality);
  // The physics system exists from now on, so a second clock after it marks its end.
  engine::PhysicsWorld::of(world);
  // The second clock writes into the first one's Times, so both halves of a measurement meet in
  // one object. In a world without a first clock times_ stays null and the overlay shows zeros.
  if (auto* first = world.system<PhaseClock>()) {
    times_ = first->times();
    world.addSystem(std::make_unique<PhaseClock>(false, times_));
  }
  // The loop keeps a reference to the world and a pointer to clock_, so the world must outlive its
  // use. Attaching again makes a new loop, without the earlier script or after-frame callback.
  loop_.emplace(world, options_.fixedStep ? FrameLoop::Pace::Fixed : FrameLoop::Pace::RealTime,
                &clock_);
  loop_->setPlatform(this);
  if (audio_) {
    // The raw pointer is taken before the next line moves ownership to the world's audio system;
    // afterwards audio_ is null, and the loop's pointer is good only while that system keeps the
    // backend.
    loop_->setAudio(audio_.get());
    engine::AudioSystem::of(world).setBackend(std::move(audio_));
  }
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  world.screen().setSize(w, h);
}

void DesktopWindow::pollInput(engine::World& world) {
  const Clock::time_point start = Clock::now();
  // The first poll has no earlier one to measure from, so it only records its time.
  if (lastPoll_ != Clock::time_point{}) {
    smooth(frameMs_, millisBetween(lastPoll_, start));
  }
  lastPoll_ = start;
  int ww = 0;
  int wh = 0;
  int dw = 0;
  int dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  const engine::Vector2 windowSize{static_cast<float>(ww), static_cast<float>(wh)};
  const engine::Vector2 drawableSize{static_cast<float>(dw), static_cast<float>(dh)};
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      SDL_GL_GetDrawableSize(window_, &dw, &dh);
      world.screen().setSize(dw, dh);
    }
    switch (input_.handle(event, world, windowSize, drawableSize)) {
      case DesktopInput::Command::Quit:
        // This only asks: the loop looks at the request before each tick, and still presents the
        // current drawn frame.
        world.device().quit();
        break;
      case DesktopInput::Command::ToggleFullscreen: {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        break;
      }
      case DesktopInput::Command::ToggleOverlay:
        overlayShown_ = !overlayShown_;
        break;
      case DesktopInput::Command::None:
        break;
    }
  }
  // A scripted run stays reproducible: its low-memory notices come from the script alone.
  if (memory_.takeNotice() && !loop_->hasScript()) {
    world.device().raiseLowMemory();
  }
  polled_ = Clock::now();
}

void DesktopWindow::tickInput(engine::World& world) {
  input_.beginFrame(world);
  // Counts the ticks of the current drawn frame; present() reads the count and sets it back to 0.
  ++ticks_;
}

std::vector<engine::DrawCommand> DesktopWindow::overlay(engine::World& world) const {
  const GlRenderer::Stats& s = renderer_->stats();
  // Before a second poll there is no frame time, and the guard avoids dividing by zero. Ticks per
  // second follow from the drawn rate: 120 drawn frames/s with 0.5 ticks each show as 60.
  const double drawnPerSecond = frameMs_ > 0 ? 1000.0 / frameMs_ : 0.0;
  char text[512];
  std::snprintf(text, sizeof text,
                "%.0f ticks/s, %.0f drawn frames/s (%.1f ms)\n"
                "ticks %.2f ms: behaviours %.2f, physics %.2f\n"
                "draw %.2f ms, %d draw calls (%d for shadows), %zu triangles\n"
                "objects %zu, %s quality, %d samples",
                drawnPerSecond * ticksPerFrame_, drawnPerSecond, frameMs_, updateMs_,
                times_ ? times_->behavioursMs() : 0.0, times_ ? times_->physicsMs() : 0.0, drawMs_,
                s.drawCalls, s.shadowDrawCalls, s.triangles, world.objects().size(),
                engine::renderQualityName(engine::RenderPhase::of(world).frame().quality),
                renderer_->samples());
  engine::DrawCommand box;
  box.kind = engine::DrawCommand::Kind::Rectangle;
  box.rect = {8, 8, 420, 100};
  box.color = {0, 0, 0, 0.6f};
  engine::DrawCommand label;
  label.kind = engine::DrawCommand::Kind::Text;
  label.rect = {16, 12, 404, 92};
  label.text = text;
  label.fontSize = 14;
  label.color = engine::Color::white();
  return {box, label};
}

void DesktopWindow::present(engine::World& world, bool last) {
  const Clock::time_point start = Clock::now();
  // Covers everything between the end of polling and this call: the ticks and the loop's own work
  // after them.
  smooth(updateMs_, millisBetween(polled_, start));
  smooth(ticksPerFrame_, std::exchange(ticks_, 0));
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  renderer_->draw(engine::RenderPhase::of(world).frame(), w, h);
  if (overlayShown_) {
    // The overlay is built after the world is drawn, so its draw counts are this picture's, while
    // the draw time is still the average up to the previous one.
    renderer_->drawGui(overlay(world), w, h);
  }
  // The pixels are read before the swap, since the back buffer's contents are undefined after it.
  // `last` is set only in a run with a tick limit, so an endless run takes no screenshot.
  if (last && !options_.screenshotFile.empty()) {
    std::string why;
    if (!PngFile::write(options_.screenshotFile, w, h, renderer_->readPixels(w, h), &why)) {
      err_ << "stagbow: cannot write the screenshot \"" << options_.screenshotFile << "\": " << why
           << '\n';
      ok_ = false;
    }
  }
  // Measured before the swap, which may wait for the display and would hide the real cost of
  // drawing.
  smooth(drawMs_, millisSince(start));
  SDL_GL_SwapWindow(window_);
}

// The world is the one given to attach(), already held by the loop. Since ok_ is never set back to
// true, a failed screenshot also marks later runs as failed.
std::int64_t DesktopWindow::run(engine::World& /*world*/, std::optional<std::int64_t> frames,
                                const std::atomic<bool>* stop, bool& ok) {
  const std::int64_t ran = loop_->run(frames, stop);
  ok = ok_;
  return ran;
}

}  // namespace platform
