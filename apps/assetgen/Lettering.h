#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Writes lines of text into generated images with a TrueType font: the level banners, the
// level tiles and the cross-promotion pictures carry their words in the picture itself.
class Lettering {
 public:
  // The bold DejaVu Sans that scripts/setup installs (fonts-dejavu-core).
  static constexpr const char* kDefaultFont =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  using Colour = std::array<std::uint8_t, 4>;  // red, green, blue, alpha
  struct Line {
    std::string text;  // ASCII
    float centreX;     // where the middle of the line goes, in fractions of the image
    float centreY;
    float height;    // the font's pixel height as a fraction of the image's height
    float maxWidth;  // the line is made smaller to fit this fraction of the image's width
    Colour colour;
  };

  // Null, with a message, when the file cannot be read or holds no font.
  static std::unique_ptr<Lettering> load(const std::filesystem::path& file, std::string& error);
  ~Lettering();
  Lettering(const Lettering&) = delete;
  Lettering& operator=(const Lettering&) = delete;

  // Paints the line over an RGBA image (rows from the top), with a dark edge around the
  // letters so that they read on light and dark grounds alike.
  void draw(std::vector<std::uint8_t>& rgba, int width, int height, const Line& line) const;

 private:
  struct Font;
  explicit Lettering(std::unique_ptr<Font> font);
  std::unique_ptr<Font> font_;
};
