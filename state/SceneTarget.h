#pragma once

#include <iosfwd>
#include <string_view>

namespace engine {
class World;
}

// A scene that a control opens: by its build index, or by its name where the control means a
// scene that no fixed index of the build holds.
struct SceneTarget {
  int index = -1;         // when name is empty
  std::string_view name;  // empty: by index

  static constexpr SceneTarget byIndex(int buildIndex) { return {buildIndex, {}}; }
  static constexpr SceneTarget byName(std::string_view sceneName) { return {-1, sceneName}; }

  // Requests the load; false when the build has no such scene.
  bool load(engine::World& world) const;

  bool operator==(const SceneTarget&) const = default;
};

// "index 3" or "\"Level5Demo\"", for messages and tests.
std::ostream& operator<<(std::ostream& out, const SceneTarget& target);
