#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// The scenes of the build, by build index, each with its name and what creates its objects.
class BuildList {
 public:
  using Builder = std::function<void(World&)>;
  struct Entry {
    std::string name;
    Builder build;
  };

  // Appends at the next build index and returns it.
  int add(std::string name, Builder build);
  int size() const { return static_cast<int>(entries_.size()); }
  const Entry* at(int index) const;
  std::optional<int> indexOf(std::string_view name) const;

 private:
  std::vector<Entry> entries_;
};

// A scene load in the background. Its progress stops at 0.9 until activation is allowed; the
// new scene then replaces the current one at the end of that frame.
class SceneLoad {
 public:
  explicit SceneLoad(int buildIndex) : buildIndex_(buildIndex) {}

  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allow_; }
  void setAllowSceneActivation(bool allow) { allow_ = allow; }
  int buildIndex() const { return buildIndex_; }

 private:
  friend class World;
  int buildIndex_;
  float progress_ = 0;
  bool done_ = false;
  bool allow_ = true;
};

}  // namespace engine
