#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Where a program keeps its data on the desktop, by the XDG base directory layout.
class DataFolder {
 public:
  // $XDG_DATA_HOME/PROGRAM, else ~/.local/share/PROGRAM, else PROGRAM-data in the working
  // folder where there is no home.
  static std::filesystem::path of(const std::string& program);
};

}  // namespace platform
