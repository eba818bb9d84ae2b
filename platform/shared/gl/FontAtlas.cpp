/*
 * Loads a TrueType font, bakes its characters into one grey image per requested pixel size, and
 * places text as quads that point into that image. load() checks the table layout before
 * stb_truetype reads the bytes; image(), lineWidth() and layout() then go through baked(), which
 * makes a size on first use and keeps it in sizes_. Measuring and placing both pass text through
 * decode() and glyphIndex(), so they agree on the character used for each code point.
 */
#include "platform/shared/gl/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/RegularFile.h"

namespace platform {
namespace {

constexpr int kFirstChar = 32;
constexpr int kCharCount = 224;  // through U+00FF
// Larger than any font the system packages install for Latin text.
constexpr std::size_t kMaxFontBytes = std::size_t{32} << 20;

// Shared by all atlases, hence atomic. It starts at 1, so no baked image has the default id 0.
std::atomic<std::uint64_t> nextImageId{1};

// The code points of UTF-8 text; a broken sequence reads as '?'.
std::vector<std::uint32_t> decode(const std::string& text) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the number of bytes that follow, or -1 for a byte that cannot
    // start a sequence. For C3 A9, C3 >> 5 is 6, so one byte follows; the code point is 3 << 6 |
    // 0x29 = 0xE9.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    std::uint32_t cp = extra == 0 ? c : c & (0x3fu >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      ok = ok && (cc >> 6) == 2;
      cp = (cp << 6) | (cc & 0x3fu);
    }
    out.push_back(ok ? cp : '?');
    // After a broken sequence only the lead byte is skipped, so a valid character right behind it
    // is still read.
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

std::uint32_t be32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return std::uint32_t{d[at]} << 24 | std::uint32_t{d[at + 1]} << 16 |
         std::uint32_t{d[at + 2]} << 8 | std::uint32_t{d[at + 3]};
}
std::uint16_t be16(const std::vector<std::uint8_t>& d, std::size_t at) {
  return static_cast<std::uint16_t>(d[at] << 8 | d[at + 1]);
}

// The table directory and the tables the baker reads lie inside the file, with the sizes their
// headers give (stb_truetype trusts its input). A font cut short, or one whose directory or
// glyph index points past its end, is refused here.
bool tablesFit(const std::vector<std::uint8_t>& d) {
  if (d.size() < 12) {
    return false;
  }
  const std::size_t count = be16(d, 4);
  if (12 + 16 * count > d.size()) {
    return false;
  }
  std::map<std::string, std::pair<std::size_t, std::size_t>> tables;  // offset, length
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t record = 12 + 16 * i;
    const std::size_t offset = be32(d, record + 8);
    const std::size_t length = be32(d, record + 12);
    // The first test keeps the subtraction from wrapping, and subtracting avoids an overflow in
    // offset + length.
    if (offset > d.size() || length > d.size() - offset) {
      return false;
    }
    tables[std::string(reinterpret_cast<const char*>(&d[record]), 4)] = {offset, length};
  }
  // The minimum lengths cover the fixed header fields read below, such as the two bytes at 50 in
  // "head" and at 34 in "hhea".
  const auto has = [&](const char* tag, std::size_t minLength) {
    auto it = tables.find(tag);
    return it != tables.end() && it->second.second >= minLength;
  };
  if (!has("cmap", 4) || !has("head", 54) || !has("hhea", 36) || !has("maxp", 6) ||
      !has("hmtx", 4) || !has("loca", 2) || !has("glyf", 0)) {
    return false;
  }
  const std::size_t glyphs = be16(d, tables["maxp"].first + 4);
  const bool longOffsets = be16(d, tables["head"].first + 50) != 0;
  const std::size_t metrics = be16(d, tables["hhea"].first + 34);
  if (tables["hmtx"].second < 4 * metrics) {
    return false;
  }
  const auto [loca, locaLength] = tables["loca"];
  const std::size_t glyfLength = tables["glyf"].second;
  // "loca" has one entry more than there are glyphs, since the last one marks the end of the last
  // glyph.
  if (locaLength < (glyphs + 1) * (longOffsets ? 4 : 2)) {
    return false;
  }
  std::size_t previous = 0;
  for (std::size_t g = 0; g <= glyphs; ++g) {
    // Short entries hold half the offset: a stored 50 means byte 100 of "glyf".
    const std::size_t at =
        longOffsets ? be32(d, loca + 4 * g) : std::size_t{be16(d, loca + 2 * g)} * 2;
    // A glyph's length is the distance to the next entry, so offsets may not fall. Two equal ones
    // mean an empty glyph.
    if (at < previous || at > glyfLength) {
      return false;
    }
    previous = at;
  }
  // The character maps' records, and each map's own length.
  const auto [cmap, cmapLength] = tables["cmap"];
  const std::size_t maps = be16(d, cmap + 2);
  if (4 + 8 * maps > cmapLength) {
    return false;
  }
  for (std::size_t i = 0; i < maps; ++i) {
    // Counted from the start of "cmap", not of the file. The eight bytes required next hold the
    // format and either form of the length field.
    const std::size_t sub = be32(d, cmap + 4 + 8 * i + 4);
    if (sub + 8 > cmapLength) {
      return false;
    }
    const std::uint16_t format = be16(d, cmap + sub);
    const std::size_t length = format >= 8 ? be32(d, cmap + sub + 4) : be16(d, cmap + sub + 2);
    if (length > cmapLength - sub) {
      return false;
    }
  }
  return true;
}

// The character's place in Baked::chars, within 0..223 for any input: 'A' (65) gives 33, and a
// code point outside the baked range gives the place of '?', 31.
int glyphIndex(std::uint32_t cp) {
  if (cp < kFirstChar || cp >= kFirstChar + kCharCount) {
    cp = '?';
  }
  return static_cast<int>(cp) - kFirstChar;
}

}  // namespace

