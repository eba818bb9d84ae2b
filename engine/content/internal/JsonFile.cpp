#include "engine/content/internal/JsonFile.h"

#include <algorithm>

#include "engine/assets/ContentError.h"
#include "engine/assets/internal/AssetFiles.h"
#include "engine/core/RegularFile.h"

namespace engine {

nlohmann::json JsonFile::read(const std::filesystem::path& file, const std::string& shown) {
  using nlohmann::json;
  std::string text;
  try {
    text = RegularFile::read(file, AssetFiles::kMaxJsonBytes);
  } catch (const RegularFile::Error& e) {
    throw ContentError({shown}, e.reason());
  }
  try {
    return AssetFiles::parseJson(text);
  } catch (const json::parse_error& e) {
    const std::size_t end = std::min<std::size_t>(e.byte, text.size());
    ContentError::Where where{shown};
    where.line =
        1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(end), '\n'));
    std::string message = e.what();
    // The library prefixes its own error code; the position is already in the line number.
    if (const std::size_t colon = message.find(": "); colon != std::string::npos) {
      message = message.substr(colon + 2);
    }
    throw ContentError(where, "not valid JSON: " + message);
  } catch (const std::exception& e) {  // a number beyond what a double holds, deep nesting
    throw ContentError(ContentError::Where{shown}, std::string("not valid JSON: ") + e.what());
  }
}

}  // namespace engine
