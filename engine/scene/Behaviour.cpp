/*
 * Forwards a behaviour's timers and routines to the World's scheduler, always with the behaviour
 * itself as owner, and runs operations by name. The invoke overloads share one helper that looks
 * the name up in the component type and runs the match under the World's guard.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/World.h"

namespace engine {

// Only the enabled flag carries over. The loaded and set-up flags and the cached liveness start
// from their defaults, so a copy does not pass for one already set up.
Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

bool Behaviour::isActiveAndEnabled() const {
  // A destroyed behaviour's object is destroyed too, so the liveness read changes nothing.
  return enabled_ && liveInHierarchy();
}

void Behaviour::schedule(std::string_view operation, float delaySeconds) {
  // Interval 0 stands for a single run, which is why scheduleRepeating must not let it through.
  world().scheduler().schedule(*this, operation, delaySeconds, 0);
}

void Behaviour::scheduleRepeating(std::string_view operation, float delaySeconds,
                                  float intervalSeconds) {
  // Written as a negation so that NaN is refused along with zero and negative intervals.
  if (!(intervalSeconds > 0)) {
    world().log().write(typeName() + " cannot repeat " + std::string(operation) + " every " +
                        std::to_string(intervalSeconds) + " s");
    return;
  }
  world().scheduler().schedule(*this, operation, delaySeconds, intervalSeconds);
}

void Behaviour::cancel(std::string_view operation) {
  world().scheduler().cancel(*this, operation);
}

bool Behaviour::isScheduled(std::string_view operation) const {
  return world().scheduler().isScheduled(*this, operation);
}

void Behaviour::startRoutine(Routine routine) {
  world().scheduler().startRoutine(*this, std::move(routine));
}

void Behaviour::stopRoutines() {
  world().scheduler().stopRoutines(*this);
}

namespace {

template <class Action, class... Args>
bool callOperation(Behaviour& b, std::string_view name, const char* kind, Args&&... args) {
  const ComponentType::Operation* op = b.type().findOperation(name);
  // get_if gives null when the operation takes another kind of argument, so a wrong kind is
  // reported just like an unknown name.
  const Action* action = op ? std::get_if<Action>(&op->call) : nullptr;
  if (action == nullptr) {
    b.world().log().write(b.typeName() + " has no operation " + std::string(name) + kind);
    return false;
  }
  // The lambda holds the arguments by reference, so it must run before this call returns.
  return b.world().guarded(b, name, [&] { (*action)(b, std::forward<Args>(args)...); });
}

}  // namespace

bool Behaviour::invoke(std::string_view operation) {
  return callOperation<ComponentType::Action>(*this, operation, "()");
}

bool Behaviour::invoke(std::string_view operation, int argument) {
  // The overload alone picks the kind; an int is not converted for an operation that takes a
  // string.
  return callOperation<ComponentType::IntAction>(*this, operation, "(int)", argument);
}

bool Behaviour::invoke(std::string_view operation, const std::string& argument) {
  return callOperation<ComponentType::StringAction>(*this, operation, "(string)", argument);
}

}  // namespace engine
