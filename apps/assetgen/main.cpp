// Writes the game's generated assets (sounds for now) into the folder given, which the
// program reads beside the content folder's own assets.
#include <iostream>
#include <string>

#include "apps/assetgen/SoundSynth.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: stagbow_assetgen OUTPUT_ASSETS_FOLDER\n";
    return 2;
  }
  std::string error;
  if (!SoundSynth::writeAll(std::filesystem::path(argv[1]) / "sounds", error)) {
    std::cerr << "stagbow_assetgen: " << error << "\n";
    return 1;
  }
  return 0;
}
