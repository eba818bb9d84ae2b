#include "engine/scene/Input.h"

#include <algorithm>

namespace engine {
namespace {

bool lookUp(const std::map<std::string, bool, std::less<>>& keys, std::string_view name) {
  auto it = keys.find(name);
  return it != keys.end() && it->second;
}

}  // namespace

Input::Input() {
  for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Fire1", "Fire2"}) {
    axes_[name] = 0;
  }
}

float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

bool Input::key(std::string_view name) const {
  return lookUp(keys_, name);
}
bool Input::keyDown(std::string_view name) const {
  return lookUp(keys_, name) && !lookUp(keysBefore_, name);
}
bool Input::keyUp(std::string_view name) const {
  return !lookUp(keys_, name) && lookUp(keysBefore_, name);
}

void Input::setAxis(std::string_view name, float value) {
  auto it = axes_.find(name);
  if (it == axes_.end()) {
    axes_.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

void Input::setKey(std::string_view name, bool down) {
  pendingKeys_[std::string(name)] = down;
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
  keysBefore_ = keys_;
  for (const auto& [name, down] : pendingKeys_) {
    keys_[name] = down;
  }
  pendingKeys_.clear();

  // Touches that ended last frame are gone; the rest stand still until an event says more.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::zero();
  }
  pointerEvents_.clear();

  for (const PendingTouch& e : pending_) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == e.id; });
    switch (e.kind) {
      case PendingTouch::Kind::Down:
        if (it == touches_.end()) {
          touches_.push_back({e.id, e.position, Vector2::zero(), TouchPhase::Began});
        } else {
          *it = {e.id, e.position, Vector2::zero(), TouchPhase::Began};
        }
        if (pointerId_ < 0) {
          pointerId_ = e.id;
          pointerEvents_.push_back({PointerEvent::Kind::Press, e.position});
        }
        break;
      case PendingTouch::Kind::Move:
        // A move of a finger that is not down is noise from the backend; it is dropped.
        if (it != touches_.end() && it->phase != TouchPhase::Ended) {
          it->deltaPosition = it->deltaPosition + (e.position - it->position);
          it->position = e.position;
          if (it->phase != TouchPhase::Began) {
            it->phase = TouchPhase::Moved;
          }
        }
        break;
      case PendingTouch::Kind::Up:
        if (it != touches_.end()) {
          it->deltaPosition = it->deltaPosition + (e.position - it->position);
          it->position = e.position;
          it->phase = TouchPhase::Ended;
        }
        if (e.id == pointerId_) {
          pointerId_ = -1;
          pointerEvents_.push_back({PointerEvent::Kind::Release, e.position});
        }
        break;
    }
  }
  pending_.clear();
}

}  // namespace engine
