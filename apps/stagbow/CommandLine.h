#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The program's flags. Parsing never exits: errors come back as a message.
struct CommandLine {
  bool headless = false;
  bool help = false;
  std::int64_t frames = 600;
  std::uint64_t seed = 1;

  static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);
  static std::string usage();
};
