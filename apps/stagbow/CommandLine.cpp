/*
 * Turns the program's arguments into a CommandLine, or into one error message at the first thing
 * that does not fit. parse first takes the words of a store command, if there is one, then walks
 * the flags from left to right, and last checks the rules that tie flags together. It only checks
 * and records: no file is opened and no scene looked up here. isStoreKey and usage stand apart
 * from that walk, the first also serving parse for store keys.
 */
#include "apps/stagbow/CommandLine.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/NumberText.h"

namespace {

using engine::NumberText;

}  // namespace

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args,
                                              std::string& error) {
  CommandLine line;
  std::size_t i = 0;
  // The word store counts only as the very first argument, so args must not include the program's
  // name.
  if (!args.empty() && args[0] == "store") {
    ++i;
    // Words are taken up to the first one that starts with "--". So "set coins -5" keeps -5 as its
    // value, while "set coins --int" has only two words and is refused below.
    while (i < args.size() && args[i].rfind("--", 0) != 0) {
      line.storeCommand.push_back(args[i++]);
    }
    const std::size_t n = line.storeCommand.size();
    const std::string verb = n > 0 ? line.storeCommand[0] : "";
    // The count includes the verb: list is 1 word, get KEY is 2, set KEY VALUE is 3. Past this
    // check the words can be indexed by verb without further tests, and an empty command has been
    // refused.
    if (!((verb == "list" && n == 1) || (verb == "get" && n == 2) || (verb == "set" && n == 3))) {
      error = "store takes: list | get KEY | set KEY VALUE [--int|--float]";
      return std::nullopt;
    }
    if (n > 1 && !isStoreKey(line.storeCommand[1])) {
      error = "a store key is a text of one or more characters without control characters";
      return std::nullopt;
    }
  }
  bool sawFrames = false;
  std::set<std::string> seen;
  for (; i < args.size(); ++i) {
    // A reference to the flag itself, so messages still name the flag after value() has moved i on
    // to its value. --float is filed under --int, which makes "--int --float" fail like a repeated
    // flag.
    const std::string& a = args[i];
    // --frames and --seconds set the same thing, and say so themselves.
    if (a != "--frames" && a != "--seconds" && !seen.insert(a == "--float" ? "--int" : a).second) {
      error =
          a == "--int" || a == "--float" ? "give --int or --float, once" : a + " is given twice";
      return std::nullopt;
    }
    // Hands out the next argument and steps i over it, so that the loop does not read it as a
    // flag. Its look does not matter: "-5" gets through to the number checks, which give the
    // better message. On null the error is already set and the caller just returns.
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return nullptr;
      }
      if (args[i + 1].empty()) {
        error = a + " needs a value, not an empty text";
        return nullptr;
      }
      return &args[++i];
    };
    // The order of the branches below matters. --help and --data-dir come first because they work
    // with and without store; then store mode takes its type flags and refuses the rest, so the
    // game's flags are reached only without store.
    const bool storeMode = !line.storeCommand.empty();
    if (a == "--help" || a == "-h") {
      // Parsing goes on after --help, so a bad flag later in the line is still an error.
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
    } else if (a == "--autoplay") {
      line.autoplay = true;
    } else if (a == "--window") {
      const std::string* v = value();
      if (!v)
        return std::nullopt;
      // "1280x800" splits at index 4 into 1280 and 800. Without an x the whole text goes to the
      // width and the height stays empty, so "800" is refused.
      const std::size_t x = v->find('x');
      const auto w = NumberText::whole(v->substr(0, x));
      const auto h = x == std::string::npos ? std::nullopt : NumberText::whole(v->substr(x + 1));
      // The range is checked on the wide numbers, before they are cast to int.
      if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384) {
        error = "--window takes WIDTHxHEIGHT in pixels, 64 to 16384 each, not \"" + *v + "\"";
        return std::nullopt;
      }
      line.windowWidth = static_cast<int>(*w);
      line.windowHeight = static_cast<int>(*h);
    } else if (a == "--quality") {
      const std::string* v = value();
      if (!v)
        return std::nullopt;
      const auto quality = engine::parseRenderQuality(*v);
      if (!quality) {
        error = "--quality takes high or low, not \"" + *v + "\"";
        return std::nullopt;
      }
      line.quality = *quality;
    } else if (a == "--screenshot") {
      const std::string* v = value();
      if (!v)
        return std::nullopt;
      line.screenshotFile = *v;
    } else if (a == "--frames" || a == "--seconds" || a == "--dump-gui") {
      const std::string* v = value();
      if (!v)
        return std::nullopt;
      if (a == "--seconds") {
        const std::optional<double> seconds = NumberText::decimal(*v);
        if (!seconds || *seconds < 0 || *seconds > 1e9) {
          error = "--seconds takes a number of seconds from 0 to 1e9, not \"" + *v + "\"";
          return std::nullopt;
        }
        // Rounded to the nearest tick: 2.5 s is 150 ticks and 0.01 s, 0.6 of a tick, becomes 1.
        // The limit of 1e9 s gives 6e10 ticks, too many for 32 bits but well within int64.
        line.frames = static_cast<std::int64_t>(std::llround(*seconds * 60.0));
      } else {
        const std::optional<std::int64_t> n = NumberText::whole(*v);
        if (!n || *n < 0) {
          error = a + " takes a whole number of frames, not \"" + *v + "\"";
          return std::nullopt;
        }
        (a == "--frames" ? line.frames : line.dumpGuiFrame) = *n;
      }
      // --dump-gui shares the number check but does not set the run's length, so it may stand
      // beside --frames or --seconds. Those two exclude each other even when they agree, as
      // --frames 60 and --seconds 1 do.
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
      // Read as unsigned because the upper half of the seed's range does not fit a signed 64-bit
      // number.
      const std::optional<std::uint64_t> seed = NumberText::unsignedWhole(*v);
      if (!seed) {
        error = "--seed takes a whole number from 0 to 18446744073709551615, not \"" + *v + "\"";
        return std::nullopt;
      }
      line.seed = *seed;
    } else if (a == "--scene" || a == "--content" || a == "--log" || a == "--script") {
      const std::string* v = value();
      if (!v)
        return std::nullopt;
      // These texts are kept as given; whether the scene or the files exist is not checked here.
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
  // Checked after the loop because flags come in any order: --headless or --frames may follow
  // --screenshot.
  if (!line.screenshotFile.empty()) {
    if (line.headless) {
      error = "--screenshot needs a window, not --headless";
      return std::nullopt;
    }
    // --seconds fills the same field and serves as well, unless it rounds to nothing: 0.005 s is
    // 0.3 of a tick, which becomes 0 and is refused.
    if (!line.frames || *line.frames < 1) {
      error = "--screenshot takes the picture of the last frame: give --frames N (N >= 1)";
      return std::nullopt;
    }
  }
  return line;
}

