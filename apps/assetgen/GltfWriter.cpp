/*
 * Turns a skeleton and a mesh into the JSON text of one glTF file. Buffer gathers the raw bytes
 * while the views and accessors describing them go straight into the shared JSON document, so the
 * order of calls sets the indices that the rest of the document refers to. Bones are written
 * first, then the mesh's primitives with their materials and textures, then the skin and the mesh
 * node. The byte buffer itself is encoded last, when nothing more can be added. Bad input, such as
 * a vertex without a valid bone, ends in a std::logic_error that carries the model's name.
 */
#include "apps/assetgen/GltfWriter.h"

#include "apps/assetgen/TextureSynth.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

using nlohmann::json;

namespace {

// Codes that glTF takes from OpenGL. The component type given to accessor() has to match the
// element type of the vector given to view(), as nothing checks the two against each other.
constexpr int kFloat = 5126;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

// Packs three bytes at a time into 24 bits and writes them as four 6-bit digits. A short last
// group is filled with zero bits and marked with '='. The single byte 0xFF becomes 0xFF0000, whose
// first two digits are 63 and 48, giving "/w==".
std::string base64(const std::vector<std::uint8_t>& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t b0 = bytes[i];
    const std::uint32_t b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    const std::uint32_t b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
    const std::uint32_t v = b0 << 16 | b1 << 8 | b2;
    out += kDigits[v >> 18 & 63];
    out += kDigits[v >> 12 & 63];
    out += i + 1 < bytes.size() ? kDigits[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
  }
  return out;
}

// The buffer, its views and accessors as they are added.
class Buffer {
 public:
  // Keeps a reference, so the document must outlive the Buffer and already hold its bufferViews
  // and accessors arrays.
  explicit Buffer(json& gltf) : gltf_(gltf) {}

