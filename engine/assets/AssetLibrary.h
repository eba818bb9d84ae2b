#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class Log;

// Assets of the content folder by name. Files under assets/ are named by their stem
// ("arrow.png" is "arrow", "archer.clip.json" is "archer") and loaded on first use by the
// loader of their kind, which each asset kind registers for its file suffix. Textures under
// resources/ are loaded by name at run time; a missing one is simply absent. Only files whose
// real path (links resolved) lies inside the content folder or an extra folder are content.
class AssetLibrary {
 public:
  // Reads a file into an asset; throws ContentError (or any exception) on bad data. The
  // library is there for assets that use others (a skin's textures).
  using Loader = std::function<std::shared_ptr<const Asset>(
      const std::string& name, const std::filesystem::path& file, AssetLibrary& library)>;
  // Checks a file without loading it (its header only); throws as a loader does.
  using Checker = std::function<void(const std::filesystem::path& file)>;

  // A kind with a checker has the files that nothing uses checked by it rather than loaded.
  static bool registerKind(std::string suffix, Loader loader, Checker checker = {});

  AssetLibrary() = default;
  // Indexes the assets/ and resources/ of the content folder and of each extra folder (assets
  // generated at build time); a name used twice is an error, and so is a file that leads out
  // of those folders.
  explicit AssetLibrary(const std::filesystem::path& contentRoot,
                        const std::vector<std::filesystem::path>& extraRoots = {});

  // The asset of that name; throws ContentError when there is none, it cannot be read, or it
  // uses itself through other assets.
  std::shared_ptr<const Asset> get(std::string_view name);
  bool has(std::string_view name) const { return files_.count(name) > 0; }
  // A resource loaded by name at run time: null when missing, unreadable (logged) or of
  // another kind.
  std::shared_ptr<const Asset> resource(std::string_view name, Log& log);
  template <class T>
  std::shared_ptr<const T> resource(std::string_view name, Log& log) {
    return std::dynamic_pointer_cast<const T>(resource(name, log));
  }
  // Checks every indexed asset, so that bad files are found before play starts: those not yet
  // loaded are loaded, or only checked where their kind can check them cheaply.
  void loadAll();

  // The file as messages show it: its path inside the content folder, links unresolved.
  std::string shown(const std::filesystem::path& file) const;

  // Throws std::runtime_error when `file` (a file that an asset names beside itself) leads out
  // of the folders the library reads.
  void requireInside(const std::filesystem::path& file) const;

 private:
  struct Kind {
    Loader load;
    Checker check;
  };

  static std::map<std::string, Kind>& kinds();
  static const Kind* kindFor(const std::filesystem::path& file, std::string& stem);
  std::shared_ptr<const Asset> loadFile(const std::string& name, const std::filesystem::path& file);
  void index(const std::filesystem::path& folder,
             std::map<std::string, std::filesystem::path, std::less<>>& into);

  std::map<std::string, std::filesystem::path, std::less<>> files_;
  std::map<std::string, std::filesystem::path, std::less<>> resourceFiles_;
  std::map<std::string, std::shared_ptr<const Asset>, std::less<>> loaded_;
  std::map<std::string, std::shared_ptr<const Asset>, std::less<>> loadedResources_;
  std::filesystem::path root_;
  std::vector<std::filesystem::path> realRoots_;
  std::vector<std::string> loading_;  // assets being loaded, the outermost first
};

}  // namespace engine
