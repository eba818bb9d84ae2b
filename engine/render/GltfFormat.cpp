// NAME.gltf and NAME.glb files (glTF 2.0) become Models with their node tree: every node a
// child object when content is built, every triangle primitive of a node's mesh a part on
// that node, with its material's base colour and base colour texture. A skinned mesh is cut
// along its joints: each triangle becomes part of the joint that weighs most over its three
// corners, moved into that joint's space by the joint's inverse bind matrix, so the joints'
// nodes carry it rigidly as clips move them (blend weights between joints are not kept).
// glTF's right-handed space is mirrored along x into the world's left-handed one. Buffers and
// images that a .gltf names must lie beside it (or be embedded); animations are not read (clips
// come from .clip.json files and drive the nodes by name).
#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/internal/AssetFiles.h"
#include "engine/assets/internal/ContentPath.h"
#include "engine/core/RegularFile.h"
#include "engine/math/Matrix4.h"
#include "engine/render/Model.h"
#include "engine/render/internal/GltfLimits.h"

namespace engine {
namespace {

// A file that the glTF names, only beside it: tinygltf hands over the name as written.
// The files and pixels it has left to read are shared by all of them.
struct Folder {
  std::filesystem::path dir;
  const AssetLibrary* library;
  std::size_t bytesLeft = GltfLimits::kMaxFileBytes;
  std::size_t pixelsLeft = GltfLimits::kMaxPixels;
};

// Turns a name into a path in the model's folder, or empty if it is refused. The name is confined
// first and the joined path then checked against the content folder. The exception is caught here
// because the callbacks report failure by their return value.
std::optional<std::filesystem::path> beside(const std::string& name, void* user) {
  const auto confined = ContentPath::confine(name);
  if (!confined) {
    return std::nullopt;
  }
  const Folder& folder = *static_cast<Folder*>(user);
  std::filesystem::path p = folder.dir / *confined;
  try {
    folder.library->requireInside(p);
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
  return p;
}

bool fileExists(const std::string& name, void* user) {
  const auto p = beside(name, user);
  // The error_code overload keeps a file system failure from throwing; a refused name and a failed
  // lookup both read as a missing file.
  std::error_code ec;
  return p && std::filesystem::is_regular_file(*p, ec);
}

std::string expandPath(const std::string& name, void*) {
  // Handing the name back unchanged means that no home folder or environment variable is expanded,
  // and beside() judges exactly what the model wrote.
  return name;
}

bool readWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& name,
                   void* user) {
  const auto p = beside(name, user);
  if (!p) {
    *err = "\"" + name + "\" must name a file beside the model, inside the content folder";
    return false;
  }
  Folder& folder = *static_cast<Folder*>(user);
  try {
    *out = RegularFile::readBytes(*p, folder.bytesLeft);
  } catch (const RegularFile::Error& e) {
    *err = "\"" + name + "\" " + e.reason() +
           (folder.bytesLeft < GltfLimits::kMaxFileBytes
                ? " (what is left of the " + std::to_string(GltfLimits::kMaxFileBytes) +
                      " bytes one model reads beside it)"
                : "");
    return false;
  }
  folder.bytesLeft -= out->size();
  return true;
}

// Images are checked from their header before they are decoded, as textures are.
bool loadImage(tinygltf::Image* image, int index, std::string* err, std::string* warn, int width,
               int height, const unsigned char* bytes, int size, void* user) {
  Folder& folder = *static_cast<Folder*>(user);
  try {
    const auto [w, h] = AssetFiles::checkImageHeader(
        bytes, static_cast<std::size_t>(std::max(size, 0)), AssetFiles::kMaxImageSide);
    const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (pixels > folder.pixelsLeft) {
      throw std::runtime_error("the model's images hold more than " +
                               std::to_string(GltfLimits::kMaxPixels) + " pixels");
    }
    folder.pixelsLeft -= pixels;
  } catch (const std::runtime_error& e) {
    if (err != nullptr) {
      *err = "image " + std::to_string(index) + ": " + e.what();
    }
    return false;
  }
  // Its own options are given by the last argument: none.
  return tinygltf::LoadImageData(image, index, err, warn, width, height, bytes, size, nullptr);
}

bool writeWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&,
                    void*) {
  *err = "models are only read";
  return false;
}

// Mirrors x: right-handed glTF to the left-handed world.
Vector3 mirrored(const double* v) {
  return {-static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

// Mirroring x keeps the x part of a rotation and negates y and z, because a mirror reverses turns
// about the axes lying in its plane. A quarter turn about y, (0, 0.707, 0, 0.707), becomes (0,
// -0.707, 0, 0.707). q must hold four numbers, x y z w; both calls see to that.
Quaternion mirrored(const std::vector<double>& q) {
  return Quaternion{static_cast<float>(q[0]), -static_cast<float>(q[1]), -static_cast<float>(q[2]),
                    static_cast<float>(q[3])}
      .normalized();
}

// The rotation of an orthonormal matrix given by its columns.
Quaternion fromColumns(const Vector3 c[3]) {
  // The trace is 4w² - 1 for a unit quaternion, so a positive trace means w is large enough to
  // divide by. Otherwise the branch of the largest diagonal entry is taken, which keeps the square
  // root away from zero. A half turn about x has the diagonal (1, -1, -1) and trace -1: the second
  // branch gets s = 4 and gives x = 1 with the rest 0.
  const float trace = c[0].x + c[1].y + c[2].z;
  Quaternion q;
  if (trace > 0) {
    const float s = 0.5f / std::sqrt(trace + 1.0f);
    q = {(c[1].z - c[2].y) * s, (c[2].x - c[0].z) * s, (c[0].y - c[1].x) * s, 0.25f / s};
  } else if (c[0].x > c[1].y && c[0].x > c[2].z) {
    const float s = 2.0f * std::sqrt(1.0f + c[0].x - c[1].y - c[2].z);
    q = {0.25f * s, (c[1].x + c[0].y) / s, (c[2].x + c[0].z) / s, (c[1].z - c[2].y) / s};
  } else if (c[1].y > c[2].z) {
    const float s = 2.0f * std::sqrt(1.0f + c[1].y - c[0].x - c[2].z);
    q = {(c[1].x + c[0].y) / s, 0.25f * s, (c[2].y + c[1].z) / s, (c[2].x - c[0].z) / s};
  } else {
    const float s = 2.0f * std::sqrt(1.0f + c[2].z - c[0].x - c[1].y);
    q = {(c[2].x + c[0].z) / s, (c[2].y + c[1].z) / s, 0.25f * s, (c[0].y - c[1].x) / s};
  }
  return q.normalized();
}

// Numbers the model gives as doubles, all finite and within the float range they are kept in.
bool fitFloats(const std::vector<double>& values) {
  // The range is checked before any cast, since converting a double beyond the float range is
  // undefined in C++. An empty list passes, so a property that the model leaves out is no error.
  return std::all_of(values.begin(), values.end(),
                     [](double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; });
}

// Fills the node's local pose, mirrored into the world's space. A matrix of 16 numbers wins over
// separate translation, rotation and scale; whichever of those is absent keeps the default of
// Model::Node.
void readPose(const tinygltf::Node& n, Model::Node& out) {
  if (!fitFloats(n.matrix) || !fitFloats(n.translation) || !fitFloats(n.rotation) ||
      !fitFloats(n.scale)) {
    throw std::runtime_error("node \"" + n.name + "\" has a pose beyond the range of a float");
  }
  if (n.matrix.size() == 16) {
    const std::vector<double>& m = n.matrix;  // column by column
    Vector3 columns[3];
    for (int c = 0; c < 3; ++c) {
      // Column c starts at element 4c, and its fourth number belongs to the bottom row, which is
      // not used.
      columns[c] = Vector3{static_cast<float>(m[static_cast<std::size_t>(c) * 4]),
                           static_cast<float>(m[static_cast<std::size_t>(c) * 4 + 1]),
                           static_cast<float>(m[static_cast<std::size_t>(c) * 4 + 2])};
    }
    // The length of each column is the scale along that axis, and dividing by it leaves the pure
    // rotation that fromColumns needs. A column (0, 2, 0) gives scale 2 and the axis (0, 1, 0).
    // Mirroring does not change these lengths, so the scale is taken as it is.
    out.scale = {columns[0].magnitude(), columns[1].magnitude(), columns[2].magnitude()};
    for (int c = 0; c < 3; ++c) {
      const float length = (&out.scale.x)[c];
      // A column of length zero stays zero instead of being divided by zero.
      columns[c] = length > 0 ? columns[c] / length : columns[c];
    }
    // The quaternion is found in glTF's space and mirrored afterwards, so matrix and quaternion
    // nodes go through the same mirroring.
    const Quaternion q = fromColumns(columns);
    out.rotation = mirrored(std::vector<double>{q.x, q.y, q.z, q.w});
    const double t[3] = {m[12], m[13], m[14]};
    out.position = mirrored(t);
    return;
  }
  if (n.translation.size() == 3) {
    out.position = mirrored(n.translation.data());
  }
  if (n.rotation.size() == 4) {
    out.rotation = mirrored(n.rotation);
  }
  if (n.scale.size() == 3) {
    out.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                 static_cast<float>(n.scale[2])};
  }
}

// Whether a view lies within its buffer and `count` elements of an accessor within the view.
bool withinView(const tinygltf::BufferView& v, const std::vector<unsigned char>& data,
                std::size_t offset, std::size_t stride, std::size_t count, std::size_t element) {
  return GltfLimits::fits(v.byteOffset, 0, 1, v.byteLength, data.size()) &&
         GltfLimits::fits(offset, stride, count, element, v.byteLength);
}

// Reads element i of a float accessor of `count` components.
class FloatView {
 public:
  FloatView(const tinygltf::Model& m, int accessor, int components, const char* what) {
    if (accessor < 0 || accessor >= static_cast<int>(m.accessors.size())) {
      throw std::runtime_error(std::string("a mesh has no ") + what);
    }
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(accessor)];
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != components ||
        a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) {
      throw std::runtime_error(std::string(what) + " must be floats, " +
                               std::to_string(components) + " per vertex");
    }
    const tinygltf::BufferView& v = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) {
      throw std::runtime_error(std::string(what) + ": no buffer");
    }
    const std::vector<unsigned char>& data = m.buffers[static_cast<std::size_t>(v.buffer)].data;
    const std::size_t element = sizeof(float) * static_cast<std::size_t>(components);
    stride_ = v.byteStride != 0 ? v.byteStride : element;
    count_ = a.count;
    if (!withinView(v, data, a.byteOffset, stride_, count_, element)) {
      throw std::runtime_error(std::string(what) + " runs past its buffer");
    }
    start_ = v.byteOffset + a.byteOffset;
    data_ = data.data();
    components_ = components;
  }
  std::size_t count() const { return count_; }
  float at(std::size_t i, int c) const {
    float f = 0;
    std::memcpy(&f, data_ + start_ + stride_ * i + sizeof(float) * static_cast<std::size_t>(c),
                sizeof f);
    return f;
  }

 private:
  const unsigned char* data_ = nullptr;
  std::size_t start_ = 0;
  std::size_t stride_ = 0;
  std::size_t count_ = 0;
  int components_ = 0;
};