// Works byte by byte. The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61
// there, below 0x20, and accented keys would be refused. 0x7f is the DEL control character.
bool CommandLine::isStoreKey(const std::string& key) {
  return !key.empty() && std::none_of(key.begin(), key.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
}

// The defaults, limits and exit codes in this text are typed by hand. Changing one in the code,
// such as the 1/60 s tick that parse uses for --seconds, means changing it here too.
std::string CommandLine::usage() {
  return "usage: stagbow [--headless] [flags]\n"
         "       stagbow store list | get KEY | set KEY VALUE [--int|--float] [--data-dir DIR]\n"
         "\n"
         "With a display the game opens a window; without one it runs headless by itself.\n"
         "  --headless         run without a window: a fixed step of 1/60 s, a 1280 x 800\n"
         "                     screen, the engine log printed as it is written\n"
         "  --window WxH       the window's size in pixels (default 1280x800)\n"
         "  --fullscreen       start full screen (F11 switches)\n"
         "  --quality Q        high (sun shadows, grass, 4x multisampling; the default) or\n"
         "                     low (soft discs for shadows, no grass, no multisampling)\n"
         "  --fixed-step       in a window, one tick of 1/60 s per drawn frame, drawn as it\n"
         "                     ends, however long it takes (otherwise the ticks real time\n"
         "                     asks for, drawn between; the game log is the same either way)\n"
         "  --screenshot FILE  write the picture after the last tick (see --frames) as PNG,\n"
         "                     then end\n"
         "  --scene NAME|INDEX start in this scene (default: build index 0)\n"
         "  --frames N         stop after N ticks of 1/60 s of game time (default: run\n"
         "                     until the game quits or the program is interrupted)\n"
         "  --seconds S        stop after S seconds of game time (S x 60 ticks)\n"
         "  --seed N           seed of the random generator (default 1)\n"
         "  --content DIR      the content folder (default: the one this build came with)\n"
         "  --data-dir DIR     where the store lives (default: $STAGBOW_DATA_DIR, else\n"
         "                     $XDG_DATA_HOME/stagbow, else ~/.local/share/stagbow)\n"
         "  --offline          the device reports no network (online by default)\n"
         "  --log FILE         also write every engine log line to FILE, exactly as logged\n"
         "  --script FILE      input over time, one JSON object per line (docs/running.md)\n"
         "  --autoplay         play by itself by touch: through the menus, then the first\n"
         "                     open level not cleared and on through every next level, closing\n"
         "                     the ads; ends when no level is left (or at --frames/--seconds)\n"
         "                     and prints what it did\n"
         "  --dump-gui FRAME   print the GUI draw list of that frame\n"
         "  --help             this text\n"
         "\n"
         "Each flag is given once, with a value that is not empty. Numbers are written as in\n"
         "JSON (12, 2.5, -1e3): no spaces, \"+\", hexadecimal, inf or nan.\n"
         "\n"
         "Exit status: 0 when the run ends normally, 1 when store get finds no key,\n"
         "2 on bad flags, scripts or content, 3 when the store, the log or standard output\n"
         "could not be written (or the store read).\n";
}