// What one pixel size needs for drawing and layout, with the metrics already scaled to pixels. The
// header only declares this type, which the shared_ptr in sizes_ allows.
struct FontAtlas::Baked {
  Image image;
  std::vector<stbtt_bakedchar> chars;
  float ascent = 0;
  float lineHeight = 0;
};

std::unique_ptr<FontAtlas> FontAtlas::load(const std::filesystem::path& file, std::string& error) {
  std::vector<std::uint8_t> data;
  try {
    data = engine::RegularFile::readBytes(file, kMaxFontBytes);
  } catch (const engine::RegularFile::Error& e) {
    error = "cannot read the font " + file.string() + ": " + e.reason();
    return nullptr;
  }
  stbtt_fontinfo info;
  // The order matters: tablesFit() must pass before stb_truetype follows offsets in the data.
  if (!tablesFit(data) || stbtt_GetNumberOfFonts(data.data()) < 1 ||
      !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    error = file.string() + " is not a TrueType font";
    return nullptr;
  }
  return std::unique_ptr<FontAtlas>(new FontAtlas(std::move(data)));
}

// The atlas keeps the font's bytes for its whole life, because each new size is baked from them.
FontAtlas::FontAtlas(std::vector<std::uint8_t> data) : data_(std::move(data)) {}

// Returns the entry for a size, baking it on first use. Entries are not removed, so the reference
// stays valid as long as the atlas, even when other sizes are baked later.
FontAtlas::Baked& FontAtlas::baked(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 256);
  auto& slot = sizes_[pixelSize];
  if (slot) {
    return *slot;
  }
  auto b = std::make_shared<Baked>();
  b->chars.resize(kCharCount);
  // Room for every character: about pixelSize squared each, in a square power of two.
  int side = 64;
  // For 16 pixels: 224 * 18 * 18 = 72576 exceeds 256 * 256 = 65536, so the side becomes 512.
  while (side * side < kCharCount * (pixelSize + 2) * (pixelSize + 2)) {
    side *= 2;
  }
  // The estimate can be too small for wide glyphs. stb_truetype returns a positive row number only
  // when all characters fitted; otherwise the side doubles and baking starts again on a cleared
  // image.
  for (;; side *= 2) {
    b->image.alpha.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
    if (stbtt_BakeFontBitmap(data_.data(), 0, static_cast<float>(pixelSize), b->image.alpha.data(),
                             side, side, kFirstChar, kCharCount, b->chars.data()) > 0) {
      break;
    }
  }
  b->image.pixelSize = pixelSize;
  b->image.width = side;
  b->image.height = side;
  b->image.id = nextImageId++;
  stbtt_fontinfo info;
  stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
  int ascent = 0;
  int descent = 0;
  int gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
  b->ascent = static_cast<float>(ascent) * scale;
  // The font's descent is negative below the baseline, so subtracting it adds to the height.
  b->lineHeight = static_cast<float>(ascent - descent + gap) * scale;
  // Stored only once complete: if an allocation throws earlier, the slot stays empty and the next
  // call bakes again.
  slot = std::move(b);
  return *slot;
}

const FontAtlas::Image& FontAtlas::image(int pixelSize) {
  return baked(pixelSize).image;
}

// Sums the pen advances, so spaces count. A '\n' would be measured as '?', which is why layout()
// splits the lines first.
float FontAtlas::lineWidth(const std::string& line, int pixelSize) {
  Baked& b = baked(pixelSize);
  float width = 0;
  for (std::uint32_t cp : decode(line)) {
    width += b.chars[static_cast<std::size_t>(glyphIndex(cp))].xadvance;
  }
  return width;
}

std::vector<FontAtlas::Quad> FontAtlas::layout(const std::string& text, const engine::Rect& rect,
                                               int pixelSize, engine::TextAlignment alignment) {
  Baked& b = baked(pixelSize);
  // Starts with one line, so empty text still has a height of one line, and a trailing '\n' adds
  // an empty line.
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  // Relies on the enum running row by row from the upper left: 5 gives column 2 and row 1, which
  // is right and middle.
  const int a = static_cast<int>(alignment);
  const int column = a % 3;  // left, centre, right
  const int row = a / 3;     // upper, middle, lower
  const float blockHeight = b.lineHeight * static_cast<float>(lines.size());
  float top = rect.yMin();
  if (row == 1) {
    // A block of 40 in a height of 100 starts 30 down. A block taller than the rectangle gives a
    // negative shift and sticks out equally above and below.
    top += 0.5f * (std::abs(rect.height) - blockHeight);
  } else if (row == 2) {
    top += std::abs(rect.height) - blockHeight;
  }
  std::vector<Quad> quads;
  float baseline = std::round(top + b.ascent);
  for (const std::string& line : lines) {
    const float width = lineWidth(line, pixelSize);
    float x = rect.xMin();
    if (column == 1) {
      x += 0.5f * (std::abs(rect.width) - width);
    } else if (column == 2) {
      x += std::abs(rect.width) - width;
    }
    x = std::round(x);
    float y = baseline;
    for (std::uint32_t cp : decode(line)) {
      stbtt_aligned_quad q;
      // Moves x on by the character's advance. The last argument selects OpenGL's fill rule, which
      // adds no half-pixel shift.
      stbtt_GetBakedQuad(b.chars.data(), b.image.width, b.image.height, glyphIndex(cp), &x, &y, &q,
                         1);
      // Characters without an area need no quad; the pen has already moved past them.
      if (q.x1 > q.x0 && q.y1 > q.y0) {
        quads.push_back({q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1});
      }
    }
    baseline += b.lineHeight;
  }
  return quads;
}

}  // namespace platform
