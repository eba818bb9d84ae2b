#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Tracked.h"
#include "engine/math/Quaternion.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/EngineSystem.h"

namespace engine {

class Transform;
class TerrainData;

// Collects what the frame draws in the world's rendering step: the main camera's view, the
// scene's light, sky and fog, the active terrain, and every enabled MeshRenderer on an active
// object. It holds no graphics state: a backend draws the collected frame after the world's
// frame. Added to a world by its first use, so headless runs do not collect.
class RenderPhase : public EngineSystem {
 public:
  static RenderPhase& of(World& world);

  void render(World& world) override;
  // Collects at once, outside a frame (for a first picture before any frame ran).
  void collect(World& world);
  // Collects the picture `blend` of the way from the tick before the last (0) to the last (1),
  // for a display that draws between the game's ticks: every transform's local pose is
  // interpolated, the position and scale straight, the rotation along the shortest turn, and
  // the main camera's field of view (the zoom glides a step a tick) straight. A
  // transform new since the tick before, under another parent, or moved more than
  // kSnapDistance in one tick (put somewhere, not travelling) shows its last pose. From the
  // first call on, each tick keeps its poses for the next.
  void collectBetweenTicks(World& world, float blend);
  const RenderFrame& frame() const { return frame_; }
  // The platform's pick, set by the window or page that draws the frames (low until then); the
  // player's choice (GraphicsQuality) may override it, and frame().quality is what is drawn.
  RenderQuality quality() const { return quality_; }
  void setQuality(RenderQuality quality) { quality_ = quality; }

  static constexpr float kSnapDistance = 5.0f;  // metres in one tick: 300 m/s

  // A direction the light shines when the scene has no Light.
  static Vector3 defaultLightDirection();

 private:
  // A transform's local pose as the picture shows it, and whose it was.
  struct Pose {
    HandleId transform;
    HandleId parent;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  // The main camera's field of view as a tick left it.
  struct Lens {
    HandleId camera;
    float fieldOfView = 0.0f;
  };
  Pose poseOf(const Transform& t);
  const Matrix4& worldMatrix(const Transform& t);
  Quaternion worldRotation(const Transform& t);
  void collectModels(World& world);
  void addShadow(World& world, const Vector3& boundsMin, const Vector3& boundsMax);
  void addWater(World& world, const Matrix4& model, Color deep);
  void collectGrass(World& world);

  struct BuiltWater {  // a surface kept while its pose and the ground are the same
    Matrix4 model;
    std::shared_ptr<const TerrainData> ground;
    std::shared_ptr<const Mesh> mesh;
    bool used = false;
  };

  RenderFrame frame_;
  std::unordered_map<const Transform*, Matrix4> matrices_;  // this frame's, by transform
  bool keepsPoses_ = false;
  float blend_ = 1.0f;  // while collecting: the way from lastPoses_ to the transforms' poses
  std::unordered_map<const Transform*, Pose> poses_;      // the last tick's, by transform
  std::unordered_map<const Transform*, Pose> lastPoses_;  // the tick's before
  Lens lens_;                                             // the last tick's
  Lens lastLens_;                                         // the tick's before
  std::shared_ptr<const TerrainData> groundData_;         // what groundMesh_ was built from
  std::shared_ptr<const Mesh> groundMesh_;
  std::vector<BuiltWater> water_;
  GrassField grass_;
  RenderQuality quality_ = RenderQuality::Low;
};

}  // namespace engine
