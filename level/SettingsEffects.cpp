/*
 * Copies one set of player settings onto the live world: each call finds the controls by component
 * type, overwrites their fields and then sets the graphics quality. It remembers nothing between
 * calls, so it reaches just the controls that exist when it runs.
 */
#include "level/SettingsEffects.h"

#include "combat/FireButton.h"
#include "engine/controls/TouchButton.h"
#include "engine/controls/TouchPad.h"
#include "engine/controls/VirtualJoystick.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/scene/World.h"

void SettingsEffects::apply(engine::World& world, const PlayerSettings& settings) {
  // Switched-off controls too (the dismount control, the scope-off control), so that they
  // appear on the player's side when shown.
  constexpr bool kInactiveToo = true;
  for (const auto& pad : world.findComponents<engine::TouchPad>(kInactiveToo)) {
    // Assigned rather than multiplied in, so calling this again after every change does not
    // compound the scale.
    pad->sensitivityScale = settings.sensitivity;
    pad->invertVertical = settings.invertLook;
    pad->mirrored = settings.leftHanded;
  }
  for (const auto& stick : world.findComponents<engine::VirtualJoystick>(kInactiveToo)) {
    stick->mirrored = settings.leftHanded;
  }
  for (const auto& button : world.findComponents<engine::TouchButton>(kInactiveToo)) {
    button->mirrored = settings.leftHanded;
  }
  for (const auto& combat : world.findComponents<FireButton>(kInactiveToo)) {
    combat->mirroredControls = settings.leftHanded;
  }
  engine::GraphicsQuality& quality = engine::GraphicsQuality::of(world);
  if (settings.chosenQuality) {
    quality.choose(settings.quality);
  } else {
    // Here settings.quality is ignored, whatever it holds.
    quality.useDefault();
  }
}
