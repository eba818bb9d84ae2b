#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class Lettering;

// Makes the game's textures from code: the HUD resources loaded by name while playing and the
// on-screen control images, as RGBA images written to PNG files (JPEG for the backdrops).
class TextureSynth {
 public:
  struct Image {
    std::string name;  // the asset or resource name; the file is NAME.png
    int width;
    int height;
    std::vector<std::uint8_t> rgba;  // rows from the top
    bool jpeg = false;  // written as NAME.jpg (opaque full-screen pictures, kept small)
  };

  // Loaded by name at run time (resources/).
  static std::vector<Image> resources();
  // Named by content (assets/); the level banners, tiles and cross-promotion pictures carry
  // words written with the lettering.
  static std::vector<Image> assets(const Lettering& lettering);
  // Light, tiling grain for the generated models' materials ("fur", "hide", "bark", "leaves",
  // "stone", "cloth"), tinted by each material's colour; embedded in the models.
  static const std::vector<Image>& surfaces();
  // A level's tile in the menus: the picture in a gold frame with "LEVEL n" written over its
  // lower part.
  static Image framedLevel(Image picture, int level, const Lettering& lettering);
  // A locked level's tile: the picture greyed and darkened under a padlock, framed the same.
  static Image lockedLevel(Image picture, int level, const Lettering& lettering);
  static std::vector<std::uint8_t> png(const Image& image);
  static bool write(const std::vector<Image>& images, const std::filesystem::path& folder,
                    std::string& error);
};
