#include "apps/stagbow/Program.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <exception>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <thread>

#include "apps/stagbow/Bootstrap.h"
#include "apps/stagbow/CommandLine.h"
#include "apps/stagbow/HeldStream.h"
#include "apps/stagbow/RunOutput.h"
#include "apps/stagbow/StoreText.h"
#include "apps/stagbow/autoplay/AutoPlayer.h"
#include "engine/core/NumberText.h"
#include "engine/core/OutputFile.h"
#include "engine/gui/Gui.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "platform/desktop/DataFolder.h"
#include "platform/desktop/GameWindow.h"
#include "platform/desktop/ProcessUrlOpener.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/shared/InputScript.h"
#include "state/GameState.h"

#ifndef STAGBOW_DEFAULT_CONTENT
#define STAGBOW_DEFAULT_CONTENT "content"
#endif
#ifndef STAGBOW_GENERATED_CONTENT
#define STAGBOW_GENERATED_CONTENT "generated"
#endif

namespace {

std::atomic<bool> interrupted{false};

void onSignal(int) {
  interrupted = true;
}

// Exit statuses besides 0 (a normal end).
constexpr int kNotFound = 1;    // store get: no such key
constexpr int kBadInput = 2;    // flags, script or content
constexpr int kNotWritten = 3;  // the store, the log, the screenshot or standard output could
                                // not be written, or memory ran out

const std::filesystem::path kGeneratedContent = STAGBOW_GENERATED_CONTENT;

std::filesystem::path storeFolder(const CommandLine& line) {
  return Bootstrap::storeFolder(line.dataDir, platform::DataFolder::of(Bootstrap::kProgramName));
}

std::filesystem::path storeFile(const CommandLine& line) {
  return storeFolder(line) / engine::Store::kFileName;
}

int runStoreCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const std::string& verb = line.storeCommand[0];
  // The value is checked before the store is touched.
  std::optional<engine::Store::Value> value;
  if (verb == "set") {
    const std::string& text = line.storeCommand[2];
    if (line.storeValueType == CommandLine::ValueType::Int) {
      const std::optional<std::int64_t> n = engine::NumberText::whole(text);
      if (n && *n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max()) {
        value = static_cast<int>(*n);
      } else {
        err << "stagbow: " << StoreText::quoted(text) << " is not a whole number from "
            << std::numeric_limits<int>::min() << " to " << std::numeric_limits<int>::max() << '\n';
        return kBadInput;
      }
    } else if (line.storeValueType == CommandLine::ValueType::Float) {
      if (const std::optional<float> f = engine::NumberText::decimalFloat(text)) {
        value = *f;
      } else {
        err << "stagbow: " << StoreText::quoted(text)
            << " is not a finite number within the float range (written as 2.5 or -1e3)\n";
        return kBadInput;
      }
    } else {
      value = text;
    }
  }

  engine::Log log;
  log.setSink([&](const std::string& l) { err << l << '\n'; });
  auto store = engine::Store::open(storeFile(line), log);
  if (store->backing() != engine::Store::Backing::File) {
    err << "stagbow: " << StoreText::whyNotSaved(*store) << ": nothing was "
        << (verb == "set" ? "saved" : "read") << '\n';
    return kNotWritten;
  }
  int status = 0;
  errno = 0;  // so that a failure of standard output names its own reason
  if (verb == "list") {
    for (const auto& e : store->entries()) {
      out << StoreText::key(e.key) << " = " << StoreText::value(e.value) << '\n';
    }
  } else if (verb == "get") {
    const std::string& key = line.storeCommand[1];
    if (const auto v = store->get(key)) {
      out << StoreText::value(*v) << '\n';
    } else {
      err << "stagbow: " << key << " is not set\n";
      status = kNotFound;
    }
  } else {
    const std::string& key = line.storeCommand[1];
    if (const int* i = std::get_if<int>(&*value)) {
      store->setInt(key, *i);
    } else if (const float* f = std::get_if<float>(&*value)) {
      store->setFloat(key, *f);
    } else {
      store->setString(key, std::get<std::string>(*value));
    }
    if (!store->save()) {
      err << "stagbow: " << key << " was not saved\n";
      return kNotWritten;
    }
  }
  out.flush();
  bool reported = false;
  return RunOutput::reportFailed(out, "to standard output", err, reported) ? kNotWritten : status;
}

