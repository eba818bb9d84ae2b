/*
 * Places a square radar on the screen and draws a blip for tagged objects near the player. step
 * works out the top-left corner, inposition, from the alignment and the screen size and then moves
 * it clear of banners; the GUI passes draw from that corner. guiPass looks up the objects of each
 * tag and hands them to DrawNav, which maps world x and z to pixels and drops what lies out of
 * range or outside the circle. step has to run before the first pass, since it also makes Scale
 * positive and fills in a missing Player.
 */
#include "level/RadarSystem.h"

#include <algorithm>

#include "ads/common/BannerClearance.h"
#include "engine/core/Required.h"
#include "engine/gui/Gui.h"
#include "engine/math/Rect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace {

const bool kRegistered = engine::registerComponent<RadarSystem>();

}  // namespace

void RadarSystem::describe(engine::ComponentTypeBuilder<RadarSystem>& t) {
  // The alignment names stand in the order of the enum values 0 to 6, so the list and the enum
  // must change together.
  t.name("RadarSystem")
      .field("Size", &RadarSystem::Size)
      .field("Distance", &RadarSystem::Distance)
      .field("Alpha", &RadarSystem::Alpha)
      .field("Navtexture", &RadarSystem::Navtexture)
      .field("EnemyTag", &RadarSystem::EnemyTag)
      .field("NavCompass", &RadarSystem::NavCompass)
      .field("NavBG", &RadarSystem::NavBG)
      .field("PositionOffset", &RadarSystem::PositionOffset)
      .field("Scale", &RadarSystem::Scale)
      .field("PositionAlignment", &RadarSystem::PositionAlignment,
             {"None", "LeftTop", "RightTop", "LeftBot", "RightBot", "MiddleTop", "MiddleBot"})
      .field("MapRotation", &RadarSystem::MapRotation)
      .field("Player", &RadarSystem::Player)
      .field("Show", &RadarSystem::Show)
      .field("ColorMult", &RadarSystem::ColorMult);
}

engine::Vector2 RadarSystem::centre() const {
  return {inposition.x + Size / 2, inposition.y + Size / 2};
}

void RadarSystem::step() {
  if (Player.empty()) {
    Player = &object();
  }
  // navPosition divides by Scale, so it must be above zero; at 1, one world unit is one pixel.
  if (Scale <= 0) {
    Scale = 1;
  }
  const int W = world().screen().width();
  const int H = world().screen().height();
  const engine::Vector2 o = PositionOffset;
  const int halfWidth = W / 2;  // whole pixels: on an odd width the radar sits half a pixel left
  const float middle = static_cast<float>(halfWidth) - 0.5f * Size;
  // Offsets are added on every side, so moving in from the right or bottom edge takes a negative
  // one: width 1920, Size 200 and offset -10 put the left edge at 1710.
  switch (PositionAlignment) {
    case Alignment::None:
      inposition = o;
      break;
    case Alignment::LeftTop:
      inposition = {0 + o.x, 0 + o.y};
      break;
    case Alignment::RightTop:
      inposition = {static_cast<float>(W) - Size + o.x, 0 + o.y};
      break;
    case Alignment::LeftBot:
      inposition = {0 + o.x, static_cast<float>(H) - Size + o.y};
      break;
    case Alignment::RightBot:
      inposition = {static_cast<float>(W) - Size + o.x, static_cast<float>(H) - Size + o.y};
      break;
    case Alignment::MiddleTop:
      // The top edge sits Size below the top of the screen, not at it.
      inposition = {middle + o.x, Size + o.y};
      break;
    case Alignment::MiddleBot:
      inposition = {middle + o.x, static_cast<float>(H) - Size + o.y};
      break;
  }
  keepClearOfBanners();
}

void RadarSystem::keepClearOfBanners() {
  // Only y is taken over, so the radar keeps its column. step computes the corner anew each time,
  // so the shift does not add up.
  inposition.y = ads::clearOfBanners(world(), {inposition.x, inposition.y, Size, Size}).y;
}

// Gives zero when there is no player to measure from. DrawNav calls navPosition directly, having
// read the player's position once for all blips.
engine::Vector2 RadarSystem::ConvertToNavPosition(engine::Vector3 p) const {
  const engine::SceneObject* player = Player.tryGet();
  if (player == nullptr) {
    return engine::Vector2::zero();
  }
  return navPosition(p, player->transform().position());
}

