/*
 * Runs a table of texts through three NumberText readers and compares the results, where an empty
 * optional means the text was refused. A text must have the JSON number form from its first
 * character to its last, and its value must fit the type asked for, so one text can pass as a
 * double and fail as a float. Unsigned reading is checked after the table.
 */
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using engine::NumberText;

namespace test {
namespace {

// One table for every reader of numbers: what a whole number, a double and a float read.
TEST(NumberTextTest, OnlyTheJsonFormReadsAndOnlyWithinRange) {
  // Each reader has its own expected answer: 2.5 is refused as a whole number only, and 1e300 fits
  // a double but lies beyond the float range of about 3.4e38.
  const struct {
    std::string text;
    std::optional<std::int64_t> whole;
    std::optional<double> decimal;
    std::optional<float> asFloat;
  } kCases[] = {
      {"0", 0, 0.0, 0.0f},
      {"-12", -12, -12.0, -12.0f},
      {"2.5", std::nullopt, 2.5, 2.5f},
      {"-2.5e3", std::nullopt, -2500.0, -2500.0f},
      {"1E-2", std::nullopt, 0.01, 0.01f},
      {"9223372036854775807", 9223372036854775807, 9223372036854775807.0, 9223372036854775807.0f},
      {"9223372036854775808", std::nullopt, 9223372036854775808.0, 9223372036854775808.0f},
      {"1e300", std::nullopt, 1e300, std::nullopt},
      {"1e400", std::nullopt, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt, std::nullopt},
      {" 5", std::nullopt, std::nullopt, std::nullopt},
      {"5 ", std::nullopt, std::nullopt, std::nullopt},
      {"+5", std::nullopt, std::nullopt, std::nullopt},
      {"05", std::nullopt, std::nullopt, std::nullopt},
      {".5", std::nullopt, std::nullopt, std::nullopt},
      {"5.", std::nullopt, std::nullopt, std::nullopt},
      {"1e", std::nullopt, std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt, std::nullopt},
      {"0x1p3", std::nullopt, std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt, std::nullopt},
      {"-infinity", std::nullopt, std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt, std::nullopt},
      {std::string("5\0", 2), std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : kCases) {
    // Puts the text into the failure message, since all rows share the same three checks.
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(NumberText::whole(c.text), c.whole);
    EXPECT_EQ(NumberText::decimal(c.text), c.decimal);
    EXPECT_EQ(NumberText::decimalFloat(c.text), c.asFloat);
  }
  // This is 2^64 - 1, the largest 64-bit value; one more must be refused, not wrapped to 0.
  EXPECT_EQ(NumberText::unsignedWhole("18446744073709551615"), 18446744073709551615u);
  EXPECT_EQ(NumberText::unsignedWhole("18446744073709551616"), std::nullopt);
  EXPECT_EQ(NumberText::unsignedWhole("-1"), std::nullopt);
  // The sign alone is enough for a refusal, even though the value would be zero.
  EXPECT_EQ(NumberText::unsignedWhole("-0"), std::nullopt);
}

}  // namespace
}  // namespace test
