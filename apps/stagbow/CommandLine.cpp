#include "apps/stagbow/CommandLine.h"

#include <charconv>

namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args,
                                              std::string& error) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      line.headless = true;
    } else if (a == "--help" || a == "-h") {
      line.help = true;
    } else if (a == "--frames") {
      const std::string* v = value();
      if (v == nullptr) {
        return std::nullopt;
      }
      if (!parseNumber(*v, line.frames) || line.frames < 0) {
        error = "--frames takes a whole number of frames, not \"" + *v + "\"";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      const std::string* v = value();
      if (v == nullptr) {
        return std::nullopt;
      }
      if (!parseNumber(*v, line.seed)) {
        error = "--seed takes a whole number, not \"" + *v + "\"";
        return std::nullopt;
      }
    } else {
      error = "unknown flag \"" + a + "\"";
      return std::nullopt;
    }
  }
  return line;
}

std::string CommandLine::usage() {
  return "usage: stagbow [--headless] [--frames N] [--seed N]\n"
         "  --headless   run without a window at a fixed step of 1/60 s and print the log\n"
         "  --frames N   frames to run headless, then stop (default 600)\n"
         "  --seed N     seed of the random generator (default 1)\n"
         "  --help       this text\n";
}
