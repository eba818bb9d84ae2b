#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"
#include "level/Alignment.h"

// A square radar on the HUD: a background anchored to a screen corner or edge, a blip for each
// active object of the listed tags within range of the player, and a compass at the centre.
// World x and z offsets from the player map to the radar, +x right and +z up. It turns with
// the heading of its own object (MapRotation) or stays north-up with a turning compass. A shown
// banner ad that covers its square moves it off the banner, whatever the screen's height.
class RadarSystem : public engine::Behaviour {
 public:
  using Image = std::shared_ptr<const engine::Texture>;

  static void describe(engine::ComponentTypeBuilder<RadarSystem>& t);

  void step() override;
  void guiPass() override;

  // A world position's place on the screen, GUI pixels.
  engine::Vector2 ConvertToNavPosition(engine::Vector3 position) const;
  // Draws the blips of the objects in range that lie wholly inside the radar's circle.
  void DrawNav(std::span<engine::SceneObject* const> objects, const Image& texture);

  engine::Vector2 screenCorner() const { return inposition; }

  float Size = 400.0f;                // side of the radar, GUI pixels
  float Distance = 100.0f;            // range, in radar pixels: Distance x Scale world units
  float Alpha = 0.5f;                 // opacity of blips and compass
  std::vector<Image> Navtexture;      // the blip of the tag at the same index
  std::vector<std::string> EnemyTag;  // the tags shown
  Image NavCompass;
  Image NavBG;
  engine::Vector2 PositionOffset;
  float Scale = 1.0f;  // world units per radar pixel; 0 or below is taken as 1
  Alignment PositionAlignment = Alignment::None;
  bool MapRotation = false;
  engine::Ref<engine::SceneObject> Player;  // the centre; the radar's own object when empty
  bool Show = true;
  engine::Color ColorMult = engine::Color::white();  // its alpha is replaced by Alpha

 private:
  engine::Vector2 centre() const;
  // ConvertToNavPosition with the player at q.
  engine::Vector2 navPosition(engine::Vector3 p, engine::Vector3 q) const;
  // A shown banner ad that covers the radar moves it off the banner.
  void keepClearOfBanners();

  engine::Vector2 inposition;               // the top-left corner, recomputed every frame
  std::vector<engine::Vector3> positions_;  // scratch: the positions of the tag being drawn
};
