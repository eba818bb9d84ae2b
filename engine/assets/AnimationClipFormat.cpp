// NAME.clip.json files become AnimationClips:
//   {"length": 1.2, "wrapMode": "Loop",
//    "bones": {"Bip01/Bip01 Spine": {"position": [[0, 0, 1, 0], [0.6, 0, 1.1, 0]],
//                                    "rotation": [[0, 0, 0, 0], [0.6, 10, 0, 0]],
//                                    "scale": [[0, 1, 1, 1]]}}}
// Keys are [time, x, y, z]; rotations are Euler angles in degrees.
#include <memory>
#include <stdexcept>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/internal/AssetFiles.h"

namespace engine {
namespace {

using nlohmann::json;

// A clip without a wrapMode gets Default. One that is not a string ends in the same error as a
// misspelt name, so neither passes unnoticed as Default.
WrapMode wrapModeOf(const json& clip) {
  if (!clip.contains("wrapMode")) {
    return WrapMode::Default;
  }
  const std::string name = clip["wrapMode"].is_string() ? clip["wrapMode"].get<std::string>() : "";
  static const std::pair<const char*, WrapMode> kModes[] = {
      {"Default", WrapMode::Default},
      {"Once", WrapMode::Once},
      {"Loop", WrapMode::Loop},
      {"PingPong", WrapMode::PingPong},
      {"ClampForever", WrapMode::ClampForever}};
  for (const auto& [n, mode] : kModes) {
    if (name == n) {
      return mode;
    }
  }
  throw std::runtime_error("\"wrapMode\" must be Default, Once, Loop, PingPong or ClampForever");
}

// Reads one curve for all three properties: make turns the three numbers after the time into the
// key's value. Keys stay in file order here, since AnimationClip sorts them when they are added.
// what only names the curve in errors.
template <class V, class Make>
std::vector<AnimationClip::Key<V>> keysOf(const json& list, const std::string& what, Make make) {
  if (!list.is_array()) {
    throw std::runtime_error(what + " must be an array of [time, x, y, z] keys");
  }
  std::vector<AnimationClip::Key<V>> keys;
  for (const json& k : list) {
    // [0.6, 10, 0, 0] becomes a key at 0.6 seconds holding make(10, 0, 0). The indexing relies on
    // numbers giving back the four values asked for.
    const std::vector<float> v = AssetFiles::numbers(k, 4, what + " key");
    keys.push_back({v[0], make(v[1], v[2], v[3])});
  }
  return keys;
}

std::shared_ptr<const Asset> loadClip(const std::string& name, const std::filesystem::path& file,
                                      AssetLibrary& /*library*/) {
  const json clip = AssetFiles::readJson(file);
  auto made =
      std::make_shared<AnimationClip>(name, AssetFiles::number(clip, "length"), wrapModeOf(clip));
  if (clip.contains("bones")) {
    if (!clip["bones"].is_object()) {
      throw std::runtime_error("\"bones\" must map bone paths to curves");
    }
    // The object key is the bone path, so an empty key gives curves to the animated object itself.
    for (const auto& [path, curves] : clip["bones"].items()) {
      for (const auto& [property, list] : curves.items()) {
        const std::string what = std::string(path).append(" ").append(property);
        auto vec = [](float x, float y, float z) { return Vector3{x, y, z}; };
        if (property == "position") {
          made->addPositionKeys(path, keysOf<Vector3>(list, what, vec));
        } else if (property == "scale") {
          made->addScaleKeys(path, keysOf<Vector3>(list, what, vec));
        } else if (property == "rotation") {
          // Each key stores an orientation rather than its angles, so whole turns are not kept: 0
          // and 360 degrees describe the same pose. A full spin needs keys in between.
          made->addRotationKeys(path, keysOf<Quaternion>(list, what, [](float x, float y, float z) {
                                  return Quaternion::fromEuler({x, y, z});
                                }));
        } else {
          throw std::runtime_error(what + ": curves are position, rotation or scale");
        }
      }
    }
  }
  return made;
}

// Runs during static initialization, before any library indexes its folders; a suffix registered
// later would leave its files out of an index already built.
const bool kRegistered = AssetLibrary::registerKind(".clip.json", loadClip);

}  // namespace
}  // namespace engine
