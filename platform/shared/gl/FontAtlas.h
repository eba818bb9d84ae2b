#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gui/TextAlignment.h"
#include "engine/math/Rect.h"

namespace platform {

// A TrueType font baked into one grey image per pixel size (Latin-1), with the layout of text
// in a GUI rectangle. Nothing here draws: a backend uploads the images and the quads.
class FontAtlas {
 public:
  // The DejaVu Sans that scripts/setup installs.
  static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  struct Image {
    int pixelSize = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;  // width x height coverage values, rows from the top
    std::uint64_t id = 0;             // different for every image baked by any atlas
  };
  // One character's quad: GUI pixels (origin top-left) and its part of the image, 0..1.
  struct Quad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
  };

  // Empty, with a message, when the file cannot be read or is not a font.
  static std::unique_ptr<FontAtlas> load(const std::filesystem::path& file, std::string& error);

  // Sizes below 1 take 1 and above 256 take 256 pixels.
  const Image& image(int pixelSize);
  // The width of one line of text in pixels.
  float lineWidth(const std::string& line, int pixelSize);
  // Lines split at '\n', placed in the rectangle as the alignment says (not wrapped or cut).
  std::vector<Quad> layout(const std::string& text, const engine::Rect& rect, int pixelSize,
                           engine::TextAlignment alignment);

 private:
  struct Baked;
  explicit FontAtlas(std::vector<std::uint8_t> data);
  Baked& baked(int pixelSize);

  std::vector<std::uint8_t> data_;
  std::map<int, std::shared_ptr<Baked>> sizes_;
};

}  // namespace platform
