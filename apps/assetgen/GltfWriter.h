#pragma once

#include <string>

#include "apps/assetgen/MeshBuilder.h"
#include "apps/assetgen/Skeleton.h"

// Writes a generated model as one glTF 2.0 file with its buffer embedded: the skeleton's bones
// as nodes (rest pose), and the mesh on a node of its own, skinned to the bones, one primitive
// per material with the material's base colour and grain texture. Without bones the mesh sits on a
// single node named after the model. The world's left-handed space is mirrored along x into glTF's
// right-handed one (the engine mirrors it back when it reads the file).
class GltfWriter {
 public:
  static std::string write(const std::string& name, const Skeleton& skeleton,
                           const MeshBuilder& mesh);
};
