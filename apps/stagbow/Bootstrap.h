#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "engine/adclients/AdConfig.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Device.h"

namespace engine {
class World;
}

// What every stagbow program does around a run, on the desktop (headless or in a window) and in
// the page: reads the content and the simulated ad networks' rules; wires the world to its log,
// store, assets, build list, ad rules and link opener; and at the end says what the ads did and
// what the store holds.
class Bootstrap {
 public:
  static constexpr const char* kProgramName = "stagbow";
  static constexpr const char* kAdsFile = "ads.json";  // in the content folder
  static constexpr const char* kDataDirVariable = "STAGBOW_DATA_DIR";

  // The content folder with the assets made from code at build time in `generatedDir`, and the
  // ad rules of its ads.json (without one, every network fills after a short wait). Empty after
  // a line on `err` when either cannot be read.
  static std::optional<Bootstrap> load(const std::filesystem::path& contentDir,
                                       const std::filesystem::path& generatedDir,
                                       std::ostream& err);

  // The folder of the store: the flag's, else $STAGBOW_DATA_DIR, else the platform's data
  // folder for the program.
  static std::filesystem::path storeFolder(const std::string& flagFolder,
                                           const std::filesystem::path& platformFolder);

  const engine::BuildList& buildList() const { return content_.buildList; }

  // Every log line to `sink` (none kept in memory); the store in `storeFolder`; the content's
  // assets and build list, and the ad rules, which move into the world; links to `links`, or
  // only recorded when null. Once, before the world starts.
  void wire(engine::World& world, std::function<void(const std::string&)> sink,
            const std::filesystem::path& storeFolder, std::unique_ptr<engine::UrlOpener> links);

  // The closing lines on `err`, once the store has saved: what the ads did, every stored value
  // and what could not be saved. False when something was not saved.
  static bool report(engine::World& world, std::ostream& err);

 private:
  engine::Content content_;
  engine::ads::AdConfig adConfig_;
};
