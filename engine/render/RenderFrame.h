#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/gui/DrawList.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector3.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/Mesh.h"

namespace engine {

// Everything one frame draws, collected from the scene by the RenderPhase for a backend:
// the view, the sky, the light, the ground, the models, their shadows and the GUI on top.
struct RenderFrame {
  struct Item {
    std::shared_ptr<const Mesh> mesh;
    Matrix4 model;  // mesh space to world
    Color color;
    std::shared_ptr<const Texture> texture;  // null: the colour alone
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

  int width = 1;  // the screen in pixels
  int height = 1;
  // The player's quality setting; the backend resolves Automatic.
  QualityLevel quality = QualityLevel::High;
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
  std::vector<Shadow> shadows;
  const DrawList* gui = nullptr;       // the last repaint's, drawn over the 3D view
  std::vector<DrawCommand> indicator;  // the activity indicator while it runs, over the GUI
};

}  // namespace engine
