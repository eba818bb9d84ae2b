#include "engine/core/QuotedText.h"

#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

TEST(QuotedTextTest, ShowsATextOnOneLineEscapedAndCut) {
  // 79 x's then "é" (two bytes) across the cut at 80: the cut comes before the whole letter.
  const std::string accentAtTheCut = std::string(79, 'x') + "\xC3\xA9" + "tail";
  const struct {
    std::string text;
    std::string shown;
  } kCases[] = {
      {"play.google.com", "\"play.google.com\""},
      {"", "\"\""},
      {"say \"hi\" \\ now", R"("say \"hi\" \\ now")"},
      {std::string("a\nb\tc\x1b[2J\x7f", 10) + std::string(1, '\0'), R"("a\nb\tc\x1b[2J\x7f\x00")"},
      {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
      {std::string(80, 'y'), "\"" + std::string(80, 'y') + "\""},
      {std::string(81, 'y'), "\"" + std::string(80, 'y') + "...\" (81 bytes)"},
      {accentAtTheCut, "\"" + std::string(79, 'x') + "...\" (85 bytes)"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(engine::QuotedText::of(c.text), c.shown);
  }
}

}  // namespace
}  // namespace test
