/*
 * Reads asset files under size caps, refuses oversized images from their header alone, and turns
 * JSON values into range-checked numbers. JSON text passes the nesting check before the parser
 * sees it. The number helpers come in two kinds: toFloat and toWhole answer with an empty
 * optional, so a caller can word its own message, while number and numbers build on toFloat and
 * throw. No state is kept between calls.
 */
#include "engine/assets/internal/AssetFiles.h"

#include <stb_image.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/internal/ContentPath.h"
#include "engine/core/RegularFile.h"

namespace engine {

std::vector<std::uint8_t> AssetFiles::readBytes(const std::filesystem::path& file) {
  return RegularFile::readBytes(file, kMaxBinaryBytes);
}

std::pair<int, int> AssetFiles::checkImageHeader(const std::uint8_t* bytes, std::size_t size,
                                                 int maxSide, const char* kind) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // stb_image takes the length as an int, so a size above 2147483647 is caught before the cast
  // could change it.
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
      !stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &channels)) {
    throw std::runtime_error(std::string("not a readable ") + kind +
                             " image: " + stbi_failure_reason());
  }
  if (width > maxSide || height > maxSide) {
    throw std::runtime_error("the image is " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels; images are at most " +
                             std::to_string(maxSide) + " x " + std::to_string(maxSide));
  }
  return {width, height};
}

void AssetFiles::checkJsonDepth(std::string_view text) {
  // One pass over the text, before the parser: the parser's own callback would rescan each
  // parent at every closing bracket. Text that is not JSON is left to the parser to name.
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so the quote in \" does not end the string and brackets
        // after it still count as text.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Raised before the test: 512 open brackets pass and the 513th throws.
      if (++depth > kMaxJsonDepth) {
        throw std::runtime_error("arrays and objects nested more than " +
                                 std::to_string(kMaxJsonDepth) + " deep");
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A closing bracket with nothing open is ignored, so the depth stays at zero or above and
      // text such as ]]] earns no extra levels.
      --depth;
    }
  }
}

nlohmann::json AssetFiles::parseJson(std::string_view text) {
  checkJsonDepth(text);
  return nlohmann::json::parse(text);
}

nlohmann::json AssetFiles::readJson(const std::filesystem::path& file) {
  const std::string text = RegularFile::read(file, kMaxJsonBytes);
  try {
    // Nesting that is too deep throws std::runtime_error, which the handler below does not catch;
    // its message goes out without the prefix.
    return parseJson(text);
  } catch (const nlohmann::json::exception& e) {  // bad syntax, or a number out of range
    throw std::runtime_error(std::string("not valid JSON: ") + e.what());
  }
}

std::filesystem::path AssetFiles::sibling(const std::filesystem::path& file,
                                          const std::string& relative,
                                          const AssetLibrary& library) {
  const std::optional<std::filesystem::path> p = ContentPath::confine(relative);
  if (!p) {
    throw std::runtime_error("\"" + relative + "\" must name a file beside this one");
  }
  std::filesystem::path found = file.parent_path() / *p;
  try {
    // confine sees only the relative name; this checks the joined path. The message gets the name
    // in front, so the author knows which entry is meant.
    library.requireInside(found);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("\"" + relative + "\" " + e.what());
  }
  return found;
}

std::optional<float> AssetFiles::toFloat(const nlohmann::json& value) {
  if (!value.is_number()) {
    return std::nullopt;
  }
  const auto d = value.get<double>();
  // Tested while still a double, because converting a value beyond the float range is undefined.
  // FLT_MAX is about 3.4e38, so 1e39 yields nothing.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
    return std::nullopt;
  }
  return static_cast<float>(d);
}

std::optional<long long> AssetFiles::toWhole(const nlohmann::json& value, long long min,
                                             long long max) {
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    // Compared as unsigned first: 2^63 or more would wrap to a negative number in the cast and
    // could then fit a range with a negative min.
    if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max()) ||
        static_cast<long long>(u) < min || static_cast<long long>(u) > max) {
      return std::nullopt;
    }
    return static_cast<long long>(u);
  }
  // The parser stores a number written with a fraction as floating point, so 3.0 is refused just
  // like 3.5.
  if (!value.is_number_integer()) {
    return std::nullopt;
  }
  const auto n = value.get<long long>();
  if (n < min || n > max) {
    return std::nullopt;
  }
  return n;
}

std::string AssetFiles::wholeRange(long long min, long long max) {
  return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

float AssetFiles::number(const nlohmann::json& object, const char* key) {
  // contains must come before the [], since reading a missing key of a const JSON object is
  // undefined in the library.
  if (!object.is_object() || !object.contains(key) || !object[key].is_number()) {
    throw std::runtime_error(std::string("needs a number \"") + key + "\"");
  }
  const std::optional<float> f = toFloat(object[key]);
  if (!f) {
    throw std::runtime_error(std::string("\"") + key + "\" is beyond the range of a float");
  }
  return *f;
}

std::vector<float> AssetFiles::numbers(const nlohmann::json& value, std::size_t count,
                                       const std::string& what) {
  if (!value.is_array() || value.size() != count) {
    throw std::runtime_error(what + " must be an array of " + std::to_string(count) + " numbers");
  }
  std::vector<float> out;
  for (const auto& v : value) {
    if (!v.is_number()) {
      throw std::runtime_error(what + " must be an array of " + std::to_string(count) + " numbers");
    }
    const std::optional<float> f = toFloat(v);
    if (!f) {
      throw std::runtime_error(what + ": " + v.dump() + " is beyond the range of a float");
    }
    out.push_back(*f);
  }
  return out;
}

}  // namespace engine