// The path made absolute, with its symbolic links resolved as far as it exists.
std::filesystem::path resolved(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) {
    return path.lexically_normal();
  }
  std::filesystem::path real = std::filesystem::weakly_canonical(absolute, ec);
  return ec ? absolute.lexically_normal() : real;
}

bool samePlace(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return (std::filesystem::equivalent(a, b, ec) && !ec) || resolved(a) == resolved(b);
}

bool isInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const std::filesystem::path f = resolved(file);
  const std::filesystem::path d = resolved(folder);
  auto [di, fi] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
  return di == d.end() || (std::next(di) == d.end() && di->empty());
}

// What writing `output` would overwrite of what the run reads or keeps; empty when nothing.
std::string overwrites(const std::filesystem::path& output, const CommandLine& line,
                       const std::filesystem::path& contentDir) {
  const std::filesystem::path store = storeFile(line);
  std::filesystem::path journal = store;
  journal += "-journal";
  if (samePlace(output, store) || samePlace(output, journal)) {
    return "the store";
  }
  if (!line.scriptFile.empty() && samePlace(output, line.scriptFile)) {
    return "the script";
  }
  if (isInside(output, contentDir) || isInside(output, kGeneratedContent)) {
    return "a content file";
  }
  return {};
}

// The log and the picture write only files of their own; false after a line on `err`.
bool outputsAreTheirOwn(const CommandLine& line, const std::filesystem::path& contentDir,
                        std::ostream& err) {
  for (const auto& [flag, file] :
       {std::pair<const char*, const std::string&>{"--log", line.logFile},
        {"--screenshot", line.screenshotFile}}) {
    if (file.empty()) {
      continue;
    }
    std::string clash = overwrites(file, line, contentDir);
    if (clash.empty() && flag == std::string("--log") && !line.screenshotFile.empty() &&
        samePlace(file, line.screenshotFile)) {
      clash = "the screenshot";
    }
    if (!clash.empty()) {
      err << "stagbow: " << flag << " \"" << file << "\" would overwrite " << clash
          << "; give a file of its own\n";
      return false;
    }
  }
  return true;
}

// The --script file, when there is one; false after a line on `err` when it is bad.
bool loadScript(const CommandLine& line, std::optional<platform::InputScript>& script,
                std::ostream& err) {
  if (line.scriptFile.empty()) {
    return true;
  }
  try {
    script = platform::InputScript::load(line.scriptFile);
    return true;
  } catch (const platform::InputScript::ScriptError& e) {
    err << "stagbow: " << e.what() << '\n';
    return false;
  }
}

// The build index of the --scene (a name, or an index in digits), 0 without one; empty after a
// line on `err` when the build list has no such scene.
std::optional<int> startScene(const CommandLine& line, const engine::BuildList& buildList,
                              std::ostream& err) {
  if (!line.scene) {
    return 0;
  }
  if (auto byName = buildList.indexOf(*line.scene)) {
    return *byName;
  }
  if (const auto index = engine::NumberText::whole(*line.scene);
      index && *index >= 0 && *index < buildList.size()) {
    return static_cast<int>(*index);
  }
  err << "stagbow: no scene \"" << *line.scene << "\" in the build list\n";
  return std::nullopt;
}

// The world as the flags set it up, its log to `output`.
void wireWorld(engine::World& world, Bootstrap& boot, const CommandLine& line, RunOutput& output) {
  // A player's run hands links to the desktop's handler. Headless, scripted or autoplay runs
  // (tests, CI, the demos) only record them, so that no automated run ever starts a browser.
  std::unique_ptr<engine::UrlOpener> links;
  if (!line.headless && line.scriptFile.empty() && !line.autoplay) {
    links = std::make_unique<platform::ProcessUrlOpener>();
  }
  boot.wire(
      world,
      [&output](const std::string& l) {
        if (!output.write(l)) {
          interrupted = true;
        }
      },
      storeFolder(line), std::move(links));
  world.screen().setSize(1280, 800);
  if (line.offline) {
    world.device().setReachability(engine::NetworkReachability::NotReachable);
  }
}

