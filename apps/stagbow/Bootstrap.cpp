/*
 * Carries the content and ad rules from disk into a World, and reports on the store afterwards.
 * load fills a Bootstrap, wire hands its parts to the world, and report reads the ads' summary and
 * the store back from that world. wire moves the build list and ad rules out, so a Bootstrap
 * serves one world.
 */
#include "apps/stagbow/Bootstrap.h"

#include <cstdlib>
#include <ostream>
#include <set>

#include "apps/stagbow/StoreText.h"
#include "engine/adclients/AdSimulation.h"
#include "engine/assets/ContentError.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"

std::optional<Bootstrap> Bootstrap::load(const std::filesystem::path& contentDir,
                                         const std::filesystem::path& generatedDir,
                                         std::ostream& err) {
  Bootstrap boot;
  try {
    boot.content_ = engine::ContentLoader::load(contentDir, {generatedDir});
  } catch (const engine::ContentError& e) {
    // A ContentError is printed in its own words; other exceptions get a line saying that the
    // content could not be read.
    err << "stagbow: " << contentDir.string() << ": " << e.what() << '\n';
    return std::nullopt;
  } catch (const std::exception& e) {
    err << "stagbow: " << contentDir.string() << ": the content could not be read: " << e.what()
        << '\n';
    return std::nullopt;
  }
  if (const auto adsFile = contentDir / kAdsFile; std::filesystem::exists(adsFile)) {
    try {
      boot.adConfig_.loadFile(adsFile);
    } catch (const engine::ads::AdConfigError& e) {
      err << "stagbow: " << e.what() << '\n';
      return std::nullopt;
    }
  }
  return boot;
}

// The first folder that is not empty wins. A variable set to an empty text counts as unset, so the
// platform's folder is used then.
std::filesystem::path Bootstrap::storeFolder(const std::string& flagFolder,
                                             const std::filesystem::path& platformFolder) {
  if (!flagFolder.empty()) {
    return flagFolder;
  }
  if (const char* dir = std::getenv(kDataDirVariable); dir && *dir) {
    return dir;
  }
  return platformFolder;
}

void Bootstrap::wire(engine::World& world, std::function<void(const std::string&)> sink,
                     const std::filesystem::path& storeFolder,
                     std::unique_ptr<engine::UrlOpener> links) {
  // The log is set up first because opening the store already takes it.
  world.log().setKeepInMemory(false);
  world.log().setSink(std::move(sink));
  world.setStore(engine::Store::open(storeFolder / engine::Store::kFileName, world.log()));
  world.setAssets(content_.assets);
  // After this move buildList() no longer gives the content's scenes; read it before wiring.
  world.setBuildList(std::move(content_.buildList));
  engine::ads::AdSimulation::of(world).config() = std::move(adConfig_);
  if (links) {
    world.device().setUrlOpener(std::move(links));
  }
}

bool Bootstrap::report(engine::World& world, std::ostream& err) {
  for (const std::string& l : engine::ads::AdSimulation::of(world).summary()) {
    err << "stagbow: " << l << '\n';
  }
  const engine::Store& store = world.store();
  const std::vector<std::string> unsavedKeys = store.unsavedKeys();
  // A set gives quick lookups for the entries below and lists the failed deletions in key order.
  const std::set<std::string> unsaved(unsavedKeys.begin(), unsavedKeys.end());
  for (const auto& e : store.entries()) {
    const bool kept = !unsaved.contains(e.key);
    err << "stagbow: " << (kept ? "stored " : "not stored ") << StoreText::key(e.key) << " = "
        << StoreText::value(e.value) << (kept ? "" : ": " + StoreText::whyNotSaved(store)) << '\n';
  }
  // An unsaved key that the store no longer has is a deletion that did not reach the disk. If
  // "coins" was deleted and the save failed, the loop above has no entry for it, so it is named
  // here.
  for (const std::string& key : unsaved) {
    if (!store.hasKey(key)) {
      err << "stagbow: not deleted " << StoreText::key(key) << ": " << StoreText::whyNotSaved(store)
          << '\n';
    }
  }
  return unsaved.empty();
}
