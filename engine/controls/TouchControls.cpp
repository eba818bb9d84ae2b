/*
 * Assigns fingers to on-screen controls and gathers the keys and axes those controls hold into the
 * world's input. Each frame goes through ended fingers, new presses and tracking in that order,
 * since tracking counts on each listed finger still having a touch. Controls are kept as plain
 * pointers that they add and remove themselves, while fingers keep a Ref, which is tested for null
 * before use.
 */
#include "engine/controls/TouchControls.h"

#include <algorithm>
#include <memory>

#include "engine/controls/TouchControl.h"
#include "engine/gui/Gui.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

const bool kEveryWorld =
    EngineSystem::registerForEveryWorld([](World&) { return std::make_unique<TouchControls>(); });

bool isLive(const TouchControl& c) {
  return c.alive() && c.isActiveAndEnabled();
}

const Touch* findTouch(const Input& input, int fingerId) {
  for (const Touch& t : input.touches()) {
    if (t.fingerId == fingerId) {
      return &t;
    }
  }
  return nullptr;
}

}  // namespace

TouchControls& TouchControls::of(World& world) {
  // Adds the system if the world lacks it, so that a control's constructor can call this at any
  // time.
  if (TouchControls* controls = world.system<TouchControls>()) {
    return *controls;
  }
  return world.addSystem(std::make_unique<TouchControls>());
}

void TouchControls::remove(TouchControl& control) {
  std::erase(controls_, &control);
}

TouchControl* TouchControls::ownerOf(int fingerId) const {
  for (const Finger& f : fingers_) {
    if (f.id == fingerId) {
      return f.control.tryGet();
    }
  }
  return nullptr;
}

void TouchControls::readInput(World& world) {
  Input& input = world.input();
  const ControlFrame frame{
      {static_cast<float>(world.screen().width()), static_cast<float>(world.screen().height())},
      world.time().unscaledDeltaTime()};

  // A finger is forgotten once its control is gone or not live, or its touch has ended. It is not
  // handed to another control; only a new press adds an entry.
  std::erase_if(fingers_, [&](const Finger& f) {
    const TouchControl* c = f.control.tryGet();
    return c == nullptr || !isLive(*c) || findTouch(input, f.id) == nullptr;
  });
  for (const PointerEvent& e : input.pointerEvents()) {
    if (e.kind != PointerEvent::Kind::Press) {
      continue;
    }
    // A finger that goes down again (the backend missed its lifting) starts afresh.
    std::erase_if(fingers_, [&](const Finger& f) { return f.id == e.fingerId; });
    if (findTouch(input, e.fingerId) == nullptr) {
      continue;  // taken away again by a focus loss
    }
    // The press position decides, not the finger's present one, so a finger that slid away within
    // the frame still goes to the control it started on.
    if (TouchControl* c = controlAt(world, TouchControl::toGui(e.position, frame.screen))) {
      fingers_.push_back({e.fingerId, c});
    }
  }

  ControlHolds holds;
  std::vector<Touch> mine;
  for (TouchControl* c : controls_) {
    if (!isLive(*c)) {
      continue;
    }
    mine.clear();
    for (const Finger& f : fingers_) {
      if (f.control.tryGet() == c) {
        // The dereference relies on the steps above: fingers without a touch were dropped, and new
        // ones were added only after their touch was found.
        mine.push_back(*findTouch(input, f.id));
      }
    }
    // Runs with an empty list too, which is how a control learns that its last finger left.
    world.guarded(*c, "track", [&] { c->track(mine, frame, holds); });
  }
  input.setControlHolds(std::move(holds));
}

TouchControl* TouchControls::controlAt(World& world, Vector2 guiPoint) const {
  // A GUI button under the point wins over every control, whatever their depths.
  if (Gui::of(world).buttonAt(guiPoint)) {
    return nullptr;
  }
  const Vector2 screen{static_cast<float>(world.screen().width()),
                       static_cast<float>(world.screen().height())};
  TouchControl* top = nullptr;
  for (TouchControl* c : controls_) {
    // The "or equal" lets a later control replace an earlier one of the same depth: depths 1, 0, 0
    // in the order made give the third.
    if (isLive(*c) && c->startsAt(guiPoint, screen) && (top == nullptr || c->depth <= top->depth)) {
      top = c;
    }
  }
  return top;
}

}  // namespace engine