// What a model's parts may still hold; a mesh that many nodes show counts for each of them.
struct Budget {
  std::size_t vertices = GltfLimits::kMaxVertices;
  std::size_t indices = GltfLimits::kMaxIndices;

  void take(std::size_t vertexCount, std::size_t indexCount) {
    if (vertexCount > vertices || indexCount > indices) {
      throw std::runtime_error("the model's parts hold more than " +
                               std::to_string(GltfLimits::kMaxVertices) + " vertices or " +
                               std::to_string(GltfLimits::kMaxIndices) + " indices");
    }
    vertices -= vertexCount;
    indices -= indexCount;
  }
};

std::vector<std::uint32_t> readIndices(const tinygltf::Model& m, int accessor, std::size_t vertices,
                                       Budget& budget) {
  std::vector<std::uint32_t> out;
  if (accessor < 0) {
    budget.take(0, vertices);
    for (std::size_t i = 0; i < vertices; ++i) {
      out.push_back(static_cast<std::uint32_t>(i));
    }
    return out;
  }
  if (accessor >= static_cast<int>(m.accessors.size())) {
    throw std::runtime_error("a mesh names indices that are not there");
  }
  const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(accessor)];
  const int size = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                   : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                   : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                               : 0;
  if (size == 0 || a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) {
    throw std::runtime_error("indices must be unsigned bytes, shorts or ints");
  }
  const tinygltf::BufferView& v = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) {
    throw std::runtime_error("indices: no buffer");
  }
  const std::vector<unsigned char>& data = m.buffers[static_cast<std::size_t>(v.buffer)].data;
  const std::size_t stride = v.byteStride != 0 ? v.byteStride : static_cast<std::size_t>(size);
  if (!withinView(v, data, a.byteOffset, stride, a.count, static_cast<std::size_t>(size))) {
    throw std::runtime_error("indices run past their buffer");
  }
  budget.take(0, a.count);
  const std::size_t start = v.byteOffset + a.byteOffset;
  for (std::size_t i = 0; i < a.count; ++i) {
    std::uint32_t value = 0;
    std::memcpy(&value, data.data() + start + stride * i, static_cast<std::size_t>(size));
    out.push_back(value);
  }
  return out;
}

