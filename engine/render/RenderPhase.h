#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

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
  const RenderFrame& frame() const { return frame_; }
  // The platform's pick, set by the window or page that draws the frames (low until then); the
  // player's choice (GraphicsQuality) may override it, and frame().quality is what is drawn.
  RenderQuality quality() const { return quality_; }
  void setQuality(RenderQuality quality) { quality_ = quality; }

  // A direction the light shines when the scene has no Light.
  static Vector3 defaultLightDirection();

 private:
  const Matrix4& worldMatrix(const Transform& t);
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
  std::shared_ptr<const TerrainData> groundData_;           // what groundMesh_ was built from
  std::shared_ptr<const Mesh> groundMesh_;
  std::vector<BuiltWater> water_;
  GrassField grass_;
  RenderQuality quality_ = RenderQuality::Low;
};

}  // namespace engine
