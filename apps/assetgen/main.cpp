// Writes the game's generated models, clips, sounds, textures and
// terrains into the folder given (its assets/ and resources/), which the program reads beside the
// content folder's own, and the browser build's home-screen icons (its icons/).
#include <iostream>
#include <memory>
#include <string>

#include "apps/assetgen/ClipSynth.h"
#include "apps/assetgen/IconSynth.h"
#include "apps/assetgen/Lettering.h"
#include "apps/assetgen/ModelSynth.h"
#include "apps/assetgen/SoundSynth.h"
#include "apps/assetgen/TerrainSynth.h"
#include "apps/assetgen/TextureSynth.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: stagbow_assetgen OUTPUT_FOLDER\n";
    return 2;
  }
  std::string error;
  const std::filesystem::path out = argv[1];
  const std::unique_ptr<Lettering> lettering = Lettering::load(Lettering::kDefaultFont, error);
  if (!lettering || !ModelSynth::writeAll(out / "assets" / "models", error) ||
      !ClipSynth::writeAll(out / "assets" / "clips", error) ||
      !SoundSynth::writeAll(out / "assets" / "sounds", error) ||
      !TextureSynth::write(TextureSynth::assets(*lettering), out / "assets" / "ui", error) ||
      !TextureSynth::write(TextureSynth::resources(), out / "resources", error) ||
      !TerrainSynth::writeAll(out / "assets" / "terrains", error) ||
      !TextureSynth::write(IconSynth::icons(), out / "icons", error)) {
    std::cerr << "stagbow_assetgen: " << error << "\n";
    return 1;
  }
  return 0;
}
