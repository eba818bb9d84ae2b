#include "apps/stagbow/Program.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <set>

#include "apps/stagbow/CommandLine.h"
#include "apps/stagbow/autoplay/AutoPlayer.h"
#include "engine/ads/AdSimulation.h"
#include "engine/assets/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/gui/Gui.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "platform/desktop/GameWindow.h"
#include "platform/desktop/ProcessUrlOpener.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/InputScript.h"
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
constexpr int kNotWritten = 3;  // the store, the log or standard output could not be written,
                                // or memory ran out

std::filesystem::path storeFile(const CommandLine& line) {
  return engine::Store::defaultDirectory(line.dataDir) / engine::Store::kFileName;
}

// A text in double quotes, with quotes, backslashes and control characters escaped, so that
// every value shows on one line of its own.
std::string quoted(const std::string& text) {
  std::string shown = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      shown += '\\';
      shown += c;
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      shown += code;
    } else {
      shown += c;
    }
  }
  return shown + "\"";
}

// A key as store list shows it: quoted when a store file holds one that could not be typed.
std::string shownKey(const std::string& key) {
  return CommandLine::isStoreKey(key) && key.front() != '"' ? key : quoted(key);
}

std::string describe(const engine::Store::Value& v) {
  if (const int* i = std::get_if<int>(&v)) {
    return std::to_string(*i) + " (int)";
  }
  if (const float* f = std::get_if<float>(&v)) {
    return std::to_string(*f) + " (float)";
  }
  return quoted(std::get<std::string>(v)) + " (string)";
}

// Why a store keeps its values in memory, for the closing lines.
std::string whyNotSaved(const engine::Store& store) {
  switch (store.backing()) {
    case engine::Store::Backing::Busy:
      return "the store is busy (another program holds it)";
    case engine::Store::Backing::Unusable:
      return "the store cannot be used";
    default:
      return "saving failed";
  }
}

// A scene as the summary names it: its build index and name.
std::string sceneLabel(engine::World& world) {
  return std::to_string(world.activeSceneIndex()) + " \"" + world.activeSceneName() + "\"";
}