// JOINTS_0: four joint indices per vertex, unsigned bytes or shorts.
std::vector<std::array<std::uint16_t, 4>> readJoints(const tinygltf::Model& m, int accessor) {
  if (accessor < 0 || accessor >= static_cast<int>(m.accessors.size())) {
    throw std::runtime_error("a skinned mesh has no JOINTS_0");
  }
  const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(accessor)];
  const int size = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                   : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                                                                               : 0;
  if (size == 0 || a.type != TINYGLTF_TYPE_VEC4 || a.bufferView < 0 ||
      a.bufferView >= static_cast<int>(m.bufferViews.size())) {
    throw std::runtime_error("JOINTS_0 must be four unsigned bytes or shorts per vertex");
  }
  const tinygltf::BufferView& v = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) {
    throw std::runtime_error("JOINTS_0: no buffer");
  }
  const std::vector<unsigned char>& data = m.buffers[static_cast<std::size_t>(v.buffer)].data;
  const auto element = static_cast<std::size_t>(size) * 4;
  const std::size_t stride = v.byteStride != 0 ? v.byteStride : element;
  if (!withinView(v, data, a.byteOffset, stride, a.count, element)) {
    throw std::runtime_error("JOINTS_0 runs past its buffer");
  }
  const std::size_t start = v.byteOffset + a.byteOffset;
  std::vector<std::array<std::uint16_t, 4>> out(a.count);
  for (std::size_t i = 0; i < a.count; ++i) {
    for (std::size_t k = 0; k < 4; ++k) {
      std::uint16_t value = 0;
      std::memcpy(&value, data.data() + start + stride * i + k * static_cast<std::size_t>(size),
                  static_cast<std::size_t>(size));
      out[i][k] = value;
    }
  }
  return out;
}

