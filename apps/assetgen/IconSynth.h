#pragma once

#include <vector>

#include "apps/assetgen/TextureSynth.h"

// Makes the game's home-screen icons from code: a drawn bow with its arrow on a forest green,
// at the sizes phones ask an installed web page for. The "any" icons are rounded squares with
// transparent corners; the maskable ones and Apple's touch icon fill the square, their mark
// inside the central circle (a fifth in from every edge) that any launcher's mask keeps.
class IconSynth {
 public:
  // The mark lies within this fraction of the icon's width from its centre in a maskable icon.
  static constexpr float kSafeRadius = 0.4f;

  // icon-192, icon-512, icon-maskable-192, icon-maskable-512 and apple-touch-icon (180).
  static std::vector<TextureSynth::Image> icons();
};