// The window the flags ask for, or none for a headless run (said on `err` when the run asked
// for one). False in `ok` when the run needs a window that did not open.
// `alongside` goes to the opener (WindowOptions::alongside).
std::unique_ptr<platform::GameWindow> openGameWindow(const CommandLine& line,
                                                     const platform::WindowOpener* openWindow,
                                                     const std::function<void()>& alongside,
                                                     std::ostream& err, bool& ok) {
  ok = true;
  if (line.headless) {
    return nullptr;
  }
  std::unique_ptr<platform::GameWindow> window;
  if (openWindow && *openWindow) {
    window = (*openWindow)(
        platform::WindowOptions{line.windowWidth, line.windowHeight, line.fullscreen,
                                line.fixedStep, line.screenshotFile, line.quality, alongside},
        err);
  } else {
    err << "stagbow: this build opens no window; running headless\n";
  }
  if (!window && !line.screenshotFile.empty()) {
    err << "stagbow: --screenshot needs a window\n";
    ok = false;
  }
  // The picture is written after the last frame: what would refuse it is found before the
  // first.
  if (window && !line.screenshotFile.empty()) {
    try {
      engine::OutputFile::check(line.screenshotFile);
    } catch (const engine::OutputFile::Error& e) {
      err << "stagbow: cannot write the screenshot \"" << line.screenshotFile
          << "\": " << e.reason() << '\n';
      ok = false;
    }
  }
  return window;
}

// A scene as the summary names it: its build index and name.
std::string sceneLabel(engine::World& world) {
  return std::to_string(world.activeSceneIndex()) + " \"" + world.activeSceneName() + "\"";
}

// What the frames of a run leave for its closing lines.
struct Frames {
  std::int64_t ran = 0;
  bool signalled = false;  // stopped by SIGINT or SIGTERM
  bool screenshotWritten = true;
  std::vector<std::string> scenes;  // passed through, in order
};

// Starts the world at `scene` and runs its frames, in the window or headless, until the frame
// limit, the game's quit, the window's close, a signal or the autoplay's end.
Frames runFrames(engine::World& world, int scene, const CommandLine& line,
                 std::optional<platform::InputScript> script,
                 std::unique_ptr<platform::GameWindow> window,
                 std::optional<autoplay::AutoPlayer>& player, std::ostream& out) {
  Frames frames;
  std::function<void(std::int64_t)> afterFrame = [&, dump = line.dumpGuiFrame](std::int64_t ran) {
    if (dump && ran == *dump) {
      out << "GUI draw list of frame " << ran << ":\n" << engine::Gui::of(world).drawList().dump();
    }
    if (std::string now = sceneLabel(world); now != frames.scenes.back()) {
      frames.scenes.push_back(std::move(now));
    }
    if (player) {
      player->afterFrame();
      if (player->finished()) {
        interrupted = true;  // the run ends here, as an interrupted one does
      }
    }
  };
  std::optional<platform::HeadlessRunner> runner;
  if (window) {
    world.random().setSeed(line.seed);
    window->attach(world);
    if (script) {
      window->setScript(std::move(*script));
    }
    window->setAfterFrame(afterFrame);
  } else {
    runner.emplace(world, line.seed);
    if (script) {
      runner->setScript(std::move(*script));
    }
    runner->setAfterFrame(afterFrame);
  }
  world.start(scene);
  frames.scenes.push_back(sceneLabel(world));

  auto previousInt = std::signal(SIGINT, onSignal);
  auto previousTerm = std::signal(SIGTERM, onSignal);
  frames.ran = window ? window->run(world, line.frames, &interrupted, frames.screenshotWritten)
                      : runner->run(line.frames, &interrupted);
  frames.signalled = interrupted && !(player && player->finished());
  std::signal(SIGINT, previousInt);
  std::signal(SIGTERM, previousTerm);
  return frames;
}

// The closing lines on `err` and the exit status, once the store has saved and the log is
// flushed.
int closingReport(engine::World& world, const CommandLine& line, const Frames& frames,
                  const std::optional<autoplay::AutoPlayer>& player, bool outputFailed,
                  std::ostream& err) {
  err << "stagbow: ran " << frames.ran << " frames (" << world.time().time()
      << " s of game time); scene " << world.activeSceneIndex() << " \"" << world.activeSceneName()
      << "\"" << (world.device().quitRequested() ? "; the game quit" : "") << '\n';
  err << "stagbow: scenes passed through:";
  for (std::size_t i = 0; i < frames.scenes.size(); ++i) {
    err << (i == 0 ? " " : ", ") << frames.scenes[i];
  }
  err << '\n';
  if (player) {
    const char* stopped = line.frames && frames.ran >= *line.frames ? "the time limit ran out"
                          : outputFailed                            ? "the log could not be written"
                          : frames.signalled                        ? "interrupted"
                          : world.device().quitRequested()          ? "the game quit"
                                                                    : "the window was closed";
    for (const std::string& l : player->summary(stopped)) {
      err << "stagbow: " << l << '\n';
    }
  }
  const bool saved = Bootstrap::report(world, err);
  if (!frames.screenshotWritten) {
    return kNotWritten;  // said by the window
  }
  return outputFailed || !saved ? kNotWritten : 0;
}

