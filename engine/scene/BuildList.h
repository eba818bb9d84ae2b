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

}  // namespace engine
