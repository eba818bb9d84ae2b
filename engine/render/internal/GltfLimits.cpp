#include "engine/render/internal/GltfLimits.h"

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/assets/internal/AssetFiles.h"

namespace engine {
namespace {

using nlohmann::json;

std::uint32_t littleEndian(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

const json* member(const json& object, const char* key) {
  if (!object.is_object()) {
    return nullptr;
  }
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// A list of the file, empty when absent; anything but an array is left to the reader to refuse.
std::size_t sizeOf(const json& object, const char* key) {
  const json* list = member(object, key);
  return list != nullptr && list->is_array() ? list->size() : 0;
}

void atMost(std::size_t count, std::size_t most, const std::string& what) {
  if (count > most) {
    throw std::runtime_error(what + " holds " + std::to_string(count) + "; a model holds at most " +
                             std::to_string(most));
  }
}

// A node index as the file gives it; throws when it names no node.
std::size_t nodeIndex(const json& value, std::size_t nodes, const std::string& where) {
  if (!value.is_number_unsigned() || value.get<std::uint64_t>() >= nodes) {
    throw std::runtime_error(where + " names " + value.dump().substr(0, 32) +
                             ", which is not a node of the model");
  }
  return static_cast<std::size_t>(value.get<std::uint64_t>());
}

// Every node has at most one parent, and no scene lists a node that has one or lists it twice;
// the nodes below each scene's roots then form a tree, checked for its depth.
void checkTree(const json& model, std::size_t nodes) {
  std::vector<int> parent(nodes, -1);
  std::vector<std::vector<std::size_t>> children(nodes);
  if (const json* list = member(model, "nodes"); list != nullptr && list->is_array()) {
    for (std::size_t i = 0; i < nodes; ++i) {
      const json* kids = member((*list)[i], "children");
      if (kids == nullptr || !kids->is_array()) {
        continue;
      }
      const std::string where = "\"nodes\"[" + std::to_string(i) + "] \"children\"";
      for (const json& k : *kids) {
        const std::size_t child = nodeIndex(k, nodes, where);
        if (parent[child] >= 0 || child == i) {
          throw std::runtime_error(where + " names node " + std::to_string(child) +
                                   ", which already has a parent (the nodes form a tree)");
        }
        parent[child] = static_cast<int>(i);
        children[i].push_back(child);
      }
    }
  }
  // With one parent each, a node's depth is the same in every scene: found once, from the nodes
  // without a parent (nodes on a cycle have one each, and no scene may place them).
  std::vector<std::size_t> queue;
  std::vector<int> depth(nodes, 0);
  for (std::size_t n = 0; n < nodes; ++n) {
    if (parent[n] < 0) {
      depth[n] = 1;
      queue.push_back(n);
    }
  }
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const std::size_t n = queue[next];
    for (const std::size_t child : children[n]) {
      depth[child] = depth[n] + 1;
      if (depth[child] > GltfLimits::kMaxDepth) {
        throw std::runtime_error("the nodes are nested more than " +
                                 std::to_string(GltfLimits::kMaxDepth) + " deep");
      }
      queue.push_back(child);
    }
  }
  const json* scenes = member(model, "scenes");
  if (scenes == nullptr || !scenes->is_array()) {
    return;
  }
  std::vector<std::size_t> listedBy(nodes, SIZE_MAX);  // the last scene that listed the node
  for (std::size_t s = 0; s < scenes->size(); ++s) {
    const json* roots = member((*scenes)[s], "nodes");
    if (roots == nullptr || !roots->is_array()) {
      continue;
    }
    const std::string where = "\"scenes\"[" + std::to_string(s) + "] \"nodes\"";
    for (const json& r : *roots) {
      const std::size_t root = nodeIndex(r, nodes, where);
      if (parent[root] >= 0 || listedBy[root] == s) {
        throw std::runtime_error(where + " names node " + std::to_string(root) +
                                 (listedBy[root] == s ? " twice" : ", which has a parent"));
      }
      listedBy[root] = s;
    }
  }
}

}  // namespace

std::string_view GltfLimits::jsonOf(const std::vector<std::uint8_t>& bytes, bool binary) {
  if (!binary) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  }
  // A 12-byte header ("glTF", version 2, the length), then chunks of a length, a type and data;
  // the first is the JSON.
  constexpr std::uint32_t kJsonChunk = 0x4E4F534A;
  if (bytes.size() < 20 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
    throw std::runtime_error("not a glTF binary file (no \"glTF\" header)");
  }
  if (littleEndian(bytes.data() + 4) != 2) {
    throw std::runtime_error("only glTF 2 binary files are read");
  }
  if (littleEndian(bytes.data() + 8) != bytes.size()) {
    throw std::runtime_error("the header gives a length of " +
                             std::to_string(littleEndian(bytes.data() + 8)) +
                             " bytes, the file holds " + std::to_string(bytes.size()));
  }
  const std::size_t length = littleEndian(bytes.data() + 12);
  if (littleEndian(bytes.data() + 16) != kJsonChunk || length > bytes.size() - 20) {
    throw std::runtime_error("the first chunk must be the JSON, within the file");
  }
  return {reinterpret_cast<const char*>(bytes.data()) + 20, length};
}

void GltfLimits::check(std::string_view text) {
  AssetFiles::checkJsonDepth(text);
  json model;
  try {
    model = json::parse(text);
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("not valid JSON: ") + e.what());
  }
  const std::size_t nodes = sizeOf(model, "nodes");
  atMost(nodes, kMaxNodes, "\"nodes\"");
  atMost(sizeOf(model, "images"), kMaxImages, "\"images\"");
  if (const json* skins = member(model, "skins"); skins != nullptr && skins->is_array()) {
    for (std::size_t s = 0; s < skins->size(); ++s) {
      atMost(sizeOf((*skins)[s], "joints"), kMaxJoints,
             "\"skins\"[" + std::to_string(s) + "] \"joints\"");
    }
  }
  checkTree(model, nodes);
}

bool GltfLimits::fits(std::size_t start, std::size_t stride, std::size_t count, std::size_t element,
                      std::size_t size) {
  if (count == 0) {
    return true;
  }
  if (start > size || element > size - start) {
    return false;
  }
  // Room after the first element for the others.
  const std::size_t room = size - start - element;
  return stride == 0 || count - 1 <= room / stride;
}

}  // namespace engine
