/*
 * Reads numbers in two steps: isNumber checks the whole spelling, then convert produces the value.
 * With the grammar checked first, what counts as a number does not depend on which spellings
 * fromChars would take. A refusal at either step comes back as an empty optional.
 */
#include "engine/core/NumberText.h"

#include "engine/core/CharConv.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Skips the digits from `at`; false when there are none.
bool digits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && isDigit(text[at])) {
    ++at;
  }
  return at > start;
}

// The JSON number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isNumber(std::string_view text, bool wholeOnly) {
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') {
    ++at;
  }
  // A leading 0 ends the whole part, so "012" stops at the 1 and fails the final length check.
  if (at < text.size() && text[at] == '0') {
    ++at;
  } else if (!digits(text, at)) {
    return false;
  }
  if (!wholeOnly && at < text.size() && text[at] == '.') {
    ++at;
    if (!digits(text, at)) {
      return false;
    }
  }
  if (!wholeOnly && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      ++at;
    }
    if (!digits(text, at)) {
      return false;
    }
  }
  return at == text.size();
}

template <class T>
std::optional<T> convert(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = engine::fromChars(text.data(), end, value);
  // Both tests are needed: ec reports a failed conversion, and ptr short of end means that some
  // text was left unread.
  if (ec != std::errc() || ptr != end) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<std::int64_t> NumberText::whole(std::string_view text) {
  return isNumber(text, true) ? convert<std::int64_t>(text) : std::nullopt;
}

std::optional<std::uint64_t> NumberText::unsignedWhole(std::string_view text) {
  // The grammar refuses empty text, so front() has a character to read. "-0" is refused here,
  // although whole accepts it.
  if (!isNumber(text, true) || text.front() == '-') {
    return std::nullopt;
  }
  return convert<std::uint64_t>(text);
}

std::optional<double> NumberText::decimal(std::string_view text) {
  if (!isNumber(text, false)) {
    return std::nullopt;
  }
  const std::optional<double> v = convert<double>(text);
  if (!v || !std::isfinite(*v)) {
    return std::nullopt;
  }
  return v;
}

std::optional<float> NumberText::decimalFloat(std::string_view text) {
  const std::optional<double> v = decimal(text);
  // "1e39" passes as a double but exceeds the largest float, about 3.4e38, so it is refused before
  // the cast.
  if (!v || !fitsFloat(*v)) {
    return std::nullopt;
  }
  return static_cast<float>(*v);
}

bool NumberText::fitsFloat(double value) {
  return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

}  // namespace engine
