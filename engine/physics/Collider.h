#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Watched.h"

namespace engine {

class CollisionScene;
class TerrainData;

// Base of every shape that ray casts, sweeps and movement meet. A collider takes its object's
// world pose and lossy scale, and its object's layer (0..31), each time the physics looks at
// it, so changes made between two frames count at the next query. A collider that is disabled,
// on an inactive object, or whose shape has no size is met by nothing.
class Collider : public Component {
 public:
  ~Collider() override;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) {
    enabled_ = enabled;
    ShapeEdit::edited();
  }

  // Counts every edit, in the process, of any collider's shape fields or enabled flag, so the
  // physics re-checks shapes only after one.
  static std::uint64_t shapeEdits() { return shapeEdits_; }

  // Triggers never block movement; ray casts meet them as the query asks (see PhysicsWorld).
  bool isTrigger = false;

 protected:
  struct ShapeEdit {
    static void edited() { ++shapeEdits_; }
  };
  // A field of the shape: assigning it counts as an edit.
  template <class T>
  using ShapeField = Watched<T, ShapeEdit>;

  // What the collision world builds, in the object's local space, before its scale.
  struct Shape {
    enum class Kind { Box, Sphere, Capsule, Terrain };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 size;          // box: full edge lengths
    float radius = 0.0f;   // sphere, capsule
    float height = 0.0f;   // capsule: tip to tip, caps included
    int axis = 1;          // capsule: 0 x, 1 y, 2 z
    bool upright = false;  // the object's rotation does not turn the shape
    std::shared_ptr<const TerrainData> terrain;

    bool operator==(const Shape&) const = default;
  };

  Collider();
  Collider(const Collider& other);

  // The fields every collider shows to content.
  template <class T>
  static void describeCollider(ComponentTypeBuilder<T>& t) {
    t.template property<bool>("enabled", &Collider::setEnabled);
    t.template field<bool>("isTrigger", &Collider::isTrigger);
  }

 private:
  friend class CollisionScene;

  virtual Shape shape() const = 0;

  static inline std::uint64_t shapeEdits_ = 0;
  CollisionScene* scene_;
  std::size_t slot_ = 0;  // this collider's place in the scene's list
  bool enabled_ = true;
};

}  // namespace engine
