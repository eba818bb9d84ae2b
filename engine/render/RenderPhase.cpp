/*
 * Rebuilds one RenderFrame from the world's current state on each collect: settings, light,
 * camera, ground, then models with their water and shadows, and last the grass, which needs the
 * water already listed. Transforms are read through poseOf, which records poses during a tick and
 * blends the last two ticks' poses between ticks. World matrices are cached for one collect only,
 * while the ground mesh and water surfaces outlive it and are rebuilt when their sources change.
 * render() must run once per tick for the two pose sets to stay one tick apart.
 */
#include "engine/render/RenderPhase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/gui/Gui.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Terrain.h"
#include "engine/render/ActivityIndicator.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TerrainMesh.h"
#include "engine/render/WaterMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr float kShadowFadeHeight = 3.0f;  // metres above the ground where a shadow is gone

}  // namespace

RenderPhase& RenderPhase::of(World& world) {
  if (RenderPhase* existing = world.system<RenderPhase>()) {
    return *existing;
  }
  return world.addSystem(std::make_unique<RenderPhase>());
}

Vector3 RenderPhase::defaultLightDirection() {
  return Vector3{0.45f, -0.75f, 0.5f}.normalized();
}

// The tick's own collect. What the previous tick recorded becomes the "before" set, and the swap
// lets the emptied map reuse its storage. With blend_ at 1, poseOf then fills poses_ afresh.
void RenderPhase::render(World& world) {
  if (keepsPoses_) {
    std::swap(poses_, lastPoses_);
    poses_.clear();
    lastLens_ = std::exchange(lens_, {});
  }
  blend_ = 1.0f;
  collect(world);
}

// The first call turns pose keeping on but finds nothing kept, so it shows current poses; blending
// starts once two ticks have recorded theirs. blend_ returns to 1 afterwards so that a direct
// collect() shows the transforms as they stand.
void RenderPhase::collectBetweenTicks(World& world, float blend) {
  keepsPoses_ = true;
  blend_ = std::clamp(blend, 0.0f, 1.0f);
  collect(world);
  blend_ = 1.0f;
}

RenderPhase::Pose RenderPhase::poseOf(const Transform& t) {
  Pose pose{t.handleId(), t.parent().handleId(), t.localPosition(), t.localRotation(),
            t.localScale()};
  if (!keepsPoses_) {
    return pose;
  }
  // A full blend is the tick's own picture: the pose is stored for later and shown unchanged. Only
  // transforms that a collect visits are recorded.
  if (blend_ >= 1.0f) {
    poses_.insert_or_assign(&t, pose);
    return pose;
  }
  const auto before = lastPoses_.find(&t);
  if (before == lastPoses_.end()) {
    return pose;
  }
  const Pose& b = before->second;
  // The maps are keyed by address, which a new transform may reuse after an old one is gone, so
  // the handle must match as well. A local pose under another parent is measured in another space
  // and can't be blended. The distance is compared squared: 5 m becomes 25.
  if (b.transform != pose.transform || b.parent != pose.parent ||
      (pose.position - b.position).sqrMagnitude() > kSnapDistance * kSnapDistance) {
    return pose;
  }
  // With blend_ 0.25, a transform that went from x = 2 to x = 4 is shown at 2.5.
  pose.position = Vector3::lerp(b.position, pose.position, blend_);
  pose.rotation = Quaternion::slerp(b.rotation, pose.rotation, blend_);
  pose.scale = Vector3::lerp(b.scale, pose.scale, blend_);
  return pose;
}

// Builds the matrix from the root down by recursion and caches it, so siblings share their
// parent's work. The returned reference survives later insertions, as unordered_map never moves
// its elements, but not the next collect, which clears the map.
const Matrix4& RenderPhase::worldMatrix(const Transform& t) {
  if (auto found = matrices_.find(&t); found != matrices_.end()) {
    return found->second;
  }
  const Pose pose = poseOf(t);
  Matrix4 local = Matrix4::trs(pose.position, pose.rotation, pose.scale);
  if (Ref<Transform> parent = t.parent()) {
    local = worldMatrix(*parent) * local;
  }
  return matrices_.emplace(&t, local).first->second;
}

// Multiplies the rotations up the parent chain rather than taking them out of the world matrix,
// where scale is mixed in.
Quaternion RenderPhase::worldRotation(const Transform& t) {
  const Quaternion local = poseOf(t).rotation;
  const Ref<Transform> parent = t.parent();
  return parent ? worldRotation(*parent) * local : local;
}

