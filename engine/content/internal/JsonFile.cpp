#include "engine/content/internal/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/assets/ContentError.h"

namespace engine {

nlohmann::json JsonFile::read(const std::filesystem::path& file, const std::string& shown) {
  using nlohmann::json;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw ContentError({shown}, "cannot be opened");
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  try {
    return json::parse(text);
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
  } catch (const json::exception& e) {  // a number beyond what a double holds
    throw ContentError(ContentError::Where{shown}, std::string("not valid JSON: ") + e.what());
  }
}

}  // namespace engine
