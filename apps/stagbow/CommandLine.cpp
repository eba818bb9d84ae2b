#include "apps/stagbow/CommandLine.h"

#include <charconv>
#include <cmath>

namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args,
                                              std::string& error) {
  CommandLine line;
  std::size_t i = 0;
  if (!args.empty() && args[0] == "store") {
    ++i;
    while (i < args.size() && args[i].rfind("--", 0) != 0) {
      line.storeCommand.push_back(args[i++]);
    }
    const std::size_t n = line.storeCommand.size();
    const std::string verb = n > 0 ? line.storeCommand[0] : "";
    if (!((verb == "list" && n == 1) || (verb == "get" && n == 2) || (verb == "set" && n == 3))) {
      error = "store takes: list | get KEY | set KEY VALUE [--int|--float]";
      return std::nullopt;
    }
  }
  bool sawFrames = false;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    const bool storeMode = !line.storeCommand.empty();
    if (a == "--help" || a == "-h") {
      line.help = true;
    } else if (a == "--data-dir") {
      const std::string* v = value();
      if (!v)
        return std::nullopt;
      line.dataDir = *v;
    } else if (storeMode && (a == "--int" || a == "--float")) {
      if (line.storeCommand[0] != "set") {
        error = a + " goes with store set";
        return std::nullopt;
      }
      line.storeValueType = a == "--int" ? ValueType::Int : ValueType::Float;
    } else if (storeMode) {
      error = "unknown flag \"" + a + "\" for store";
      return std::nullopt;
    } else if (a == "--headless") {
      line.headless = true;
    } else if (a == "--offline") {
      line.offline = true;
    } else if (a == "--fullscreen") {
      line.fullscreen = true;
    } else if (a == "--fixed-step") {
      line.fixedStep = true;
    } else if (a == "--window") {
      const std::string* v = value();
      if (!v)
        return std::nullopt;
      const std::size_t x = v->find('x');
      int w = 0;
      int h = 0;
      if (x == std::string::npos || !parseNumber(v->substr(0, x), w) ||
          !parseNumber(v->substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
        error = "--window takes WIDTHxHEIGHT in pixels, 64 to 16384 each, not \"" + *v + "\"";
        return std::nullopt;
      }
      line.windowWidth = w;
      line.windowHeight = h;
    } else if (a == "--screenshot") {
      const std::string* v = value();
      if (!v)
        return std::nullopt;
      if (v->empty()) {
        error = "--screenshot needs a file name";
        return std::nullopt;
      }
      line.screenshotFile = *v;
    } else if (a == "--frames" || a == "--seconds" || a == "--dump-gui") {
      const std::string* v = value();
      if (!v)
        return std::nullopt;
      if (a == "--seconds") {
        double seconds = 0;
        if (!parseNumber(*v, seconds) || !(seconds >= 0) || seconds > 1e9) {
          error = "--seconds takes a number of seconds, not \"" + *v + "\"";
          return std::nullopt;
        }
        line.frames = static_cast<std::int64_t>(std::llround(seconds * 60.0));
      } else {
        std::int64_t n = 0;
        if (!parseNumber(*v, n) || n < 0) {
          error = a + " takes a whole number of frames, not \"" + *v + "\"";
          return std::nullopt;
        }
        (a == "--frames" ? line.frames : line.dumpGuiFrame) = n;
      }
      if (a != "--dump-gui") {
        if (sawFrames) {
          error = "give --frames or --seconds, once";
          return std::nullopt;
        }
        sawFrames = true;
      }
    } else if (a == "--seed") {
      const std::string* v = value();
      if (!v)
        return std::nullopt;
      if (!parseNumber(*v, line.seed)) {
        error = "--seed takes a whole number, not \"" + *v + "\"";
        return std::nullopt;
      }
    } else if (a == "--scene" || a == "--content" || a == "--log" || a == "--script") {
      const std::string* v = value();
      if (!v)
        return std::nullopt;
      if (a == "--scene") {
        line.scene = *v;
      } else {
        (a == "--content" ? line.contentDir : a == "--log" ? line.logFile : line.scriptFile) = *v;
      }
    } else {
      error = "unknown flag \"" + a + "\"";
      return std::nullopt;
    }
  }
  if (!line.screenshotFile.empty()) {
    if (line.headless) {
      error = "--screenshot needs a window, not --headless";
      return std::nullopt;
    }
    if (!line.frames || *line.frames < 1) {
      error = "--screenshot takes the picture of the last frame: give --frames N (N >= 1)";
      return std::nullopt;
    }
  }
  return line;
}

std::string CommandLine::usage() {
  return "usage: stagbow [--headless] [flags]\n"
         "       stagbow store list | get KEY | set KEY VALUE [--int|--float] [--data-dir DIR]\n"
         "\n"
         "With a display the game opens a window; without one it runs headless by itself.\n"
         "  --headless         run without a window: a fixed step of 1/60 s, a 1280 x 800\n"
         "                     screen, the engine log printed as it is written\n"
         "  --window WxH       the window's size in pixels (default 1280x800)\n"
         "  --fullscreen       start full screen (F11 switches)\n"
         "  --fixed-step       every frame is 1/60 s of game time, as headless, so that a\n"
         "                     script and seed give the same game log in a window\n"
         "  --screenshot FILE  write the last frame's picture (see --frames) as PNG, then end\n"
         "  --scene NAME|INDEX start in this scene (default: build index 0)\n"
         "  --frames N         stop after N frames (default: run until the game quits or\n"
         "                     the program is interrupted)\n"
         "  --seconds S        stop after S seconds of frames (S x 60 frames)\n"
         "  --seed N           seed of the random generator (default 1)\n"
         "  --content DIR      the content folder (default: the one this build came with)\n"
         "  --data-dir DIR     where the store lives (default: $STAGBOW_DATA_DIR, else\n"
         "                     $XDG_DATA_HOME/stagbow, else ~/.local/share/stagbow)\n"
         "  --offline          the device reports no network (online by default)\n"
         "  --log FILE         also write every engine log line to FILE, exactly as logged\n"
         "  --script FILE      input over time, one JSON object per line (see README)\n"
         "  --dump-gui FRAME   print the GUI draw list of that frame\n"
         "  --help             this text\n"
         "\n"
         "Exit status: 0 when the run ends normally, 1 when store get finds no key,\n"
         "2 on bad flags, scripts or content.\n";
}
