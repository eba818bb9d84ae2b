/*
 * Maps names to content files and turns them into shared assets on demand. Static initializers
 * fill a registry of suffixes and loaders; the constructor then walks the folders and records a
 * path for each file whose suffix is registered, without reading it. Later get() and resource()
 * look a name up, run the loader through loadFile() and cache the result in separate maps. A
 * loader may call back into get() for assets it depends on, and loading_ tracks that nesting.
 * get() reports failure by throwing, resource() by logging and returning null.
 */
#include "engine/assets/AssetLibrary.h"

#include <algorithm>

#include "engine/assets/ContentError.h"
#include "engine/assets/internal/ContentPath.h"
#include "engine/core/Log.h"

namespace engine {

// The map is built on the first call, so kinds can register from static initializers in other
// source files whatever order those run in.
std::map<std::string, AssetLibrary::Kind>& AssetLibrary::kinds() {
  static std::map<std::string, Kind> all;
  return all;
}

// The first registration of a suffix wins; a second leaves it in place and returns false.
bool AssetLibrary::registerKind(std::string suffix, Loader loader, Checker checker) {
  return kinds().emplace(std::move(suffix), Kind{std::move(loader), std::move(checker)}).second;
}

// The kind whose suffix the file name ends with (the longest match), and the name the file
// gives its asset.
const AssetLibrary::Kind* AssetLibrary::kindFor(const std::filesystem::path& file,
                                                std::string& stem) {
  const std::string filename = file.filename().string();
  const Kind* best = nullptr;
  std::size_t bestLength = 0;
  for (const auto& [suffix, kind] : kinds()) {
    // With both ".json" and ".clip.json" registered, "archer.clip.json" takes the longer one and
    // is named "archer". The file name must be longer than the suffix, so a file called just
    // ".wav" is not an asset with an empty name.
    if (suffix.size() > bestLength && filename.size() > suffix.size() &&
        filename.ends_with(suffix)) {
      best = &kind;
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
  // The real roots must be complete before the first index() call, which tests every asset file
  // against them. Assets and resources have separate maps, so one name may appear once in each,
  // but all roots share these maps and a name repeated across roots is an error.
  realRoots_.push_back(ContentPath::real(contentRoot));
  for (const auto& extra : extraRoots) {
    realRoots_.push_back(ContentPath::real(extra));
  }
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
  // A root may lack either folder; it then adds nothing.
  if (!std::filesystem::is_directory(folder, ec)) {
    return;
  }
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
    // What is neither a folder nor a regular file (a FIFO, a device) is refused when read.
    if (!entry.is_directory()) {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());  // the same order on every file system
  for (const auto& file : found) {
    std::string stem;
    if (kindFor(file, stem) == nullptr) {
      continue;  // not an asset file (notes, sources of generated assets)
    }
    if (!ContentPath::inside(file, realRoots_)) {
      throw ContentError({shown(file)}, "leads outside the content folder, to " +
                                            ContentPath::real(file).string());
    }
    // The stem drops both folder and suffix, so assets/a/arrow.png and assets/b/arrow.wav collide
    // on "arrow". emplace keeps the earlier entry, which the error then names.
    auto [it, fresh] = into.emplace(stem, file);
    if (!fresh) {
      throw ContentError({shown(file)},
                         "the asset name \"" + stem + "\" is also used by " + shown(it->second));
    }
  }
}

// The file as the content names it: links are not resolved, so that a link that leads out is
// shown where it lies.
std::string AssetLibrary::shown(const std::filesystem::path& file) const {
  std::error_code ec;
  const auto from = std::filesystem::absolute(root_, ec).lexically_normal();
  const auto to = std::filesystem::absolute(file, ec).lexically_normal();
  const std::filesystem::path relative = to.lexically_relative(from);
  // No relative path exists between different root names, such as two drives; the path is then
  // shown as given.
  return relative.empty() ? file.string() : relative.string();
}

void AssetLibrary::requireInside(const std::filesystem::path& file) const {
  // Only a default-constructed library has no roots, and it has no folders to hold a file to.
  if (!realRoots_.empty()) {
    ContentPath::requireInside(file, realRoots_);
  }
}

std::shared_ptr<const Asset> AssetLibrary::loadFile(const std::string& name,
                                                    const std::filesystem::path& file) {
  std::string stem;
  // Callers pass paths from the index, which admits only files with a registered kind, and kinds
  // are not removed, so kind is not null. The stem found here goes unused because the name is
  // passed in.
  const Kind* kind = kindFor(file, stem);
  std::shared_ptr<const Asset> asset;
  try {
    // ContentError derives from std::exception, so it must be caught first: it may already name a
    // line or another file, and wrapping it would bury that. Other exceptions gain the file name
    // here.
    asset = kind->load(name, file, *this);
  } catch (const ContentError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw ContentError({shown(file)}, "is too large to load into memory");
  } catch (const std::exception& e) {
    throw ContentError({shown(file)}, e.what());
  }
  if (!asset) {
    throw ContentError({shown(file)}, "could not be read");
  }
  return asset;
}

// Only successful loads are cached. A failed one throws before reaching loaded_, so the next
// request for that name tries again.
std::shared_ptr<const Asset> AssetLibrary::get(std::string_view name) {
  if (auto it = loaded_.find(name); it != loaded_.end()) {
    return it->second;
  }
  auto file = files_.find(name);
  if (file == files_.end()) {
    throw ContentError({}, "no asset is named \"" + std::string(name) + "\"");
  }
  // An asset that uses itself, through others or directly, would load for ever.
  if (auto at = std::find(loading_.begin(), loading_.end(), name); at != loading_.end()) {
    std::string chain;
    // The chain starts at the repeated name, not at the outermost asset: if a loads b, b loads c
    // and c asks for b, the message reads b uses c uses b. Names in loading_ come from files_, so
    // the lookup finds them.
    for (auto it = at; it != loading_.end(); ++it) {
      chain += *it + " (" + shown(files_.find(*it)->second) + ") uses ";
    }
    throw ContentError({shown(file->second)},
                       "assets that use each other in a cycle: " + chain + std::string(name));
  }
  loading_.push_back(file->first);
  // Pops the name on an exception too; otherwise a failed asset would later be reported as a
  // cycle.
  struct Done {
    std::vector<std::string>& loading;
    ~Done() { loading.pop_back(); }
  } done{loading_};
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
  // A failed load is cached as null, so it is logged once and not tried again. A name without a
  // file returns earlier, without a log entry.
  loadedResources_.emplace(file->first, asset);
  return asset;
}

// Covers files_ only; resources are not checked here. The first bad file ends the pass with an
// exception.
void AssetLibrary::loadAll() {
  for (const auto& [name, file] : files_) {
    std::string stem;
    const Kind* kind = kindFor(file, stem);
    // An earlier asset's loader may have loaded this one already, in which case get() just returns
    // the cached one.
    if (loaded_.count(name) || !kind->check) {
      get(name);
      continue;
    }
    try {
      // Checking caches nothing, so a later get() still loads the file in full.
      kind->check(file);
    } catch (const std::exception& e) {
      throw ContentError({shown(file)}, e.what());
    }
  }
}

}  // namespace engine