// What a skin gives its mesh: per joint, the node path that carries it and the matrix from the
// model's space into the joint's, both in the world's mirrored space.
struct Skin {
  // Both lists run in the order of the skin's joints and have the same length, so one slot number
  // from JOINTS_0 picks the path and the matrix.
  std::vector<std::string> paths;
  std::vector<Matrix4> inverseBind;
};

std::shared_ptr<const Texture> readTexture(const tinygltf::Model& m, int index,
                                           const std::string& name) {
  // A material without a texture has index -1. That, or a texture without a usable image, gives
  // null and leaves the part with its colour alone.
  if (index < 0 || index >= static_cast<int>(m.textures.size())) {
    return nullptr;
  }
  const int source = m.textures[static_cast<std::size_t>(index)].source;
  if (source < 0 || source >= static_cast<int>(m.images.size())) {
    return nullptr;
  }
  const tinygltf::Image& image = m.images[static_cast<std::size_t>(source)];
  if (image.bits != 8 || (image.component != 3 && image.component != 4) || image.width <= 0 ||
      image.height <= 0) {
    throw std::runtime_error("textures must be 8-bit RGB or RGBA images");
  }
  std::vector<std::uint8_t> rgba;
  const std::size_t pixels =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  const auto c = static_cast<std::size_t>(image.component);
  // Checked before the copy, which trusts width and height for its reads.
  if (image.image.size() < pixels * c) {
    throw std::runtime_error("a texture holds fewer pixels than its size");
  }
  rgba.reserve(pixels * 4);
  for (std::size_t i = 0; i < pixels; ++i) {
    for (std::size_t k = 0; k < 3; ++k) {
      rgba.push_back(image.image[i * c + k]);
    }
    // RGB images gain an opaque alpha, so the result has four bytes per pixel whatever the source:
    // a 2 x 1 RGB image of 6 bytes becomes 8.
    rgba.push_back(c == 4 ? image.image[i * c + 3] : 255);
  }
  // The name carries the image's index rather than the texture's, so textures that share an image
  // share a name. Each call still makes its own copy of the pixels.
  return std::make_shared<const Texture>(name + "#" + std::to_string(source), image.width,
                                         image.height, std::move(rgba));
}

