#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "apps/assetgen/TextureSynth.h"
#include "engine/math/Vector3.h"

// A still view of one of the game's levels, drawn by the game's own renderer: the level is
// loaded from the content as the game loads it, its first frames run, and the view is taken
// from a camera of our own (the archer and his horse are not in it, nor the HUD). Drawn at
// twice the size and scaled down, so that its edges are smooth.
class LevelView {
 public:
  struct Shot {
    std::string image;     // the picture's asset name
    std::string scene;     // the level, by its name in the build list
    engine::Vector3 from;  // the camera, above the archer's start
    engine::Vector3 at;    // where it looks, from the same start
    float fieldOfView;     // degrees, vertical
  };

  // Null, with the reason, when the level cannot be loaded or drawn; needs a current OpenGL
  // context with a framebuffer of 2 x width by 2 x height.
  static std::optional<TextureSynth::Image> render(const Shot& shot,
                                                   const std::filesystem::path& content,
                                                   const std::filesystem::path& generated,
                                                   int width, int height, std::string& error);
};
