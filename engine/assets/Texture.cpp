/*
 * Builds a texture by taking over its name and pixel buffer and then checking that the buffer fits
 * the size. A mismatch throws from the constructor, so no Texture with the wrong number of bytes
 * comes to exist.
 */
#include "engine/assets/Texture.h"

#include <stdexcept>

namespace engine {

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : Asset(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)) {
  if (width <= 0 || height <= 0) {
    // this->name() is needed because the parameter was moved into the base class.
    throw std::invalid_argument("texture \"" + this->name() + "\" has a size of " +
                                std::to_string(width) + " x " + std::to_string(height) +
                                "; both sides must be at least 1 pixel");
  }
  // Widening comes before multiplying, since the product could overflow an int. A 2 x 3 image
  // needs 24 bytes.
  const std::size_t expected =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (rgba_.size() != expected) {
    throw std::invalid_argument("texture \"" + this->name() + "\" (" + std::to_string(width) +
                                " x " + std::to_string(height) + ") needs " +
                                std::to_string(expected) + " bytes of RGBA, got " +
                                std::to_string(rgba_.size()));
  }
}

}  // namespace engine
