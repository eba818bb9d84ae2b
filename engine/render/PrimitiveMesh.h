#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// The built-in shapes, each centred on its origin with its axis along +y:
//   box       1 m on each side
//   sphere    1 m across
//   capsule   2 m tall, 1 m across (a cylinder with half spheres on its ends)
//   cylinder  2 m tall, 1 m across
//   cone      1 m tall, 1 m across its base, the tip up
//   plane     1 m square, lying flat, facing up
enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane };

class PrimitiveMesh {
 public:
  // The names content uses ("box", "sphere", ...), in the order of the enum's values.
  static const std::vector<std::string_view>& names();
  static std::optional<PrimitiveType> byName(std::string_view name);
  // One shared mesh per shape, made on first use.
  static std::shared_ptr<const Mesh> get(PrimitiveType type);
  static std::shared_ptr<const Mesh> make(PrimitiveType type);
};

}  // namespace engine
