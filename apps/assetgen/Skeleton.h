#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// A generated model's bones in the world's space (x right, y up, z forward), each placed by an
// offset from its parent and, at rest, turned the same way as the model: the rest pose is the
// bones' offsets alone.
class Skeleton {
 public:
  struct Bone {
    std::string name;
    int parent;  // an earlier bone; -1 for the top one
    engine::Vector3 offset;
  };
  // A pose: each bone's local rotation, and the top bone's local position.
  struct Pose {
    std::vector<engine::Quaternion> rotation;
    engine::Vector3 rootPosition;
  };
  // Where a pose puts a bone, relative to the model.
  struct Placement {
    engine::Vector3 position;
    engine::Quaternion rotation;
  };

  int add(std::string name, int parent, engine::Vector3 offset);
  const std::vector<Bone>& bones() const { return bones_; }
  std::size_t size() const { return bones_.size(); }
  // The bone of that name; throws std::out_of_range when there is none.
  int index(std::string_view name) const;
  // Names from the top bone down, '/' between them.
  std::string path(int bone) const;
  // The bone's place at rest, relative to the model.
  engine::Vector3 restPosition(int bone) const;
  Pose restPose() const;
  std::vector<Placement> place(const Pose& pose) const;

 private:
  std::vector<Bone> bones_;
};