// The triangles of one joint's part: the vertices they use, renumbered and moved into the
// joint's space. `renumbered` holds UINT32_MAX for every vertex, before and after, so that a
// skin of many joints costs no pass over all vertices per joint.
std::pair<std::vector<Mesh::Vertex>, std::vector<std::uint32_t>> cut(
    const std::vector<Mesh::Vertex>& vertices, const std::vector<std::uint32_t>& indices,
    const std::vector<std::size_t>& triangles, const Matrix4& toJoint,
    std::vector<std::uint32_t>& renumbered) {
  std::vector<Mesh::Vertex> outVertices;
  std::vector<std::uint32_t> outIndices;
  for (const std::size_t t : triangles) {
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t i = indices[t * 3 + k];
      if (renumbered[i] == UINT32_MAX) {
        renumbered[i] = static_cast<std::uint32_t>(outVertices.size());
        Mesh::Vertex v = vertices[i];
        v.position = toJoint.transformPoint(v.position);
        v.normal = toJoint.transformVector(v.normal).normalized();
        outVertices.push_back(v);
      }
      outIndices.push_back(renumbered[i]);
    }
  }
  for (const std::size_t t : triangles) {
    for (std::size_t k = 0; k < 3; ++k) {
      renumbered[indices[t * 3 + k]] = UINT32_MAX;
    }
  }
  return {std::move(outVertices), std::move(outIndices)};
}

// Per triangle, the joint (a slot of the skin) that weighs most over its corners; on a tie the
// lower slot.
std::vector<std::size_t> strongestJoints(const tinygltf::Model& m, const tinygltf::Primitive& p,
                                         const std::vector<std::uint32_t>& indices,
                                         std::size_t vertexCount, std::size_t jointCount) {
  auto attribute = [&](const char* key) {
    const auto it = p.attributes.find(key);
    return it == p.attributes.end() ? -1 : it->second;
  };
  const std::vector<std::array<std::uint16_t, 4>> joints = readJoints(m, attribute("JOINTS_0"));
  const FloatView weights(m, attribute("WEIGHTS_0"), 4, "WEIGHTS_0");
  if (joints.size() < vertexCount || weights.count() < vertexCount) {
    throw std::runtime_error("a skinned mesh has fewer joints or weights than vertices");
  }
  std::vector<std::size_t> out;
  out.reserve(indices.size() / 3);
  // The corners name at most twelve joints: only those are summed.
  std::array<std::uint16_t, 12> named{};
  std::array<float, 12> sum{};
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    std::size_t used = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t v = indices[t + k];
      for (int slot = 0; slot < 4; ++slot) {
        const std::uint16_t j = joints[v][static_cast<std::size_t>(slot)];
        if (j >= jointCount) {
          throw std::runtime_error("a vertex names joint " + std::to_string(j) +
                                   ", which its skin does not have");
        }
        std::size_t at = 0;
        while (at < used && named[at] != j) {
          ++at;
        }
        if (at == used) {
          named[used] = j;
          sum[used++] = 0.0f;
        }
        sum[at] += weights.at(v, slot);
      }
    }
    // The heaviest; on a tie the lower slot, as a sum over every joint in order would give.
    std::size_t best = 0;
    for (std::size_t at = 1; at < used; ++at) {
      if (sum[at] > sum[best] || (sum[at] == sum[best] && named[at] < named[best])) {
        best = at;
      }
    }
    if (sum[best] < 0.0f) {
      // Every joint the corners name weighs less than the others' nothing: the lowest of those.
      std::uint16_t lowest = 0;
      while (std::find(named.begin(), named.begin() + static_cast<long>(used), lowest) !=
             named.begin() + static_cast<long>(used)) {
        ++lowest;
      }
      out.push_back(lowest < jointCount ? lowest : named[best]);
      continue;
    }
    out.push_back(named[best]);
  }
  return out;
}

