/*
 * Gathers keys, axes and touches from a backend and turns them into a per-frame state that game
 * code can poll. Key changes and touch events wait in queues until beginFrame applies them in
 * arrival order, while axes and control holds take effect as soon as they are set. Polling
 * combines the plain keys and axes with the holds. Suspension and loss of focus both go through
 * releaseAll, which drops what is held and queued.
 */
#include "engine/scene/Input.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

bool lookUp(const std::map<std::string, bool, std::less<>>& keys, std::string_view name) {
  auto it = keys.find(name);
  return it != keys.end() && it->second;
}

bool isJoystickAxis(std::string_view name) {
  return name == "Horizontal" || name == "Vertical";
}

// NaN and infinity become 0, since clamp would let a NaN through. A value of 3 on "Horizontal"
// becomes 1; axes other than the two joystick ones get the wider named limit.
float bounded(std::string_view name, float value) {
  if (!std::isfinite(value)) {
    return 0.0f;
  }
  const float limit = isJoystickAxis(name) ? 1.0f : Input::kAxisLimit;
  return std::clamp(value, -limit, limit);
}

}  // namespace

Input::Input() {
  for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Fire1", "Fire2"}) {
    axes_[name] = 0;
  }
}

float Input::axis(std::string_view name) const {
  // A held axis hides the one from setAxis, even when the hold is 0.
  if (auto held = controlHolds_.axes.find(name); held != controlHolds_.axes.end()) {
    return held->second;
  }
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

bool Input::key(std::string_view name) const {
  return lookUp(keys_, name) || controlHolds_.keys.contains(name);
}
// Compares both sources together with the last frame's, so a key that passes from the keyboard to
// a control without a gap gives no new press.
bool Input::keyDown(std::string_view name) const {
  return key(name) && !keysBefore_.contains(name);
}
bool Input::keyUp(std::string_view name) const {
  return !key(name) && keysBefore_.contains(name);
}

void Input::setAxis(std::string_view name, float value) {
  value = bounded(name, value);
  auto it = axes_.find(name);
  if (it == axes_.end()) {
    axes_.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

void Input::setControlHolds(ControlHolds holds) {
  for (auto& [name, value] : holds.axes) {
    value = bounded(name, value);
  }
  controlHolds_ = std::move(holds);
}

void Input::setKey(std::string_view name, bool down) {
  pendingKeys_.emplace_back(std::string(name), down);
}

void Input::touchDown(int id, Vector2 position) {
  pending_.push_back({PendingTouch::Kind::Down, id, position});
}
void Input::touchMove(int id, Vector2 position) {
  pending_.push_back({PendingTouch::Kind::Move, id, position});
}
void Input::touchUp(int id, Vector2 position) {
  pending_.push_back({PendingTouch::Kind::Up, id, position});
}

void Input::beginFrame() {
  // Taken before the queue is applied; otherwise a key pressed now would already count as held and
  // keyDown would miss it.
  keysBefore_ = controlHolds_.keys;
  for (const auto& [name, down] : keys_) {
    if (down) {
      keysBefore_.insert(name);
    }
  }
  std::set<std::string, std::less<>> changed;
  std::size_t applied = 0;
  // Each key changes at most once a frame, so that a quick tap is still seen. With down, up, down
  // queued for one key, this frame applies the first down, the next frame the up, and the third
  // the last down. Repeats of the current state are used up without counting as a change.
  for (; applied < pendingKeys_.size(); ++applied) {
    const auto& [name, down] = pendingKeys_[applied];
    bool& now = keys_[name];
    if (now == down) {
      continue;
    }
    if (changed.contains(name)) {
      break;  // its second change, and what came after it, wait for the next frame
    }
    changed.insert(name);
    now = down;
  }
  pendingKeys_.erase(pendingKeys_.begin(),
                     pendingKeys_.begin() + static_cast<std::ptrdiff_t>(applied));

  // Touches that ended last frame are gone; the rest stand still until an event says more.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::zero();
  }
  pointerEvents_.clear();

  for (const PendingTouch& e : pending_) {
    // Moves of a claimed finger are swallowed, and so is its lifting, which also ends the claim.
    if (claimed_.contains(e.id)) {
      if (e.kind != PendingTouch::Kind::Down) {
        if (e.kind == PendingTouch::Kind::Up) {
          claimed_.erase(e.id);
        }
        continue;
      }
      claimed_.erase(e.id);  // a new touch of the finger: the game's again
    }
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == e.id; });
    switch (e.kind) {
      case PendingTouch::Kind::Down:
        if (it == touches_.end()) {
          touches_.push_back({e.id, e.position, Vector2::zero(), TouchPhase::Began});
        } else {
          *it = {e.id, e.position, Vector2::zero(), TouchPhase::Began};
        }
        pointerEvents_.push_back({PointerEvent::Kind::Press, e.id, e.position});
        break;
      case PendingTouch::Kind::Move:
        // A move of a finger that is not down is noise from the backend; it is dropped.
        if (it != touches_.end() && it->phase != TouchPhase::Ended) {
          // Steps within one frame add up: moves from x 0 to 3 and then 5 leave a delta of 5. A
          // touch that began this frame stays Began, so its start is not missed.
          it->deltaPosition = it->deltaPosition + (e.position - it->position);
          it->position = e.position;
          if (it->phase != TouchPhase::Began) {
            it->phase = TouchPhase::Moved;
          }
        }
        break;
      case PendingTouch::Kind::Up:
        // So is the lifting of a finger that is not down.
        if (it != touches_.end() && it->phase != TouchPhase::Ended) {
          it->deltaPosition = it->deltaPosition + (e.position - it->position);
          it->position = e.position;
          it->phase = TouchPhase::Ended;
          pointerEvents_.push_back({PointerEvent::Kind::Release, e.id, e.position});
        }
        break;
    }
  }
  pending_.clear();

  suspendedPresses_.clear();
  // While suspended, only the positions of new presses are kept, for this frame alone; keys and
  // axes set since the last frame are cleared again.
  if (suspended_) {
    for (const PointerEvent& e : pointerEvents_) {
      if (e.kind == PointerEvent::Kind::Press) {
        suspendedPresses_.push_back(e.position);
      }
    }
    // The game never saw these touches, so they go without cancel events.
    touches_.clear();
    releaseAll();
    pointerEvents_.clear();
  }
}

// Takes the finger away from later readers in this frame, its press included, and no Cancel is
// sent. It stays claimed until it lifts or goes down anew.
void Input::claim(int fingerId) {
  std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == fingerId; });
  std::erase_if(pointerEvents_, [&](const PointerEvent& e) { return e.fingerId == fingerId; });
  claimed_.insert(fingerId);
}

void Input::setSuspended(bool suspended) {
  if (suspended && !suspended_) {
    releaseAll();
  }
  suspended_ = suspended;
}

void Input::onFocus(bool focused) {
  if (!focused) {
    releaseAll();
  }
}

// Touches already Ended have had their Release, so only the others get a Cancel, which stays
// readable until the next beginFrame. keysBefore_ is left alone: a key held since the last frame
// reads as keyUp for the rest of this one.
void Input::releaseAll() {
  for (const Touch& t : touches_) {
    if (t.phase != TouchPhase::Ended) {
      pointerEvents_.push_back({PointerEvent::Kind::Cancel, t.fingerId, t.position});
    }
  }
  touches_.clear();
  pending_.clear();
  claimed_.clear();
  for (auto& [name, down] : keys_) {
    down = false;
  }
  pendingKeys_.clear();
  for (auto& [name, value] : axes_) {
    value = 0.0f;
  }
  controlHolds_ = {};
}

}  // namespace engine
