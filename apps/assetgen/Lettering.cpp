/*
 * Loads a TrueType font and paints single lines of text into RGBA pixels. Drawing goes through a
 * separate 8-bit coverage image: the line is measured, shrunk if too wide, rendered into coverage,
 * and that coverage is blended twice, first grown and dark as an edge, then as it is in the line's
 * colour. The measuring and the rendering step the pen by the same advances and kerning, so a
 * change to one must be made in the other or the text no longer fits its image.
 */
#include "apps/assetgen/Lettering.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

// The font info keeps pointers into `data` rather than a copy, so the bytes must stay unchanged
// for as long as `info` is used. Keeping both in one heap object ties their lifetimes together.
struct Lettering::Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

namespace {

// The coverage of one line of text, 0 to 255, rows from the top.
struct Coverage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;

  // The index of the pixel at column x, row y (in size_t throughout, so no int product).
  std::size_t at(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
  }
};

// Sums the scaled advances, with kerning between neighbours but none after the last letter. Bytes
// go through unsigned char so that values above 127 do not turn into negative codepoints. An empty
// text measures 0.
float lineAdvance(const stbtt_fontinfo& info, const std::string& text, float scale) {
  float x = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<unsigned char>(text[i]), &advance, &bearing);
    x += static_cast<float>(advance) * scale;
    if (i + 1 < text.size()) {
      x += static_cast<float>(
               stbtt_GetCodepointKernAdvance(&info, static_cast<unsigned char>(text[i]),
                                             static_cast<unsigned char>(text[i + 1]))) *
           scale;
    }
  }
  return x;
}

Coverage render(const stbtt_fontinfo& info, const std::string& text, float pixelHeight,
                int margin) {
  const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  int ascent = 0;
  int descent = 0;
  int gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // The ascent is rounded up so that the tallest letters stay below the top margin; the descent is
  // negative in the font, hence the sign change for the height below.
  const int baseline = static_cast<int>(std::ceil(static_cast<float>(ascent) * scale)) + margin;
  Coverage c;
  // The 2 spare pixels leave room for the pen's rounding and for a last glyph reaching a little
  // past its advance.
  c.width = static_cast<int>(std::ceil(lineAdvance(info, text, scale))) + 2 * margin + 2;
  c.height = baseline + static_cast<int>(std::ceil(-static_cast<float>(descent) * scale)) + margin;
  c.alpha.assign(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height), 0);
  float x = static_cast<float>(margin);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cp = static_cast<unsigned char>(text[i]);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetCodepointBitmapBox(&info, cp, scale, scale, &x0, &y0, &x1, &y1);
    // The pen stays fractional and is rounded per glyph, so rounding errors do not add up along
    // the line. x0 and y0 are the glyph box's offset from the pen; y0 is negative for what rises
    // above the baseline.
    const int gx = static_cast<int>(std::lround(x)) + x0;
    const int gy = baseline + y0;
    const int w = x1 - x0;
    const int h = y1 - y0;
    // A space has an empty box: nothing is drawn, but the pen still moves on below.
    if (w > 0 && h > 0) {
      std::vector<std::uint8_t> glyph(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
      stbtt_MakeCodepointBitmap(&info, glyph.data(), w, h, w, scale, scale, cp);
      for (int j = 0; j < h; ++j) {
        for (int k = 0; k < w; ++k) {
          const int px = gx + k;
          const int py = gy + j;
          if (px >= 0 && py >= 0 && px < c.width && py < c.height) {
            std::uint8_t& a = c.alpha[c.at(px, py)];
            // Boxes of kerned letters can overlap; taking the larger value keeps an empty corner
            // of one box from erasing its neighbour.
            a = std::max(a, glyph[static_cast<std::size_t>(j) * static_cast<std::size_t>(w) +
                                  static_cast<std::size_t>(k)]);
          }
        }
      }
    }
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
    x += static_cast<float>(advance) * scale;
    if (i + 1 < text.size()) {
      x += static_cast<float>(
               stbtt_GetCodepointKernAdvance(&info, cp, static_cast<unsigned char>(text[i + 1]))) *
           scale;
    }
  }
  return c;
}

