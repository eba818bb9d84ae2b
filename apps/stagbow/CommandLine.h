#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RenderQuality.h"

// The program's flags. Parsing never exits: errors come back as a message.
struct CommandLine {
  bool headless = false;
  bool help = false;
  std::optional<std::string> scene;    // a name, or a build index in digits
  std::optional<std::int64_t> frames;  // from --frames, or --seconds x 60
  std::uint64_t seed = 1;
  std::string contentDir;  // empty: the built-in default
  std::string dataDir;     // empty: the default location
  bool offline = false;
  std::string logFile;
  std::string scriptFile;
  bool autoplay = false;  // the program plays by itself, through the touch screen
  std::optional<std::int64_t> dumpGuiFrame;
  // The window: its size in pixels, full screen, every frame 1/60 s of game time as headless,
  // and a picture of the last frame (--frames N) written to a PNG file.
  int windowWidth = 1280;
  int windowHeight = 800;
  bool fullscreen = false;
  bool fixedStep = false;
  std::string screenshotFile;
  engine::RenderQuality quality = engine::RenderQuality::High;  // how the window draws
  // `stagbow store list|get KEY|set KEY VALUE [--int|--float]`
  std::vector<std::string> storeCommand;
  enum class ValueType { String, Int, Float } storeValueType = ValueType::String;

  static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);
  static std::string usage();
  // Keys are shown one per line by store list: one or more characters, none a control
  // character, so that a key cannot break the listing.
  static bool isStoreKey(const std::string& key);
};
