#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

// A 2D image: 8-bit RGBA pixels, rows from the top of the image down.
class Texture : public Asset {
 public:
  // Throws std::invalid_argument when a size is not positive or the pixel data does not hold
  // exactly width x height x 4 bytes.
  Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

  int width() const { return width_; }    // pixels
  int height() const { return height_; }  // pixels
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace engine