engine::Vector2 RadarSystem::navPosition(engine::Vector3 p, engine::Vector3 q) const {
  // The player maps to the centre, and z is subtracted because screen y grows downward. With the
  // corner at 0, Size 200 and Scale 2, an object 20 along x and 40 along z from the player lands
  // at (110, 80), the centre being (100, 100). Height plays no part.
  return {inposition.x + ((p.x - q.x) + Size * Scale * 0.5f) / Scale,
          inposition.y + (Size * Scale * 0.5f - (p.z - q.z)) / Scale};
}

void RadarSystem::DrawNav(std::span<engine::SceneObject* const> objects, const Image& texture) {
  const engine::SceneObject* player = Player.tryGet();
  if (player == nullptr) {
    return;
  }
  const engine::Texture& image = engine::required(texture, "Navtexture");
  engine::Gui& gui = engine::Gui::of(world());
  if (!gui.isRepaint()) {
    return;  // only the repaint draws: the other passes would place every blip for nothing
  }
  const engine::Vector3 q = player->transform().position();
  const engine::Vector2 c = centre();
  // Half the blip's width is counted in whole pixels.
  const int halfBlip = image.width() / 2;
  // Blips shrink as Scale grows but are not enlarged below 1: a 16-pixel image is drawn 8 wide at
  // Scale 2 and 16 wide at 0.5.
  const float s = std::max(Scale, 1.0f);
  const float w = static_cast<float>(image.width()) / s;
  const float h = static_cast<float>(image.height()) / s;
  engine::SceneObject::positionsOf(objects, positions_);
  for (const engine::Vector3 p : positions_) {
    // The range grows with Scale (Distance 100 at Scale 2 reaches 200 units) and, unlike the map
    // position, includes the height difference.
    if (engine::Vector3::distance(q, p) > Distance * Scale) {
      continue;
    }
    // The margin below uses the unshrunk image: with Size 200 and a 16-pixel image, the blip's
    // middle must lie less than 92 pixels from the centre.
    const engine::Vector2 n = navPosition(p, q);
    // Only blips wholly inside the radar's circle: one touching the rim is left out.
    if (!(engine::Vector2::distance(n, c) + static_cast<float>(halfBlip) < Size / 2)) {
      continue;
    }
    gui.drawTexture({n.x - w / 2, n.y - h / 2, w, h}, texture);
  }
}

void RadarSystem::guiPass() {
  engine::Gui& gui = engine::Gui::of(world());
  // The background comes before the Show test, so it is drawn even while the blips and compass are
  // hidden.
  if (NavBG) {
    gui.drawTexture({inposition.x, inposition.y, Size, Size}, NavBG);
  }
  if (!Show) {
    return;
  }
  gui.setColor({ColorMult.r, ColorMult.g, ColorMult.b, Alpha});
  const engine::Vector2 c = centre();
  // The heading is that of the radar's own object, while blip positions are measured from Player.
  const float yaw = transform().eulerAngles().y;
  if (MapRotation) {
    gui.rotateAroundPivot(-yaw, c);
  }
  for (std::size_t i = 0; i < EnemyTag.size(); ++i) {
    // Only the repaint draws blips, so only it looks the animals up.
    const std::span<engine::SceneObject* const> animals =
        gui.isRepaint() ? world().activeWithTag(EnemyTag[i])
                        : std::span<engine::SceneObject* const>();
    // Tags and textures are paired by index, and at(i) is evaluated on passes that draw nothing
    // too, so each tag needs its texture entry.
    DrawNav(animals, Navtexture.at(i));
  }
  // The opposite angle about the same centre: with MapRotation on, this cancels the turn made for
  // the blips; with it off, the compass itself turns by the heading.
  gui.rotateAroundPivot(yaw, c);
  if (NavCompass) {
    // The compass keeps its image's own pixel size, whatever Size is, and is centred on the radar.
    const auto w = static_cast<float>(NavCompass->width());
    const auto h = static_cast<float>(NavCompass->height());
    gui.drawTexture({c.x - 0.5f * w, c.y - 0.5f * h, w, h}, NavCompass);
  }
}
