#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "apps/assetgen/MeshBuilder.h"
#include "apps/assetgen/Skeleton.h"

// Makes the game's low-poly models from code: the archer on a biped skeleton ("Bip01",
// "Bip01 Pelvis", "Bip01 Spine", "Bip01 Spine1", arms down to "Bip01 R Hand"), the horse, deer,
// stag and wolf on one four-legged layout of the same names (front legs the arms, hind legs
// the thighs), and the props: bow, arrow, quiver, oak, pine and rock. Each is written as
// NAME.gltf.
class ModelSynth {
 public:
  struct Model {
    std::string name;
    Skeleton skeleton;  // empty for a prop
    MeshBuilder mesh;
  };
  enum class Beast { Horse, Deer, Wolf };

  static Skeleton archerSkeleton();
  static Skeleton beastSkeleton(Beast beast);
  static std::vector<Model> all();
  // Writes every model into folder; false (with the reason in `error`) when a file fails.
  static bool writeAll(const std::filesystem::path& folder, std::string& error);
};