void RenderPhase::collect(World& world) {
  // Poses change between collects, even within one tick as the blend advances, so no matrix may
  // carry over.
  matrices_.clear();
  frame_.items.clear();
  frame_.shadows.clear();
  frame_.water.clear();
  frame_.grass.clear();
  // Unmarks every kept surface; addWater marks those still shown, and the rest are dropped after
  // the models.
  for (BuiltWater& w : water_) {
    w.used = false;
  }
  frame_.quality = GraphicsQuality::of(world).drawn(quality_);
  frame_.time = static_cast<double>(world.time().time());
  frame_.width = world.screen().width();
  frame_.height = world.screen().height();

  const Ref<RenderSettings> settings = world.findComponent<RenderSettings>();
  const RenderSettings defaults;
  const RenderSettings& s = settings ? *settings : defaults;
  frame_.skyTop = s.skyTopColor;
  frame_.skyHorizon = s.skyHorizonColor;
  frame_.ambient = s.ambientColor;
  frame_.fog = s.fog;
  frame_.fogColor = s.fogColor;
  frame_.fogStart = s.fogStart;
  // Keeps the end beyond the start, so the fog's range is not zero or negative: start 50 and end
  // 50 give 50.01.
  frame_.fogEnd = std::max(s.fogEnd, s.fogStart + 0.01f);

  if (const Ref<Light> light = world.findComponent<Light>()) {
    frame_.lightDirection = light->transform().forward().normalized();
    // A negative intensity counts as no light. Intensity 0.5 turns the default colour (1, 0.96,
    // 0.88) into (0.5, 0.48, 0.44); above 1 the channels may exceed 1.
    const float i = std::max(0.0f, light->intensity);
    frame_.lightColor = {light->color.r * i, light->color.g * i, light->color.b * i, 1.0f};
  } else {
    frame_.lightDirection = defaultLightDirection();
    frame_.lightColor = Light().color;
  }

  const Ref<Camera> camera = Camera::main(world);
  frame_.hasCamera = static_cast<bool>(camera);
  if (camera) {
    const Transform& t = camera->transform();
    // Read through the kept poses, so that the camera's are kept too.
    frame_.cameraPosition = keepsPoses_ ? worldMatrix(t).transformPoint({}) : t.position();
    frame_.view =
        Matrix4::view(frame_.cameraPosition, keepsPoses_ ? worldRotation(t) : t.rotation());
    float fieldOfView = camera->fieldOfView;
    // A tick stores the lens; between ticks it is blended only if the same camera was main the
    // tick before, so a cut to another camera doesn't zoom. From 60 to 50 degrees, blend 0.5 gives
    // 55.
    if (keepsPoses_ && blend_ >= 1.0f) {
      lens_ = {camera->handleId(), fieldOfView};
    } else if (keepsPoses_ && lastLens_.camera == camera->handleId()) {
      fieldOfView = MathUtil::lerp(lastLens_.fieldOfView, fieldOfView, blend_);
    }
    // The near plane stays above zero and the far plane at least twice as distant, since a
    // perspective matrix divides by their difference.
    const float near = std::max(camera->nearClipPlane, 0.001f);
    frame_.projection =
        Matrix4::perspective(std::clamp(fieldOfView, 1.0f, 179.0f), camera->aspect(), near,
                             std::max(camera->farClipPlane, near * 2.0f));
    frame_.sunShadow = ShadowCascades::fit(frame_.cameraPosition, t.rotation(),
                                           std::clamp(camera->fieldOfView, 1.0f, 179.0f),
                                           camera->aspect(), near, frame_.lightDirection);
  }

  frame_.ground.reset();
  if (const Ref<Terrain> terrain = Terrain::activeTerrain(world); terrain && terrain->terrainData) {
    // The mesh is rebuilt only for a different data object; moving the terrain changes just the
    // matrix. Holding the data here also keeps its address from being reused, which would make the
    // comparison pass wrongly.
    if (groundData_ != terrain->terrainData) {
      groundData_ = terrain->terrainData;
      groundMesh_ = TerrainMesh::build(*groundData_);
    }
    frame_.ground =
        RenderFrame::Ground{groundMesh_, Matrix4::translation(terrain->transform().position()),
                            TerrainMesh::groundTexture()};
  }

  collectModels(world);
  std::erase_if(water_, [](const BuiltWater& w) { return !w.used; });
  if (frame_.quality == RenderQuality::High && frame_.hasCamera) {
    collectGrass(world);
  }
  frame_.gui = &Gui::of(world).drawList();
  const Device& device = world.device();
  frame_.indicator = device.activityIndicatorShown()
                         ? ActivityIndicator::commands(
                               device.activityIndicatorStyle(), world.time().realtimeSinceStartup(),
                               world.screen().width(), world.screen().height())
                         : std::vector<DrawCommand>{};
}

