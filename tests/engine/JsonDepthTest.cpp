// The nesting bound of content JSON, found in one pass before the parser: brackets inside
// strings, escaped quotes and stray closers do not fool it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/assets/internal/AssetFiles.h"

namespace test {
namespace {

// Nests the given number of arrays around the inner text, so arrays(2, "1") gives [[1]]. The depth
// must not be negative, because it is cast to std::size_t.
std::string arrays(int depth, const std::string& inside = "") {
  return std::string(static_cast<std::size_t>(depth), '[') + inside +
         std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonDepthTest, NestingBeyondTheBoundIsRefusedWhateverTheStringsHold) {
  // Far more than the 512 allowed, so the cases that hold these brackets in a string pass only if
  // string contents go uncounted.
  const std::string brackets(2000, '[');
  const struct {
    const char* what;
    std::string text;
    // The mixed case opens 300 + 213 = 513 levels and closes none, so the openers alone must
    // trigger the refusal. In the escaped backslash case the string ends before the comma, and the
    // outer array plus 512 more make 513.
    bool refused;
  } kCases[] = {
      {"at the bound", arrays(512), false},
      {"one past the bound", arrays(513), true},
      {"objects and arrays", std::string(300, '[') + std::string(213, '{'), true},
      {"brackets inside a string", "[\"" + brackets + "\"]", false},
      {"an escaped quote inside a string", "[\"\\\"" + brackets + "\"]", false},
      {"an escaped backslash before the closing quote", "[\"\\\\\", " + arrays(512) + "]", true},
      {"stray closers first", "]]]]" + arrays(513), true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    bool refused = false;
    try {
      engine::AssetFiles::checkJsonDepth(c.text);
    } catch (const std::runtime_error& e) {
      refused = true;
      EXPECT_STREQ(e.what(), "arrays and objects nested more than 512 deep");
    }
    EXPECT_EQ(refused, c.refused);
  }
  // The outermost array has one element, the next array, whatever the depth.
  EXPECT_EQ(engine::AssetFiles::parseJson(arrays(512)).size(), 1u);
  EXPECT_THROW(engine::AssetFiles::parseJson(arrays(513)), std::runtime_error);
}

}  // namespace
}  // namespace test