  // Copies the values to the end of the buffer and returns the index of the new view. T must be a
  // plain type whose memory layout is what glTF expects, since the bytes are copied as they are.
  template <class T>
  int view(const std::vector<T>& values, int target) {
    // glTF wants accessor data aligned to its component size, and four bytes suit all the types
    // used here. The padding goes before the view's offset is taken, so it belongs to no view:
    // after 6 bytes, the next view starts at 8.
    while (bytes_.size() % 4 != 0) {
      bytes_.push_back(0);
    }
    const std::size_t offset = bytes_.size();
    bytes_.resize(offset + values.size() * sizeof(T));
    std::memcpy(bytes_.data() + offset, values.data(), values.size() * sizeof(T));
    json v = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}};
    // A target of 0 means that the data is neither vertices nor indices, as with the inverse bind
    // matrices, and the property is left out.
    if (target != 0) {
      v["target"] = target;
    }
    gltf_["bufferViews"].push_back(v);
    return static_cast<int>(gltf_["bufferViews"].size()) - 1;
  }

  // The count is in whole elements, not components: 12 floats read as "VEC3" have a count of 4.
  int accessor(int view, int componentType, std::size_t count, const char* type) {
    gltf_["accessors"].push_back(
        {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
    return static_cast<int>(gltf_["accessors"].size()) - 1;
  }

  // Must follow the last view(), because the length and the encoded text are a snapshot of the
  // bytes at this moment.
  void finish() {
    gltf_["buffers"] =
        json::array({{{"byteLength", bytes_.size()},
                      {"uri", "data:application/octet-stream;base64," + base64(bytes_)}}});
  }

 private:
  json& gltf_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::string GltfWriter::write(const std::string& name, const Skeleton& skeleton,
                              const MeshBuilder& mesh) {
  json gltf = {{"asset", {{"version", "2.0"}, {"generator", "stagbow_assetgen"}}},
               {"scene", 0},
               {"scenes", json::array({{{"nodes", json::array()}}})},
               {"nodes", json::array()},
               {"meshes", json::array()},
               {"materials", json::array()},
               {"bufferViews", json::array()},
               {"accessors", json::array()}};
  Buffer buffer(gltf);
  const bool skinned = skeleton.size() > 0;

  // Bones first, so that a bone's node index is its index in the skeleton.
  for (std::size_t i = 0; i < skeleton.size(); ++i) {
    const Skeleton::Bone& b = skeleton.bones()[i];
    gltf["nodes"].push_back(
        {{"name", b.name}, {"translation", {-b.offset.x, b.offset.y, b.offset.z}}});
    // The parent's node is looked up by index here, so a parent must come before its children in
    // the skeleton. Bones without a parent become roots of the scene.
    if (b.parent < 0) {
      gltf["scenes"][0]["nodes"].push_back(i);
    } else {
      gltf["nodes"][static_cast<std::size_t>(b.parent)]["children"].push_back(i);
    }
  }

  // Each grain the materials use, embedded once as a PNG.
  std::map<std::string, int> textures;
  // Returns the texture index for a surface, embedding the image on its first use only. An unknown
  // name throws instead of leaving the material without its grain.
  auto textureFor = [&](const std::string& surface) {
    if (auto it = textures.find(surface); it != textures.end()) {
      return it->second;
    }
    const auto& all = TextureSynth::surfaces();
    const auto image = std::find_if(
        all.begin(), all.end(), [&](const TextureSynth::Image& i) { return i.name == surface; });
    if (image == all.end()) {
      throw std::logic_error(name + ": no surface \"" + surface + "\"");
    }
    // One sampler serves all textures. It repeats in both directions, since texture coordinates
    // made from positions run beyond 0 to 1.
    if (textures.empty()) {
      gltf["samplers"] = json::array({{{"wrapS", 10497}, {"wrapT", 10497}}});
    }
    gltf["images"].push_back(
        {{"name", surface}, {"uri", "data:image/png;base64," + base64(TextureSynth::png(*image))}});
    // Images and textures are added in pairs, so one index is right for both.
    const int index = static_cast<int>(gltf["textures"].size());
    gltf["textures"].push_back({{"sampler", 0}, {"source", index}});
    textures[surface] = index;
    return index;
  };

  json primitives = json::array();
  for (const MeshBuilder::Primitive& p : mesh.primitives()) {
    // MeshBuilder::use() adds a primitive as soon as a material is chosen, even if no shape
    // follows, and an empty one must not reach the file.
    if (p.indices.empty()) {
      continue;
    }
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> uvs;
    std::vector<std::uint16_t> joints;
    std::vector<float> weights;
    float lo[3] = {1e30f, 1e30f, 1e30f};
    float hi[3] = {-1e30f, -1e30f, -1e30f};
    for (const MeshBuilder::Vertex& v : p.vertices) {
      // The bounds below are taken after x is negated, because they must describe the stored
      // values. The mirroring also reverses the winding, which turns MeshBuilder's clockwise
      // triangles into the counter-clockwise ones glTF expects, so the indices are written
      // unchanged.
      const float at[3] = {-v.position.x, v.position.y, v.position.z};
      for (int k = 0; k < 3; ++k) {
        positions.push_back(at[k]);
        lo[k] = std::min(lo[k], at[k]);
        hi[k] = std::max(hi[k], at[k]);
      }
      normals.insert(normals.end(), {-v.normal.x, v.normal.y, v.normal.z});
      uvs.insert(uvs.end(), {v.uv.x, v.uv.y});
      if (skinned) {
        if (v.bone < 0 || static_cast<std::size_t>(v.bone) >= skeleton.size()) {
          throw std::logic_error(name + ": a shape is bound to no bone");
        }
        // glTF has four joint slots per vertex. Each vertex follows one bone with full weight, and
        // the other three slots count for nothing.
        joints.insert(joints.end(), {static_cast<std::uint16_t>(v.bone), 0, 0, 0});
        weights.insert(weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
      }
    }
    const std::size_t count = p.vertices.size();
    json attributes;
    attributes["POSITION"] =
        buffer.accessor(buffer.view(positions, kArrayBuffer), kFloat, count, "VEC3");
    // glTF requires bounds on positions. back() is the position accessor only until the next
    // accessor is added, so these two lines must stay directly after it.
    gltf["accessors"].back()["min"] = {lo[0], lo[1], lo[2]};
    gltf["accessors"].back()["max"] = {hi[0], hi[1], hi[2]};
    attributes["NORMAL"] =
        buffer.accessor(buffer.view(normals, kArrayBuffer), kFloat, count, "VEC3");
    attributes["TEXCOORD_0"] =
        buffer.accessor(buffer.view(uvs, kArrayBuffer), kFloat, count, "VEC2");
    if (skinned) {
      attributes["JOINTS_0"] =
          buffer.accessor(buffer.view(joints, kArrayBuffer), kUnsignedShort, count, "VEC4");
      attributes["WEIGHTS_0"] =
          buffer.accessor(buffer.view(weights, kArrayBuffer), kFloat, count, "VEC4");
    }
    const int indices = buffer.accessor(buffer.view(p.indices, kElementArrayBuffer), kUnsignedInt,
                                        p.indices.size(), "SCALAR");
    json pbr = {{"baseColorFactor",
                 {p.material.color.r, p.material.color.g, p.material.color.b, p.material.color.a}},
                {"metallicFactor", 0.0},
                {"roughnessFactor", 0.9}};
    if (!p.material.surface.empty()) {
      pbr["baseColorTexture"] = {{"index", textureFor(p.material.surface)}};
    }
    gltf["materials"].push_back({{"name", p.material.name}, {"pbrMetallicRoughness", pbr}});
    primitives.push_back({{"attributes", attributes},
                          {"indices", indices},
                          {"material", gltf["materials"].size() - 1}});
  }
  gltf["meshes"].push_back({{"name", name}, {"primitives", primitives}});

  json meshNode = {{"name", skinned ? name + "Mesh" : name}, {"mesh", 0}};
  if (skinned) {
    // At rest every bone is turned as the model is: its inverse bind matrix only moves back.
    std::vector<float> inverseBind;
    json joints = json::array();
    for (std::size_t i = 0; i < skeleton.size(); ++i) {
      const engine::Vector3 at = skeleton.restPosition(static_cast<int>(i));
      // Column by column, with the translation in the last four numbers. A bone resting at (1, 2,
      // 3) has its node at (-1, 2, 3) after mirroring, so the matrix moves by (1, -2, -3).
      inverseBind.insert(inverseBind.end(),
                         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, at.x, -at.y, -at.z, 1});
      joints.push_back(i);
    }
    const int matrices =
        buffer.accessor(buffer.view(inverseBind, 0), kFloat, skeleton.size(), "MAT4");
    gltf["skins"] = json::array({{{"joints", joints}, {"inverseBindMatrices", matrices}}});
    meshNode["skin"] = 0;
  }
  // Added after the bones, since a node in front of them would shift the indices that the joints
  // and children use.
  gltf["nodes"].push_back(meshNode);
  gltf["scenes"][0]["nodes"].push_back(gltf["nodes"].size() - 1);
  buffer.finish();
  return gltf.dump(1);
}
