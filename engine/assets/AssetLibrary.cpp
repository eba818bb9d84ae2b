#include "engine/assets/AssetLibrary.h"

#include <algorithm>

#include "engine/assets/ContentError.h"
#include "engine/core/Log.h"

namespace engine {

std::map<std::string, AssetLibrary::Loader>& AssetLibrary::loaders() {
  static std::map<std::string, Loader> all;
  return all;
}

bool AssetLibrary::registerKind(std::string suffix, Loader loader) {
  return loaders().emplace(std::move(suffix), std::move(loader)).second;
}

// The loader whose suffix the file name ends with (the longest match), and the name the file
// gives its asset.
const AssetLibrary::Loader* AssetLibrary::loaderFor(const std::filesystem::path& file,
                                                    std::string& stem) {
  const std::string filename = file.filename().string();
  const Loader* best = nullptr;
  std::size_t bestLength = 0;
  for (const auto& [suffix, loader] : loaders()) {
    if (suffix.size() > bestLength && filename.size() > suffix.size() &&
        filename.ends_with(suffix)) {
      best = &loader;
      bestLength = suffix.size();
    }
  }
  if (best != nullptr) {
    stem = filename.substr(0, filename.size() - bestLength);
  }
  return best;
}

AssetLibrary::AssetLibrary(const std::filesystem::path& contentRoot,
                           const std::vector<std::filesystem::path>& extraRoots)
    : root_(contentRoot) {
  index(contentRoot / "assets", files_);
  index(contentRoot / "resources", resourceFiles_);
  for (const auto& extra : extraRoots) {
    index(extra / "assets", files_);
    index(extra / "resources", resourceFiles_);
  }
}

void AssetLibrary::index(const std::filesystem::path& folder,
                         std::map<std::string, std::filesystem::path, std::less<>>& into) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    return;
  }
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
    if (entry.is_regular_file()) {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());  // the same order on every file system
  for (const auto& file : found) {
    std::string stem;
    if (loaderFor(file, stem) == nullptr) {
      continue;  // not an asset file (notes, sources of generated assets)
    }
    auto [it, fresh] = into.emplace(stem, file);
    if (!fresh) {
      throw ContentError({std::filesystem::relative(file, root_).string()},
                         "the asset name \"" + stem + "\" is also used by " +
                             std::filesystem::relative(it->second, root_).string());
    }
  }
}

std::shared_ptr<const Asset> AssetLibrary::loadFile(const std::string& name,
                                                    const std::filesystem::path& file) {
  std::string stem;
  const Loader* loader = loaderFor(file, stem);
  const std::string shown = std::filesystem::relative(file, root_).string();
  std::shared_ptr<const Asset> asset;
  try {
    asset = (*loader)(name, file, *this);
  } catch (const ContentError&) {
    throw;
  } catch (const std::exception& e) {
    throw ContentError({shown}, e.what());
  }
  if (!asset) {
    throw ContentError({shown}, "could not be read");
  }
  return asset;
}

std::shared_ptr<const Asset> AssetLibrary::get(std::string_view name) {
  if (auto it = loaded_.find(name); it != loaded_.end()) {
    return it->second;
  }
  auto file = files_.find(name);
  if (file == files_.end()) {
    throw ContentError({}, "no asset is named \"" + std::string(name) + "\"");
  }
  std::shared_ptr<const Asset> asset = loadFile(file->first, file->second);
  loaded_.emplace(file->first, asset);
  return asset;
}

std::shared_ptr<const Asset> AssetLibrary::resource(std::string_view name, Log& log) {
  if (auto it = loadedResources_.find(name); it != loadedResources_.end()) {
    return it->second;
  }
  auto file = resourceFiles_.find(name);
  if (file == resourceFiles_.end()) {
    return nullptr;
  }
  std::shared_ptr<const Asset> asset;
  try {
    asset = loadFile(file->first, file->second);
  } catch (const std::exception& e) {
    log.write(std::string("Resource \"") + std::string(name) +
              "\" could not be loaded: " + e.what());
  }
  loadedResources_.emplace(file->first, asset);
  return asset;
}

void AssetLibrary::loadAll() {
  for (const auto& [name, file] : files_) {
    get(name);
  }
}

}  // namespace engine