void addMesh(const tinygltf::Model& m, int meshIndex, const std::string& node, const Skin* skin,
             const std::string& name, Budget& budget, std::vector<Model::Part>& parts) {
  if (meshIndex < 0 || meshIndex >= static_cast<int>(m.meshes.size())) {
    throw std::runtime_error("node \"" + node + "\" names a mesh that is not there");
  }
  const tinygltf::Mesh& mesh = m.meshes[static_cast<std::size_t>(meshIndex)];
  for (const tinygltf::Primitive& p : mesh.primitives) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
      continue;  // points and lines are not drawn
    }
    auto attribute = [&](const char* key) {
      const auto it = p.attributes.find(key);
      return it == p.attributes.end() ? -1 : it->second;
    };
    const FloatView positions(m, attribute("POSITION"), 3, "POSITION");
    budget.take(positions.count(), 0);
    std::vector<Mesh::Vertex> vertices(positions.count());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      vertices[i].position = {-positions.at(i, 0), positions.at(i, 1), positions.at(i, 2)};
    }
    std::vector<std::uint32_t> indices = readIndices(m, p.indices, vertices.size(), budget);
    if (attribute("NORMAL") >= 0) {
      const FloatView normals(m, attribute("NORMAL"), 3, "NORMAL");
      for (std::size_t i = 0; i < vertices.size() && i < normals.count(); ++i) {
        vertices[i].normal =
            Vector3{-normals.at(i, 0), normals.at(i, 1), normals.at(i, 2)}.normalized();
      }
    } else {
      // Without normals each vertex takes the sum of its triangles' normals.
      for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (indices[t] >= vertices.size() || indices[t + 1] >= vertices.size() ||
            indices[t + 2] >= vertices.size()) {
          break;  // the mesh refuses these indices below
        }
        Mesh::Vertex& a = vertices[indices[t]];
        Mesh::Vertex& b = vertices[indices[t + 1]];
        Mesh::Vertex& c = vertices[indices[t + 2]];
        const Vector3 n = Vector3::cross(c.position - a.position, b.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
      }
      for (Mesh::Vertex& v : vertices) {
        v.normal = v.normal.normalized();
      }
    }
    if (attribute("TEXCOORD_0") >= 0) {
      const FloatView uvs(m, attribute("TEXCOORD_0"), 2, "TEXCOORD_0");
      for (std::size_t i = 0; i < vertices.size() && i < uvs.count(); ++i) {
        vertices[i].uv = {uvs.at(i, 0), uvs.at(i, 1)};
      }
    }
    Model::Part look;
    if (p.material >= 0 && p.material < static_cast<int>(m.materials.size())) {
      const tinygltf::PbrMetallicRoughness& pbr =
          m.materials[static_cast<std::size_t>(p.material)].pbrMetallicRoughness;
      if (!fitFloats(pbr.baseColorFactor)) {
        throw std::runtime_error("a material's base colour is beyond the range of a float");
      }
      if (pbr.baseColorFactor.size() == 4) {
        look.color = {
            static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
            static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])};
      }
      look.texture = readTexture(m, pbr.baseColorTexture.index, name);
    }
    if (skin == nullptr) {
      Model::Part part = look;
      part.node = node;
      try {
        part.mesh = std::make_shared<const Mesh>(name + "/" + mesh.name, std::move(vertices),
                                                 std::move(indices));
      } catch (const std::invalid_argument& e) {
        throw std::runtime_error(e.what());
      }
      parts.push_back(std::move(part));
      continue;
    }
    for (const std::uint32_t i : indices) {
      if (i >= vertices.size()) {
        throw std::runtime_error("a mesh names a vertex it does not have");
      }
    }
    const std::vector<std::size_t> owner =
        strongestJoints(m, p, indices, vertices.size(), skin->paths.size());
    std::vector<std::vector<std::size_t>> triangles(skin->paths.size());
    for (std::size_t t = 0; t < owner.size(); ++t) {
      triangles[owner[t]].push_back(t);
    }
    std::vector<std::uint32_t> renumbered(vertices.size(), UINT32_MAX);
    for (std::size_t j = 0; j < triangles.size(); ++j) {
      if (triangles[j].empty()) {
        continue;
      }
      auto [partVertices, partIndices] =
          cut(vertices, indices, triangles[j], skin->inverseBind[j], renumbered);
      Model::Part part = look;
      part.node = skin->paths[j];
      try {
        part.mesh = std::make_shared<const Mesh>(name + "/" + mesh.name, std::move(partVertices),
                                                 std::move(partIndices));
      } catch (const std::invalid_argument& e) {
        throw std::runtime_error(e.what());
      }
      parts.push_back(std::move(part));
    }
  }
}

