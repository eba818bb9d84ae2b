// NAME.settings.json files become Settings: {"storeHost": "play.google.com", ...}, every value
// a string.
#include <memory>
#include <stdexcept>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/Settings.h"
#include "engine/assets/internal/AssetFiles.h"
#include "engine/core/QuotedText.h"

namespace engine {
namespace {

// Turns one JSON file into a Settings asset. A single value that is not a string refuses the whole
// file, so no partly filled Settings is returned.
std::shared_ptr<const Asset> loadSettings(const std::string& name,
                                          const std::filesystem::path& file,
                                          AssetLibrary& library) {
  const nlohmann::json j = AssetFiles::readJson(file);
  if (!j.is_object()) {
    throw std::runtime_error("settings are an object of named texts");
  }
  std::map<std::string, std::string, std::less<>> values;
  for (const auto& [key, value] : j.items()) {
    if (!value.is_string()) {
      throw std::runtime_error(QuotedText::of(key) + " must be a string");
    }
    values.emplace(key, value.get<std::string>());
  }
  // Keeps the path as content shows it, so that later messages from the Settings can name its
  // file.
  return std::make_shared<const Settings>(name, std::move(values), library.shown(file));
}

// Initialising this constant makes the registration call during static initialisation; nothing
// here reads its value afterwards.
const bool kRegistered = AssetLibrary::registerKind(".settings.json", loadSettings);

}  // namespace
}  // namespace engine
