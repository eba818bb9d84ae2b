#include "apps/stagbow/Program.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include "apps/stagbow/CommandLine.h"
#include "engine/ads/AdSimulation.h"
#include "engine/assets/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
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

std::filesystem::path storeFile(const CommandLine& line) {
  return engine::Store::defaultDirectory(line.dataDir) / engine::Store::kFileName;
}

std::string describe(const engine::Store::Value& v) {
  if (const int* i = std::get_if<int>(&v)) {
    return std::to_string(*i) + " (int)";
  }
  if (const float* f = std::get_if<float>(&v)) {
    return std::to_string(*f) + " (float)";
  }
  return "\"" + std::get<std::string>(v) + "\" (string)";
}

// A scene as the summary names it: its build index and name.
std::string sceneLabel(engine::World& world) {
  return std::to_string(world.activeSceneIndex()) + " \"" + world.activeSceneName() + "\"";
}

int runStoreCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
  engine::Log log;
  log.setSink([&](const std::string& l) { err << l << '\n'; });
  auto store = engine::Store::open(storeFile(line), log);
  const std::string& verb = line.storeCommand[0];
  if (verb == "list") {
    for (const auto& e : store->entries()) {
      out << e.key << " = " << describe(e.value) << '\n';
    }
    return 0;
  }
  const std::string& key = line.storeCommand[1];
  if (verb == "get") {
    const auto v = store->get(key);
    if (!v) {
      err << "stagbow: " << key << " is not set\n";
      return 1;
    }
    out << describe(*v) << '\n';
    return 0;
  }
  const std::string& text = line.storeCommand[2];
  try {
    std::size_t used = 0;
    if (line.storeValueType == CommandLine::ValueType::Int) {
      const int v = std::stoi(text, &used);
      if (used != text.size())
        throw std::invalid_argument(text);
      store->setInt(key, v);
    } else if (line.storeValueType == CommandLine::ValueType::Float) {
      const float v = std::stof(text, &used);
      if (used != text.size())
        throw std::invalid_argument(text);
      store->setFloat(key, v);
    } else {
      store->setString(key, text);
    }
  } catch (const std::exception&) {
    err << "stagbow: \"" << text << "\" is not a "
        << (line.storeValueType == CommandLine::ValueType::Int ? "whole number" : "number") << '\n';
    return 2;
  }
  return store->save() ? 0 : 2;
}

