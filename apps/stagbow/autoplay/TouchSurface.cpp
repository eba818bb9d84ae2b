/*
 * Answers where a finger may go by asking the world afresh on each call, so no result is cached
 * between frames. The lookups share one search for an enabled component, while freeFor joins the
 * control's own test with the GUI, banner and rival control tests.
 */
#include "apps/stagbow/autoplay/TouchSurface.h"

#include "engine/adclients/AdSimulation.h"
#include "engine/gui/Gui.h"
#include "engine/scene/World.h"

namespace autoplay {
namespace {

// Takes the first match in the order the world lists components; with no match the Ref is empty,
// so callers must test it before use.
template <class T, class Accept>
engine::Ref<T> firstLive(engine::World& world, Accept accept) {
  for (const engine::Ref<T>& c : world.findComponents<T>()) {
    if (c->enabled() && accept(*c)) {
      return c;
    }
  }
  return {};
}

}  // namespace

engine::Vector2 TouchSurface::screen() const {
  return {static_cast<float>(world_.screen().width()),
          static_cast<float>(world_.screen().height())};
}

engine::Ref<engine::VirtualJoystick> TouchSurface::joystick() const {
  return firstLive<engine::VirtualJoystick>(world_, [](const auto&) { return true; });
}

engine::Ref<engine::TouchPad> TouchSurface::pad() const {
  return firstLive<engine::TouchPad>(world_, [](const auto&) { return true; });
}

engine::Ref<engine::TouchButton> TouchSurface::buttonFor(std::string_view key) const {
  return firstLive<engine::TouchButton>(world_,
                                        [&](const engine::TouchButton& b) { return b.key == key; });
}

engine::Rect TouchSurface::rectOf(const engine::TouchControl& control) const {
  return control.screenRect(screen());
}

bool TouchSurface::guiButtonAt(engine::Vector2 point) const {
  return engine::Gui::of(world_).buttonAt(point);
}

bool TouchSurface::bannerAt(engine::Vector2 point) const {
  for (const engine::ads::ShownBanner& b : engine::ads::AdSimulation::of(world_).banners()) {
    if (b.rect(world_.screen().width(), world_.screen().height()).contains(point)) {
      return true;
    }
  }
  return false;
}

bool TouchSurface::freeFor(const engine::TouchControl& control, engine::Vector2 point) const {
  // The control's own startsAt comes first, so a point it refuses ends the check before the GUI,
  // the banners or the other controls are searched.
  if (!control.startsAt(point, screen()) || guiButtonAt(point) || bannerAt(point)) {
    return false;
  }
  for (const engine::Ref<engine::TouchControl>& other :
       world_.findComponents<engine::TouchControl>()) {
    // The control is told apart by address, so it must be the world's own component, not a copy: a
    // copy would find its original claiming the point and be refused.
    if (other.get() != &control && other->enabled() && other->startsAt(point, screen())) {
      return false;
    }
  }
  return true;
}

}  // namespace autoplay