// A skin's joints as node paths and its inverse bind matrices, mirrored as the nodes are.
Skin readSkin(const tinygltf::Model& m, int index, const std::vector<int>& nodeOf,
              const Model& shape) {
  if (index < 0 || index >= static_cast<int>(m.skins.size())) {
    throw std::runtime_error("a node names a skin that is not there");
  }
  const tinygltf::Skin& s = m.skins[static_cast<std::size_t>(index)];
  Skin skin;
  for (const int joint : s.joints) {
    // Joints are given as glTF node numbers. One that the loaded scene does not reach maps to -1
    // and is refused, since no object would exist to carry its part.
    const int ours = joint >= 0 && joint < static_cast<int>(nodeOf.size())
                         ? nodeOf[static_cast<std::size_t>(joint)]
                         : -1;
    if (ours < 0) {
      throw std::runtime_error("a skin's joint is not a node of the scene");
    }
    skin.paths.push_back(shape.nodePath(static_cast<std::size_t>(ours)));
  }
  if (skin.paths.empty()) {
    throw std::runtime_error("a skin has no joints");
  }
  // The identity stands when the skin gives no matrices, which is glTF's default: the mesh is then
  // already in joint space.
  skin.inverseBind.assign(skin.paths.size(), Matrix4::identity());
  if (s.inverseBindMatrices >= 0) {
    const FloatView matrices(m, s.inverseBindMatrices, 16, "inverseBindMatrices");
    if (matrices.count() < skin.paths.size()) {
      throw std::runtime_error("a skin has fewer inverse bind matrices than joints");
    }
    for (std::size_t j = 0; j < skin.paths.size(); ++j) {
      // Mirroring x on both sides flips the sign of every entry in row or column 0 but not both.
      Matrix4& out = skin.inverseBind[j];
      for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
          // The x scale at (0, 0) keeps its sign, the x translation at (0, 3) flips, and the y
          // translation at (1, 3) stays. The matrix thus takes the mirrored vertices to the
          // mirrored joint space.
          const float sign = (r == 0) != (c == 0) ? -1.0f : 1.0f;
          // The accessor holds the matrix column by column, so entry (r, c) is its number 4c + r;
          // Matrix4::index finds the place in our own layout.
          out.m[Matrix4::index(r, c)] = sign * matrices.at(j, c * 4 + r);
        }
      }
    }
  }
  return skin;
}

// The file's bytes, once its container, nesting and counts are found within bounds.
std::vector<std::uint8_t> checkedBytes(const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes = AssetFiles::readBytes(file);
  try {
    GltfLimits::check(GltfLimits::jsonOf(bytes, file.extension() == ".glb"));
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string("not a readable glTF model: ") + e.what());
  }
  return bytes;
}

// A model that no scene shows is checked only so far: the reader never sees it.
void checkGltf(const std::filesystem::path& file) {
  checkedBytes(file);
}

