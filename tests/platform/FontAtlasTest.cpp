/*
 * Checks the font atlas from loading a file to laying out text as quads, first with the default
 * font and then with files that are broken on purpose. The fixture loads the font anew for each
 * test, and the layout tests reduce the quads to one bounding box and compare that with the
 * rectangle asked for. The file tests write their own font into a temporary folder and look at
 * both the returned pointer and the error text.
 */
#include "platform/shared/gl/FontAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Random.h"
#include "support/TempDir.h"

using engine::Rect;
using engine::TextAlignment;
using platform::FontAtlas;

namespace {

class FontAtlasTest : public ::testing::Test {
 protected:
  // A skip in SetUp also keeps the test body from running, so the tests can use font without
  // checking it for null.
  void SetUp() override {
    std::string error;
    font = FontAtlas::load(FontAtlas::kDefaultFont, error);
    if (!font) {
      GTEST_SKIP() << error << " (scripts/setup installs fonts-dejavu-core)";
    }
  }
  // The box around a text's quads.
  Rect bounds(const std::vector<FontAtlas::Quad>& quads) {
    // The box starts inside out, so the first quad replaces all four limits. Without quads the
    // width and height come out hugely negative.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const FontAtlas::Quad& q : quads) {
      x0 = std::min(x0, q.x0);
      y0 = std::min(y0, q.y0);
      x1 = std::max(x1, q.x1);
      y1 = std::max(y1, q.y1);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  std::unique_ptr<FontAtlas> font;
};

struct Placement {
  TextAlignment alignment;
  int column;  // 0 left, 1 centre, 2 right
  int row;     // 0 upper, 1 middle, 2 lower
};

TEST_F(FontAtlasTest, TextSitsInItsRectangleAsItsAlignmentSays) {
  const Rect rect{100, 200, 400, 100};
  const Placement kPlacements[] = {
      {TextAlignment::UpperLeft, 0, 0},    {TextAlignment::UpperCenter, 1, 0},
      {TextAlignment::UpperRight, 2, 0},   {TextAlignment::MiddleLeft, 0, 1},
      {TextAlignment::MiddleCenter, 1, 1}, {TextAlignment::MiddleRight, 2, 1},
      {TextAlignment::LowerLeft, 0, 2},    {TextAlignment::LowerCenter, 1, 2},
      {TextAlignment::LowerRight, 2, 2},
  };
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(static_cast<int>(p.alignment));
    const Rect b = bounds(font->layout("KILL : 16/0", rect, 24, p.alignment));
    // The text may stick out of the rectangle by one unit on each side.
    EXPECT_GE(b.x, rect.x - 1);
    EXPECT_LE(b.x + b.width, rect.x + rect.width + 1);
    EXPECT_GE(b.y, rect.y - 1);
    EXPECT_LE(b.y + b.height, rect.y + rect.height + 1);
    // The four gaps between text and rectangle decide the alignment. A box 120 wide, centred in
    // the 400 of the rectangle, leaves 140 on the left and 140 on the right.
    const float left = b.x - rect.x;
    const float right = rect.x + rect.width - (b.x + b.width);
    const float top = b.y - rect.y;
    const float bottom = rect.y + rect.height - (b.y + b.height);
    if (p.column == 0) {
      EXPECT_LT(left, 4);
    }
    if (p.column == 1) {
      EXPECT_NEAR(left, right, 4);
    }
    if (p.column == 2) {
      EXPECT_LT(right, 4);
    }
    if (p.row == 0) {
      EXPECT_LT(top, 8);
    }
    if (p.row == 1) {
      EXPECT_NEAR(top, bottom, 8);
    }
    if (p.row == 2) {
      EXPECT_LT(bottom, 8);
    }
  }
}

TEST_F(FontAtlasTest, BiggerSizesAndMoreLettersTakeMoreRoom) {
  EXPECT_GT(font->lineWidth("Score: 10", 22), font->lineWidth("Score: 1", 22));
  // Twice the size should give twice the width, but only within 4 units, since each size has its
  // own baked image.
  EXPECT_NEAR(font->lineWidth("WALK", 48), 2 * font->lineWidth("WALK", 24), 4);
  const Rect one = bounds(font->layout("A", {0, 0, 100, 100}, 20, TextAlignment::UpperLeft));
  const Rect two = bounds(font->layout("A\nA", {0, 0, 100, 100}, 20, TextAlignment::UpperLeft));
  // Two lines measure one line step plus the height of one letter, so the step must be more than
  // 0.8 of the letter's height.
  EXPECT_GT(two.height, 1.8f * one.height);
  EXPECT_NE(font->image(14).id, font->image(24).id);
  EXPECT_EQ(&font->image(14), &font->image(14));  // baked once
}

TEST_F(FontAtlasTest, BrokenTextAndOddSizesStillLayOut) {
  // A cut-off UTF-8 sequence, a Latin-1 letter and a character beyond Latin-1.
  const std::string text = "caf\xc3\xa9 \xe2\x82\xac \xc3";
  // Counting the cut-off byte at the end as one, the text has eight characters, two of them
  // spaces, and must give exactly six quads.
  EXPECT_EQ(font->layout(text, {0, 0, 300, 40}, 14, TextAlignment::MiddleCenter).size(), 6u);
  EXPECT_FALSE(font->layout("x", {0, 0, 10, 10}, 0, TextAlignment::UpperLeft).empty());
  // A huge size is held to 256 pixels, which keeps the baked image bounded.
  EXPECT_EQ(font->image(100000).pixelSize, 256);
}

TEST(FontAtlasFile, AFileThatIsNoFontIsRefusedWithAMessage) {
  test::TempDir dir;
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before load reads it.
  std::ofstream(dir / "font.ttf") << "not a font at all";
  std::string error;
  EXPECT_FALSE(FontAtlas::load(dir / "font.ttf", error));
  EXPECT_NE(error.find("is not a TrueType font"), std::string::npos) << error;
  EXPECT_FALSE(FontAtlas::load(dir / "missing.ttf", error));
  EXPECT_NE(error.find("cannot read the font"), std::string::npos) << error;
}

// A font cut short anywhere, or one whose table directory points past its end, is refused
// before the baker reads it (it trusts the offsets it is given).
TEST(FontAtlasFile, AFontCutShortOrPointingPastItsEndIsRefused) {
  std::ifstream in(FontAtlas::kDefaultFont, std::ios::binary);
  const std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (font.empty()) {
    GTEST_SKIP() << FontAtlas::kDefaultFont << " is not installed";
  }
  test::TempDir dir;
  // The fixed seed repeats the same damage on every run, so a failing round can be reproduced.
  engine::Random random(5);
  // The table count is a big-endian 16-bit number at bytes 4 and 5. The casts keep a byte above
  // 127 from turning negative before the shift.
  const std::size_t tables =
      static_cast<std::uint8_t>(font[4]) << 8 | static_cast<std::uint8_t>(font[5]);
  for (int round = 0; round < 200; ++round) {
    std::string damaged = font;
    if (round % 2 == 0) {
      damaged.resize(static_cast<std::size_t>(random.range(0, static_cast<int>(font.size()))));
    } else {  // a table's offset or length made huge
      // The directory follows a 12-byte header with 16 bytes per table, so record 3 starts at 12 +
      // 16 * 3 = 60. Within a record the offset is at byte 8 and the length at byte 12.
      const std::size_t record =
          12 + 16 * static_cast<std::size_t>(random.range(0, static_cast<int>(tables)));
      const std::size_t field = record + (random.range(0, 2) == 0 ? 8 : 12);
      // This is the top byte of a big-endian 32-bit number, which becomes at least 0x7f000000,
      // over two thousand million and far past the end of the file.
      damaged[field] = '\x7f';
    }
    std::ofstream(dir / "font.ttf", std::ios::binary | std::ios::trunc) << damaged;
    std::string error;
    std::unique_ptr<FontAtlas> loaded = FontAtlas::load(dir / "font.ttf", error);
    if (loaded) {  // cut after the tables the baker reads: it must work
      EXPECT_GT(loaded->image(20).width, 0);
      EXPECT_GE(loaded->lineWidth("Stagbow", 20), 0.0f);
    } else {
      EXPECT_NE(error.find("is not a TrueType font"), std::string::npos) << error;
    }
  }
}

}  // namespace