int runGame(const CommandLine& line, std::ostream& out, std::ostream& err,
            const platform::WindowOpener* openWindow) {
  std::optional<platform::InputScript> script;
  if (!line.scriptFile.empty()) {
    try {
      script = platform::InputScript::load(line.scriptFile);
    } catch (const platform::InputScript::ScriptError& e) {
      err << "stagbow: " << e.what() << '\n';
      return 2;
    }
  }
  const std::filesystem::path contentDir = line.contentDir.empty()
                                               ? std::filesystem::path(STAGBOW_DEFAULT_CONTENT)
                                               : std::filesystem::path(line.contentDir);
  engine::Content content;
  try {
    // The sounds and textures made from code at build time sit in the build's own folder.
    content = engine::ContentLoader::load(contentDir, {STAGBOW_GENERATED_CONTENT});
  } catch (const engine::ContentError& e) {
    err << "stagbow: " << contentDir.string() << ": " << e.what() << '\n';
    return 2;
  } catch (const std::exception& e) {
    err << "stagbow: " << contentDir.string() << ": the content could not be read: " << e.what()
        << '\n';
    return 2;
  }
  // The simulated ad networks' rules; without the file every network fills after a short wait.
  engine::ads::AdConfig adConfig;
  if (const auto adsFile = contentDir / "ads.json"; std::filesystem::exists(adsFile)) {
    try {
      adConfig.loadFile(adsFile);
    } catch (const engine::ads::AdConfigError& e) {
      err << "stagbow: " << e.what() << '\n';
      return 2;
    }
  }
  int startScene = 0;
  if (line.scene) {
    if (auto byName = content.buildList.indexOf(*line.scene)) {
      startScene = *byName;
    } else if (!line.scene->empty() &&
               line.scene->find_first_not_of("0123456789") == std::string::npos &&
               line.scene->size() < 6 && std::stoi(*line.scene) < content.buildList.size()) {
      startScene = std::stoi(*line.scene);
    } else {
      err << "stagbow: no scene \"" << *line.scene << "\" in the build list\n";
      return 2;
    }
  }
  std::ofstream logFile;
  if (!line.logFile.empty()) {
    logFile.open(line.logFile, std::ios::binary | std::ios::trunc);
    if (!logFile) {
      err << "stagbow: cannot write the log to \"" << line.logFile << "\"\n";
      return 2;
    }
  }

  // A run starts from the program-start values, also when one process runs several.
  GameState::resetToProgramStart();
  engine::World world;
  world.log().setKeepInMemory(false);
  world.log().setSink([&](const std::string& l) {
    out << l << '\n';
    if (logFile.is_open()) {
      logFile << l << '\n';
    }
  });
  world.setStore(engine::Store::open(storeFile(line), world.log()));
  world.setAssets(content.assets);
  world.setBuildList(std::move(content.buildList));
  world.screen().setSize(1280, 800);
  if (line.offline) {
    world.device().setReachability(engine::NetworkReachability::NotReachable);
  }
  // A player's run hands links to the desktop's handler. Headless or scripted runs (tests, CI,
  // the demos) only record them, so that no automated run ever starts a browser.
  if (!line.headless && line.scriptFile.empty()) {
    world.device().setUrlOpener(std::make_unique<platform::ProcessUrlOpener>());
  }

  engine::ads::AdSimulation::of(world).config() = std::move(adConfig);

  std::unique_ptr<platform::GameWindow> window;
  if (!line.headless) {
    if (openWindow && *openWindow) {
      window = (*openWindow)(
          platform::WindowOptions{line.windowWidth, line.windowHeight, line.fullscreen,
                                  line.fixedStep, line.screenshotFile},
          err);
    } else {
      err << "stagbow: this build opens no window; running headless\n";
    }
    if (!window && !line.screenshotFile.empty()) {
      err << "stagbow: --screenshot needs a window\n";
      return 2;
    }
  }
  // The scenes the run passed through, in order, for the summary.
  std::vector<std::string> scenes;
  std::function<void(std::int64_t)> afterFrame = [&, dump = line.dumpGuiFrame](std::int64_t ran) {
    if (dump && ran == *dump) {
      out << "GUI draw list of frame " << ran << ":\n" << engine::Gui::of(world).drawList().dump();
    }
    if (std::string now = sceneLabel(world); now != scenes.back()) {
      scenes.push_back(std::move(now));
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

  interrupted = false;
  auto previousInt = std::signal(SIGINT, onSignal);
  auto previousTerm = std::signal(SIGTERM, onSignal);
  bool ok = true;
  const std::int64_t ran = window ? window->run(world, line.frames, &interrupted, ok)
                                  : runner->run(line.frames, &interrupted);
  std::signal(SIGINT, previousInt);
  std::signal(SIGTERM, previousTerm);
  window.reset();

  world.store().save();
  out.flush();
  err << "stagbow: ran " << ran << " frames (" << world.time().time() << " s of game time); scene "
      << world.activeSceneIndex() << " \"" << world.activeSceneName() << "\""
      << (world.device().quitRequested() ? "; the game quit" : "") << '\n';
  err << "stagbow: scenes passed through:";
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    err << (i == 0 ? " " : ", ") << scenes[i];
  }
  err << '\n';
  for (const std::string& l : engine::ads::AdSimulation::of(world).summary()) {
    err << "stagbow: " << l << '\n';
  }
  for (const auto& e : world.store().entries()) {
    err << "stagbow: stored " << e.key << " = " << describe(e.value) << '\n';
  }
  return ok ? 0 : 2;
}

}  // namespace

int runProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const platform::WindowOpener* openWindow) {
  std::string error;
  const std::optional<CommandLine> line = CommandLine::parse(args, error);
  if (!line) {
    err << "stagbow: " << error << "\n" << CommandLine::usage();
    return 2;
  }
  if (line->help) {
    out << CommandLine::usage();
    return 0;
  }
  if (!line->storeCommand.empty()) {
    return runStoreCommand(*line, out, err);
  }
  return runGame(*line, out, err, openWindow);
}