// The content and ad rules, read on a thread of their own alongside the part of opening the
// window that `openWindow` (given the thread's start) says it may run beside (a window opens on
// the program's main thread); read after it where it says none. Their lines go to `err` once
// both are done.
std::optional<Bootstrap> loadWhileWindowOpens(
    const std::filesystem::path& contentDir, std::ostream& err,
    const std::function<void(const std::function<void()>& startLoading)>& openWindow) {
  std::optional<Bootstrap> boot;
  std::ostringstream loadErr;
  std::exception_ptr failed;
  std::optional<std::jthread> loader;
  const std::function<void()> startLoading = [&] {
    if (loader) {
      return;
    }
    loader.emplace([&] {
      try {
        boot = Bootstrap::load(contentDir, kGeneratedContent, loadErr);
      } catch (...) {
        failed = std::current_exception();  // out of memory: said on the program's thread
      }
    });
  };
  openWindow(startLoading);
  startLoading();
  loader.reset();  // joined
  err << loadErr.str();
  if (failed) {
    std::rethrow_exception(failed);
  }
  return boot;
}

int runGame(const CommandLine& line, std::ostream& out, std::ostream& err,
            const platform::WindowOpener* openWindow) {
  interrupted = false;
  const std::filesystem::path contentDir = line.contentDir.empty()
                                               ? std::filesystem::path(STAGBOW_DEFAULT_CONTENT)
                                               : std::filesystem::path(line.contentDir);
  if (!outputsAreTheirOwn(line, contentDir, err)) {
    return kBadInput;
  }
  std::optional<platform::InputScript> script;
  if (!loadScript(line, script, err)) {
    return kBadInput;
  }
  // The content is read while the window opens and its renderer makes ready, the two slowest
  // steps before the first frame; the window's lines are held back to come out where they
  // always did, after the content's, and are dropped when the run ends before.
  HeldStream windowErr(err);
  std::unique_ptr<platform::GameWindow> window;
  bool windowOk = true;
  std::optional<Bootstrap> boot =
      loadWhileWindowOpens(contentDir, err, [&](const std::function<void()>& startLoading) {
        window = openGameWindow(line, openWindow, startLoading, windowErr, windowOk);
      });
  if (!boot) {
    return kBadInput;
  }
  const std::optional<int> scene = startScene(line, boot->buildList(), err);
  if (!scene) {
    return kBadInput;
  }
  RunOutput output(out, err);
  if (!line.logFile.empty() && !output.openLogFile(line.logFile)) {
    return kBadInput;
  }

  // A run starts from the program-start values, also when one process runs several.
  GameState::resetToProgramStart();
  engine::World world;
  wireWorld(world, *boot, line, output);
  windowErr.release();
  if (!windowOk) {
    return kBadInput;
  }
  std::optional<autoplay::AutoPlayer> player;
  if (line.autoplay) {
    player.emplace(world);
  }
  const Frames frames =
      runFrames(world, *scene, line, std::move(script), std::move(window), player, out);

  world.store().save();
  if (!output.flush()) {
    interrupted = true;
  }
  return closingReport(world, line, frames, player, output.failed(), err);
}

}  // namespace

int runProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const platform::WindowOpener* openWindow) {
  std::string error;
  const std::optional<CommandLine> line = CommandLine::parse(args, error);
  if (!line) {
    err << "stagbow: " << error << "\n" << CommandLine::usage();
    return kBadInput;
  }
  if (line->help) {
    out << CommandLine::usage();
    out.flush();
    bool reported = false;
    return RunOutput::reportFailed(out, "to standard output", err, reported) ? kNotWritten : 0;
  }
  try {
    if (!line->storeCommand.empty()) {
      return runStoreCommand(*line, out, err);
    }
    return runGame(*line, out, err, openWindow);
  } catch (const std::bad_alloc&) {
    // Inputs are bounded, so this is a machine out of memory: said, not an abort.
    err << "stagbow: out of memory\n";
    return kNotWritten;
  }
}
