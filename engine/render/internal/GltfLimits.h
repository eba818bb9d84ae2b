#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// What a glTF model may hold, checked on the file's own bytes before the glTF reader sees them:
// the reader recurses through the JSON and trusts the counts it finds, so a small file could
// otherwise run it out of stack or memory. Everything is checked in one pass over the file.
class GltfLimits {
 public:
  // Far above the game's models (a skeleton of some fifty bones), far below what costs memory.
  static constexpr std::size_t kMaxNodes = 4096;
  static constexpr std::size_t kMaxJoints = 1024;  // per skin
  // A model's nodes become objects under the object that shows it, which content nests at most
  // 100 deep.
  static constexpr int kMaxDepth = 100;
  static constexpr std::size_t kMaxImages = 64;
  // The buffers and images read beside the model, together.
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
  // The pixels of all its images, decoded.
  static constexpr std::size_t kMaxPixels = std::size_t{32} << 20;
  // The vertices and indices of all its parts.
  static constexpr std::size_t kMaxVertices = std::size_t{1} << 21;
  static constexpr std::size_t kMaxIndices = std::size_t{1} << 23;

  GltfLimits() = delete;

  // The JSON text of a .gltf file, or of a .glb file's first chunk after its header is checked.
  // Throws std::runtime_error, naming the field, when the container is broken.
  static std::string_view jsonOf(const std::vector<std::uint8_t>& bytes, bool binary);
  // Checks the JSON's nesting, the counts of nodes, joints and images, and that the nodes of
  // each scene form a tree no deeper than kMaxDepth; throws std::runtime_error naming the field.
  static void check(std::string_view json);

  // Whether `count` elements of `element` bytes, `stride` bytes apart from `start`, lie within
  // `size` bytes; no sum or product can wrap.
  static bool fits(std::size_t start, std::size_t stride, std::size_t count, std::size_t element,
                   std::size_t size);
};

}  // namespace engine
