#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Routine.h"

namespace engine {

// A component with engine callbacks. The World calls them in the fixed frame order described
// in World.h; every call is guarded, so a MissingReference ends that call only.
class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other);

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isActiveAndEnabled() const;

  // Once, before the objects of a freshly loaded scene become live (or at creation, or at the
  // first activation of an object that was inactive when loaded).
  virtual void onLoad() {}
  // Once, at the start of the first frame in which the behaviour is enabled on an active object.
  virtual void setUp() {}
  virtual void step() {}
  virtual void afterStep() {}
  // On every GUI pass: layout, one per pointer event, repaint.
  virtual void guiPass() {}
  virtual void onFocus(bool /*focused*/) {}

  // Timed callbacks of this behaviour's own operations, by name, on scaled time. Each call
  // schedules one more run; they are dropped with the object.
  void schedule(std::string_view operation, float delaySeconds);
  // Runs every interval after the first delay; skipped while the object is inactive.
  void scheduleRepeating(std::string_view operation, float delaySeconds, float intervalSeconds);
  void cancel(std::string_view operation);
  bool isScheduled(std::string_view operation) const;

  // Waiting routines run to their first wait at once, then resume once per frame.
  void startRoutine(Routine routine);
  void stopRoutines();

  // Runs a named operation of this behaviour's type, for controls bound in a scene.
  // Returns false (and logs) when the name or the argument kind is unknown.
  bool invoke(std::string_view operation);
  bool invoke(std::string_view operation, int argument);
  bool invoke(std::string_view operation, const std::string& argument);

  // Which of step, afterStep and guiPass the class T overrides (ComponentType::Callback bits),
  // known when T is first added: the engine calls only those.
  template <class T>
  static constexpr unsigned overridden() {
    unsigned callbacks = 0;
    if constexpr (!std::is_same_v<decltype(&T::step), void (Behaviour::*)()>) {
      callbacks |= ComponentType::kStep;
    }
    if constexpr (!std::is_same_v<decltype(&T::afterStep), void (Behaviour::*)()>) {
      callbacks |= ComponentType::kAfterStep;
    }
    if constexpr (!std::is_same_v<decltype(&T::guiPass), void (Behaviour::*)()>) {
      callbacks |= ComponentType::kGuiPass;
    }
    return callbacks;
  }

 private:
  friend class World;
  friend class SceneObject;

  // alive() && object().activeInHierarchy(), kept until the hierarchy changes (SceneObject.h).
  bool liveInHierarchy() const;

  bool enabled_ = true;
  bool loaded_ = false;
  bool setUpDone_ = false;
  // alive() && object().activeInHierarchy() as last read, with SceneObject's count of
  // hierarchy changes at that time: the dispatch loops read it here, beside the flags above,
  // instead of in the handle table and the object.
  mutable bool liveInHierarchy_ = false;
  mutable std::uint64_t liveRead_ = ~std::uint64_t{0};
};

}  // namespace engine
