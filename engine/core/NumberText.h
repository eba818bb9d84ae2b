#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Numbers written as text, read one way wherever the program takes them (flags, the store
// command, input scripts): the JSON form and nothing else. A whole number is "-12" or "0"; a
// decimal may add a fraction and an exponent ("0.5", "-2.5e3"). Leading zeros, spaces, a "+",
// hexadecimal, "inf" and "nan" are refused, and so is a value beyond the type's range.
class NumberText {
 public:
  NumberText() = delete;

  static std::optional<std::int64_t> whole(std::string_view text);
  static std::optional<std::uint64_t> unsignedWhole(std::string_view text);
  // Finite, within the range of a double.
  static std::optional<double> decimal(std::string_view text);
  // Finite, within the range of a float (rounded to the nearest float).
  static std::optional<float> decimalFloat(std::string_view text);
  // A double that a float holds without becoming infinite.
  static bool fitsFloat(double value);
};

}  // namespace engine
