// NAME.model.json files become Models:
//   {"parts": [{"shape": "capsule", "color": [0.5, 0.3, 0.1], "node": "Bip01/Bip01 Pelvis",
//               "position": [0, 0.9, 0], "rotation": [0, 0, 90], "scale": [0.4, 0.5, 0.4]}]}
// Only "shape" is required; a colour may have a fourth, alpha, value; rotation is Euler angles
// in degrees; "material": "water" shades the part as water (its colour that of the deep).
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/internal/AssetFiles.h"
#include "engine/render/Model.h"

namespace engine {
namespace {

using nlohmann::json;

// Reads the three-number array under `key`, or gives `otherwise` when the key is absent. The label
// handed to numbers() joins part and key, as in `part 2 "scale"`, so a message can point at the
// exact entry.
Vector3 vector3(const json& part, const char* key, Vector3 otherwise, const std::string& where) {
  if (!part.contains(key)) {
    return otherwise;
  }
  const std::vector<float> v = AssetFiles::numbers(part[key], 3, where + " \"" + key + "\"");
  return {v[0], v[1], v[2]};
}

// Turns one entry of "parts" into a Part, throwing at the first bad field so that no half-read
// part reaches the model. Messages count parts from 1: index 0 is "part 1".
Model::Part readPart(const json& p, std::size_t index) {
  const std::string where = "part " + std::to_string(index + 1);
  if (!p.is_object() || !p.contains("shape") || !p["shape"].is_string()) {
    throw std::runtime_error(where + " needs a \"shape\"");
  }
  Model::Part part;
  const std::string shape = p["shape"].get<std::string>();
  const auto type = PrimitiveMesh::byName(shape);
  if (!type) {
    throw std::runtime_error(where + ": no shape \"" + shape +
                             "\" (box, sphere, capsule, cylinder, cone or plane)");
  }
  part.shape = *type;
  if (p.contains("color")) {
    const json& c = p["color"];
    // Only an array of exactly four is read with alpha; anything else goes to numbers() as a
    // colour of three. [0.5, 0.3, 0.1] therefore ends up with alpha 1.
    const std::size_t n = c.is_array() && c.size() == 4 ? 4 : 3;
    const std::vector<float> v = AssetFiles::numbers(c, n, where + " \"color\"");
    part.color = {v[0], v[1], v[2], n == 4 ? v[3] : 1.0f};
  }
  if (p.contains("material")) {
    const json& m = p["material"];
    if (!m.is_string() || (m != "standard" && m != "water")) {
      throw std::runtime_error(where + ": \"material\" is \"standard\" or \"water\"");
    }
    part.material = m == "water" ? Model::Material::Water : Model::Material::Standard;
  }
  if (p.contains("node")) {
    if (!p["node"].is_string()) {
      throw std::runtime_error(where + ": \"node\" is a path of object names");
    }
    part.node = p["node"].get<std::string>();
  }
  part.position = vector3(p, "position", Vector3::zero(), where);
  part.rotation = Quaternion::fromEuler(vector3(p, "rotation", Vector3::zero(), where));
  part.scale = vector3(p, "scale", Vector3::one(), where);
  // JSON has no infinity, but a number such as 1e39 lies beyond a float's range of about 3.4e38.
  if (!part.position.isFinite() || !part.scale.isFinite()) {
    throw std::runtime_error(where + ": positions and scales must be finite numbers");
  }
  return part;
}

std::shared_ptr<const Asset> loadModel(const std::string& name, const std::filesystem::path& file,
                                       AssetLibrary& /*library*/) {
  const json m = AssetFiles::readJson(file);
  // An empty list is refused too, so a model loaded here has at least one part.
  if (!m.is_object() || !m.contains("parts") || !m["parts"].is_array() || m["parts"].empty()) {
    throw std::runtime_error("needs \"parts\": a list of shapes");
  }
  std::vector<Model::Part> parts;
  for (std::size_t i = 0; i < m["parts"].size(); ++i) {
    parts.push_back(readPart(m["parts"][i], i));
  }
  // The node list stays empty: a part's "node" path refers to objects that already exist below the
  // one showing the model.
  return std::make_shared<const Model>(name, std::move(parts));
}

// The call runs as this constant's initialiser during static initialisation, which makes the
// suffix known without any other code naming this loader.
const bool kRegistered = AssetLibrary::registerKind(".model.json", loadModel);

}  // namespace
}  // namespace engine