// The coverage grown by r pixels in every direction: the dark edge.
Coverage grow(const Coverage& c, int r) {
  Coverage out = c;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      std::uint8_t best = 0;
      for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
          const int sx = x + dx;
          const int sy = y + dy;
          // Keeps the reach a disc rather than a square. With r = 1 the diagonal gives 1 + 1 > 1
          // and is skipped, leaving the pixel and its four direct neighbours.
          if (dx * dx + dy * dy > r * r || sx < 0 || sy < 0 || sx >= c.width || sy >= c.height) {
            continue;
          }
          best = std::max(best, c.alpha[c.at(sx, sy)]);
        }
      }
      out.alpha[out.at(x, y)] = best;
    }
  }
  return out;
}

// Source-over blending of one colour, with the coverage as its alpha, onto the image.
void blend(std::vector<std::uint8_t>& rgba, int width, int height, const Coverage& c, int left,
           int top, Lettering::Colour colour) {
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const int px = left + x;
      const int py = top + y;
      if (px < 0 || py < 0 || px >= width || py >= height) {
        continue;
      }
      // Coverage and the colour's own alpha multiply: full coverage at alpha 200 gives about 0.78.
      const float sa =
          static_cast<float>(c.alpha[c.at(x, y)]) / 255.0f * static_cast<float>(colour[3]) / 255.0f;
      if (sa <= 0) {
        continue;
      }
      std::uint8_t* d = &rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(px)) *
                              4];
      const float da = static_cast<float>(d[3]) / 255.0f;
      // Above 0 because sa is, so the division below is sound. Over an opaque pixel da is 1 and oa
      // comes out as 1, so the picture stays opaque.
      const float oa = sa + da * (1 - sa);
      for (int k = 0; k < 3; ++k) {
        const float v = (static_cast<float>(colour[static_cast<std::size_t>(k)]) * sa +
                         static_cast<float>(d[k]) * da * (1 - sa)) /
                        oa;
        d[k] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
      }
      d[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
    }
  }
}

}  // namespace

std::unique_ptr<Lettering> Lettering::load(const std::filesystem::path& file, std::string& error) {
  auto font = std::make_unique<Font>();
  std::ifstream in(file, std::ios::binary);
  if (in) {
    font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A file that did not open leaves `data` empty and takes the same path as one too short for the
  // 12-byte header at a font's start: the offset is -1 and the parser is never called.
  const int offset =
      font->data.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(font->data.data(), 0);
  if (offset < 0 || stbtt_InitFont(&font->info, font->data.data(), offset) == 0) {
    error = "cannot read the font " + file.string() + " (scripts/setup installs it)";
    return nullptr;
  }
  return std::unique_ptr<Lettering>(new Lettering(std::move(font)));
}

Lettering::Lettering(std::unique_ptr<Font> font) : font_(std::move(font)) {}
// Defined here, where Font is complete; the header only declares it, and unique_ptr needs the full
// type to delete it.
Lettering::~Lettering() = default;

void Lettering::draw(std::vector<std::uint8_t>& rgba, int width, int height,
                     const Line& line) const {
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  float pixelHeight = line.height * h;
  const float wide =
      lineAdvance(font_->info, line.text, stbtt_ScaleForPixelHeight(&font_->info, pixelHeight));
  // Width grows in proportion to height, so one scaling is enough: 500 pixels wide at height 100,
  // with 400 allowed, becomes height 80.
  if (wide > line.maxWidth * w && wide > 0) {
    pixelHeight *= line.maxWidth * w / wide;
  }
  // The edge follows the final letter size: 5 pixels at height 70, and never under 1 for small
  // text.
  const int edge = std::max(1, static_cast<int>(std::lround(pixelHeight / 14.0f)));
  // The margin is one more than the edge, so the grown letters are not cut off at the coverage's
  // border.
  const Coverage letters = render(font_->info, line.text, pixelHeight, edge + 1);
  const int left = static_cast<int>(std::lround(line.centreX * w)) - letters.width / 2;
  const int top = static_cast<int>(std::lround(line.centreY * h)) - letters.height / 2;
  // The edge goes first so that the letters cover its middle. Growing keeps the image's size, so
  // both passes share one corner.
  blend(rgba, width, height, grow(letters, edge), left, top, {0, 0, 0, 200});
  blend(rgba, width, height, letters, left, top, line.colour);
}