void RenderPhase::collectModels(World& world) {
  for (const Ref<MeshRenderer>& r : world.findComponents<MeshRenderer>()) {
    if (!r->enabled()) {
      continue;
    }
    const Transform& t = r->transform();
    // Items from this index on belong to this renderer; the shadow below is sized from them alone.
    const std::size_t first = frame_.items.size();
    if (r->model) {
      const Transform& bones = r->rootBone ? *r->rootBone : t;
      for (const Model::Part& part : r->model->parts()) {
        Ref<Transform> node = part.node.empty() ? Ref<Transform>() : bones.find(part.node);
        // A part whose node is unnamed or not found rests on the renderer's own object, even when
        // rootBone is set.
        const Matrix4& base = node ? worldMatrix(*node) : worldMatrix(t);
        const Matrix4 model = base * Matrix4::trs(part.position, part.rotation, part.scale);
        const Color color{part.color.r * r->color.r, part.color.g * r->color.g,
                          part.color.b * r->color.b, part.color.a * r->color.a};
        // Water goes to its own list and not to the items, so it adds nothing to the shadow's box.
        if (part.material == Model::Material::Water) {
          addWater(world, model, color);
          continue;
        }
        frame_.items.push_back({part.mesh ? part.mesh : PrimitiveMesh::get(part.shape), model,
                                color, part.texture ? part.texture : r->texture, r->castShadow});
      }
    } else if (const auto shape = r->shape()) {
      frame_.items.push_back(
          {PrimitiveMesh::get(*shape), worldMatrix(t), r->color, r->texture, r->castShadow});
    }
    // With no items, as for a model all of water or an unknown shape name, the box would keep its
    // inverted starting values.
    if (!r->castShadow || first == frame_.items.size()) {
      continue;
    }
    // The shadow covers the box around the model's parts as seen from above.
    Vector3 lo{1e30f, 1e30f, 1e30f};
    Vector3 hi{-1e30f, -1e30f, -1e30f};
    for (std::size_t i = first; i < frame_.items.size(); ++i) {
      const RenderFrame::Item& item = frame_.items[i];
      const Vector3 a = item.mesh->boundsMin();
      const Vector3 b = item.mesh->boundsMax();
      // The bits of `corner` choose min or max per axis: 5 (binary 101) is max x, min y, max z.
      // All eight are needed because a rotation can make any of them the outermost.
      for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p = item.model.transformPoint(
            {(corner & 1) ? b.x : a.x, (corner & 2) ? b.y : a.y, (corner & 4) ? b.z : a.z});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
    }
    addShadow(world, lo, hi);
  }
}

void RenderPhase::addWater(World& world, const Matrix4& model, Color deep) {
  const Ref<Terrain> terrain = Terrain::activeTerrain(world);
  const std::shared_ptr<const TerrainData> ground = terrain ? terrain->terrainData : nullptr;
  // Reuse needs an exactly equal matrix and the same ground, so moving water is built anew.
  // Skipping used entries gives two identical surfaces in one frame an entry each.
  auto built = std::find_if(water_.begin(), water_.end(), [&](const BuiltWater& w) {
    return !w.used && w.model == model && w.ground == ground;
  });
  if (built == water_.end()) {
    std::function<float(float, float)> height;
    if (ground) {
      const float base = terrain->transform().position().y;
      height = [&terrain, base](float x, float z) {
        return terrain->sampleHeight({x, 0, z}) + base;
      };
    }
    water_.push_back({model, ground, WaterMesh::build(model, height)});
    // push_back may reallocate the vector, so the iterator is taken again from its new end.
    built = water_.end() - 1;
  }
  built->used = true;
  frame_.water.push_back({built->mesh, deep});
}

void RenderPhase::collectGrass(World& world) {
  const Ref<Terrain> terrain = Terrain::activeTerrain(world);
  if (!terrain || !terrain->terrainData) {
    return;
  }
  grass_.collect(terrain->terrainData, terrain->transform().position(), frame_.cameraPosition,
                 frame_.grass);
  // No grass grows under water.
  std::erase_if(frame_.grass, [this](const GrassField::Tuft& tuft) {
    // The test uses the surface's whole bounding box, not its outline. With the top at 2 m, a tuft
    // at 2.03 m inside the box goes and one at 2.1 m stays.
    for (const RenderFrame::Water& w : frame_.water) {
      const Vector3 lo = w.mesh->boundsMin();
      const Vector3 hi = w.mesh->boundsMax();
      if (tuft.position.x >= lo.x && tuft.position.x <= hi.x && tuft.position.z >= lo.z &&
          tuft.position.z <= hi.z && tuft.position.y < hi.y + 0.05f) {
        return true;
      }
    }
    return false;
  });
}

void RenderPhase::addShadow(World& world, const Vector3& boundsMin, const Vector3& boundsMax) {
  const Ref<Terrain> terrain = Terrain::activeTerrain(world);
  if (!terrain || !terrain->terrainData || !boundsMin.isFinite() || !boundsMax.isFinite()) {
    return;
  }
  const Vector3 centre = (boundsMin + boundsMax) * 0.5f;
  // The ground is sampled once, under the middle of the box, and lifted by the terrain's own
  // height to world metres.
  const float ground = terrain->sampleHeight(centre) + terrain->transform().position().y;
  const float above = std::max(0.0f, boundsMin.y - ground);
  // Full strength on or below the ground, 0.5 at 1.5 m above it, and none from 3 m up.
  const float strength = 1.0f - std::min(1.0f, above / kShadowFadeHeight);
  // Slightly more than half the wider side, so the disc shows round the model: 2 m across gives a
  // radius of 1.2 m.
  const float radius = 0.6f * std::max(boundsMax.x - boundsMin.x, boundsMax.z - boundsMin.z);
  if (strength > 0.0f && radius > 0.05f) {
    frame_.shadows.push_back({{centre.x, ground, centre.z}, radius, strength});
  }
}

}  // namespace engine
