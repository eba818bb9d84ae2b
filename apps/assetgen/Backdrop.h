#pragma once

#include <filesystem>
#include <string>

#include "apps/assetgen/TextureSynth.h"

// The full-screen pictures behind the splash and the menus, made at the size they are shown
// (1280 x 800): painted landscapes, which stagbow_backdrop (apps/backdrop/) replaces with views
// of the levels where it can make an OpenGL context without a display, so the build never fails
// for want of one.
class Backdrop {
 public:
  enum class Light { Day, Evening };

  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 800;

  // Rolling hills under a sky, smooth at any size: the fallback.
  static TextureSynth::Image painted(std::string name, Light light);
};
