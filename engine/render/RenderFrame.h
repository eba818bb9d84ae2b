#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/gui/DrawList.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector3.h"
#include "engine/render/GrassField.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/ShadowCascades.h"

namespace engine {

// Everything one frame draws, collected from the scene by the RenderPhase for a backend:
// the view, the sky, the light, the ground, the models, their shadows, water, grass and the GUI
// on top. Poses are plain matrices, whichever moment of the game they show.
struct RenderFrame {
  struct Item {
    std::shared_ptr<const Mesh> mesh;
    Matrix4 model;  // mesh space to world
    Color color;
    std::shared_ptr<const Texture> texture;  // null: the colour alone
    bool castShadow = true;
  };
  // A body of water: its surface in world space, each vertex's uv.x the depth there (see
  // WaterMesh).
  struct Water {
    std::shared_ptr<const Mesh> mesh;
    Color deep;  // the colour of deep water
  };
  struct Ground {
    std::shared_ptr<const Mesh> mesh;  // the same mesh while the terrain data is the same
    Matrix4 model;
    std::shared_ptr<const Texture> texture;
  };
  // A soft dark disc on the ground under a model.
  struct Shadow {
    Vector3 position;  // on the ground, world metres
    float radius;
    float strength;  // 0..1: fades as the model rises above the ground
  };

  RenderQuality quality = RenderQuality::Low;
  double time = 0;  // seconds of game time, for what moves by itself (ripples)
  int width = 1;    // the screen in pixels
  int height = 1;
  bool hasCamera = false;  // without a main camera only the sky and the GUI are drawn
  Vector3 cameraPosition;
  Matrix4 view;
  Matrix4 projection;

  Color skyTop;
  Color skyHorizon;
  Color ambient;
  Vector3 lightDirection{0.0f, -1.0f, 0.0f};  // where the light travels, unit length
  Color lightColor;
  bool fog = false;
  Color fogColor;
  float fogStart = 0.0f;
  float fogEnd = 1.0f;

  std::optional<Ground> ground;
  std::vector<Item> items;
  std::vector<Shadow> shadows;     // drawn at low quality, where the sun casts none
  ShadowCascades::Maps sunShadow;  // the sun's shadow maps, with a camera
  std::vector<Water> water;
  std::vector<GrassField::Tuft> grass;  // at high quality
  const DrawList* gui = nullptr;        // the last repaint's, drawn over the 3D view
  std::vector<DrawCommand> indicator;   // the activity indicator while it runs, over the GUI
};

}  // namespace engine