std::shared_ptr<const Asset> loadGltf(const std::string& name, const std::filesystem::path& file,
                                      AssetLibrary& library) {
  const std::vector<std::uint8_t> bytes = checkedBytes(file);
  tinygltf::TinyGLTF reader;
  Folder folder{file.parent_path(), &library};
  reader.SetImageLoader(&loadImage, &folder);
  reader.SetFsCallbacks({&fileExists, &expandPath, &readWholeFile, &writeWholeFile, &folder});
  tinygltf::Model m;
  std::string err;
  std::string warn;
  const bool binary = file.extension() == ".glb";
  const bool ok = binary ? reader.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(),
                                                       static_cast<unsigned>(bytes.size()), "")
                         : reader.LoadASCIIFromString(&m, &err, &warn,
                                                      reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<unsigned>(bytes.size()), "");
  if (!ok) {
    throw std::runtime_error("not a readable glTF model: " + (err.empty() ? warn : err));
  }
  // The nodes of the default scene (or of the first), each after its parent.
  std::vector<int> roots;
  const int sceneIndex = m.defaultScene >= 0 ? m.defaultScene : 0;
  if (sceneIndex < static_cast<int>(m.scenes.size())) {
    roots = m.scenes[static_cast<std::size_t>(sceneIndex)].nodes;
  }
  std::vector<Model::Node> nodes;
  std::vector<Model::Part> parts;
  std::vector<std::pair<int, int>> pending;  // glTF node, parent in `nodes`
  pending.reserve(roots.size());
  for (int r : roots) {
    pending.push_back({r, -1});
  }
  // Checked as a tree before; each node is still taken once, whatever the reader made of it.
  std::vector<bool> placed(m.nodes.size(), false);
  for (std::size_t next = 0; next < pending.size(); ++next) {
    const auto [index, parent] = pending[next];
    if (index < 0 || index >= static_cast<int>(m.nodes.size())) {
      throw std::runtime_error("the scene names a node that is not there");
    }
    if (placed[static_cast<std::size_t>(index)]) {
      throw std::runtime_error("node " + std::to_string(index) + " is placed twice in the tree");
    }
    placed[static_cast<std::size_t>(index)] = true;
    const tinygltf::Node& n = m.nodes[static_cast<std::size_t>(index)];
    Model::Node node;
    node.name = n.name.empty() ? "node" + std::to_string(index) : n.name;
    node.parent = parent;
    readPose(n, node);
    if (!node.position.isFinite() || !node.scale.isFinite()) {
      throw std::runtime_error("node \"" + node.name + "\" has a pose that is not finite");
    }
    const int self = static_cast<int>(nodes.size());
    nodes.push_back(node);
    for (int child : n.children) {
      pending.push_back({child, self});
    }
  }
  const Model shape(name, {}, nodes);           // for the node paths
  std::vector<int> nodeOf(m.nodes.size(), -1);  // glTF node to ours
  for (std::size_t i = 0; i < pending.size(); ++i) {
    nodeOf[static_cast<std::size_t>(pending[i].first)] = static_cast<int>(i);
  }
  Budget budget;
  std::vector<std::optional<Skin>> skins(m.skins.size());  // each read once, for all its meshes
  for (std::size_t i = 0; i < pending.size(); ++i) {
    const tinygltf::Node& n = m.nodes[static_cast<std::size_t>(pending[i].first)];
    if (n.mesh >= 0) {
      if (n.skin >= 0) {
        std::optional<Skin> once;
        std::optional<Skin>& skin = n.skin < static_cast<int>(skins.size())
                                        ? skins[static_cast<std::size_t>(n.skin)]
                                        : once;
        if (!skin) {
          skin = readSkin(m, n.skin, nodeOf, shape);
        }
        addMesh(m, n.mesh, shape.nodePath(i), &*skin, name, budget, parts);
      } else {
        addMesh(m, n.mesh, shape.nodePath(i), nullptr, name, budget, parts);
      }
    }
  }
  return std::make_shared<const Model>(name, std::move(parts), std::move(nodes));
}

const bool kRegisteredText = AssetLibrary::registerKind(".gltf", loadGltf, checkGltf);
const bool kRegisteredBinary = AssetLibrary::registerKind(".glb", loadGltf, checkGltf);

}  // namespace
}  // namespace engine