// The stream's last write failed; says so once on `err`, with the system's reason.
bool reportFailedOutput(std::ostream& stream, const std::string& name, std::ostream& err,
                        bool& reported) {
  if (stream.good()) {
    return false;
  }
  if (!reported) {
    reported = true;
    const int code = errno;  // set by the failed write, or 0
    err << "stagbow: cannot write " << name
        << (code != 0 ? std::string(": ") + std::strerror(code) : "") << '\n';
  }
  return true;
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
        err << "stagbow: " << quoted(text) << " is not a whole number from "
            << std::numeric_limits<int>::min() << " to " << std::numeric_limits<int>::max() << '\n';
        return kBadInput;
      }
    } else if (line.storeValueType == CommandLine::ValueType::Float) {
      if (const std::optional<float> f = engine::NumberText::decimalFloat(text)) {
        value = *f;
      } else {
        err << "stagbow: " << quoted(text)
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
    err << "stagbow: " << whyNotSaved(*store) << ": nothing was "
        << (verb == "set" ? "saved" : "read") << '\n';
    return kNotWritten;
  }
  int status = 0;
  errno = 0;  // so that a failure of standard output names its own reason
  if (verb == "list") {
    for (const auto& e : store->entries()) {
      out << shownKey(e.key) << " = " << describe(e.value) << '\n';
    }
  } else if (verb == "get") {
    const std::string& key = line.storeCommand[1];
    if (const auto v = store->get(key)) {
      out << describe(*v) << '\n';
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
  return reportFailedOutput(out, "to standard output", err, reported) ? kNotWritten : status;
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
  if (isInside(output, contentDir) || isInside(output, STAGBOW_GENERATED_CONTENT)) {
    return "a content file";
  }
  return {};
}

int runGame(const CommandLine& line, std::ostream& out, std::ostream& err,
            const platform::WindowOpener* openWindow) {
  interrupted = false;
  const std::filesystem::path contentDir = line.contentDir.empty()
                                               ? std::filesystem::path(STAGBOW_DEFAULT_CONTENT)
                                               : std::filesystem::path(line.contentDir);
  // The log and the picture write only files of their own.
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
      return kBadInput;
    }
  }
  std::optional<platform::InputScript> script;
  if (!line.scriptFile.empty()) {
    try {
      script = platform::InputScript::load(line.scriptFile);
    } catch (const platform::InputScript::ScriptError& e) {
      err << "stagbow: " << e.what() << '\n';
      return kBadInput;
    }
  }
  engine::Content content;
  try {
    // The sounds and textures made from code at build time sit in the build's own folder.
    content = engine::ContentLoader::load(contentDir, {STAGBOW_GENERATED_CONTENT});
  } catch (const engine::ContentError& e) {
    err << "stagbow: " << contentDir.string() << ": " << e.what() << '\n';
    return kBadInput;
  } catch (const std::exception& e) {
    err << "stagbow: " << contentDir.string() << ": the content could not be read: " << e.what()
        << '\n';
    return kBadInput;
  }
  // The simulated ad networks' rules; without the file every network fills after a short wait.
  engine::ads::AdConfig adConfig;
  if (const auto adsFile = contentDir / "ads.json"; std::filesystem::exists(adsFile)) {
    try {
      adConfig.loadFile(adsFile);
    } catch (const engine::ads::AdConfigError& e) {
      err << "stagbow: " << e.what() << '\n';
      return kBadInput;
    }
  }
  int startScene = 0;
  if (line.scene) {
    if (auto byName = content.buildList.indexOf(*line.scene)) {
      startScene = *byName;
    } else if (const auto index = engine::NumberText::whole(*line.scene);
               index && *index >= 0 && *index < content.buildList.size()) {
      startScene = static_cast<int>(*index);
    } else {
      err << "stagbow: no scene \"" << *line.scene << "\" in the build list\n";
      return kBadInput;
    }
  }
  std::ofstream logFile;
  if (!line.logFile.empty()) {
    logFile.open(line.logFile, std::ios::binary | std::ios::trunc);
    if (!logFile) {
      err << "stagbow: cannot write the log to \"" << line.logFile << "\"\n";
      return kBadInput;
    }
  }

  // A run starts from the program-start values, also when one process runs several.
  GameState::resetToProgramStart();
  engine::World world;
  world.log().setKeepInMemory(false);
  // Output that cannot be written stops the run: it would go on with everything lost.
  bool outputFailed = false;
  auto checkOutput = [&] {
    if (reportFailedOutput(out, "the log to standard output", err, outputFailed) ||
        (logFile.is_open() &&
         reportFailedOutput(logFile, "the log to \"" + line.logFile + "\"", err, outputFailed))) {
      interrupted = true;
    }
  };
  world.log().setSink([&](const std::string& l) {
    errno = 0;  // so that a failure names its own reason, not an older one
    out << l << '\n';
    if (logFile.is_open()) {
      logFile << l << '\n';
    }
    checkOutput();
  });
  world.setStore(engine::Store::open(storeFile(line), world.log()));
  world.setAssets(content.assets);
  world.setBuildList(std::move(content.buildList));
  world.screen().setSize(1280, 800);
  if (line.offline) {
    world.device().setReachability(engine::NetworkReachability::NotReachable);
  }
  // A player's run hands links to the desktop's handler. Headless, scripted or autoplay runs
  // (tests, CI, the demos) only record them, so that no automated run ever starts a browser.
  if (!line.headless && line.scriptFile.empty() && !line.autoplay) {
    world.device().setUrlOpener(std::make_unique<platform::ProcessUrlOpener>());
  }

  engine::ads::AdSimulation::of(world).config() = std::move(adConfig);

  std::unique_ptr<platform::GameWindow> window;
  if (!line.headless) {
    if (openWindow && *openWindow) {
      window = (*openWindow)(
          platform::WindowOptions{line.windowWidth, line.windowHeight, line.fullscreen,
                                  line.fixedStep, line.screenshotFile, line.quality},
          err);
    } else {
      err << "stagbow: this build opens no window; running headless\n";
    }
    if (!window && !line.screenshotFile.empty()) {
      err << "stagbow: --screenshot needs a window\n";
      return kBadInput;
    }
  }
  // The scenes the run passed through, in order, for the summary.
  std::vector<std::string> scenes;
  std::optional<autoplay::AutoPlayer> player;
  if (line.autoplay) {
    player.emplace(world);
  }
  std::function<void(std::int64_t)> afterFrame = [&, dump = line.dumpGuiFrame](std::int64_t ran) {
    if (dump && ran == *dump) {
      out << "GUI draw list of frame " << ran << ":\n" << engine::Gui::of(world).drawList().dump();
    }
    if (std::string now = sceneLabel(world); now != scenes.back()) {
      scenes.push_back(std::move(now));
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
  world.start(startScene);
  scenes.push_back(sceneLabel(world));

  auto previousInt = std::signal(SIGINT, onSignal);
  auto previousTerm = std::signal(SIGTERM, onSignal);
  bool ok = true;
  const std::int64_t ran = window ? window->run(world, line.frames, &interrupted, ok)
                                  : runner->run(line.frames, &interrupted);
  const bool signalled = interrupted && !(player && player->finished());
  std::signal(SIGINT, previousInt);
  std::signal(SIGTERM, previousTerm);
  window.reset();

  const engine::Store& store = world.store();
  world.store().save();
  errno = 0;
  out.flush();
  if (logFile.is_open()) {
    logFile.flush();
  }
  checkOutput();
  err << "stagbow: ran " << ran << " frames (" << world.time().time() << " s of game time); scene "
      << world.activeSceneIndex() << " \"" << world.activeSceneName() << "\""
      << (world.device().quitRequested() ? "; the game quit" : "") << '\n';
  err << "stagbow: scenes passed through:";
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    err << (i == 0 ? " " : ", ") << scenes[i];
  }
  err << '\n';
  if (player) {
    const char* stopped = line.frames && ran >= *line.frames ? "the time limit ran out"
                          : outputFailed                     ? "the log could not be written"
                          : signalled                        ? "interrupted"
                          : world.device().quitRequested()   ? "the game quit"
                                                             : "the window was closed";
    for (const std::string& l : player->summary(stopped)) {
      err << "stagbow: " << l << '\n';
    }
  }
  for (const std::string& l : engine::ads::AdSimulation::of(world).summary()) {
    err << "stagbow: " << l << '\n';
  }
  const std::vector<std::string> unsavedKeys = store.unsavedKeys();
  const std::set<std::string> unsaved(unsavedKeys.begin(), unsavedKeys.end());
  for (const auto& e : store.entries()) {
    err << "stagbow: " << (unsaved.contains(e.key) ? "not stored " : "stored ") << shownKey(e.key)
        << " = " << describe(e.value) << (unsaved.contains(e.key) ? ": " + whyNotSaved(store) : "")
        << '\n';
  }
  for (const std::string& key : unsaved) {
    if (!store.hasKey(key)) {
      err << "stagbow: not deleted " << shownKey(key) << ": " << whyNotSaved(store) << '\n';
    }
  }
  if (!ok) {
    return kBadInput;
  }
  return outputFailed || !unsaved.empty() ? kNotWritten : 0;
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
    return reportFailedOutput(out, "to standard output", err, reported) ? kNotWritten : 0;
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
